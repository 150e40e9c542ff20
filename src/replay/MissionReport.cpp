/*
 * Works out how a mission ended and builds its JSON summary from the loaded level's components and
 * the save file on disk. MissionScene::find gathers the components, MissionStart::from notes the
 * balance and stars held beforehand, and missionReport later compares those with what the save
 * file holds. The start must therefore be filled before the run changes the save, and the report
 * built after the result has been written, or the coins and new stars come out wrong.
 */
#include "replay/MissionReport.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "level/CunterSpeed.h"
#include "level/GameOver.h"
#include "level/LevelsEnvaroment.h"
#include "level/Score0.h"
#include "level/Timer.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "progress/LevelKeys.h"
#include "progress/PlayerData.h"
#include "progress/SAVEandLOAD.h"
#include "progress/SaveSystem.h"
#include "vehicle/CarControlls.h"

using hh::FindInactive;
using hh::GameObject;

// Fills only the pointers that are still null, so it can be called again until the level's objects
// exist; a pointer already set is not looked up anew. Inactive objects are searched too.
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

// The star keys are built from `truck` and `level`, so both must be set before this call. `seed`
// and `startX` are left to the caller.
void MissionStart::from(const PlayerData& save) {
    balanceBefore = save.BalanceintSave;
    const std::string key = keys::levelKey(truck, level);
    for (int k = 0; k < 3; ++k)
        hadStars[k] = listContains(save.StorgeStar000, keys::starKey(key, k + 1));
}

std::string missionOutcome(const MissionScene& scene) {
    SAVEandLOAD* store = scene.env ? scene.env->saveAndLoad : nullptr;
    // Completion is tested first, so it wins over a game-over panel.
    if (store && store->missionComplatebool) return "finished";
    if (!scene.over || !scene.over->GameOverPanal ||
        scene.over->GameOverPanal->currentState() == "DefiultState00")
        return {};
    // Cause 2 is time and 3 or more is fuel. What remains is split by the state of the level,
    // cargo before explosion: with 3 boxes left of 5 required the answer is "cargo" even if the
    // truck's body is inactive too.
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

// A figure to the hundredth, as the report has always given them; one that is not a number is null.
nlohmann::ordered_json hundredths(double v) {
    // JSON has no NaN or infinity, so those become null; 3.14159 becomes 314 and then 3.14.
    if (!std::isfinite(v)) return nullptr;
    return std::round(v * 100) / 100;
}

}  // namespace

nlohmann::ordered_json missionReport(const MissionScene& scene, const MissionStart& start,
                                     const std::string& outcome, double gameSeconds, uint64_t steps,
                                     int runUps) {
    SaveReadResult file = SaveSystem::readRecord(SaveSystem::savePath());
    // Without a readable record the balance before stands in, which makes the coins 0, and the
    // stars below all come out false.
    const float balanceAfter = file.record ? file.record->BalanceintSave : start.balanceBefore;
    const std::string key = keys::levelKey(start.truck, start.level);
    nlohmann::ordered_json stars = nlohmann::ordered_json::array();
    nlohmann::ordered_json fresh = nlohmann::ordered_json::array();
    for (int k = 0; k < 3; ++k) {
        const bool star = file.record && listContains(file.record->StorgeStar000, keys::starKey(key, k + 1));
        stars.push_back(star);
        // New means held now and not at the start, so a star earned again is not counted as fresh.
        fresh.push_back(star && !start.hadStars[k]);
    }
    SAVEandLOAD* store = scene.env ? scene.env->saveAndLoad : nullptr;
    float roadLength = 0;
    if (scene.env && scene.env->flag)
        roadLength = scene.env->flag->gameObject->transform.position().x - start.startX;
    // A list of name and value pairs becomes a JSON object, and ordered_json keeps the members in
    // the order written here.
    return {
        {"truck", start.truck},
        {"level", start.level},
        {"seed", start.seed},
        {"outcome", outcome},
        {"stars", stars},
        {"new_stars", fresh},
        {"coins", hundredths(balanceAfter - start.balanceBefore)},
        {"balance_before", hundredths(start.balanceBefore)},
        {"balance_after", hundredths(balanceAfter)},
        {"time_left", scene.timer ? scene.timer->totalTime0 : 0},
        {"fuel_left", hundredths(scene.gauges ? scene.gauges->fuel : 0)},
        {"health_left", hundredths(scene.gauges ? scene.gauges->health : 0)},
        {"cargo_required", store ? store->CuntVegetablesWin : 0},
        {"cargo_start", scene.env ? scene.env->allBoxs : 0},
        {"cargo_left", store ? store->BoxsCunt : 0},
        {"distance", hundredths(scene.truckX() - start.startX)},
        {"road_length", hundredths(roadLength)},
        {"game_seconds", hundredths(gameSeconds)},
        {"steps", steps},
        {"run_ups", runUps},
    };
}
