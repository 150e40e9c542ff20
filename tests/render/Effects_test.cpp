// Particle emitters and additive lamps: how particles live and move, that they cost nothing hidden
// and leave the game's random numbers alone, and how additive art is drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/render/Light2D.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/PngFile.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/SvgArt.h"
#include "support/HeadlessEngine.h"

namespace hh {
namespace {

// Checks an emitter by its live count, particle state and bounds, then by pixels read back from an
// offscreen drawing. Each test starts from a fresh scene with one seeded emitter, sets its fields,
// and moves time on either with whole engine frames or with one direct simulate step. The derived
// fixture adds a renderer and samples the centre pixel. Bursts add particles at once, while the
// rate needs time to pass, so tests that want an exact set turn the rate off first.
class Effects : public test::HeadlessEngineTest {
protected:
    void SetUp() override {
        // Grey 0.2 reads back as 51 of 255, the bare background that the drawn tests look for. An
        // orthographicSize of 5 is half the view's height.
        SceneCatalog::add({996, "EffectsScene", [](Scene& s) {
                               auto* cam = s.createObject("Cam")->addComponent<Camera>();
                               cam->backgroundColor = {0.2f, 0.2f, 0.2f, 1};
                               cam->orthographicSize = 5;
                           }});
        engine().loadScene(996);
        smoke = GameObject::create("smoke");
        emitter = smoke->addComponent<ParticleEmitter>();
        // A fixed seed makes the emitter's random choices the same in every run.
        emitter->seed(7);
    }
    // The engine runs 1/60 s frames.
    GameObject* smoke = nullptr;
    ParticleEmitter* emitter = nullptr;
};

TEST_F(Effects, RateBurstAndLifetimeSetHowManyLive) {
    emitter->rate = 30;
    emitter->lifetime = 0.5f;
    frames(60);
    EXPECT_NEAR(emitter->aliveCount(), 15, 1);  // 30 a second, each living half a second
    // Stopping ends the steady flow but keeps the living particles, so the burst brings the count
    // to 15 + 40 = 55.
    emitter->stop();
    emitter->burst(40);
    EXPECT_NEAR(emitter->aliveCount(), 55, 1);
    // 31 frames last about 0.517 s, just over the 0.5 s lifetime, so even the burst's particles
    // have died.
    frames(31);
    EXPECT_EQ(emitter->aliveCount(), 0);
    emitter->maxParticles = 10;
    emitter->burst(100);
    EXPECT_EQ(emitter->aliveCount(), 10);
}

TEST_F(Effects, ParticlesFlyFallAndChangeOverTheirLife) {
    emitter->rate = 0;
    emitter->speed = 4;
    emitter->spread = 0;
    emitter->direction = 0;  // to the right
    emitter->gravity = {0, -10};
    emitter->lifetime = 2;
    emitter->startSize = 0.2f;
    emitter->endSize = 1.0f;
    emitter->startColor = {1, 0.5f, 0, 1};
    emitter->endColor = {0.2f, 0.2f, 0.2f, 0};
    emitter->burst(1);
    // One step of 0.5 s gives x = 4 * 0.5 = 2. Gravity first makes the vertical speed -5, then y =
    // -5 * 0.5 = -2.5. At a quarter of its life the size is 0.2 + 0.25 * 0.8 = 0.4, red is 1 -
    // 0.25 * 0.8 = 0.8 and alpha is 0.75.
    emitter->simulate(0.5f);
    const auto& p = emitter->particles().front();
    EXPECT_NEAR(p.position.x, 2, 1e-4);
    EXPECT_NEAR(p.position.y, -2.5f, 1e-4);  // one step of the integrator: v then x
    EXPECT_NEAR(emitter->sizeAt(p), 0.4f, 1e-5);
    Color c = emitter->colorAt(p);
    EXPECT_NEAR(c.r, 0.8f, 1e-5);
    EXPECT_NEAR(c.a, 0.75f, 1e-5);
    // The box must leave room for half the largest size, 1.0, on the left, not just half the
    // present 0.4.
    EXPECT_LE(emitter->boundsMin().x, 2 - 0.5f);
}

TEST_F(Effects, WorldParticlesStayBehindAndLocalOnesFollow) {
    for (bool world : {true, false}) {
        // Without this, the first pass's particle would still be alive and stretch the box
        // measured in the second.
        emitter->clear();
        emitter->rate = 0;
        emitter->speed = 0;
        emitter->worldSpace = world;
        smoke->transform.setPosition(Vec2{0, 0});
        emitter->burst(1);
        smoke->transform.setPosition(Vec2{10, 0});
        emitter->simulate(0.1f);
        // With a single particle the middle of the box is its position, whatever margin the box
        // adds for size.
        float bx = 0.5f * (emitter->boundsMin().x + emitter->boundsMax().x);
        EXPECT_NEAR(bx, world ? 0 : 10, 1e-4) << (world ? "world" : "local");
    }
}

TEST_F(Effects, HiddenEmittersCostNothingAndStartEmpty) {
    emitter->rate = 100;
    frames(10);
    EXPECT_GT(emitter->aliveCount(), 0);
    // Deactivating drops the particles at once, before another frame runs, and takes the emitter
    // out of the list of all emitters.
    smoke->setActive(false);
    EXPECT_EQ(emitter->aliveCount(), 0);
    frames(10);
    EXPECT_EQ(emitter->aliveCount(), 0);
    EXPECT_TRUE(ParticleEmitter::all().empty());
}

TEST_F(Effects, NothingIsAllocatedWhileRunning) {
    emitter->rate = 500;
    emitter->lifetime = 0.3f;
    emitter->maxParticles = 200;
    frames(2);
    // A buffer that grew would normally move, so an unchanged address shows the storage was kept.
    // The rate alone keeps about 500 * 0.3 = 150 alive; the later burst pushes against the limit
    // of 200.
    const void* storage = emitter->particles().data();
    frames(120);
    emitter->burst(500);
    frames(5);
    EXPECT_EQ(emitter->particles().data(), storage);
}

TEST_F(Effects, TheGamesRandomNumbersAreLeftAlone) {
    Random::seed(42);
    float first = Random::value();
    Random::seed(42);
    emitter->rate = 200;
    emitter->spread = 360;
    emitter->speedSpread = 1;
    frames(30);
    emitter->burst(50);
    // The seed was set again before the emitter ran, so the next value equals the first one only
    // if the emitter drew nothing from Random.
    EXPECT_EQ(Random::value(), first);
}

TEST_F(Effects, OddSettingsStaySafe) {
    struct Case {
        const char* what;
        void (*set)(ParticleEmitter*);
    } cases[] = {
        {"endless rate", [](ParticleEmitter* e) { e->rate = std::numeric_limits<float>::infinity(); }},
        {"rate not a number", [](ParticleEmitter* e) { e->rate = std::nanf(""); }},
        {"negative most", [](ParticleEmitter* e) { e->maxParticles = -5; }},
        {"lifetime not a number", [](ParticleEmitter* e) { e->lifetime = std::nanf(""); }},
        {"negative burst", [](ParticleEmitter* e) { e->burst(-10); }},
    };
    for (const auto& c : cases) {
        emitter->clear();
        emitter->rate = 10;
        emitter->lifetime = 1;
        emitter->maxParticles = 100;
        // Applied after the sane values are restored, so each case has one odd setting. A limit of
        // -5 counts as zero in the check below.
        c.set(emitter);
        frames(3);
        EXPECT_LE(emitter->aliveCount(), std::max(0, emitter->maxParticles)) << c.what;
    }
}

TEST_F(Effects, EveryEffectArtFileReadsWithASize) {
    for (const char* name : {"soft_dot", "smoke", "flame", "spark", "headlight_cone", "lamp_glow"}) {
        const SvgInfo& in = SvgArt::info(std::string("fx/") + name + ".svg");
        EXPECT_TRUE(in.ok) << name;
        EXPECT_GT(in.size.x, 0) << name;
    }
}

// ---- Drawn ----

class EffectsDrawn : public Effects {
protected:
    // The base set-up must come first, as it loads the scene and makes the emitter.
    void SetUp() override {
        Effects::SetUp();
        renderer = &engine().system<Renderer>();
        ASSERT_TRUE(renderer->attachOffscreen(100, 100));  // 10 world units high: 10 px a unit
    }
    // Draws again on each call without running a frame, so a change made just before shows up
    // while the particles do not age. EXPECT is used because gtest's ASSERT cannot return from a
    // function with a result.
    std::array<int, 3> centre() {
        renderer->draw();
        Pixels p;
        EXPECT_TRUE(renderer->readPixels(p));
        const uint8_t* c = p.at(50, 50);
        return {c[0], c[1], c[2]};
    }
    Renderer* renderer = nullptr;
};

TEST_F(EffectsDrawn, AdditiveArtAddsItsColourAndNormalArtCoversTheBackground) {
    emitter->rate = 0;
    GameObject* lamp = GameObject::create("ledBackLight0");
    SpriteRenderer* glow = addLight(*lamp, {LightShape::Glow, {0.5f, 0.1f, 0.1f, 1}, 4});
    auto add = centre();  // 0.2 + 0.5 (red), 0.2 + 0.1
    EXPECT_NEAR(add[0], 178, 4);
    EXPECT_NEAR(add[1], 77, 4);
    // Without adding, the glow replaces the grey: 0.5 * 255 is about 128 and 0.1 * 255 about 26.
    glow->additive = false;
    auto cover = centre();
    EXPECT_NEAR(cover[0], 128, 4);
    EXPECT_NEAR(cover[1], 26, 4);
    lamp->setActive(false);
    EXPECT_NEAR(centre()[0], 51, 1);
}

TEST_F(EffectsDrawn, ParticlesAreDrawnWhereTheyAreAndNotWhenHidden) {
    emitter->rate = 0;
    emitter->speed = 0;
    emitter->sprite = "fx/soft_dot.svg";
    emitter->startSize = emitter->endSize = 3;
    emitter->startColor = emitter->endColor = {1, 1, 0, 1};
    emitter->lifetime = 10;
    emitter->burst(3);
    engine().runHeadlessFrame();
    auto lit = centre();
    // The background's red is only 51, so a high red proves the particles are drawn; the low blue
    // shows they are tinted yellow.
    EXPECT_GT(lit[0], 200);
    EXPECT_LT(lit[2], 60);
    smoke->transform.setPosition(Vec2{30, 0});  // world-space particles stay where they were born
    EXPECT_GT(centre()[0], 200);
    smoke->setActive(false);
    EXPECT_NEAR(centre()[0], 51, 1);
    // Drawn with a camera far off: culled.
    smoke->setActive(true);
    // Hiding emptied the emitter, so this burst is all there is. It is born 100 units to the side,
    // while the view reaches 5 units from its centre.
    smoke->transform.setPosition(Vec2{100, 0});
    emitter->burst(3);
    engine().runHeadlessFrame();
    EXPECT_NEAR(centre()[0], 51, 1);
}

}  // namespace
}  // namespace hh
