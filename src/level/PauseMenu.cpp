/*
 * Drives pausing from one static flag, which picks the half of the toggle that runs. Starting the
 * menu hooks the toggle to the button and clears the flag, because a static value would otherwise
 * carry over from an earlier menu.
 */
#include "level/PauseMenu.h"

#include "platform/GameObject.h"
#include "platform/Inspector.h"
#include "platform/Time.h"
#include "platform/audio/AudioListener.h"
#include "platform/ui/Button.h"
#include "progress/SAVEandLOAD.h"

bool PauseMenu::gameIsPause = false;

void PauseMenu::onStart() {
    if (Pause_Button) Pause_Button->onClick.addListener([this] { Pause_and_Resume_Game(); });
    gameIsPause = false;
}

void PauseMenu::Pause_and_Resume_Game() {
    if (gameIsPause) {
        hh::Time::setTimeScale(1);
        if (saveandLoad) saveandLoad->SoundBool = true;
        gameIsPause = false;
        if (saveandLoad) hh::AudioListener::setVolume(saveandLoad->gameVolume0);
        if (pauseMenu) pauseMenu->setActive(false);
    } else {
        hh::Time::setTimeScale(0);
        if (pauseMenu) pauseMenu->setActive(true);
        if (saveandLoad) saveandLoad->SoundBool = false;
        gameIsPause = true;
        hh::AudioListener::setVolume(0);
    }
}

void PauseMenu::Resume() {
    // Raising the flag first forces the toggle into its resuming half, even if the game was not
    // paused.
    gameIsPause = true;
    Pause_and_Resume_Game();
}

void PauseMenu::Resume00() {
    if (pauseMenu) pauseMenu->setActive(false);
    hh::Time::setTimeScale(1);
}

void PauseMenu::inspect(hh::Inspector& in) {
    in.field("gameIsPause", gameIsPause);
}
