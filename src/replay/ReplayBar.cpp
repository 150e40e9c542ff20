/*
 * Turns the playback bar's buttons into changes on the ReplayPlayer and shows that player's state
 * in texts, button brightness and screen positions. The player owns the pause flag, the speed and
 * the position; the bar keeps only what it last showed, so refresh can skip an unchanged status or
 * placement. The handlers for pause, restart and speed call refresh themselves, so a press shows
 * at once.
 */
#include "replay/ReplayBar.h"

#include <cstdio>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Inspector.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "replay/ReplayPlayer.h"

using hh::GameObject;

namespace {

// Drops the fraction, and minutes are not split into hours: 125.9 seconds gives "2:05".
std::string clock(double seconds) {
    const int s = static_cast<int>(seconds);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d:%02d", s / 60, s % 60);
    return buf;
}

}  // namespace

void ReplayBar::PauseReplay() {
    if (!player) return;
    // At the end, "play" starts it over.
    if (player->done()) {
        RestartReplay();
        return;
    }
    player->paused = !player->paused;
    refresh();
}

void ReplayBar::RestartReplay() {
    if (!player) return;
    player->restart();
    player->paused = false;
    refresh();
}

void ReplayBar::ReplaySpeed(int speed) {
    // Other speeds are ignored, which keeps the player on one of the three values refresh can
    // light a button for.
    if (!player || (speed != 1 && speed != 2 && speed != 4)) return;
    player->speed = speed;
    refresh();
}

void ReplayBar::ExitReplay() {
    hh::Engine& engine = hh::Engine::current();
    if (standalone) {
        engine.requestQuit();
        return;
    }
    if (player) player->stop();
    engine.loadScene(4);
    // The bar sits below other objects, so the climb to the topmost parent takes the whole tree
    // away with it.
    GameObject* top = gameObject;
    while (top->parent())
        top = top->parent();
    GameObject::destroy(top);
}

void ReplayBar::refresh() {
    if (!player) return;
    const ReplayRun& run = player->run();
    // Both times are summed from the recorded frame times, as frames may differ in length. With
    // frames of 16, 17 and 16 ms and the player at frame 2, 33 of 49 ms are played.
    double played = 0, total = 0;
    for (uint32_t f = 0; f < run.frameCount; ++f) {
        const double t = run.frameTime(f);
        total += t;
        if (f < player->frame()) played += t;
    }
    const bool paused = player->paused || player->done();
    std::string status = run.truck + "  " + "Level " + std::to_string(run.level) + "   " + clock(played) +
                         " / " + clock(total) + "   " + std::to_string(player->speed) + "x" +
                         (player->done() ? "   end"
                          : paused       ? "   paused"
                                         : "");
    // The text is assigned only when the status differs from the one last shown.
    if (statusText && status != shown_) statusText->text = status;
    shown_ = status;
    if (pauseText) pauseText->text = player->done() ? "Again" : paused ? "Play" : "Pause";
    if (verdictText) verdictText->text = player->checked() ? player->verdict() : "";
    // Places the bar on the first refresh and again when checked() changes, including back to the
    // playing layout after a restart.
    if (!placed_ || placedEnded_ != player->checked()) place(player->checked());
    const int speeds[3] = {1, 2, 4};
    for (int k = 0; k < 3; ++k)
        if (speedButtons[k])
            if (auto* img = speedButtons[k]->getComponent<hh::Image>())
                img->color.a = player->speed == speeds[k] ? 1.0f : 0.45f;
}

void ReplayBar::place(bool ended) {
    placed_ = true;
    placedEnded_ = ended;
    auto move = [](hh::RectTransform* rt, const Place& at) {
        if (!rt) return;
        // Size and pivot are passed back unchanged, so only the anchor and position move.
        const hh::Vec2 size = rt->sizeDelta;
        rt->set(at.anchor, at.position, size, rt->pivot);
    };
    move(gameObject->getComponent<hh::RectTransform>(), ended ? barEnded : barPlaying);
    move(verdictBox, ended ? verdictEnded : verdictPlaying);
}

void ReplayBar::inspect(hh::Inspector& in) {
    in.field("standalone", standalone);
    // These are local copies with defaults for a missing player, so the inspector never touches
    // the player's own values.
    bool paused = player && player->paused;
    int speed = player ? player->speed : 1;
    bool ended = player && player->checked();
    bool matched = ended && !player->diverged();
    in.field("paused", paused);
    in.field("speed", speed);
    int frame = player ? static_cast<int>(player->frame()) : 0;
    in.field("frame", frame);
    in.field("ended", ended);
    in.field("matched", matched);
}
