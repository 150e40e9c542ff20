// The per-truck tuning tables the vehicle controller applies at level start: base values, engine
// sounds, wheel-joint anchors, extra axles, engine, transmission and tank steps, fuel price and tyres.
#pragma once

#include <optional>
#include <string_view>

namespace tuning {

struct TruckRow {
    float bodyMass, speedforward, speedback, rotationSpeed, maxAddForce, maxCunterSpeed, maxTransCar;
    float tank, subFuelCar;
    float frequency[3];  // front, back, third axle
};
inline constexpr TruckRow kTrucks[10] = {
    {250, 650, 500, 1100, 60, 1.333333f, 1, 20, 0.25f, {4, 4, 4}},
    {450, 520, 500, 800, 50, 1.642f, 0.8f, 25, 0.3f, {3.8f, 3.8f, 3.8f}},
    {300, 715, 500, 700, 55, 1.505376f, 1, 28, 0.32f, {3.8f, 3.8f, 3.8f}},
    {350, 585, 500, 950, 55, 1.333333f, 1, 31, 0.36f, {3.8f, 3.8f, 3.8f}},
    {350, 611, 500, 820, 55, 1.276596f, 1, 33, 0.35f, {3.8f, 3.8f, 3.8f}},
    {300, 715, 500, 1700, 70, 1.777778f, 1.1f, 38, 0.37f, {3.7f, 3.5f, 3.5f}},
    {400, 650, 531.25f, 850, 58, 1.818182f, 1, 42, 0.37f, {3.5f, 3.5f, 3.5f}},
    {400, 650, 500, 800, 70, 1.702128f, 1, 46, 0.42f, {3.7f, 3.7f, 3.7f}},
    {400, 715, 525, 800, 60, 1.7f, 1, 50, 0.45f, {3.8f, 3.8f, 3.8f}},
    {400, 585, 562.5f, 900, 75, 1.5f, 1, 65, 0.55f, {4, 4, 4}},
};

// Engine sounds: the entry of the clip arrays and the pitches (move, end-move, start, idle).
struct SoundRow {
    int clip;
    int startClip;
    float pitch[4];
};
inline constexpr SoundRow kSounds[10] = {
    {0, 0, {0.85f, 0.8f, 1, 0.8f}},
    {0, 0, {0.8f, 0.75f, 0.9f, 0.75f}},
    {0, 0, {0.7f, 0.7f, 0.85f, 0.7f}},
    {1, 1, {1, 0.85f, 1, 1}},
    {1, 1, {0.95f, 0.85f, 0.9f, 0.85f}},
    {1, 1, {0.7f, 0.7f, 0.8f, 0.75f}},
    {2, 2, {1, 1, 1, 1}},
    {2, 2, {0.8f, 0.75f, 0.9f, 0.75f}},
    {2, 2, {0.7f, 0.75f, 0.9f, 0.6f}},
    {2, 0, {0.8f, 0.75f, 0.9f, 0.75f}},
};

// Wheel-joint anchors before the transmission shift, y by tyre class A / B / C.
struct AnchorRow {
    float frontX, frontY[3], backX, backY[3];
    bool third;
    float thirdX, thirdY[3];
};
inline constexpr AnchorRow kAnchors[10] = {
    {9.98f, {-4.55f, -4.6f, -4.65f}, -12.3f, {-4.25f, -4.3f, -4.35f}, false, 0, {0, 0, 0}},
    {13.1f, {-6.2f, -6.3f, -6.3f}, -10.75f, {-6.2f, -6.3f, -6.3f}, false, 0, {0, 0, 0}},
    {16.6f, {-6.2f, -6.3f, -6.3f}, -13.6f, {-6.2f, -6.3f, -6.3f}, false, 0, {0, 0, 0}},
    {12.8f, {-8.9f, -9, -9}, -12.45f, {-8.9f, -9, -9}, false, 0, {0, 0, 0}},
    {12.35f, {-6.7f, -6.8f, -6.9f}, -12.5f, {-6.7f, -6.8f, -6.9f}, false, 0, {0, 0, 0}},
    {11.87f, {-5.5f, -5.6f, -5.6f}, -6.43f, {-5.5f, -5.2f, -5.6f}, true, -12.21f, {-5.6f, -5.6f, -5.6f}},
    {11.97f, {-6.3f, -6.55f, -6.75f}, -8, {-6.4f, -6.65f, -6.85f}, true, -11.99f, {-6.4f, -6.65f, -6.85f}},
    {4.18f, {-5.95f, -5.95f, -5.95f}, -5.55f, {-5.95f, -5.95f, -5.95f}, false, 0, {0, 0, 0}},
    {3.72f, {-5.8f, -5.85f, -5.9f}, -5.79f, {-5.8f, -5.85f, -5.9f}, false, 0, {0, 0, 0}},
    {8.9f, {-6.8f, -6.8f, -6.85f}, -10.48f, {-6.8f, -6.8f, -6.85f}, false, 0, {0, 0, 0}},
};

// Extra axles of car08, car09 and car10 (joints 2..5 of the second body part), by tyre class.
struct ExtraAxleRow {
    int count;
    float x[3][4];
    float y[3];
};
inline constexpr ExtraAxleRow kExtraAxles[3] = {
    {3,
     {{-3.53f, -6.59f, -9.64f, 0}, {-3.53f, -6.59f, -9.64f, 0}, {-3.53f, -6.59f, -9.64f, 0}},
     {-4.2f, -4.3f, -4.4f}},
    {3,
     {{-5.21f, -8.02f, -10.87f, 0}, {-5.21f, -8.02f, -10.87f, 0}, {-5.21f, -8.02f, -10.87f, 0}},
     {-4.55f, -4.55f, -4.55f}},
    {4,
     {{12.7f, 9.35f, -5.78f, -9.15f}, {12.71f, 9.34f, -5.75f, -9.18f}, {12.75f, 9.3f, -5.7f, -9.2f}},
     {-3.5f, -3.5f, -3.5f}},
};

// Engine step: top speed, wheel mass and the fuel-use divisor k, by step "0.1" .. "1".
struct EngineRow {
    float topSpeed[10], wheelMass[10], k[10];
};
inline constexpr EngineRow kEngine[10] = {
    {{90, 100, 105, 110, 115, 120, 130, 140, 150, 170},
     {40, 40, 39, 38, 37, 36, 35, 34, 33, 32},
     {16, 15, 14, 13, 12, 11, 10, 9, 8, 7}},
    {{85, 90, 95, 100, 105, 115, 125, 140, 160, 175},
     {40, 39, 38, 37, 36, 35, 34, 33, 32, 32},
     {15, 14, 13, 12, 11, 10, 9, 8, 7, 6}},
    {{80, 85, 90, 95, 105, 115, 125, 135, 150, 170},
     {42, 41, 40, 39, 38, 37, 36, 35, 34, 34},
     {15, 14, 13, 12, 11, 10, 9, 8, 7, 6}},
    {{80, 80, 90, 95, 105, 115, 125, 140, 160, 180},
     {47, 45, 44, 43, 42, 41, 40, 39, 38, 37},
     {17, 15, 14, 13, 12, 11, 10, 9, 8, 7}},
    {{80, 85, 90, 95, 105, 115, 125, 135, 150, 170},
     {50, 50, 49, 48, 47, 46, 45, 43, 41, 38},
     {17, 15, 14, 13, 12, 11, 10, 9, 8, 7}},
    {{80, 85, 90, 95, 105, 115, 125, 135, 150, 170},
     {50, 50, 49, 48, 47, 46, 45, 43, 41, 38},
     {17, 15, 14, 13, 12, 11, 10, 9, 8, 7}},
    {{80, 85, 90, 105, 115, 125, 135, 150, 165, 180},
     {50, 50, 49, 48, 47, 46, 45, 43, 41, 38},
     {15, 16, 14, 13, 12, 11, 10, 9, 8, 7}},
    {{80, 85, 90, 100, 110, 120, 135, 150, 165, 180},
     {45, 45, 44, 42, 40, 37, 34, 33, 29, 25},
     {15, 17, 14, 13, 12, 11, 10, 9, 8, 7}},
    {{80, 85, 95, 114, 124, 140, 150, 165, 180, 190},
     {80, 80, 79, 78, 77, 76, 75, 74, 73, 72},
     {17, 15, 14, 13, 12, 11, 10, 9, 8, 7}},
    {{75, 80, 85, 90, 100, 110, 120, 140, 160, 180},
     {50, 50, 49, 47, 45, 42, 38, 34, 29, 24},
     {17, 15, 14, 13, 12, 11, 10, 9, 8, 7}},
};

// The three patterns of the other engine columns: body gravity scale, speedforward increment and
// wheel gravity (before the tyre's reduction).
struct EnginePattern {
    float bodyGravity[10], increment[10], wheelGravity[10];
};
inline constexpr EnginePattern kP1 = {{1, 1, 0.99f, 0.98f, 0.97f, 0.96f, 0.95f, 0.94f, 0.92f, 0.9f},
                                      {1, 1, 1, 1.2f, 1.5f, 1.8f, 2.2f, 2.7f, 3.3f, 4},
                                      {1.4f, 1.4f, 1.4f, 1.28f, 1.23f, 1.2f, 1.16f, 1.12f, 1.07f, 1.03f}};
inline constexpr EnginePattern kP2 = {{1, 0.99f, 0.98f, 0.97f, 0.96f, 0.95f, 0.94f, 0.92f, 0.9f, 0.9f},
                                      {1, 1, 1.2f, 1.5f, 1.8f, 2.2f, 2.7f, 3.3f, 4, 4},
                                      {1.4f, 1.35f, 1.28f, 1.23f, 1.2f, 1.16f, 1.12f, 1.07f, 1.03f, 1.03f}};
inline constexpr EnginePattern kP3 = {{1, 0.99f, 0.98f, 0.97f, 0.96f, 0.95f, 0.94f, 0.92f, 0.9f, 0.9f},
                                      {1, 1, 1.2f, 1.5f, 1.8f, 2.2f, 2.7f, 3.3f, 4, 4},
                                      {1.4f, 1.4f, 1.28f, 1.23f, 1.2f, 1.16f, 1.12f, 1.07f, 1.03f, 1.03f}};
inline const EnginePattern& enginePattern(int truck) {
    return truck == 1 ? kP2 : truck == 2 ? kP3 : kP1;
}
// car09's own wheel gravity: the back wheel (minus the tyre's reduction) and the front wheel (without).
inline constexpr float kCar09BackGravity[10] = {1.3f, 1.4f,  1.4f,  1.28f, 1.23f,
                                                1.2f, 1.16f, 1.12f, 1.07f, 1.03f};
inline constexpr float kCar09FrontGravity[10] = {1.3f,  1.3f,  1.2f, 1.18f, 1.16f,
                                                 1.14f, 1.12f, 1.1f, 1.07f, 1.02f};

// Transmission: carTranss = maxTransCar / d; rotationSpeed += rotationSpeed / j (none on the first step).
inline constexpr float kTransD[10] = {10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
inline constexpr float kTransJ[10] = {0, 15, 14, 13, 12, 11, 10, 9, 8, 7};
// Tank: tankCarCapacity += tankCarCapacity / k (car02's first step is 24).
inline constexpr float kTankK[10] = {25, 22, 20, 18, 15.5f, 13, 10, 7, 4, 1.7f};
inline constexpr float kFuelPricePerLitre[10] = {7, 8, 9, 10, 11, 12, 14, 16, 19, 22};

// Tyres tire01..tire10: wheel-gravity reduction (none keeps the controller's), torque bonus, wheel
// scale increase and collider radius.
struct TyreRow {
    std::optional<float> reduction;
    float bonus, scale, radius;
};
inline const TyreRow kTyres[10] = {
    {std::nullopt, 0, 0, 5},       {0.05f, 0.7f, 0.005f, 5},
    {0.1f, 1.5f, 0.012f, 5.05f},   {0.15f, 2.4f, 0.019f, 5.1f},
    {0.2f, 3.3f, 0.026f, 5.15f},   {0.25f, 4.6f, 0.033f, 5.2f},
    {0.31f, 8.1f, 0.041f, 5.25f},  {0.37f, 9.9f, 0.049f, 5.3f},
    {0.44f, 11.5f, 0.058f, 5.35f}, {std::nullopt, 14.5f, 0.07f, 5.4f},
};

// The row of an upgrade step: "0.1" .. "0.9", "1"; anything else is the first row.
inline int stepRow(std::string_view step) {
    constexpr std::string_view kSteps[10] = {"0.1", "0.2", "0.3", "0.4", "0.5",
                                             "0.6", "0.7", "0.8", "0.9", "1"};
    for (int i = 0; i < 10; ++i)
        if (step == kSteps[i]) return i;
    return 0;
}
// The tyre number 1..10 of a key's first six characters, or 0 when it is no tyre.
inline int tyreNumber(std::string_view key) {
    std::string_view k = key.substr(0, 6);
    if (k.size() != 6 || k.substr(0, 4) != "tire") return 0;
    if (k == "tire10") return 10;
    if (k[4] == '0' && k[5] >= '1' && k[5] <= '9') return k[5] - '0';
    return 0;
}
// The tyre class: 0 (A, n up to 4), 1 (B, 5 to 7), 2 (C, 8 and above).
inline int tyreClass(int n) {
    return n <= 4 ? 0 : n <= 7 ? 1 : 2;
}

}  // namespace tuning
