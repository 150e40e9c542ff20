// Contacts: trigger and collision events by object name across body types, the inverted naming of
// the collision record, exits when a party leaves, stays, one event per collider pair, world changes
// asked for inside a hook, and ground lines that hold from above whichever way they run.
#include <algorithm>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/Collision.h"

namespace hh {
namespace {

// Drives small scenes through the physics world and checks the contact hooks by the text they
// leave behind. A recording component on a party turns each enter and exit into a line holding
// object names, and the tests step the world, move or switch a party, then look lines up by exact
// text or count them. Stays are only counted, triggers and collisions together. Most scenes are
// built by the fixture's helpers, and hooks are mostly read after at least one step, since that is
// when new touches are found.
class Recorder : public Component {
public:
    std::vector<std::string> log;
    int stays = 0;
    void onTriggerEnter(Collider* other) override {
        log.push_back("trigger enter " + other->gameObject->name);
    }
    void onTriggerStay(Collider*) override { ++stays; }
    void onTriggerExit(Collider* other) override { log.push_back("trigger exit " + other->gameObject->name); }
    void onCollisionEnter(const Collision& c) override {
        // In the record, `collider` belongs to the other party and `otherCollider` to the
        // receiver, so a crate landing on earth logs "collision enter earth own crate". The exit
        // line leaves the own part out.
        log.push_back("collision enter " + c.collider->gameObject->name + " own " +
                      c.otherCollider->gameObject->name);
        last = c;
    }
    void onCollisionStay(const Collision&) override { ++stays; }
    void onCollisionExit(const Collision& c) override {
        log.push_back("collision exit " + c.gameObject->name);
    }
    // Overwritten by each collision enter and left alone by stays and exits, so it describes the
    // latest landing.
    Collision last;
    // Matches the whole line, not a part of it, so the strings in the tests must follow the hooks'
    // wording exactly.
    bool has(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
};

enum class Kind { Dynamic, Kinematic, Ground };

const char* kindName(Kind k) {
    return k == Kind::Dynamic ? "dynamic" : k == Kind::Kinematic ? "kinematic" : "ground";
}

class Contacts : public PhysicsTest {
protected:
    // Builds one box party at the given place. Ground means a collider with no Rigidbody at all,
    // while the other kinds get a body of that type.
    GameObject* party(const std::string& name, Kind kind, bool trigger, Vec2 at) {
        GameObject* o = GameObject::create(name);
        o->transform.setPosition(Vec3(at, 0));
        if (kind != Kind::Ground) {
            auto* rb = o->addComponent<Rigidbody>();
            rb->setBodyType(kind == Kind::Dynamic ? RigidbodyType::Dynamic : RigidbodyType::Kinematic);
            // Without gravity a party stays where the test puts it, so an overlap begins or ends
            // only when the test moves something.
            rb->setGravityScale(0);
        }
        auto* box = o->addComponent<BoxCollider>();
        box->setTrigger(trigger);
        o->addComponent<Recorder>();
        return o;
    }
};

TEST_F(Contacts, TriggerEventsByNameAcrossBodyTypes) {
    struct Case {
        Kind sensor;
        bool otherTrigger;
        Kind other;
        bool expected;
    };
    // The one pair expected to stay silent is ground against ground, where neither side has a
    // Rigidbody. Trigger against trigger does report.
    const Case cases[] = {
        {Kind::Dynamic, false, Kind::Dynamic, true},     {Kind::Dynamic, false, Kind::Ground, true},
        {Kind::Ground, false, Kind::Dynamic, true},      {Kind::Kinematic, false, Kind::Dynamic, true},
        {Kind::Ground, false, Kind::Ground, false},      {Kind::Kinematic, false, Kind::Ground, true},
        {Kind::Kinematic, false, Kind::Kinematic, true}, {Kind::Dynamic, true, Kind::Dynamic, true},
        {Kind::Kinematic, true, Kind::Kinematic, true},
    };
    for (const Case& c : cases) {
        // Each case runs in an engine of its own, so parties of the case before cannot add events
        // to this one.
        Engine fresh{EngineConfig{true}};
        std::string what = std::string(kindName(c.sensor)) + " trigger vs " + kindName(c.other);
        GameObject* sensor = party("flag", c.sensor, true, {0, 0});
        // Starts 5 units away, so the enter must come from the move to 0.3 below and not from the
        // way the scene was set up.
        GameObject* other = party("truck", c.other, c.otherTrigger, {5, 0});
        step(2);
        other->transform.setPosition(Vec3(0.3f, 0, 0));
        step(2);
        auto* rs = sensor->getComponent<Recorder>();
        auto* ro = other->getComponent<Recorder>();
        EXPECT_EQ(rs->has("trigger enter truck"), c.expected) << what;
        EXPECT_EQ(ro->has("trigger enter flag"), c.expected) << what;
        EXPECT_EQ(rs->stays > 0, c.expected) << what;
        other->transform.setPosition(Vec3(10, 0, 0));
        step(2);
        EXPECT_EQ(rs->has("trigger exit truck"), c.expected) << what;
        EXPECT_EQ(ro->has("trigger exit flag"), c.expected) << what;
        // Two steps passed in touch, yet the enter may be logged just once; the later step must
        // count as a stay.
        EXPECT_EQ(std::count(rs->log.begin(), rs->log.end(), "trigger enter truck"), c.expected ? 1 : 0)
            << what;
    }
}

TEST_F(Contacts, CollisionRecordNamesTheOtherPartyAndOwnCollider) {
    groundLine(-5, 5)->gameObject->name = "earth";
    GameObject* earth = GameObject::find("earth");
    auto* re = earth->addComponent<Recorder>();
    Rigidbody* crate = ball("crate", {0, 2});
    auto* rc = crate->gameObject->addComponent<Recorder>();
    step(60);
    EXPECT_TRUE(rc->has("collision enter earth own crate"));
    EXPECT_TRUE(re->has("collision enter crate own earth"));
    EXPECT_EQ(re->last.rigidbody, crate);
    // The ground has no Rigidbody, so the crate's record carries a null one while its collider is
    // still set.
    EXPECT_EQ(rc->last.rigidbody, nullptr);
    EXPECT_LT(re->last.relativeVelocity.y, -1);  // the crate came down onto the ground
    ASSERT_GE(rc->last.contactCount, 1);
    EXPECT_NEAR(rc->last.contacts[0].normal.y, 1, 1e-3);  // from the ground towards the crate
    EXPECT_GT(rc->stays, 10);
    crate->setVelocity({0, 20});
    step(10);
    EXPECT_TRUE(rc->has("collision exit earth"));
}

TEST_F(Contacts, LeavingPartyGivesExitsToTheOneThatStays) {
    GameObject* sensor = party("flag", Kind::Ground, true, {0, 0});
    GameObject* truck = party("truck", Kind::Dynamic, false, {0.2f, 0});
    step(2);
    auto* rs = sensor->getComponent<Recorder>();
    auto* rt = truck->getComponent<Recorder>();
    ASSERT_TRUE(rs->has("trigger enter truck"));
    // No step follows before the checks: switching a party off delivers the exit at once, and only
    // to the party that stays.
    truck->setActive(false);
    EXPECT_TRUE(rs->has("trigger exit truck"));
    EXPECT_FALSE(rt->has("trigger exit flag"));
    truck->setActive(true);
    step(2);
    // The first enter is still in the log, so coming back into touch makes two.
    EXPECT_EQ(std::count(rs->log.begin(), rs->log.end(), "trigger enter truck"), 2);
    // Switching off just the collider ends the touch as well; this time the flag leaves and the
    // truck is told.
    sensor->getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_TRUE(rt->has("trigger exit flag"));
}

TEST_F(Contacts, OneEnterPerColliderPairAlongAManySegmentGround) {
    GameObject* g = GameObject::create("earth");
    auto* edge = g->addComponent<EdgeCollider>();
    std::vector<Vec2> pts;
    // 201 points half a unit apart give 200 segments from x = -5 to 95, so rolling past x = 8
    // crosses more than a dozen joints between segments, none of which may show as an exit or a
    // new enter.
    for (int i = 0; i <= 200; ++i)
        pts.push_back({i * 0.5f - 5, 0});
    edge->setPoints(pts);
    Rigidbody* wheel = ball("wheel", {0, 0.6f});
    auto* r = wheel->gameObject->addComponent<Recorder>();
    wheel->setVelocity({10, 0});
    step(80);  // rolls over many segments
    EXPECT_GT(wheel->position().x, 8);
    EXPECT_EQ(std::count(r->log.begin(), r->log.end(), "collision enter earth own wheel"), 1);
    EXPECT_EQ(std::count(r->log.begin(), r->log.end(), "collision exit earth"), 0);
}

// Changes the world from inside its hooks: the world waits until the step is over.
class Meddler : public Component {
public:
    GameObject* spawned = nullptr;
    // Makes three kinds of change during event delivery: it disables its own collider, deactivates
    // the other party and creates a new body.
    void onTriggerEnter(Collider* other) override {
        gameObject->getComponent<BoxCollider>()->setEnabled(false);
        other->gameObject->setActive(false);
        spawned = GameObject::create("spawned");
        spawned->addComponent<Rigidbody>();
        spawned->addComponent<CircleCollider>();
    }
};

TEST_F(Contacts, WorldChangesInsideHooksWaitForTheStep) {
    GameObject* sensor = party("flag", Kind::Ground, true, {0, 0});
    auto* m = sensor->addComponent<Meddler>();
    GameObject* truck = party("truck", Kind::Dynamic, false, {0.2f, 0});
    step(2);
    ASSERT_NE(m->spawned, nullptr);
    EXPECT_FALSE(sensor->getComponent<BoxCollider>()->inWorld());
    EXPECT_FALSE(truck->getComponent<Rigidbody>()->simulated());
    EXPECT_TRUE(m->spawned->getComponent<Rigidbody>()->simulated());
    // Nothing is checked after this; it runs the world on once the changes have taken effect.
    step(2);
}

TEST_F(Contacts, GroundLineHoldsFromAboveWhicheverWayItRuns) {
    struct Case {
        float x0, x1;
        bool twoSided;
    };
    // Box2D's one-sided edges take their solid side from the order of their points, so the line is
    // tried in both directions. A ball of radius 1 dropped from y = 3 must rest with its centre at
    // 1.
    for (Case c : {Case{-5, 5, false}, Case{5, -5, false}, Case{-5, 5, true}}) {
        Engine fresh{EngineConfig{true}};
        EdgeCollider* e = groundLine(c.x0, c.x1);
        e->setTwoSided(c.twoSided);
        Rigidbody* r = ball("wheel", {0, 3}, 1);
        step(150);
        EXPECT_NEAR(r->position().y, 1, 0.02f) << c.x0 << " to " << c.x1;
    }
}

TEST_F(Contacts, TwoSidedGroundHoldsFromBelow) {
    groundLine(-5, 5)->setTwoSided(true);
    Rigidbody* r = ball("wheel", {0, -3}, 1);
    // Negative gravity scale makes the ball fall upwards from y = -3, so it comes to rest under
    // the line with its centre one radius below, at -1.
    r->setGravityScale(-1);
    step(150);
    EXPECT_NEAR(r->position().y, -1, 0.02f);
}

// A touching collider that turns from trigger to solid (or back) leaves both parties as what it was
// and comes back as what it is now.
TEST_F(Contacts, ChangingTriggerToSolidEndsTheTouchForBothParties) {
    GameObject* sensor = party("flag", Kind::Ground, true, {0, 0});
    GameObject* truck = party("truck", Kind::Dynamic, false, {0.3f, 0});
    step(2);
    auto* rs = sensor->getComponent<Recorder>();
    auto* rt = truck->getComponent<Recorder>();
    ASSERT_TRUE(rs->has("trigger enter truck"));
    // The boxes still overlap at this point, so the exits come from the change of kind and not
    // from moving apart.
    sensor->getComponent<BoxCollider>()->setTrigger(false);
    step(2);
    EXPECT_TRUE(rs->has("trigger exit truck"));
    EXPECT_TRUE(rt->has("trigger exit flag"));
    EXPECT_TRUE(rs->has("collision enter truck own flag"));
    EXPECT_TRUE(rt->has("collision enter flag own truck"));
}

}  // namespace
}  // namespace hh
