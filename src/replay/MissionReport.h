// How a mission stands and the one JSON object that sums it up: what `hillhaul sim` prints after the
// autopilot's run and `hillhaul replay --json` after playing a recording back.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

class CarControlls;
class CunterSpeed;
class GameOver;
class Score0;
class Timer;
class LevelsEnvaroment;
class PlayerData;

// The level's components a report reads, found in the loaded level.
struct MissionScene {
    CarControlls* cars = nullptr;
    CunterSpeed* gauges = nullptr;
    GameOver* over = nullptr;
    Score0* score = nullptr;
    Timer* timer = nullptr;
    LevelsEnvaroment* env = nullptr;
    void find();
    // The truck's x, or 0 before it exists.
    float truckX() const;
};

// What the run started from.
struct MissionStart {
    std::string truck;
    int level = 1;
    uint64_t seed = 0;
    float balanceBefore = 0;
    bool hadStars[3] = {false, false, false};
    float startX = 0;  // the truck's x when the mission was taken
    // Fills the balance and the stars the save held for this truck and level.
    void from(const PlayerData& save);
};

// "finished" once the flag is reached; the failure ("time", "fuel", "cargo", "explosion", "health")
// once a game-over panel stands; empty while the run goes on.
std::string missionOutcome(const MissionScene& scene);

// The report, its members in a fixed order; stars and the balance after are read back from the save
// file in the data folder. Coins, fuel, health, distances and seconds are rounded to the hundredth.
nlohmann::ordered_json missionReport(const MissionScene& scene, const MissionStart& start,
                                     const std::string& outcome, double gameSeconds, uint64_t steps,
                                     int runUps);
