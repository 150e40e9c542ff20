// A save interrupted mid-write (the writer killed) leaves the previous save readable.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/Files.h"
#include "platform/Log.h"
#include "progress/PlayerData.h"
#include "progress/SAVEandLOAD.h"
#include "progress/SaveSystem.h"
#include "support/HeadlessEngine.h"

namespace {

PlayerData newGame(float balance) {
    SAVEandLOAD store;
    store.carNameSelect = "car01";
    store.RestAllPrice();
    store.Add_Tires_Color_Tank_Engine_Trans();
    store.Balance00 = balance;
    return PlayerData(store);
}

TEST(SaveInterrupted, AWriterKilledMidWriteLeavesThePreviousSave) {
    const hh::test::HeadlessState state;
    const std::string path = SaveSystem::savePath();
    ASSERT_TRUE(SaveSystem::writeRecord(path, newGame(111)));

    // A record of several megabytes.
    PlayerData big = newGame(222);
    for (int i = 0; i < 200000; ++i)
        big.StorgeStar000->push_back("car01Level (01)Star" + std::to_string(i));

    // The writer is stopped dead part-way through writing: a file-size limit kills it the moment it
    // writes past that many bytes, as a crash or power loss would.
    for (rlim_t limit : {rlim_t{100}, rlim_t{4096}, rlim_t{1} << 16, rlim_t{1} << 20}) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            rlimit none{0, 0}, size{limit, limit};
            ::setrlimit(RLIMIT_CORE, &none);
            ::setrlimit(RLIMIT_FSIZE, &size);
            SaveSystem::writeRecord(path, big);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "limit " << limit;
        const auto round = limit;

        SaveReadResult r = SaveSystem::readRecord(path);
        ASSERT_EQ(r.status, SaveReadResult::Status::Record) << "round " << round << ": " << r.reason;
        EXPECT_EQ(r.record->BalanceintSave, 111) << round;
    }
}

}  // namespace
