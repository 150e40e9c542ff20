// A headless engine and small builders for the physics tests: one frame of 0.02 s is one step.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/EdgeCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelJoint.h"

namespace hh {

class PhysicsTest : public ::testing::Test {
protected:
    Engine engine{EngineConfig{true}};

    void step(int n = 1) {
        for (int i = 0; i < n; ++i)
            Engine::current().runFrame(0.02);
    }

    // A body at `at` with a circle of radius r.
    Rigidbody* ball(const std::string& name, Vec2 at, float r = 0.5f, float mass = 1,
                    RigidbodyType type = RigidbodyType::Dynamic) {
        GameObject* o = GameObject::create(name);
        o->transform.setPosition(Vec3(at, 0));
        auto* rb = o->addComponent<Rigidbody>();
        rb->setBodyType(type);
        rb->setMass(mass);
        o->addComponent<CircleCollider>()->setRadius(r);
        return rb;
    }

    // A static ground line from x0 to x1 at height y, given in the order asked.
    EdgeCollider* groundLine(float x0, float x1, float y = 0) {
        GameObject* o = GameObject::create("ground");
        auto* e = o->addComponent<EdgeCollider>();
        e->setPoints({{x0, y}, {x1, y}});
        return e;
    }
};

}  // namespace hh
