// The save file's member table: each member's stream name, its kind, and the record field it fills.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "progress/PlayerData.h"

enum class SaveMemberKind : uint8_t { Int32, Single, Boolean, String, List, Floats };

struct SaveMember {
    std::string_view name;
    SaveMemberKind kind;
    int32_t PlayerData::*int32Field = nullptr;
    float PlayerData::*singleField = nullptr;
    bool PlayerData::*booleanField = nullptr;
    std::optional<std::string> PlayerData::*stringField = nullptr;
    StringList PlayerData::*listField = nullptr;
    FloatArray PlayerData::*floatsField = nullptr;
};

inline constexpr size_t kSaveMemberCount = 57;

// The members in the order the file carries them.
const std::array<SaveMember, kSaveMemberCount>& saveMembers();

// The class name a list of strings carries in the stream.
inline constexpr std::string_view kStringListClassName =
    "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
inline constexpr std::string_view kSaveLibraryName =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
