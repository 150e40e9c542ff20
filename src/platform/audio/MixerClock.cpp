/*
 * Steps the mixer by unscaled frame time whenever no device is open.
 */
#include "platform/audio/MixerClock.h"

#include "platform/Engine.h"
#include "platform/audio/Mixer.h"

namespace hh {

void MixerClock::frameEnd() {
    if (!Mixer::isOpen()) Mixer::advance(engine_.clock.unscaledDelta);
}

}  // namespace hh
