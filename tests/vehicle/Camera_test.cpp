// The level camera's zoom limits and pull-back, and the parallax layers' scroll and wrap.
#include "DriveFixture.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UiSystem.h"
#include "platform/world/FollowCamera.h"
#include "vehicle/CameraController.h"
#include "vehicle/Parallax.h"

#include <functional>
#include <vector>

namespace hh::test {
namespace {

class CameraTest : public DriveTest {
protected:
    void openTruck(const char* truck) {
        open(DriveChoice{truck, "", "", {}});
        camera = GameObject::findObjectOfType<CameraController>();
        ASSERT_NE(camera, nullptr);
        run(1.1);  // the camera routine waits 1 s
        ASSERT_NE(camera->CinmaChinCamera, nullptr);
    }
    float size() const { return camera->CinmaChinCamera->lens.orthographicSize; }
    CameraController* camera = nullptr;
};

// The zoom is held on the dashboard's buttons under "zoomButtons", on + and - and on RB / LB: each
// way of holding it must reach the camera.
struct ZoomWay {
    const char* name;
    std::function<void(bool in, bool down)> hold;
};

std::vector<ZoomWay> zoomWays() {
    auto button = [](bool in) { return GameObject::find(in ? "ZoomIn" : "ZoomOut"); };
    return {
        {"finger",
         [button](bool in, bool down) {
             UiSystem* ui = &Engine::current().system<UiSystem>();
             ASSERT_NE(ui, nullptr);
             ASSERT_NE(button(in), nullptr);
             EXPECT_EQ(ui->press(*button(in), down), "");
         }},
        {"keys", [](bool in, bool down) { Input::queueKey(in ? Key::Plus : Key::Minus, down); }},
        {"pad",
         [](bool in, bool down) {
             Input::queueGamepadButton(in ? GamepadButton::RightShoulder : GamepadButton::LeftShoulder, down);
         }},
    };
}

TEST_F(CameraTest, Car02ZoomsOnlyBetweenItsLimitsWhicheverWayItIsHeld) {
    for (const ZoomWay& way : zoomWays()) {
        SCOPED_TRACE(way.name);
        openTruck("car02");
        EXPECT_EQ(camera->numberOFcar, 2);
        EXPECT_EQ(camera->cameraActive, camera->cameraCar02);
        EXPECT_TRUE(camera->cameraCar02->activeSelf());
        EXPECT_FALSE(camera->cameraCar01->activeSelf());
        EXPECT_FLOAT_EQ(size(), 8.5f);
        way.hold(false, true);
        run(0.3);
        EXPECT_NEAR(size(), 8.5f + 2 * 0.3f, 0.07f);  // 2 units a second
        run(0.35);
        EXPECT_GE(size(), 9.8f - 0.04f);  // about 0.65 s from 8.5 to 9.8
        run(1);
        EXPECT_GE(size(), 9.8f);
        EXPECT_LT(size(), 9.8f + 0.04f + 1e-4f);
        way.hold(true, true);  // both held: zooms in (at the near limit the held zoom-out steps back once)
        run(1);
        EXPECT_LE(size(), 8.5f + 0.04f + 1e-4f);
        EXPECT_GT(size(), 8.5f - 0.04f - 1e-4f);
        way.hold(false, false);
        run(0.1);
        EXPECT_LE(size(), 8.5f);
        way.hold(true, false);
        frames(2);
        EXPECT_FALSE(camera->zoomIn);
        EXPECT_FALSE(camera->zoomOut);
    }
}

TEST_F(CameraTest, PullBackRunsOnceWhateverItsCallers) {
    openTruck("car09");
    const float start = size();
    EXPECT_FLOAT_EQ(start, 12.5f);
    camera->zoomCamera();
    camera->zoomCamera();
    run(1);
    EXPECT_NEAR(size(), start + 3.2f, 1e-4);  // ten steps of 0.32, ignoring maxZoom 14.2
    camera->zoomCamera();
    run(1);
    EXPECT_NEAR(size(), start + 3.2f, 1e-4);
}

TEST_F(CameraTest, SmallTrucksPullBackSlowly) {
    openTruck("car01");
    camera->zoomCamera();
    run(1.6);
    EXPECT_NEAR(size(), 10 + 0.11f * 5, 0.12f);
    run(1.6);
    EXPECT_NEAR(size(), 11.1f, 1e-4);
}

TEST(Parallax, HalfEffectMovesAtHalfSpeedAndJumpsOneWidthPerTwo) {
    Engine engine{EngineConfig{true}};
    GameObject* cam = GameObject::create("cam");
    GameObject* layer = GameObject::create("layer");
    auto* art = layer->addComponent<SpriteRenderer>();
    art->sprite = "trucks/hills_near.svg";
    art->pixelsPerUnit = 80;  // 20 units wide
    auto* p = layer->addComponent<Parallax>();
    p->cam = cam;
    p->paralaxEffect = 0.5f;
    engine.runHeadlessFrame();
    ASSERT_NEAR(p->length, 20, 1e-3);
    int jumps = 0;
    float last = p->starPos;
    for (int i = 1; i <= 420; ++i) {
        const float c = i * 0.5f;  // the camera travels 210 units, just over ten widths
        cam->transform.setPosition(Vec3(c, 0, 0));
        engine.runHeadlessFrame();
        // Placed first, then wrapped: the frame of a jump still shows the old base.
        EXPECT_NEAR(layer->transform.position().x, last + c * 0.5f, 1e-3);
        if (p->starPos != last) {
            EXPECT_NEAR(p->starPos - last, 20, 1e-3);
            ++jumps;
            last = p->starPos;
        }
    }
    EXPECT_EQ(jumps, 5);  // one width for every two the camera travels
}

}  // namespace
}  // namespace hh::test
