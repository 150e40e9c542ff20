// Feeds arbitrary bytes to the replay reader: it must refuse them with one line or read them, never
// crash, hang or allocate without bound. Anything it reads must write out as a file that reads back
// to the same run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "replay/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string why;
    std::optional<ReplayRun> run = ReplayFile::decode(bytes, why);
    if (run) {
        const std::string again = ReplayFile::encode(*run);
        std::optional<ReplayRun> second = ReplayFile::decode(again, why);
        if (!second || ReplayFile::encode(*second) != again) std::abort();
    } else if (why.empty() || why.find('\n') != std::string::npos) {
        std::abort();
    }
    return 0;
}
