// Every control a player can see and reach does something. In each scene, and in the level in each
// of its states, every shown, interactable control that a finger on its centre would land on is
// pressed once by a finger (pointer down, held a moment, up); the game must then differ from the
// same state left alone for the same time: a field, an object shown or hidden, a control enabled, a
// text, a colour, a position, a sound playing, the scene, the save file or a stored setting. A short
// list per state names the controls that are meant to do nothing there.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "level/CunterSpeed.h"
#include "level/GameOver.h"
#include "level/LevelsEnvaroment.h"
#include "level/Score0.h"
#include "level/Timer.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Graphic.h"
#include "platform/Input.h"
#include "platform/Inspector.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Settings.h"
#include "platform/Time.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"
#include "progress/SAVEandLOAD.h"
#include "support/HeadlessEngine.h"
#include "vehicle/CarBodycollisioHit.h"

namespace hh {
namespace {

using Snapshot = std::map<std::string, std::string>;

// A state of the game: the save it starts from, the scene, how it is reached, and the controls
// meant to do nothing there.
struct State {
    const char* name;
    int scene;
    // Changes to a new game's progress before the scene loads.
    std::function<void(SAVEandLOAD&)> save;
    // Brings the scene to the state (runs frames, presses the way there); false if it cannot.
    std::function<bool()> reach;
    std::set<std::string> inert;
};

class Game {
public:
    // Every start is a new game: a new engine in an empty data folder.
    bool start(const State& st) {
        headless_.reset();
        headless_ = std::make_unique<test::HeadlessEngine>(3);
        engine().system<UiSystem>();
        if (st.save) {
            engine().loadScene(1);
            frames(1);
            SAVEandLOAD* s = store();
            if (!s) return false;
            st.save(*s);
            s->SavePlayer();
        }
        engine().loadScene(st.scene);
        return st.reach ? st.reach() : true;
    }

    void frames(int n) {
        for (int i = 0; i < n && !engine().quitRequested(); ++i)
            engine().runHeadlessFrame();
    }
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    // Runs until `done` holds, at most `limit` seconds of frames.
    bool until(const std::function<bool()>& done, double limit) {
        for (int i = 0; i < static_cast<int>(limit * 60) && !engine().quitRequested(); ++i) {
            if (done()) return true;
            engine().runHeadlessFrame();
        }
        return done();
    }

    static SAVEandLOAD* store() {
        GameObject* o = GameObject::find("SAVEandLoadScript");
        return o ? o->getComponent<SAVEandLOAD>() : nullptr;
    }

    // The controls a finger could press now, in drawing order, by their path: on screen, drawn,
    // taking input and not covered.
    static std::vector<std::pair<std::string, Selectable*>> reachable() {
        std::vector<std::pair<std::string, Selectable*>> out;
        const Vec2 screen = Canvas::screenSize();
        UiLayout::forEach([&](const UiElement& e) {
            const Vec2 at = Canvas::canvasToScreen(e.toCanvas.apply(e.rect.center()));
            if (at.x < 0 || at.y < 0 || at.x > screen.x || at.y > screen.y) return;
            for (Selectable* s : e.object->getComponents<Selectable>())
                if (s->isInteractable() && e.alpha > 0 && UiLayout::drawn(*s) && UiLayout::reachable(*s))
                    out.emplace_back(path(*e.object), s);
        });
        return out;
    }

    // A finger on the control's centre: down, held for `hold` seconds, up, then `after` seconds.
    void press(Selectable& s, double hold, Snapshot& held, double after, Snapshot& done) {
        Affine2 m;
        UiRect r;
        ASSERT_TRUE(UiLayout::resolve(*s.gameObject, m, r));
        const Vec2 at = Canvas::canvasToScreen(m.apply(r.center()));
        Input::queuePointer(1, at, true);
        seconds(hold);
        held = snapshot();
        Input::queuePointer(1, at, false);
        seconds(after);
        done = snapshot();
    }
    // The same time with no finger.
    void wait(double hold, Snapshot& held, double after, Snapshot& done) {
        seconds(hold);
        held = snapshot();
        seconds(after);
        done = snapshot();
    }

