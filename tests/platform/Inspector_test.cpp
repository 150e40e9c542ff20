// Inspectable fields: how a component declares them, how they read, and the scenario checks on them.
#include "platform/Inspector.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/ScenarioRunner.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelJoint.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Text.h"

namespace hh {

// A component of the kind game code writes: public plain fields, declared once.
class TankGauge : public Component {
public:
    float fuel = 40;
    double odometer = 1234.5;
    int laps = 3;
    bool engineon = false;
    std::string carName = "car01";
    // Left empty, which must read as null and not as an empty string.
    std::optional<std::string> levelSelected;
    std::vector<float> steps{0.1f, 1};
    // The quote inside the second name checks that list items are escaped when read: it comes out
    // as car\"02.
    std::vector<std::string> owned{"car01", "car\"02"};
    GameObject* needle = nullptr;
    // Hands each variable to the inspector under the name that FieldReader and the scenario checks
    // look up. Those names are matched exactly, so renaming one here breaks each script that uses
    // it. The needle goes through ref(), which keeps it out of what FieldReader reads and lists.
    void inspect(Inspector& in) override {
        in.field("fuel", fuel);
        in.field("odometer", odometer);
        in.field("laps", laps);
        in.field("engineon", engineon);
        in.field("carName", carName);
        in.field("levelSelected", levelSelected);
        in.field("steps", steps);
        in.field("owned", owned);
        in.ref("needle", needle);
    }
};

namespace {

TEST(InspectorTest, TypeNameIsTheClassNameWithoutNamespace) {
    TankGauge g;
    EXPECT_EQ(g.typeName(), "TankGauge");
    SpriteRenderer s;
    EXPECT_EQ(s.typeName(), "SpriteRenderer");
}

TEST(InspectorTest, FieldsReadInTheInvariantForms) {
    TankGauge g;
    // In float this sum rounds to the same value as 0.3f, so the short text is 0.3; printed with a
    // double's digits it would be 0.30000001192092896.
    g.fuel = 0.1f + 0.2f;
    struct Case {
        const char* field;
        const char* text;
    } cases[] = {
        {"fuel", "0.3"},      {"odometer", "1234.5"},
        {"laps", "3"},        {"engineon", "false"},
        {"carName", "car01"}, {"levelSelected", "null"},
        {"steps", "[0.1,1]"}, {"owned", "[\"car01\",\"car\\\"02\"]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FieldReader::read(g, c.field).value_or("<none>"), c.text) << c.field;
    EXPECT_FALSE(FieldReader::read(g, "needle"));  // references are not shown
    EXPECT_FALSE(FieldReader::read(g, "Fuel"));    // names are exact
    // Nine declarations less the one reference.
    EXPECT_EQ(FieldReader::names(g).size(), 8u);
}

// The wanted text is compared as a number of the field's own type, not letter by letter.
// 12.5000001 matches a float of 12.5 because floats near 12.5 lie about 0.00000095 apart, so the
// text rounds to 12.5 itself. Words such as false and null must match as words: 0 does not stand
// for false.
TEST(InspectorTest, NumbersMatchByValueAtTheFieldsPrecision) {
    TankGauge g;
    g.fuel = 12.5f;
    // Gives 0.30000000000000004, which is shown as 0.3. Both texts must match, so that a value
    // copied from a report can be used in a check, while 0.3000001 is a different number.
    g.odometer = 0.1 + 0.2;
    struct Case {
        const char* field;
        const char* want;
        bool same;
    } cases[] = {
        {"fuel", "12.5", true},
        {"fuel", "12.50", true},
        {"fuel", "12.5000001", true},
        {"fuel", "12.6", false},
        {"fuel", "twelve", false},
        {"laps", "3", true},
        {"laps", "3.0", true},
        {"laps", "4", false},
        {"odometer", "0.3", true},  // as shown
        {"odometer", "0.30000000000000004", true},
        {"odometer", "0.3000001", false},
        {"engineon", "false", true},
        {"engineon", "0", false},
        {"levelSelected", "null", true},
    };
    for (const auto& c : cases) {
        std::string found;
        EXPECT_EQ(FieldReader::matches(g, c.field, c.want, found), c.same) << c.field << " " << c.want;
    }
    // An undeclared field is a plain mismatch.
    std::string found;
    EXPECT_FALSE(FieldReader::matches(g, "nothing", "1", found));
}

// Sets values through the components' own setters and reads them back with no frame run in
// between, so inspect() has to report the current state and not something refreshed by a frame.
// Fields left alone, such as simulated and isPlaying, show their defaults.
TEST(InspectorTest, EngineComponentsShowTheirSettings) {
    Engine engine{EngineConfig{.headless = true}};
    GameObject* body = GameObject::create("body");
    auto* rb = body->addComponent<Rigidbody>();
    rb->setMass(250);
    auto* wheel = GameObject::create("front_wheel")->addComponent<Rigidbody>();
    auto* j = body->addComponent<WheelJoint>();
    // Another body is shown by its object's name, so this reads as front_wheel.
    j->setConnectedBody(wheel);
    j->setSuspension({0.7f, 4.5f, 90});
    auto* anim = body->addComponent<Animator>();
    anim->addState("missionComplate");
    // An animator's parameters are read as fields under their own names, next to the fixed field
    // for its state.
    anim->setBool("starGameAnim", true);
    anim->play("missionComplate");
    auto* audio = body->addComponent<AudioSource>();
    audio->setPitch(1.25f);
    auto* text = body->addComponent<Text>();
    // The markup is part of the value: the text reads back as it was set, not as it would be
    // drawn.
    text->text = "<color=#FFF600>12";
    struct Case {
        Component* c;
        const char* field;
        const char* text;
    } cases[] = {
        {rb, "mass", "250"},
        {rb, "simulated", "true"},
        {j, "frequency", "4.5"},
        {j, "connectedBody", "front_wheel"},
        {anim, "state", "missionComplate"},
        {anim, "starGameAnim", "true"},
        {audio, "pitch", "1.25"},
        {audio, "isPlaying", "false"},
        {text, "text", "<color=#FFF600>12"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FieldReader::read(*c.c, c.field).value_or("<none>"), c.text)
            << c.c->typeName() << "." << c.field;
}

// The scene behind the scripts below. Cars holds one gauge with a changed fuel value, and the
// inactive Hidden holds two, told apart by laps, for the checks that pick a component by index.
// Lamp and Glow differ only in whether their renderer is enabled.
SceneCatalog::Entry inspectScene(230, "InspectScene", [](Scene& s) {
    GameObject* cars = s.createObject("Cars");
    cars->addComponent<TankGauge>()->fuel = 25.75f;
    GameObject* lamp = s.createObject("Lamp", cars);
    lamp->addComponent<SpriteRenderer>()->setEnabled(false);
    s.createObject("Glow", cars)->addComponent<SpriteRenderer>();
    GameObject* hidden = s.createObject("Hidden", cars);
    hidden->addComponent<TankGauge>();
    hidden->addComponent<TankGauge>()->laps = 9;
    hidden->setActive(false);
});

// Runs a script in a fresh engine, so nothing carries over from the script before. The two lines
// put in front load the scene and run one frame, which makes the caller's first line number 3 in
// the reports.
std::string runScript(const std::string& script, ScenarioSummary& summary) {
    Log::setEcho(false);
    Engine engine{EngineConfig{.headless = true}};
    ScenarioRunner runner(engine);
    std::ostringstream out;
    summary = runner.run("load 230\nframes 1\n" + script, out);
    return out.str();
}

// An index counts from zero, so TankGauge[1] is the second gauge on Hidden, and no index means the
// first. Fields of an inactive object can still be read. Only the seven expect lines count as
// passed; load and frames do not.
TEST(InspectorTest, ScenariosCheckFieldsAndDisabledGraphics) {
    ScenarioSummary s;
    std::string out = runScript(
        "expect field Cars TankGauge.fuel 25.75\n"
        "expect field Cars TankGauge.carName \"car01\"\n"
        "expect field Cars TankGauge.engineon false\n"
        "expect field Cars/Hidden TankGauge.fuel 40\n"
        "expect field Cars/Hidden TankGauge[1].laps 9\n"
        "expect visible Lamp false\n"
        "expect visible Glow true\n",
        s);
    EXPECT_EQ(s.failed, 0) << out;
    EXPECT_EQ(s.passed, 7) << out;
}

// Each wrong line must fail once and name the part that did not fit: the arguments, the object,
// the component, its index, the field or the value. TankGauge[2] needs a third gauge, hence "3 of
// TankGauge" where there are 2.
TEST(InspectorTest, FieldFailuresSayWhatWasFound) {
    struct Case {
        const char* line;
        const char* report;
    } cases[] = {
        {"expect field Cars TankGauge.fuel 30", "FAIL 3: Cars TankGauge.fuel = 30, found 25.75"},
        {"expect field Cars TankGauge.fuel",
         "FAIL 3: \"expect field NAME COMPONENT.FIELD VALUE\", found \"expect field\" with 2 argument(s)"},
        {"expect field Cars fuel 30", "FAIL 3: COMPONENT.FIELD, found \"fuel\""},
        {"expect field Cars Timer.fuel 30", "FAIL 3: a Timer on \"Cars\", it has none"},
        {"expect field Cars TankGauge.gas 30", "FAIL 3: a field \"gas\" on TankGauge, it declares none"},
        {"expect field Trucks TankGauge.fuel 30",
         "FAIL 3: object \"Trucks\" in the loaded scenes, not found"},
        {"expect visible Glow false", "FAIL 3: \"Glow\" visible false, found true"},
        {"expect field Cars/Hidden TankGauge[2].laps 9",
         "FAIL 3: 3 of TankGauge on \"Cars/Hidden\", it has 2"},
        {"expect field Cars TankGauge[x].laps 9", "FAIL 3: COMPONENT[i].FIELD, found \"TankGauge[x].laps\""},
    };
    for (const auto& c : cases) {
        ScenarioSummary s;
        std::string out = runScript(std::string(c.line) + "\n", s);
        EXPECT_EQ(s.failed, 1) << c.line;
        EXPECT_NE(out.find(c.report), std::string::npos) << c.line << "\n" << out;
    }
}

}  // namespace
}  // namespace hh
