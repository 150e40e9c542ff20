/*
 * Decides which engine's state the static accessors reach: a plain pointer names the current
 * context, and a standalone one, built on first use, stands behind it whenever that pointer is
 * null.
 */
#include "platform/EngineContext.h"

#include <atomic>

namespace hh {
namespace {
EngineContext* g_context = nullptr;
}  // namespace

EngineContext::EngineContext(const EngineSettings& start) : settings(start), random(start.random) {
    generator.seed(random.seed);
    // Skips the draws already made, so the sequence goes on where it stood: with draws at 3, the
    // next number is the fourth from that seed.
    generator.discard(random.draws);
}

EngineContext::~EngineContext() = default;

EngineContext& EngineContext::standalone() {
    // Never destroyed: a line logged while the process exits still has somewhere to go.
    static EngineContext* s = new EngineContext(EngineSettings{});
    return *s;
}

EngineContext& EngineContext::current() {
    return g_context ? *g_context : standalone();
}

void EngineContext::setCurrent(EngineContext* context) {
    g_context = context;
}

size_t EngineContext::nextSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

EngineSettings EngineSettings::launch() {
    EngineContext& s = EngineContext::standalone();
    EngineSettings out = s.settings;
    out.random = s.random;
    return out;
}

}  // namespace hh