    Snapshot snapshot() {
        Snapshot out;
        Scene* scene = engine().activeScene();
        out["scene"] = std::to_string(scene ? scene->buildIndex() : -1);
        out["quit"] = engine().quitRequested() ? "yes" : "no";
        out["timeScale"] = std::to_string(Time::timeScale());
        out["save"] = headless_->dir().read("GameSaved.fun1").value_or("");
        out["settings"] = headless_->dir().read("settings.txt").value_or("");
        int root = 0;
        engine().forEachLoadedRoot([&](GameObject& o) { visit(o, std::to_string(root++), out); });
        return out;
    }

private:
    static std::string path(const GameObject& o) {
        std::string p = o.name;
        for (const GameObject* q = o.parent(); q; q = q->parent())
            p = q->name + "/" + p;
        return p;
    }
    static std::string num(float v) {
        std::ostringstream s;
        s << std::round(v * 1000) / 1000;
        return s.str();
    }
    void visit(GameObject& o, const std::string& key, Snapshot& out) {
        const std::string k = key + ":" + o.name;
        out[k] = o.activeSelf() ? "on" : "off";
        const Vec3 p = o.transform.localPosition();
        out[k + "@"] = num(p.x) + "," + num(p.y) + "," + num(o.transform.localEulerAngles().z) + "," +
                       num(o.transform.localEulerAngles().x) + "," + num(o.transform.localScale().x) + "," +
                       num(o.transform.localScale().y);
        int c = 0;
        for (const auto& comp : o.components()) {
            const std::string ck = k + "#" + std::to_string(c++);
            out[ck] = comp->enabled() ? "on" : "off";
            // A control's own held state is the press itself, not what it does.
            const std::string type = typeid(*comp).name();
            if (type.find("HoldButton") == std::string::npos &&
                type.find("ControlBinding") == std::string::npos)
                for (const std::string& f : FieldReader::names(*comp))
                    out[ck + "." + f] = FieldReader::read(*comp, f).value_or("");
            if (auto* g = dynamic_cast<Graphic*>(comp.get()))
                out[ck + ".color"] =
                    num(g->color.r) + "," + num(g->color.g) + "," + num(g->color.b) + "," + num(g->color.a);
            if (auto* t = dynamic_cast<Text*>(comp.get())) out[ck + ".text"] = t->text;
            if (auto* s = dynamic_cast<Selectable*>(comp.get()))
                out[ck + ".interactable"] = s->interactable ? "1" : "0";
            if (auto* a = dynamic_cast<AudioSource*>(comp.get()))
                out[ck + ".playing"] = a->isPlaying() ? "1" : "0";
            if (auto* an = dynamic_cast<Animator*>(comp.get())) out[ck + ".state"] = an->currentState();
        }
        for (size_t i = 0; i < o.childCount(); ++i)
            visit(*o.child(i), key + "." + std::to_string(i), out);
    }

    Engine& engine() { return headless_->engine(); }

