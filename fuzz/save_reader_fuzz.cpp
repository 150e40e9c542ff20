// Feeds arbitrary bytes to the save-file reader: it must refuse or read them, never crash, hang or
// allocate without bound. Anything it reads must write and read back to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "progress/SaveStreamReader.h"
#include "progress/SaveStreamWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    SaveReadResult first = SaveStreamReader::read(bytes);
    if (first.status == SaveReadResult::Status::Record) {
        std::string again = SaveStreamWriter::write(*first.record);
        SaveReadResult second = SaveStreamReader::read(again);
        if (second.status != SaveReadResult::Status::Record) std::abort();
        if (SaveStreamWriter::write(*second.record) != again) std::abort();
    } else if (first.reason.empty() || first.reason.find('\n') != std::string::npos) {
        std::abort();
    }
    return 0;
}
