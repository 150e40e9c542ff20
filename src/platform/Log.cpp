#include "platform/Log.h"

#include <cstdio>
#include <mutex>

namespace hh {
namespace {

struct Sink {
    std::mutex mutex;
    std::vector<std::string> lines;
    bool echo = true;
};

Sink& sink() {
    static Sink s;
    return s;
}

}  // namespace

void Log::write(std::string_view line) {
    Sink& s = sink();
    std::lock_guard lock(s.mutex);
    // A game left running for days must not grow without end: past the cap the oldest half goes.
    constexpr size_t kMaxLines = 200000;
    if (s.lines.size() >= kMaxLines) s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxLines / 2);
    s.lines.emplace_back(line);
    if (s.echo) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void Log::setEcho(bool echo) {
    Sink& s = sink();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

std::vector<std::string> Log::lines() {
    Sink& s = sink();
    std::lock_guard lock(s.mutex);
    return s.lines;
}

bool Log::contains(std::string_view text) {
    Sink& s = sink();
    std::lock_guard lock(s.mutex);
    for (const auto& l : s.lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

void Log::clear() {
    Sink& s = sink();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
}

}  // namespace hh
