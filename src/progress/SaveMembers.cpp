/*
 * Holds the one table that ties a member's name in the save to its kind and its field in
 * PlayerData. The small helpers build the entries, pairing a kind with the field pointer that kind
 * uses, and saveMembers hands out the finished table. The JSON code and the stream reader both
 * walk it and switch on the kind to pick the pointer, so a kind paired with another pointer would
 * make them go through a null one. The position of an entry matters as much as its content,
 * because member orders are stored as indexes into this table.
 */
#include "progress/SaveMembers.h"

namespace {

// The field's type is part of the parameter, so listing a float field with this helper does not
// compile. The same holds for the helpers below.
constexpr SaveMember i32(std::string_view n, int32_t PlayerData::*f) {
    // The pointers not named here keep their null defaults; `kind` is what tells users which one
    // is set.
    SaveMember m{n, SaveMemberKind::Int32};
    m.int32Field = f;
    return m;
}
constexpr SaveMember f32(std::string_view n, float PlayerData::*f) {
    SaveMember m{n, SaveMemberKind::Single};
    m.singleField = f;
    return m;
}
constexpr SaveMember boo(std::string_view n, bool PlayerData::*f) {
    SaveMember m{n, SaveMemberKind::Boolean};
    m.booleanField = f;
    return m;
}
// The field is an optional, which lets a null string in the save differ from an empty one.
constexpr SaveMember str(std::string_view n, std::optional<std::string> PlayerData::*f) {
    SaveMember m{n, SaveMemberKind::String};
    m.stringField = f;
    return m;
}
// The field is a shared list, so members that refer to one list object in the stream can hold the
// same list.
constexpr SaveMember lst(std::string_view n, StringList PlayerData::*f) {
    SaveMember m{n, SaveMemberKind::List};
    m.listField = f;
    return m;
}
// The table carries no length for these arrays; the readers themselves insist on ten numbers.
constexpr SaveMember flt(std::string_view n, FloatArray PlayerData::*f) {
    SaveMember m{n, SaveMemberKind::Floats};
    m.floatsField = f;
    return m;
}

}  // namespace

