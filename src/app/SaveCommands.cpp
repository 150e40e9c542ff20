// `hillhaul save dump|new|import|check`: the save file as JSON, a new game's file, a file from JSON,
// and a readability check.
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "app/Commands.h"
#include "platform/Files.h"
#include "progress/PlayerData.h"
#include "progress/SAVEandLOAD.h"
#include "progress/SaveJson.h"
#include "progress/SaveSystem.h"

namespace hh {
namespace {

// Returns 2 for a malformed command line, while failWith returns 1 for a command that was
// understood but failed, so a calling script can tell the two apart.
int usage() {
    std::fprintf(stderr,
                 "usage: hillhaul save dump FILE | save new FILE | save import JSON OUT | save check FILE\n");
    return 2;
}

int failWith(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    return 1;
}

int runSave(const Options&, const std::vector<std::string>& args) {
    if (args.empty()) return usage();
    const std::string& what = args[0];
    // The word count is part of the test, so `dump` without a file, or with two, falls through to
    // the usage text at the end.
    if ((what == "dump" || what == "check" || what == "new") && args.size() == 2) {
        const std::string& file = args[1];
        if (what == "new") {
            // The same first start as a scene's store makes without a save file.
            SAVEandLOAD store;
            store.carNameSelect = "car01";
            store.RestAllPrice();
            store.Balance00 = 0;
            store.Add_Tires_Color_Tank_Engine_Trans();
            return SaveSystem::writeRecord(file, PlayerData(store)) ? 0 : failWith("cannot write " + file);
        }
        // With an error_code, exists answers false when the path cannot be queried instead of
        // throwing, so that case also ends in a plain failure line.
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) return failWith(file + ": no such file");
        SaveReadResult result = SaveSystem::readRecord(file);
        // Only a full record passes the check. A NotPlayerData file fails here with exit code 1,
        // although `dump` prints null for it and returns 0.
        if (what == "check")
            return result.status == SaveReadResult::Status::Record ? 0
                                                                   : failWith(file + ": " + result.reason);
        if (result.status == SaveReadResult::Status::NotPlayerData) {
            std::cout << "null\n";
            return 0;
        }
        if (result.status != SaveReadResult::Status::Record) return failWith(file + ": " + result.reason);
        // Members are printed in the order the read reported, not in one chosen here.
        std::cout << SaveJson::dump(*result.record, result.memberOrder);
        return 0;
    }
    if (what == "import" && args.size() == 3) {
        std::string why;
        std::optional<std::string> text = readFile(args[1], SaveSystem::kMaxJsonBytes, &why);
        if (!text) return failWith(args[1] + ": cannot read it (" + why + ")");
        std::string error;
        // The text is parsed in full before OUT is touched, so bad JSON leaves an existing OUT
        // file as it was.
        std::optional<PlayerData> record = SaveJson::parse(*text, error);
        if (!record) return failWith(args[1] + ": " + error);
        return SaveSystem::writeRecord(args[2], *record) ? 0 : failWith("cannot write " + args[2]);
    }
    return usage();
}

CommandRegistration save("save",
                         "save dump|new|check FILE, save import JSON OUT   the save file as JSON, a new "
                         "game's file, a check; a file from JSON",
                         runSave);

}  // namespace
}  // namespace hh
