// Feeds arbitrary text to the save's JSON form (`hillhaul save import`): it must refuse it with one
// line or read it, never crash, hang or allocate without bound. A record it reads must dump to text
// that reads back to the same record, and that record must go through the save file and back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "progress/SaveJson.h"
#include "progress/SaveStreamReader.h"
#include "progress/SaveStreamWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<PlayerData> first = SaveJson::parse(text, error);
    if (!first) {
        if (error.empty() || error.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    const std::string dumped = SaveJson::dump(*first);
    std::optional<PlayerData> second = SaveJson::parse(dumped, error);
    if (!second || SaveJson::dump(*second) != dumped) std::abort();
    SaveReadResult file = SaveStreamReader::read(SaveStreamWriter::write(*second));
    if (file.status != SaveReadResult::Status::Record || SaveJson::dump(*file.record) != dumped) std::abort();
    return 0;
}
