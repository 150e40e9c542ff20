// A physics step allocates nothing once the world has settled into its contacts: bodies, cargo
// touching each other, a wheel joint, a trigger and a kinematic trigger sweeping along the
// ground through the trigger.
#include <atomic>
#include <cstdlib>
#include <new>

#include "PhysicsFixture.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace hh {
namespace {

class Allocation : public PhysicsTest {};

TEST_F(Allocation, SteppingAllocatesNothing) {
    groundLine(-50, 50);
    Rigidbody* chassis = ball("body", {0, 3}, 1.0f, 250);
    Rigidbody* wheel = ball("wheel", {1.5f, 2}, 0.8f, 40);
    chassis->gameObject->getComponent<CircleCollider>()->setCollisionGroup(-1);
    wheel->gameObject->getComponent<CircleCollider>()->setCollisionGroup(-1);
    chassis->gameObject->addComponent<WheelJoint>()->setConnectedBody(wheel);
    for (int i = 0; i < 30; ++i)
        ball("item", {-10 + (i % 10) * 0.7f, 1 + (i / 10) * 0.7f}, 0.3f);
    GameObject* flag = GameObject::create("flag");
    flag->transform.setPosition(Vec3(-6, 0.5f, 0));
    flag->addComponent<BoxCollider>()->setTrigger(true);
    Rigidbody* sweeper = ball("sweeper", {-8, 0.2f}, 0.5f, 1, RigidbodyType::Kinematic);
    sweeper->gameObject->getComponent<CircleCollider>()->setTrigger(true);
    sweeper->setVelocity({2, 0});
    PhysicsWorld& world = PhysicsWorld::current();
    for (int i = 0; i < 100; ++i)
        world.fixedStep(0.02f);
    sweeper->setVelocity({-2, 0});  // back through the flag it crossed while warming up
    long before = g_allocations.load();
    for (int i = 0; i < 200; ++i) {
        wheel->addTorque(-50);
        world.fixedStep(0.02f);
    }
    EXPECT_EQ(g_allocations.load() - before, 0);
}

}  // namespace
}  // namespace hh
