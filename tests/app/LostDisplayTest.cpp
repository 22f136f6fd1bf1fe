/*
 * Runs LostDisplay::end in a child process, as an exit test does, then reads the files it left
 * from the parent.
 */
#include "app/LostDisplay.hpp"
#include "files/History.hpp"
#include "support/ScratchDir.hpp"
#include "system/LastSave.hpp"
#include "system/WholeFile.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

TEST(LostDisplayDeathTest, StoresTheGameInProgressAndTheKeptFilesSaysWhyAndEndsWith1)
{
    ScratchDir dir(ScratchDir::Media::None);
    // A directory standing at the record's path makes the write fail, and removing it clears the
    // way for end() to store the kept text. The scratch directory is made outside this statement
    // so that the parent can still read it afterwards.
    EXPECT_EXIT(
        {
            // A record kept since its save failed, and a game under way.
            std::filesystem::create_directory("data/rekord.dat");
            WholeFile::write("data/rekord.dat", "1 2 3 ");
            std::filesystem::remove("data/rekord.dat");
            const LastSave::GameInProgress game([] { History::append({100, 2, 7, 30}); });
            LostDisplay::end();
        },
        ::testing::ExitedWithCode(1), "^drizzlet: the connection to the display was lost[^\n]*\n$");
    EXPECT_EQ(dir.read("data/rekord.dat"), "1 2 3 ");
    EXPECT_EQ(dir.read(History::path), "100 2 7 30\n");
    const std::string log = dir.read("error_log.txt");
    EXPECT_TRUE(std::regex_match(log, std::regex("[0-2][0-9]:[0-5][0-9]:[0-5][0-9] the connection to the display was "
                                                 "lost; the game in progress is stored\n")))
        << log;
}
