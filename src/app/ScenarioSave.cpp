// `expect save MEMBER VALUE`: a member of the save file on disk, by its stream name, equals a JSON
// literal: `expect save BalanceintSave 1350`, `expect save levelSelected0000 null`,
// `expect save carNameSelect0000 "car01"`, `expect save StorgeBuyCar000 ["car01","car02"]` (lists
// without spaces: a word that starts with a quote is a quoted text).
#include <nlohmann/json.hpp>

#include "app/ScenarioRunner.h"
#include "progress/SaveJson.h"
#include "progress/SaveSystem.h"

namespace hh {
namespace {

std::string expectSave(Engine&, ScenarioCommand::Args words) {
    const std::string& name = words[0];
    // A value split at its spaces is joined again; a quoted text that is not JSON
    // ("car01" in quotes) is the string itself.
    std::string value = words[1];
    for (size_t i = 2; i < words.size(); ++i)
        value += " " + words[i];
    nlohmann::json expected = nlohmann::json::parse(value, nullptr, false);
    if (expected.is_discarded()) {
        if (words.size() != 2) return "a JSON value, found " + value;
        expected = words[1];
    }
    SaveReadResult file = SaveSystem::readRecord(SaveSystem::savePath());
    if (file.status != SaveReadResult::Status::Record)
        return name + " = " + value + " in the save file, found no record (" + file.reason + ")";
    std::optional<std::string> found = SaveJson::member(*file.record, name);
    if (!found) return "a save member named " + name + ", found none";
    nlohmann::json actual = nlohmann::json::parse(*found, nullptr, false);
    // Numbers compare by value, so 1350 matches 1350.0.
    bool same = actual == expected;
    if (!same && actual.is_number() && expected.is_number())
        same = static_cast<float>(actual.get<double>()) == static_cast<float>(expected.get<double>());
    if (same) return "";
    return name + " = " + expected.dump() + ", found " + *found;
}

// The value may be split at its spaces, so it takes any number of words after MEMBER.
ScenarioRunner::CommandRegistration registration({"expect save", "expect save MEMBER VALUE",
                                                  "the save file on disk: MEMBER (stream name) equals VALUE "
                                                  "(JSON literal)",
                                                  ScenarioArity::atLeast(2), true, expectSave});

}  // namespace
}  // namespace hh
