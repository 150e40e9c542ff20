#include "replay/MissionReport.h"

#include <cmath>
#include <cstdio>

#include "level/CunterSpeed.h"
#include "level/GameOver.h"
#include "level/LevelsEnvaroment.h"
#include "level/Score0.h"
#include "level/Timer.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "progress/PlayerData.h"
#include "progress/SAVEandLOAD.h"
#include "progress/SaveSystem.h"
#include "vehicle/CarControlls.h"

using hh::FindInactive;
using hh::GameObject;

void MissionScene::find() {
    if (!cars) cars = GameObject::findObjectOfType<CarControlls>(FindInactive::yes);
    if (!gauges) gauges = GameObject::findObjectOfType<CunterSpeed>(FindInactive::yes);
    if (!over) over = GameObject::findObjectOfType<GameOver>(FindInactive::yes);
    if (!score) score = GameObject::findObjectOfType<Score0>(FindInactive::yes);
    if (!timer) timer = GameObject::findObjectOfType<Timer>(FindInactive::yes);
    if (!env) env = GameObject::findObjectOfType<LevelsEnvaroment>(FindInactive::yes);
}

float MissionScene::truckX() const {
    return cars && cars->rb ? cars->rb->position().x : 0;
}

std::string missionLevelName(int n) {
    return n < 10 ? "Level (0" + std::to_string(n) + ")" : "Level (" + std::to_string(n) + ")";
}

void MissionStart::from(const PlayerData& save) {
    balanceBefore = save.BalanceintSave;
    const std::string key = truck + missionLevelName(level);
    for (int k = 0; k < 3; ++k)
        hadStars[k] = listContains(save.StorgeStar000, key + "Star" + std::to_string(k + 1));
}

std::string missionOutcome(const MissionScene& scene) {
    SAVEandLOAD* store = scene.env ? scene.env->saveAndLoad : nullptr;
    if (store && store->missionComplatebool) return "finished";
    if (!scene.over || !scene.over->GameOverPanal ||
        scene.over->GameOverPanal->currentState() == "DefiultState00")
        return {};
    const int cause = scene.over->gameOverCheck_();
    if (cause == 0) return {};
    const bool shortCargo = store && store->BoxsCunt < store->CuntVegetablesWin;
    const bool exploded = scene.cars && scene.cars->bodyCar && !scene.cars->bodyCar->activeInHierarchy();
    return cause == 2   ? "time"
           : cause >= 3 ? "fuel"
           : shortCargo ? "cargo"
           : exploded   ? "explosion"
                        : "health";
}

namespace {

std::string num(double v) {
    if (!std::isfinite(v)) return "null";
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

std::string flags(const bool* b) {
    return std::string("[") + (b[0] ? "true" : "false") + "," + (b[1] ? "true" : "false") + "," +
           (b[2] ? "true" : "false") + "]";
}

}  // namespace

std::string missionJson(const MissionScene& scene, const MissionStart& start, const std::string& outcome,
                        double gameSeconds, uint64_t steps, int runUps) {
    SaveReadResult file = SaveSystem::readRecord(SaveSystem::savePath());
    const float balanceAfter = file.record ? file.record->BalanceintSave : start.balanceBefore;
    const std::string key = start.truck + missionLevelName(start.level);
    bool stars[3], fresh[3];
    for (int k = 0; k < 3; ++k) {
        stars[k] =
            file.record && listContains(file.record->StorgeStar000, key + "Star" + std::to_string(k + 1));
        fresh[k] = stars[k] && !start.hadStars[k];
    }
    SAVEandLOAD* store = scene.env ? scene.env->saveAndLoad : nullptr;
    float roadLength = 0;
    if (scene.env && scene.env->flag)
        roadLength = scene.env->flag->gameObject->transform.position().x - start.startX;
    return "{\"truck\":\"" + start.truck + "\",\"level\":" + std::to_string(start.level) +
           ",\"seed\":" + std::to_string(start.seed) + ",\"outcome\":\"" + outcome +
           "\",\"stars\":" + flags(stars) + ",\"new_stars\":" + flags(fresh) +
           ",\"coins\":" + num(balanceAfter - start.balanceBefore) +
           ",\"balance_before\":" + num(start.balanceBefore) + ",\"balance_after\":" + num(balanceAfter) +
           ",\"time_left\":" + std::to_string(scene.timer ? scene.timer->totalTime0 : 0) +
           ",\"fuel_left\":" + num(scene.gauges ? scene.gauges->fuel : 0) +
           ",\"health_left\":" + num(scene.gauges ? scene.gauges->health : 0) +
           ",\"cargo_required\":" + std::to_string(store ? store->CuntVegetablesWin : 0) +
           ",\"cargo_start\":" + std::to_string(scene.env ? scene.env->allBoxs : 0) +
           ",\"cargo_left\":" + std::to_string(store ? store->BoxsCunt : 0) +
           ",\"distance\":" + num(scene.truckX() - start.startX) + ",\"road_length\":" + num(roadLength) +
           ",\"game_seconds\":" + num(gameSeconds) + ",\"steps\":" + std::to_string(steps) +
           ",\"run_ups\":" + std::to_string(runUps) + "}";
}
