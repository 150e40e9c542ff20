// The save record: the 57 members of the save file, under the names the file carries, in file order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "progress/ProgressLists.h"

class SAVEandLOAD;

class PlayerData {
public:
    // A record with every member at its default (zeros, false, empty lists, ten-zero arrays, nulls).
    PlayerData();
    // A record of the store's progress. Scalars are copied; the store's list and array objects are
    // shared, not copied. The always-default members get their defaults (new zero arrays for the
    // engine and fuel tables), and `missionComplatebool000` takes the store's flag.
    explicit PlayerData(const SAVEandLOAD& store);
    // A record whose lists and arrays are all null, for a reader that sets every member.
    struct Unset {};
    explicit PlayerData(Unset) {}

    int32_t star1AllLevelInt0000 = 0;
    int32_t allStars00 = 0;
    int32_t StorgeCarWheelint0000 = 0;
    float gameVolume0001 = 0;
    float BalanceintSave = 0;
    float SoundValue0000 = 0;
    bool CheckmarkSelectedCar1bool00 = false;
    bool CheckmarkSelectedCar2bool00 = false;
    bool CheckmarkSelectedCar3bool00 = false;
    bool CheckmarkSelectedCar4bool00 = false;
    bool CheckmarkSelectedCar5bool00 = false;
    bool CheckmarkSelectedCar6bool00 = false;
    bool CheckmarkSelectedCar7bool00 = false;
    bool CheckmarkSelectedCar8bool00 = false;
    bool CheckmarkSelectedCar9bool00 = false;
    bool CheckmarkSelectedCar10bool00 = false;
    bool missionComplatebool000 = false;
    float storgeCar01Trans0000 = 0;
    float storgeCar02Trans0000 = 0;
    float storgeCar03Trans0000 = 0;
    float storgeCar04Trans0000 = 0;
    float storgeCar05Trans0000 = 0;
    float storgeCar06Trans0000 = 0;
    float storgeCar07Trans0000 = 0;
    float storgeCar08Trans0000 = 0;
    float storgeCar09Trans0000 = 0;
    float storgeCar10Trans0000 = 0;
    float Time_Player000 = 0;
    StringList StorgeBuyCar000;
    StringList StorgeStar000;
    StringList storgeLevelComplate0000;
    StringList storgeCar01Selected0000;
    StringList storgeCar02Selected0000;
    StringList storgeCar03Selected0000;
    StringList storgeCar04Selected0000;
    StringList storgeCar05Selected0000;
    StringList storgeCar06Selected0000;
    StringList storgeCar07Selected0000;
    StringList storgeCar08Selected0000;
    StringList storgeCar09Selected0000;
    StringList storgeCar10Selected0000;
    StringList storgTimeWinner0000;
    StringList storgeVehicleValidWinner0000;
    StringList storgeCarColor0000;
    StringList storgeCarTires0000;
    FloatArray storgeTiresPrice0000;
    FloatArray transPrice0000;
    FloatArray enginePrice0000;
    FloatArray fuelPrice0000;
    FloatArray storgeColorPrice0000;
    FloatArray storgeCarsEngine0000;
    FloatArray storgeCarsFuel0000;
    std::optional<std::string> carNameSelect0000;
    std::optional<std::string> lastcarNameSelect0000;
    std::optional<std::string> colliderTires0000;
    std::optional<std::string> levelSelected0000;
    bool winSomeCoinBool000 = false;
};