// Callers get a reference to one table that lives until the program ends, so they may keep
// references to its entries. The names view string literals and stay valid as long.
const std::array<SaveMember, kSaveMemberCount>& saveMembers() {
    // Built on the first call. The order must match the class layout in the writer's prologue,
    // because the stream reader's shortcut assigns values by position without looking at names. An
    // entry added here needs kSaveMemberCount raised too: too many entries do not compile, while
    // too few leave blank ones at the end. Indexes are stored in a uint8_t, which limits the table
    // to 256 entries.
    static const std::array<SaveMember, kSaveMemberCount> members = {{
        i32("star1AllLevelInt0000", &PlayerData::star1AllLevelInt0000),
        i32("allStars00", &PlayerData::allStars00),
        i32("StorgeCarWheelint0000", &PlayerData::StorgeCarWheelint0000),
        f32("gameVolume0001", &PlayerData::gameVolume0001),
        f32("BalanceintSave", &PlayerData::BalanceintSave),
        f32("SoundValue0000", &PlayerData::SoundValue0000),
        boo("CheckmarkSelectedCar1bool00", &PlayerData::CheckmarkSelectedCar1bool00),
        boo("CheckmarkSelectedCar2bool00", &PlayerData::CheckmarkSelectedCar2bool00),
        boo("CheckmarkSelectedCar3bool00", &PlayerData::CheckmarkSelectedCar3bool00),
        boo("CheckmarkSelectedCar4bool00", &PlayerData::CheckmarkSelectedCar4bool00),
        boo("CheckmarkSelectedCar5bool00", &PlayerData::CheckmarkSelectedCar5bool00),
        boo("CheckmarkSelectedCar6bool00", &PlayerData::CheckmarkSelectedCar6bool00),
        boo("CheckmarkSelectedCar7bool00", &PlayerData::CheckmarkSelectedCar7bool00),
        boo("CheckmarkSelectedCar8bool00", &PlayerData::CheckmarkSelectedCar8bool00),
        boo("CheckmarkSelectedCar9bool00", &PlayerData::CheckmarkSelectedCar9bool00),
        boo("CheckmarkSelectedCar10bool00", &PlayerData::CheckmarkSelectedCar10bool00),
        boo("missionComplatebool000", &PlayerData::missionComplatebool000),
        f32("storgeCar01Trans0000", &PlayerData::storgeCar01Trans0000),
        f32("storgeCar02Trans0000", &PlayerData::storgeCar02Trans0000),
        f32("storgeCar03Trans0000", &PlayerData::storgeCar03Trans0000),
        f32("storgeCar04Trans0000", &PlayerData::storgeCar04Trans0000),
        f32("storgeCar05Trans0000", &PlayerData::storgeCar05Trans0000),
        f32("storgeCar06Trans0000", &PlayerData::storgeCar06Trans0000),
        f32("storgeCar07Trans0000", &PlayerData::storgeCar07Trans0000),
        f32("storgeCar08Trans0000", &PlayerData::storgeCar08Trans0000),
        f32("storgeCar09Trans0000", &PlayerData::storgeCar09Trans0000),
        f32("storgeCar10Trans0000", &PlayerData::storgeCar10Trans0000),
        f32("Time_Player000", &PlayerData::Time_Player000),
        lst("StorgeBuyCar000", &PlayerData::StorgeBuyCar000),
        lst("StorgeStar000", &PlayerData::StorgeStar000),
        lst("storgeLevelComplate0000", &PlayerData::storgeLevelComplate0000),
        lst("storgeCar01Selected0000", &PlayerData::storgeCar01Selected0000),
        lst("storgeCar02Selected0000", &PlayerData::storgeCar02Selected0000),
        lst("storgeCar03Selected0000", &PlayerData::storgeCar03Selected0000),
        lst("storgeCar04Selected0000", &PlayerData::storgeCar04Selected0000),
        lst("storgeCar05Selected0000", &PlayerData::storgeCar05Selected0000),
        lst("storgeCar06Selected0000", &PlayerData::storgeCar06Selected0000),
        lst("storgeCar07Selected0000", &PlayerData::storgeCar07Selected0000),
        lst("storgeCar08Selected0000", &PlayerData::storgeCar08Selected0000),
        lst("storgeCar09Selected0000", &PlayerData::storgeCar09Selected0000),
        lst("storgeCar10Selected0000", &PlayerData::storgeCar10Selected0000),
        lst("storgTimeWinner0000", &PlayerData::storgTimeWinner0000),
        lst("storgeVehicleValidWinner0000", &PlayerData::storgeVehicleValidWinner0000),
        lst("storgeCarColor0000", &PlayerData::storgeCarColor0000),
        lst("storgeCarTires0000", &PlayerData::storgeCarTires0000),
        flt("storgeTiresPrice0000", &PlayerData::storgeTiresPrice0000),
        flt("transPrice0000", &PlayerData::transPrice0000),
        flt("enginePrice0000", &PlayerData::enginePrice0000),
        flt("fuelPrice0000", &PlayerData::fuelPrice0000),
        flt("storgeColorPrice0000", &PlayerData::storgeColorPrice0000),
        flt("storgeCarsEngine0000", &PlayerData::storgeCarsEngine0000),
        flt("storgeCarsFuel0000", &PlayerData::storgeCarsFuel0000),
        str("carNameSelect0000", &PlayerData::carNameSelect0000),
        str("lastcarNameSelect0000", &PlayerData::lastcarNameSelect0000),
        str("colliderTires0000", &PlayerData::colliderTires0000),
        str("levelSelected0000", &PlayerData::levelSelected0000),
        boo("winSomeCoinBool000", &PlayerData::winSomeCoinBool000),
    }};
    return members;
}
