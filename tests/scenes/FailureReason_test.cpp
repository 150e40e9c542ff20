// The "Mission failed" panel says why the run ended, in the level as it is played.
#include <string>

#include "../garage/MenuFixture.h"
#include "level/CunterSpeed.h"
#include "level/FailureReason.h"
#include "platform/UiAutomation.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace {

using hh::GameObject;

class FailureReasonTest : public MenuTest {};

TEST_F(FailureReasonTest, TheFailedPanelSaysWhyTheRunEnded) {
    // Lambdas that capture nothing convert to plain function pointers, so each end gets the save
    // and gauges as arguments. The cargo case falls short by just one: with 5 needed, 4 are left.
    struct Case {
        const char* what;
        void (*end)(SAVEandLOAD&, CunterSpeed&);
        const char* line;
    } cases[] = {
        {"wrecked", [](SAVEandLOAD&, CunterSpeed& g) { g.health = 0; },
         "Too many hard knocks: the truck blew up."},
        {"cargo lost", [](SAVEandLOAD& s, CunterSpeed&) { s.BoxsCunt = s.CuntVegetablesWin - 1; },
         "Too much cargo fell off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seed([](SAVEandLOAD& s) {
            s.carNameSelect = "car03";
            s.levelSelected = "car03Level (02)";
        });
        engine().system<hh::UiSystem>();
        open(5, 200);
        GameObject* take = GameObject::find("starTransactions");
        ASSERT_NE(take, nullptr);
        ASSERT_EQ(engine().automation->click(*take), "");
        run(3);
        auto* gauges = on<CunterSpeed>("cunterSpeed01");
        // Both pointers are dereferenced just below, so a missing one has to stop the test here.
        ASSERT_TRUE(gauges && store());
        c.end(*store(), *gauges);
        run(6);
        GameObject* line = GameObject::find("explosionText");
        ASSERT_NE(line, nullptr) << "the failed panel is not shown";
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test; the cargo line goes on with counts that the case leaves out.
        EXPECT_EQ(line->getComponent<hh::Text>()->text.rfind(c.line, 0), 0u)
            << line->getComponent<hh::Text>()->text;
    }
}

TEST(FailureReason, OneShortLineForEachEnd) {
    // Arguments run health, fuel, cargo left, cargo needed. Each call brings about one end: health
    // 0, then 3 left of 5, then fuel 0.
    EXPECT_EQ(FailureReason::reason(0, 10, 5, 5), "Too many hard knocks: the truck blew up.");
    EXPECT_EQ(FailureReason::reason(4, 10, 3, 5), "Too much cargo fell off: 3 left, 5 needed.");
    EXPECT_EQ(FailureReason::reason(4, 0, 5, 5), "The tank ran dry before the flag.");
}

}  // namespace
