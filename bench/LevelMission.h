// The level benchmarks' mission: car06, owned at default steps, on Level (04), its largest cargo
// load (216 items). Writes that save into a scratch data folder of this run.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/Files.h"
#include "platform/Log.h"
#include "progress/PlayerData.h"
#include "progress/SAVEandLOAD.h"
#include "progress/SaveSystem.h"

namespace bench {

// Returns the scratch folder, which the game now uses as its data folder.
inline std::filesystem::path prepareCar06Level04(const std::string& tag) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("hillhaul-" + tag + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    hh::DataFolder::set(dir.string());
    hh::Log::setEcho(false);
    SAVEandLOAD store;
    store.carNameSelect = "car06";
    store.RestAllPrice();
    store.Add_Tires_Color_Tank_Engine_Trans();
    store.StorgeBuyCar->push_back(std::string("car06"));
    store.levelSelected = "car06Level (04)";
    SaveSystem::writeRecord(SaveSystem::savePath(), PlayerData(store));
    return dir;
}

}  // namespace bench
