// Save and load costs: a new game's record and a well-played one, encoded and decoded in memory, and
// a whole save to disk (write, flush, rename) and back.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/Files.h"
#include "progress/PlayerData.h"
#include "progress/SAVEandLOAD.h"
#include "progress/SaveStreamReader.h"
#include "progress/SaveStreamWriter.h"
#include "progress/SaveSystem.h"

namespace {

// The store is static and shared by all calls, so its setup is paid for once and each call only
// builds a new PlayerData from it.
PlayerData newGameRecord() {
    static SAVEandLOAD store;
    static bool ready = false;
    if (!ready) {
        store.carNameSelect = "car01";
        store.RestAllPrice();
        store.Add_Tires_Color_Tank_Engine_Trans();
        ready = true;
    }
    return PlayerData(store);
}

// Every truck owned, every level of every truck finished with three stars, colours and tyres bought.
PlayerData richRecord() {
    PlayerData r = newGameRecord();
    // Makes a new vector holding the same entries, so the pushes below cannot reach a list that
    // something else still holds. The source list must not be null, since it is dereferenced.
    auto copy = [](const StringList& l) { return std::make_shared<std::vector<ListEntry>>(*l); };
    r.StorgeBuyCar000 = newStringList();
    r.StorgeStar000 = newStringList();
    r.storgeLevelComplate0000 = newStringList();
    r.storgeCarColor0000 = copy(r.storgeCarColor0000);
    r.storgeCarTires0000 = copy(r.storgeCarTires0000);
    // Ten trucks by twelve levels give 120 pairs: 240 entries in the level list and 360 in the
    // star list.
    for (int t = 1; t <= 10; ++t) {
        std::string truck = t < 10 ? "car0" + std::to_string(t) : "car10";
        r.StorgeBuyCar000->push_back(truck);
        for (int l = 1; l <= 12; ++l) {
            // Numbers are padded to two digits. Truck 3, level 7 gives "car03Level (07)",
            // "car03LockLevel (07)" and stars "car03Level (07)Star1" to "Star3".
            std::string level = std::string("Level (") + (l < 10 ? "0" : "") + std::to_string(l) + ")";
            r.storgeLevelComplate0000->push_back(truck + level);
            r.storgeLevelComplate0000->push_back(truck + "Lock" + level);
            for (int s = 1; s <= 3; ++s)
                r.StorgeStar000->push_back(truck + level + "Star" + std::to_string(s));
        }
        // Here the truck name comes last, as in "color02car01". Eleven colours a truck add 110
        // entries to those copied from the new game.
        for (int c = 2; c <= 12; ++c)
            r.storgeCarColor0000->push_back("color" + std::string(c < 10 ? "0" : "") + std::to_string(c) +
                                            truck);
        // Nine a truck, "tire02car01" to "tire10car10", so 90 more entries.
        for (int c = 2; c <= 10; ++c)
            r.storgeCarTires0000->push_back("tire" + std::string(c < 10 ? "0" : "") + std::to_string(c) +
                                            truck);
    }
    r.BalanceintSave = 1234567;
    r.levelSelected0000 = "car10Level (12)";
    return r;
}

// The caller builds the record before the loop, so only the write and read are timed. The buffer
// outlives the iterations, and the counter reports the size left by the last one.
void encodeDecode(benchmark::State& state, const PlayerData& record) {
    std::string bytes;
    for (auto _ : state) {
        SaveStreamWriter::write(record, bytes);
        SaveReadResult r = SaveStreamReader::read(bytes);
        benchmark::DoNotOptimize(r);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

void BM_NewGameEncodeDecode(benchmark::State& state) {
    encodeDecode(state, newGameRecord());
}
void BM_RichEncodeDecode(benchmark::State& state) {
    encodeDecode(state, richRecord());
}

void BM_NewGameEncode(benchmark::State& state) {
    PlayerData record = newGameRecord();
    std::string bytes;
    for (auto _ : state) {
        SaveStreamWriter::write(record, bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
}

void BM_NewGameDecode(benchmark::State& state) {
    // Encoded once ahead of the loop, which leaves decoding alone in the measurement.
    std::string bytes = SaveStreamWriter::write(newGameRecord());
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveStreamReader::read(bytes));
}

void BM_RichSaveToDiskAndBack(benchmark::State& state) {
    // The process id keeps runs going on at the same time out of each other's folder.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("hillhaul-save-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / "GameSaved.fun1").string();
    PlayerData record = richRecord();
    for (auto _ : state) {
        // The write must come first, as the read takes its record from the same path.
        SaveSystem::writeRecord(path, record);
        benchmark::DoNotOptimize(SaveSystem::readRecord(path));
    }
    std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_NewGameEncodeDecode);
BENCHMARK(BM_NewGameEncode);
BENCHMARK(BM_NewGameDecode);
BENCHMARK(BM_RichEncodeDecode);
BENCHMARK(BM_RichSaveToDiskAndBack)->Unit(benchmark::kMillisecond);
