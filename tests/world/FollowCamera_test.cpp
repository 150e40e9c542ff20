// The follow camera: the active one eases towards its target, leads in the direction of travel and
// sets the main camera's position (keeping its depth) and orthographic size.
#include <gtest/gtest.h>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/world/FollowCamera.h"
#include "support/HeadlessEngine.h"

namespace hh {
namespace {

class Follow : public test::HeadlessEngineTest {
protected:
    GameObject* mainObj = GameObject::create("Main Camera");
    Camera* main = mainObj->addComponent<Camera>();
    GameObject* truck = GameObject::create("truck");

    FollowCamera* makeCamera(const std::string& name, float size) {
        GameObject* o = GameObject::create(name);
        auto* fc = o->addComponent<FollowCamera>();
        fc->follow = truck;
        fc->offset = {0, 0};
        fc->lens.orthographicSize = size;
        return fc;
    }
};

TEST_F(Follow, ActiveCameraDrivesTheMainCamera) {
    mainObj->transform.setPosition(Vec3(0, 0, -10));
    FollowCamera* a = makeCamera("cameraCar01", 14);
    frames(1);
    EXPECT_EQ(FollowCamera::active(), a);
    EXPECT_FLOAT_EQ(main->orthographicSize, 14);
    a->lens.orthographicSize = 20;
    truck->transform.setPosition(Vec3(5, 3, 0));
    frames(120);
    Vec3 p = mainObj->transform.position();
    EXPECT_NEAR(p.x, 5, 0.01f);
    EXPECT_NEAR(p.y, 3, 0.01f);
    EXPECT_FLOAT_EQ(p.z, -10);
    EXPECT_FLOAT_EQ(main->orthographicSize, 20);
    // Switching on another truck's camera hands the view over; switching it off hands it back.
    FollowCamera* b = makeCamera("cameraCar02", 9);
    frames(1);
    EXPECT_FLOAT_EQ(main->orthographicSize, 9);
    b->gameObject->setActive(false);
    frames(1);
    EXPECT_FLOAT_EQ(main->orthographicSize, 20);
}

TEST_F(Follow, EasesAndLeadsInTheDirectionOfTravel) {
    FollowCamera* a = makeCamera("cameraCar01", 10);
    a->damping = 0.3f;
    a->lookAhead = 0.5f;
    for (float dir : {1.0f, -1.0f}) {
        for (int i = 0; i < 180; ++i) {
            Vec3 t = truck->transform.position();
            truck->transform.setPosition(Vec3(t.x + dir * 10.0f / 60.0f, 0, 0));  // 10 units per second
            frames(1);
        }
        float lead = a->gameObject->transform.position().x - truck->transform.position().x;
        // Steady state: the goal leads by v × lookAhead (5) and the easing lags it by v × damping (3).
        EXPECT_NEAR(lead, dir * (5 - 3), 0.5f) << "direction " << dir;
        EXPECT_GT(lead * dir, 0) << "direction " << dir;
    }
}

}  // namespace
}  // namespace hh
