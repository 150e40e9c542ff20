// The replays on screen: the "Watch replay" buttons, the "Replays" panel and the playback bar.
#include "scenes/ReplayScreens.h"

#include "level/GameOver.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlBinding.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "replay/MissionRecorder.h"
#include "replay/ReplayBar.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayList.h"
#include "replay/ReplayPlayer.h"
#include "scenes/Build.h"

namespace hh::replays {

using namespace build;

namespace {

template <class F>
Button* bound(Button* b, F f) {
    b->onClick.addListener(std::move(f));
    return b;
}

// The run just driven: its recording ends here and plays.
void watchThisRun() {
    // A replay's own level does not start another replay.
    if (MissionRecorder::playback) return;
    MissionRecorder* rec = MissionRecorder::current();
    if (!rec) return;
    const std::string path = rec->ended ? rec->writtenTo : rec->finish();
    if (path.empty()) {
        Log::write("Replay: this run was not recorded");
        return;
    }
    watch(path);
}

}  // namespace

void watch(const std::string& path) {
    std::string why;
    std::optional<ReplayRun> run = ReplayFile::read(path, why);
    if (!run) {
        Log::write("Replay: " + why);
        return;
    }
    Engine& engine = Engine::current();
    ReplayPlayer& player = engine.system<ReplayPlayer>();
    if (!player.start(std::move(*run), why)) {
        Log::write("Replay: " + path + ": " + why);
        return;
    }
    buildBar(player, false);
    engine.frameDriver = &player;
}

ReplayBar* buildBar(ReplayPlayer& player, bool standalone) {
    Scene& s = Engine::current().persistentScene();
    GameObject* root = canvas(s, "ReplayCanvas", 30001);  // over the advertisements too
    // Over the whole game: the viewer's fingers and mouse never reach the level's controls.
    rect(fill(s, root, "ReplaySheet"), {0, 0, 0, 0});
    // Under the clock and the cargo count, over the sky: the dashboard and the road stay in view.
    GameObject* strip = element(s, root, "ReplayBar", {0.5f, 1}, {0, -232}, {1500, 116});
    sliced(strip, "ui/panel.svg", 44, {0.16f, 0.14f, 0.24f, 0.92f});
    ReplayBar* bar = strip->addComponent<ReplayBar>();
    bar->player = &player;
    bar->standalone = standalone;
    Button* pause = bound(button(s, strip, "PauseReplay", "Pause", {-640, 0}, {180, 88}, kOrange),
                          [bar] { bar->PauseReplay(); });
    bar->pauseText = pause->gameObject->findChild("PauseReplayLabel")
                         ? pause->gameObject->findChild("PauseReplayLabel")->getComponent<Text>()
                         : nullptr;
    bindControl(*pause->gameObject, {Key::Space}, {GamepadButton::Start}).label = "pause";
    Button* again = bound(button(s, strip, "RestartReplay", "Restart", {-450, 0}, {180, 88}, kBlue),
                          [bar] { bar->RestartReplay(); });
    bindControl(*again->gameObject, {Key::R}, {GamepadButton::West}).label = "restart";
    const int speeds[3] = {1, 2, 4};
    const Key keys[3] = {Key::Num1, Key::Num2, Key::Num4};
    for (int k = 0; k < 3; ++k) {
        const int v = speeds[k];
        Button* b = bound(button(s, strip, "ReplaySpeed " + std::to_string(v), std::to_string(v) + "x",
                                 {-290.0f + 120.0f * static_cast<float>(k), 0}, {108, 88}, kGreen),
                          [bar, v] { bar->ReplaySpeed(v); });
        bindControl(*b->gameObject, {keys[k]}).label = std::to_string(v) + "x";
        bar->speedButtons[k] = b->gameObject;
    }
    bar->statusText =
        caption(s, strip, "statusText", "", {300, 0}, {520, 80}, 34, Color::white(), TextAlign::Left);
    Button* out =
        bound(button(s, strip, "ExitReplay", standalone ? "Quit" : "Back", {668, 0}, {150, 88}, kRed),
              [bar] { bar->ExitReplay(); });
    bindControl(*out->gameObject, {Key::Escape}, {GamepadButton::East}).label = "leave the replay";
    GameObject* verdict = element(s, root, "ReplayVerdict", {0.5f, 1}, {0, -322}, {1800, 60});
    bar->verdictText = caption(s, verdict, "verdictText", "", {0, 0}, {1800, 60}, 34, Color::white());
    bar->verdictText->outline = 3;
    // Once the run has ended, the result card or a game-over panel fills the middle: the bar moves
    // down over the dashboard, the verdict just above it, both clear of the card's title and buttons.
    bar->verdictBox = verdict->getComponent<RectTransform>();
    bar->barPlaying = {{0.5f, 1}, {0, -232}};
    bar->barEnded = {{0.5f, 0}, {0, 62}};
    bar->verdictPlaying = {{0.5f, 1}, {0, -322}};
    bar->verdictEnded = {{0.5f, 0}, {0, 144}};
    player.barRoot = root;
    player.onTick = [bar] { bar->refresh(); };
    if (auto* ui = Engine::current().findSystem<UiSystem>()) ui->focusRoot = root;
    bar->refresh();
    return bar;
}

void addWatchButtons(Scene& s, GameOver* over, GameObject* resultButtons) {
    // A level played back is already being watched: its panels offer no replay, and the bar's
    // verdict takes the place under the game-over panels' buttons.
    if (auto* player = Engine::current().findSystem<ReplayPlayer>(); player && player->playing()) return;
    // Under the game-over panels' row of buttons (shared by all three), and in the result card's top
    // corner, right of its title (it comes with the card's buttons).
    GameObject* row =
        over && over->GameOverPanal ? over->GameOverPanal->gameObject->findChild("gameOverButtons") : nullptr;
    if (row)
        bound(button(s, row, "WatchReplay", "Watch replay", {0, -118}, {330, 92}, kBlue),
              [] { watchThisRun(); });
    if (resultButtons)
        bound(button(s, resultButtons, "WatchReplay results", "Watch replay", {396, 612}, {228, 60}, kBlue),
              [] { watchThisRun(); });
}

void addReplayList(Scene& s, GameObject* root) {
    // The button is drawn under the panel it opens.
    Button* open = button(s, root, "OpenReplays", "Replays", {0, 0}, {300, 100}, kBlue);
    if (auto* rt = open->gameObject->getComponent<RectTransform>()) rt->set({0.5f, 0}, {0, 80}, {300, 100});
    GameObject* screen = fill(s, root, "ReplaysPanel");
    rect(screen, kDim);
    GameObject* card = panel(s, screen, "ReplaysCard", "Replays", {0, 0}, {1400, 860});
    ReplayList* list = screen->addComponent<ReplayList>();
    list->panel = screen;
    list->watch = &watch;
    list->emptyText = caption(s, card, "emptyText", "No replays yet: every mission you drive is kept here.",
                              {0, 60}, {1200, 80}, 40);
    for (int k = 0; k < ReplayList::kRows; ++k) {
        const std::string n = std::to_string(k + 1);
        GameObject* row = element(s, card, "replayRow " + n, {0.5f, 0.5f},
                                  {0, 250 - 96.0f * static_cast<float>(k)}, {1280, 86});
        rect(row, {0.24f, 0.22f, 0.36f, k % 2 ? 0.08f : 0.16f});
        ReplayList::Row& r = list->rows[k];
        r.row = row;
        r.replayText =
            caption(s, row, "replayText " + n, "", {-270, 0}, {700, 70}, 36, kInk, TextAlign::Left);
        bound(button(s, row, "WatchReplay " + n, "Watch", {200, 0}, {170, 74}, kGreen),
              [list, k] { list->WatchReplay(k); });
        Button* keep = bound(button(s, row, "KeepReplay " + n, "Keep", {385, 0}, {170, 74}, kBlue),
                             [list, k] { list->KeepReplay(k); });
        GameObject* keepLabel = keep->gameObject->findChild("KeepReplay " + n + "Label");
        r.keepText = keepLabel ? keepLabel->getComponent<Text>() : nullptr;
        bound(button(s, row, "DeleteReplay " + n, "Delete", {555, 0}, {150, 74}, kRed),
              [list, k] { list->DeleteReplay(k); });
        row->setActive(false);
    }
    bound(button(s, card, "CloseReplays", "Close", {0, -345}, {300, 100}, kOrange),
          [list] { list->CloseReplays(); });
    screen->setActive(false);
    bound(open, [list] { list->OpenReplays(); });
}

}  // namespace hh::replays
