// `expect save MEMBER VALUE` in a scenario script reads the save file in the data folder.
#include <gtest/gtest.h>

#include <sstream>

#include "app/ScenarioRunner.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "progress/PlayerData.h"
#include "progress/SaveSystem.h"
#include "support/HeadlessEngine.h"

namespace {

// An empty scene: the expectation needs no store, only the file.
hh::SceneCatalog::Entry emptyScene(141, "SaveExpectScene",
                                   [](hh::Scene& scene) { scene.createObject("Empty"); });

// Writes a known record, runs a script against it and counts what passes. The script covers a
// number, lists, a string, null and a bool, then a wrong value and an unknown member.
TEST(ScenarioSave, ComparesMembersOfTheFileOnDisk) {
    const hh::test::HeadlessState state;
    PlayerData record;
    record.BalanceintSave = 1350;
    record.StorgeBuyCar000->push_back("car01");
    record.StorgeBuyCar000->push_back("car02");
    record.carNameSelect0000 = "car01";
    // The record is never handed to the engine or the runner, so the file is the only way its
    // values reach the expectations.
    ASSERT_TRUE(SaveSystem::writeRecord(SaveSystem::savePath(), record));

    hh::Engine engine(hh::test::headlessConfig());
    hh::ScenarioRunner runner(engine);
    std::ostringstream out;
    hh::ScenarioSummary s = runner.run(
        "load 141\n"
        "expect save BalanceintSave 1350\n"
        "expect save StorgeBuyCar000 [\"car01\",\"car02\"]\n"
        "expect save carNameSelect0000 \"car01\"\n"
        "expect save StorgeStar000 [ ]\n"
        "expect save levelSelected0000 null\n"
        "expect save winSomeCoinBool000 false\n"
        "expect save BalanceintSave 1351\n"
        "expect save noSuchMember 1\n",
        out);
    // The six matching expectations pass; the balance of 1351 and the unknown member fail. The
    // load line is not counted, and a failed expectation does not end the run.
    EXPECT_EQ(s.passed, 6) << out.str();
    EXPECT_EQ(s.failed, 2) << out.str();
    EXPECT_NE(out.str().find("BalanceintSave = 1351, found 1350"), std::string::npos) << out.str();
}

}  // namespace
