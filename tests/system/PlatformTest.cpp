/*
 * Runs the platform's file calls on real files in a scratch folder, then its end-of-session flag.
 * The file tests check the result a call returns and also what is left on disk, since a failed
 * call must leave the old files as they were. The flag belongs to the whole process, so the signal
 * test raises it in child processes and the plain test takes it down again.
 */
#include "system/Platform.hpp"
#include "support/ScratchDir.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>

TEST(Platform, ATemporaryFileHoldsTheContentUnderTheGivenPrefixAndANewName)
{
    ScratchDir dir(ScratchDir::Media::None);
    // The length 11 is given because the text holds a zero byte, where a plain C string would end.
    // With the 300000 letters after it, 300011 bytes must come back unchanged.
    const std::string content = std::string("12 0 7 \n\r\0x", 11) + std::string(300000, 'z');
    std::set<std::string> names;
    for (int i = 0; i < 5; ++i) {
        const std::string name = Platform::writeTemporaryFile("data/.rekord.dat.", content);
        EXPECT_TRUE(std::regex_match(name, std::regex(R"(data/\.rekord\.dat\.[A-Za-z0-9]{6})"))) << name;
        EXPECT_EQ(dir.read(name), content) << name;
        names.insert(name);
    }
    // The five files all stay in the folder and the set drops repeats, so a size of 5 means that
    // no name was handed out twice.
    EXPECT_EQ(names.size(), 5u);
}

TEST(Platform, ATemporaryFileInAMissingFolderIsNotMade)
{
    ScratchDir dir(ScratchDir::Media::None);
    EXPECT_EQ(Platform::writeTemporaryFile("missing/.rekord.dat.", "1 2 3 "), "");
    EXPECT_FALSE(dir.exists("missing"));
}

TEST(Platform, ReplacingPutsTheNewFileInPlaceOfTheOld)
{
    ScratchDir dir(ScratchDir::Media::None);
    dir.write("data/rekord.dat", "1 2 3 ");
    dir.write("data/new", "4 5 6 ");
    ASSERT_TRUE(Platform::replaceFile("data/new", "data/rekord.dat"));
    EXPECT_EQ(dir.read("data/rekord.dat"), "4 5 6 ");
    EXPECT_FALSE(dir.exists("data/new"));

    // No old file: the new one simply takes the name.
    dir.write("data/new", "7 8 9 ");
    ASSERT_TRUE(Platform::replaceFile("data/new", "data/statistics.dat"));
    EXPECT_EQ(dir.read("data/statistics.dat"), "7 8 9 ");
}

TEST(Platform, FlushingAFolderSaysWhetherThereWasOneAndLeavesItAsItWas)
{
    ScratchDir dir(ScratchDir::Media::None);
    dir.write("data/rekord.dat", "1 2 3 ");
    EXPECT_TRUE(Platform::flushFolder("data"));
    EXPECT_TRUE(Platform::flushFolder("."));
    EXPECT_EQ(dir.read("data/rekord.dat"), "1 2 3 ");
    // Existing is not enough: the path must name a folder, so a plain file gives false just as a
    // missing path does.
    EXPECT_FALSE(Platform::flushFolder("data/rekord.dat")) << "a file is no folder";
    EXPECT_FALSE(Platform::flushFolder("nowhere"));
    EXPECT_FALSE(dir.exists("nowhere"));
}

TEST(Platform, ReplacingAFolderOrFromAMissingFileFailsAndChangesNothing)
{
    ScratchDir dir(ScratchDir::Media::None);
    // A folder under the target's name makes the replacement fail while the new file is ready, so
    // the new content must survive under its own name.
    std::filesystem::create_directory(dir.path() + "/data/rekord.dat");
    dir.write("data/new", "4 5 6 ");
    EXPECT_FALSE(Platform::replaceFile("data/new", "data/rekord.dat"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "/data/rekord.dat"));
    EXPECT_EQ(dir.read("data/new"), "4 5 6 ");

    dir.write("data/statistics.dat", "1 1 1 ");
    EXPECT_FALSE(Platform::replaceFile("data/gone", "data/statistics.dat"));
    EXPECT_EQ(dir.read("data/statistics.dat"), "1 1 1 ");
}

TEST(Platform, AppendingAddsToTheEndAndMakesAMissingFile)
{
    ScratchDir dir(ScratchDir::Media::None);
    ASSERT_TRUE(Platform::appendToFile("data/lines", "1 1 1 1\n"));
    ASSERT_TRUE(Platform::appendToFile("data/lines", std::string("2\r\n\0x", 5)));
    // The first append brings 8 bytes and the second 5, hence 13. A text mode would turn line ends
    // into other bytes on some systems.
    EXPECT_EQ(dir.read("data/lines"), std::string("1 1 1 1\n2\r\n\0x", 13)) << "bytes as given, no text mode";
    EXPECT_FALSE(Platform::appendToFile("missing/lines", "1\n"));
    EXPECT_FALSE(dir.exists("missing"));
    std::filesystem::create_directory(dir.path() + "/data/folder");
    EXPECT_FALSE(Platform::appendToFile("data/folder", "1\n"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "/data/folder"));
}

#if !defined(_WIN32)

TEST(PlatformDeathTest, ASignalEndingTheSessionOnlyRaisesTheFlagAndASecondEndsAtOnce)
{
    // Each signal gets a child process of its own, so neither the flag nor the handlers reach the
    // next round. The first raise must return with the flag up, which the text on stderr proves.
    // The second must end the child with 128 plus the signal's number, 143 for SIGTERM (15).
    // Reaching exit(0) would mean that the second signal was swallowed, and the code would not
    // match.
    for (const int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT})
        EXPECT_EXIT(
            {
                Platform::catchEndOfSession();
                if (!Platform::endOfSession())
                    std::raise(signal);
                if (Platform::endOfSession())
                    std::fputs("flag raised\n", stderr);
                std::raise(signal);
                std::exit(0);
            },
            ::testing::ExitedWithCode(128 + signal), "flag raised")
            << signal;
}

#endif

TEST(Platform, TheEndOfTheSessionIsAFlagThatStaysUpUntilForgotten)
{
    EXPECT_FALSE(Platform::endOfSession());
    Platform::requestEndOfSession();
    EXPECT_TRUE(Platform::endOfSession());
    // Asked twice, because reading the flag must not take it down.
    EXPECT_TRUE(Platform::endOfSession());
    Platform::forgetEndOfSession();
    EXPECT_FALSE(Platform::endOfSession());
}
