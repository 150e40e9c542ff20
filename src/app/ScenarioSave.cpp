// `expect save MEMBER VALUE`: a member of the save file on disk, by its stream name, equals a JSON
// literal ("expect save BalanceintSave 1350", "expect save StorgeBuyCar000 [\"car01\"]").
#include <nlohmann/json.hpp>

#include "app/ScenarioRunner.h"
#include "progress/SaveJson.h"
#include "progress/SaveSystem.h"

namespace hh {
namespace {

std::string expectSave(const std::vector<std::string>& words) {
    if (words.size() != 2) return "expect save MEMBER VALUE, found " + std::to_string(words.size()) + " words";
    const std::string& name = words[0];
    nlohmann::json expected = nlohmann::json::parse(words[1], nullptr, false);
    if (expected.is_discarded()) return "a JSON value, found " + words[1];
    SaveReadResult file = SaveSystem::readRecord(SaveSystem::savePath());
    if (file.status != SaveReadResult::Status::Record)
        return name + " = " + words[1] + " in the save file, found no record (" + file.reason + ")";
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

ScenarioRunner::ExpectRegistration registration("save", expectSave);

}  // namespace
}  // namespace hh
