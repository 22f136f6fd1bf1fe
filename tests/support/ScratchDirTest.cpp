/*
 * Checks the filter that keeps player files out of the fixture, first on names alone, then on a
 * real copied folder.
 */
#include "support/ScratchDir.hpp"

#include <gtest/gtest.h>

#include <filesystem>

TEST(ScratchDirTest, LeavesWhatAGameLeavesOutOfTheFixture)
{
    // "rekord.dat.bak" guards the end of the match: a pattern has to fit the whole name, not just
    // its start.
    const struct {
        const char* file;
        bool left;
    } cases[] = {
        {"rekord.dat", true},
        {"statistics.dat", true},
        {"history.dat", true},
        {"settings.txt", true},
        {"replays", true},
        {".rekord.dat.Ab3xYz", true},
        {".history.dat.Hh1234", true},
        {"kropelka.png", false},
        {"config.dat", false},
        {"Arial.ttf", false},
        {"rekord.dat.bak", false},
    };
    for (const auto& each : cases)
        EXPECT_EQ(ScratchDir::leftByAGame(each.file), each.left) << each.file;
}

TEST(ScratchDirTest, CopiesTheMediaButNoPlayersFile)
{
    // Has to exist before the loop: its constructor changes the working directory, which makes
    // "data" below the copy.
    const ScratchDir scratch;
    for (const auto& entry : std::filesystem::directory_iterator("data"))
        EXPECT_FALSE(ScratchDir::leftByAGame(entry.path().filename().string())) << entry.path();
    EXPECT_TRUE(scratch.exists("data/kropelka.png"));
    EXPECT_TRUE(scratch.exists("data/config.dat"));
}
