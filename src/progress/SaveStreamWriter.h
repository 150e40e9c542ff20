// Writes a PlayerData record as the save file's binary stream, in the layout the game has always
// written: header, library, the record with member types, then every list, array and item array in
// the order first met.
#pragma once

#include <string>

#include "progress/PlayerData.h"

class SaveStreamWriter {
public:
    // Objects are numbered as first met (the record is 1, the library 2). A list or array object held
    // by several members is written once; equal strings are written once and referred to after that;
    // every empty list shares one zero-length item array.
    static std::string write(const PlayerData& record);
    static void write(const PlayerData& record, std::string& out);
    // The bytes every save this writer makes starts with: the header, the library and the record's
    // class with its member names and types, up to the first member's value.
    static const std::string& prologue();
};
