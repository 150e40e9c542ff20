// Every screen's layout at the shapes players meet (16:9, 4:3, 21:9 and a landscape phone): no
// control, counter or title sits in the advertising banner's strip at the top, and no two controls a
// finger can press overlap.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "level/CunterSpeed.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "platform/UiAutomation.h"
#include "platform/services/AdOverlay.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"
#include "progress/SaveJson.h"
#include "progress/SaveSystem.h"
#include "replay/ReplayBar.h"
#include "replay/ReplayPlayer.h"
#include "support/HeadlessEngine.h"

namespace hh {
namespace {

struct Box {
    float x0, y0, x1, y1;
    float overlap(const Box& o) const {
        const float w = std::min(x1, o.x1) - std::max(x0, o.x0);
        const float h = std::min(y1, o.y1) - std::max(y0, o.y0);
        return w > 0 && h > 0 ? w * h : 0;
    }
};

struct Placed {
    GameObject* object;
    Box box;
    bool control;
};

std::string pathOf(const GameObject* o) {
    std::string p = o->name;
    for (const GameObject* q = o->parent(); q; q = q->parent())
        p = q->name + "/" + p;
    return p;
}

bool isAncestor(const GameObject* a, const GameObject* b) {
    for (const GameObject* q = b->parent(); q; q = q->parent())
        if (q == a) return true;
    return false;
}

bool underAdOverlay(const GameObject* o) {
    for (; o; o = o->parent())
        if (o->name == "AdOverlay") return true;
    return false;
}

// The shown, pressable controls and the shown texts of the game's own screens, with their boxes on
// the canvas. What lies under a modal dimmer that covers the screen is out of a finger's reach and
// out of sight, so only the topmost full-screen layer and what is above it count.
std::vector<Placed> placedElements(UiAutomation& ui) {
    std::vector<Placed> all;
    const Vec2 canvas = Canvas::size();
    size_t firstOnTop = 0;
    UiLayout::forEach([&](const UiElement& e) {
        if (underAdOverlay(e.object) || e.alpha <= 0) return;
        Vec2 c[4] = {e.toCanvas.apply({e.rect.x, e.rect.y}),
                     e.toCanvas.apply({e.rect.x + e.rect.w, e.rect.y}),
                     e.toCanvas.apply({e.rect.x, e.rect.y + e.rect.h}),
                     e.toCanvas.apply({e.rect.x + e.rect.w, e.rect.y + e.rect.h})};
        Box b{c[0].x, c[0].y, c[0].x, c[0].y};
        for (Vec2 p : c) {
            b.x0 = std::min(b.x0, p.x), b.y0 = std::min(b.y0, p.y);
            b.x1 = std::max(b.x1, p.x), b.y1 = std::max(b.y1, p.y);
        }
        if (b.x1 - b.x0 < 1 || b.y1 - b.y0 < 1) return;
        if (b.x1 <= 0 || b.y1 <= 0 || b.x0 >= canvas.x || b.y0 >= canvas.y) return;
        if (ui.visible(*e.object) != true) return;
        // A visible, raycast-blocking layer over the whole screen (a modal's dimmer, the loading
        // overlay) hides everything drawn before it.
        if (e.blocksRaycasts && b.x0 <= 0 && b.y0 <= 0 && b.x1 >= canvas.x && b.y1 >= canvas.y &&
            !e.object->getComponent<Canvas>())
            for (Graphic* g : e.object->getComponents<Graphic>())
                if (g->enabled() && g->raycastTarget && g->color.a > 0.3f) firstOnTop = all.size();
        bool control = false;
        for (Selectable* s : e.object->getComponents<Selectable>())
            if (s->isInteractable() && e.blocksRaycasts) control = true;
        bool words = false;
        if (auto* t = e.object->getComponent<Text>(); t && t->enabled())
            words = t->text.find_first_not_of(" \t\n") != std::string::npos;
        if (control || words) all.push_back({e.object, b, control});
    });
    return {all.begin() + static_cast<std::ptrdiff_t>(firstOnTop), all.end()};
}

struct Screen {
    int w, h;
};
struct Stage {
    const char* name;
    int scene;
    std::vector<const char*> clicks;  // pressed in turn, a second of game time after each
    bool wreck = false;               // then the truck is wrecked and the failed panel comes up
};

class LayoutTest : public test::HeadlessEngineTest, public ::testing::WithParamInterface<Screen> {
protected:
    LayoutTest() : HeadlessEngineTest(3) {}
    void SetUp() override { Canvas::setScreenSize(GetParam().w, GetParam().h); }
    void TearDown() override {
        Canvas::setScreenSize(static_cast<int>(Canvas::kReferenceWidth),
                              static_cast<int>(Canvas::kReferenceHeight));
    }
};

TEST_P(LayoutTest, NothingUnderTheBannerAndNoControlsOverlap) {
    const std::vector<Stage> stages = {
        {"start screen", 0, {}},
        {"start menu", 1, {}},
        {"truck selection", 2, {}},
        {"garage", 3, {}},
        {"garage paint", 3, {"ColorButton"}},
        {"garage tyres", 3, {"TiersButton"}},
        {"garage fuel tank", 3, {"TankButton"}},
        {"garage engine", 3, {"EngineButton"}},
        {"garage gearbox", 3, {"TransButton"}},
        {"level selection", 4, {}},
        {"level briefing", 5, {}},
        {"level driving", 5, {"starTransactions"}},
        {"level paused", 5, {"starTransactions", "Pause_Button"}},
        {"level failed", 5, {"starTransactions"}, true},
    };
    for (const Stage& st : stages) {
        SCOPED_TRACE(std::string(st.name) + " at " + std::to_string(GetParam().w) + "x" +
                     std::to_string(GetParam().h));
        restart();  // each stage a new game over the same data folder
        engine().system<UiSystem>();
        ASSERT_NE(engine().automation, nullptr);
        engine().loadScene(st.scene);
        frames(st.scene == 5 ? 240 : 30);  // the level's loading overlay runs about two seconds
        for (const char* name : st.clicks) {
            GameObject* o = GameObject::find(name);
            ASSERT_NE(o, nullptr) << name;
            EXPECT_EQ(engine().automation->click(*o), "") << name;
            frames(60);
        }
        if (st.wreck) {
            auto* gauges = GameObject::find("cunterSpeed01")->getComponent<CunterSpeed>();
            ASSERT_NE(gauges, nullptr);
            gauges->health = 0;
            frames(400);
            ASSERT_NE(GameObject::find("panalGameOverExplosion"), nullptr) << "no failed panel";
        }
        const UiRect s = AdOverlay::bannerStrip();
        const Box strip{s.x, s.y, s.x + s.w, s.y + s.h};
        std::vector<Placed> shown = placedElements(*engine().automation);
        EXPECT_FALSE(shown.empty());
        for (const Placed& p : shown)
            EXPECT_LE(p.box.overlap(strip), 1.0f) << pathOf(p.object) << " sits under the banner's strip";
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const Placed& a = shown[i];
                const Placed& b = shown[j];
                if (!a.control || !b.control || isAncestor(a.object, b.object) ||
                    isAncestor(b.object, a.object))
                    continue;
                EXPECT_LE(a.box.overlap(b.box), 1.0f) << pathOf(a.object) << " overlaps " << pathOf(b.object);
            }
    }
}

// A mission driven to the flag and watched from the result card: at the replay's end the bar and
// its verdict leave the card's title, stars and buttons in view.
TEST_P(LayoutTest, AReplaysEndLeavesTheResultCardInView) {
    SCOPED_TRACE(std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h));
    std::string why;
    std::optional<std::string> json = readFile(HILLHAUL_TEST_DATA_DIR "/level/car01_level01.json");
    ASSERT_TRUE(json);
    std::optional<PlayerData> save = SaveJson::parse(*json, why);
    ASSERT_TRUE(save) << why;
    ASSERT_TRUE(SaveSystem::writeRecord(SaveSystem::savePath(), *save));
    restart();  // a new game over the imported save
    Engine& engine = this->engine();
    engine.system<UiSystem>();
    ASSERT_NE(engine.automation, nullptr);
    engine.loadScene(5);
    auto run = [&](int n) { frames(n); };
    run(240);
    ASSERT_EQ(engine.automation->click(*GameObject::find("starTransactions")), "");
    run(180);
    Input::queueKey(Key::Right, true);
    GameObject* watch = nullptr;
    for (int i = 0; i < 9000 && !(watch && engine.automation->visible(*watch) == true); i += 30) {
        run(30);
        watch = GameObject::find("WatchReplay results");
    }
    Input::queueKey(Key::Right, false);
    ASSERT_TRUE(watch && engine.automation->visible(*watch) == true) << "the truck never reached the flag";
    ASSERT_EQ(engine.automation->click(*watch), "");
    run(3);
    ASSERT_NE(GameObject::find("ReplaySpeed 4"), nullptr);
    ASSERT_EQ(engine.automation->click(*GameObject::find("ReplaySpeed 4")), "");
    ReplayPlayer& player = engine.system<ReplayPlayer>();
    for (int i = 0; i < 4000 && !player.checked(); ++i)
        run(1);
    ASSERT_TRUE(player.checked());
    run(30);
    EXPECT_EQ(GameObject::find("WatchReplay results"), nullptr) << "a replay offers to watch itself";

    auto under = [](const GameObject* o, const char* name) {
        for (; o; o = o->parent())
            if (o->name == name) return true;
        return false;
    };
    const std::vector<Placed> shown = placedElements(*engine.automation);
    size_t bar = 0, card = 0;
    for (const Placed& a : shown) {
        if (!under(a.object, "ReplayCanvas")) continue;
        ++bar;
        for (const Placed& b : shown) {
            if (!under(b.object, "ResultCard")) continue;
            ++card;
            EXPECT_LE(a.box.overlap(b.box), 1.0f) << pathOf(a.object) << " covers " << pathOf(b.object);
        }
    }
    EXPECT_GT(bar, 0u);
    EXPECT_GT(card, 0u);
}

INSTANTIATE_TEST_SUITE_P(Shapes, LayoutTest,
                         ::testing::Values(Screen{1280, 720}, Screen{1440, 1080}, Screen{2520, 1080},
                                           Screen{844, 390}),
                         [](const ::testing::TestParamInfo<Screen>& i) {
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace
}  // namespace hh