    std::unique_ptr<test::HeadlessEngine> headless_;
};

// ---- The states ----

Game* g_game = nullptr;

// A finger tap on a control found by name (the way into a state, as a player goes there).
bool tap(const char* name) {
    GameObject* o = GameObject::find(name);
    Selectable* s = o ? o->getComponent<Selectable>() : nullptr;
    if (!s || !s->isInteractable() || !o->activeInHierarchy()) return false;
    Snapshot a, b;
    g_game->press(*s, 0.05, a, 0.05, b);
    return true;
}

bool briefing() {
    g_game->seconds(3.2);
    GameObject* panel = GameObject::find("takeMissionPanel");
    return panel && panel->activeInHierarchy() && !GameObject::find("loadingPanal");
}
bool driving() {
    if (!briefing() || !tap("starTransactions")) return false;
    auto* controls = GameObject::find("moveButton");
    return g_game->until([] { return GameObject::find("takeMissionPanel") == nullptr; }, 3) && controls &&
           (g_game->seconds(2.2), true);
}
GameOver* gameOver() {
    GameObject* o = GameObject::find("GameOver");
    return o ? o->getComponent<GameOver>() : nullptr;
}
CunterSpeed* gauges() {
    GameObject* o = GameObject::find("cunterSpeed01");
    return o ? o->getComponent<CunterSpeed>() : nullptr;
}
// A failure brought about in the run (the fuel, the clock or the health gone), then its panel.
std::function<bool()> failed(const char* panelState, std::function<void()> cause) {
    return [panelState, cause] {
        if (!driving() || !gameOver() || !gauges()) return false;
        cause();
        return g_game->until([panelState] { return gameOver()->GameOverPanal->currentState() == panelState; },
                             12) &&
               (g_game->seconds(0.8), true);
    };
}

void rich(SAVEandLOAD& s) {
    s.Balance00 = 60000;
}
// The first level chosen on level selection, as a level button leaves it.
void levelOne(SAVEandLOAD& s) {
    s.levelSelected = "car01Level (01)";
}

const std::vector<State>& states() {
    static const std::vector<State> all = {
        {"StartScreen", 0, nullptr, [] { return (g_game->frames(5), true); }, {}},
        {"StartMenu", 1, rich, [] { return (g_game->seconds(0.5), true); }, {}},
        {"StartMenuOptions",
         1,
         rich,
         [] { return (g_game->seconds(0.5), tap("Options")) && (g_game->seconds(0.5), true); },
         {}},
        {"TruckSelection", 2, rich, [] { return (g_game->seconds(0.5), true); }, {}},
        {"Garage", 3, rich, [] { return (g_game->seconds(0.5), true); }, {}},
        {"LevelSelection", 4, rich, [] { return (g_game->seconds(0.5), true); }, {}},
        {"LevelBriefing", 5, levelOne, briefing, {}},
        {"LevelDriving", 5, levelOne, driving, {}},
        {"LevelPaused", 5, levelOne, [] { return driving() && tap("Pause_Button"); }, {}},
        {"LevelResult",
         5,
         levelOne,
         [] {
             if (!driving()) return false;
             GameObject* env = GameObject::find("earthAndSkyAllLevel");
             auto* e = env ? env->getComponent<LevelsEnvaroment>() : nullptr;
             auto* hit = GameObject::findObjectOfType<CarBodycollisioHit>();
             if (!e || !e->flag || !hit) return false;
             hit->onTriggerEnter(e->flag);  // the truck's body reaches the finish flag
             GameObject* o = GameObject::find("nextLevelButtonPanal", FindInactive::yes);
             Score0* score = o ? o->getComponent<Score0>() : nullptr;
             return score && g_game->until([score] { return score->countUpDone(); }, 30) &&
                    (g_game->seconds(0.6), true);
         },
         {}},
        {"LevelOutOfFuel", 5, levelOne, failed("fuelPanalMenuAnim", [] { gauges()->fuel = 0; }), {}},
        {"LevelTimeOut",
         5,
         levelOne,
         failed("TimePanalMenuAnim",
                [] { GameObject::find("timer")->getComponent<Timer>()->totalTime0 = 2; }),
         {}},
        {"LevelWrecked", 5, levelOne, failed("ExplosionPanalMenuAnim", [] { gauges()->health = 0; }), {}},
    };
    return all;
}

class EveryControl : public ::testing::TestWithParam<size_t> {
protected:
    void SetUp() override {
        game_ = std::make_unique<Game>();
        g_game = game_.get();
    }
    void TearDown() override {
        game_.reset();
        g_game = nullptr;
    }
    std::unique_ptr<Game> game_;
};

constexpr double kHold = 0.4, kAfter = 1.0;

TEST_P(EveryControl, DoesSomething) {
    const State& st = states()[GetParam()];
    SCOPED_TRACE(st.name);
    ASSERT_TRUE(game_->start(st)) << "the state could not be reached";
    std::vector<std::string> names;
    for (const auto& [path, s] : Game::reachable())
        names.push_back(path);
    // The inert list names controls that are there.
    for (const std::string& n : st.inert) {
        bool found = false;
        for (const std::string& p : names)
            found = found || p == n || p.ends_with("/" + n);
        EXPECT_TRUE(found) << n << " is listed as doing nothing but is not there";
    }
    Snapshot baseHeld, baseDone;
    game_->wait(kHold, baseHeld, kAfter, baseDone);
    for (size_t k = 0; k < names.size(); ++k) {
        const std::string& n = names[k];
        const std::string leaf = n.substr(n.rfind('/') + 1);
        if (st.inert.count(leaf) || st.inert.count(n)) continue;
        SCOPED_TRACE(n);
        ASSERT_TRUE(game_->start(st));
        std::vector<std::pair<std::string, Selectable*>> now = Game::reachable();
        ASSERT_LT(k, now.size());
        ASSERT_EQ(now[k].first, n) << "the state's controls differ from run to run";
        Snapshot held, done;
        game_->press(*now[k].second, kHold, held, kAfter, done);
        EXPECT_TRUE(held != baseHeld || done != baseDone) << n << " did nothing in " << st.name;
    }
}

std::string stateName(const ::testing::TestParamInfo<size_t>& info) {
    return states()[info.param].name;
}

INSTANTIATE_TEST_SUITE_P(States, EveryControl, ::testing::Range<size_t>(0, states().size()), stateName);

}  // namespace
}  // namespace hh
