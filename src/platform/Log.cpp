/*
 * Keeps the debug log of the current engine context: a line is appended to that context's list
 * and, when echo is on, printed to stderr too. The methods take the context's logMutex before they
 * touch the list or the echo flag, which it guards. Readers get a copy or a yes/no answer, so
 * later writes cannot disturb what they hold.
 */
#include "platform/Log.h"

#include <cstdio>
#include <mutex>

#include "platform/EngineContext.h"

namespace hh {

void Log::write(std::string_view line) {
    EngineContext& c = EngineContext::current();
    std::lock_guard lock(c.logMutex);
    // A game left running for days must not grow without end: past the cap the oldest half goes.
    constexpr size_t kMaxLines = 200000;
    auto& lines = c.logLines;
    if (lines.size() >= kMaxLines) lines.erase(lines.begin(), lines.begin() + kMaxLines / 2);
    lines.emplace_back(line);
    // The precision argument carries the length, because a string_view need not end in a NUL.
    if (c.settings.logEcho) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void Log::setEcho(bool echo) {
    EngineContext& c = EngineContext::current();
    std::lock_guard lock(c.logMutex);
    c.settings.logEcho = echo;
}

std::vector<std::string> Log::lines() {
    EngineContext& c = EngineContext::current();
    std::lock_guard lock(c.logMutex);
    return c.logLines;
}

bool Log::contains(std::string_view text) {
    EngineContext& c = EngineContext::current();
    std::lock_guard lock(c.logMutex);
    for (const auto& l : c.logLines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

void Log::clear() {
    EngineContext& c = EngineContext::current();
    std::lock_guard lock(c.logMutex);
    c.logLines.clear();
}

}  // namespace hh
