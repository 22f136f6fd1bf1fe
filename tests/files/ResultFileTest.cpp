/*
 * Checks how three result values are parsed, formatted and saved, and how temporary files left by
 * interrupted saves are cleared away. The file tests run in a ScratchDir, where the relative
 * "data/..." paths of the code under test land. Values that could not be saved stay in memory and
 * are what read gives back, until WholeFile::forgetUnsaved drops them. The cleaning tests pass the
 * current time in, so they can move an hour on without waiting.
 */
#include "files/ResultFile.hpp"
#include "support/ScratchDir.hpp"
#include "system/Platform.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

using Values = ResultFile::Values;

TEST(ResultFile, ReadsThreeValuesAnyLayoutWithZerosAfterTheFirstBadOne)
{
    // Reading ends at the first value that fails. In "5 x 9" the x fails, so the 9 is not reached
    // and both remaining values are 0. A number too big for int gives the limit and counts as a
    // failure too, which is why the fives after 99999999999 are lost. A fourth number is ignored.
    const std::pair<const char*, Values> cases[] = {
        {"12 7 9", {12, 7, 9}},
        {"12\n7\n9\n", {12, 7, 9}},
        {"7", {7, 0, 0}},
        {"", {0, 0, 0}},
        {"5 x 9", {5, 0, 0}},
        {"-4 2 1 ", {-4, 2, 1}},
        {"99999999999 5 5", {2147483647, 0, 0}},
        {"1 2 3 4", {1, 2, 3}},
        {"\x01\xff\x7f", {0, 0, 0}},
    };
    for (const auto& [text, values] : cases)
        EXPECT_EQ(ResultFile::parse(text), values) << text;
}

TEST(ResultFile, FormatsEachValueFollowedByOneBlank)
{
    // The last value has its blank as well; the exact bytes checked after a write depend on it.
    EXPECT_EQ(ResultFile::format({12, 0, 7}), "12 0 7 ");
    EXPECT_EQ(ResultFile::format({-3, 2147483647, 0}), "-3 2147483647 0 ");
}

TEST(ResultFile, WritesTheExactBytesAndLeavesNoTemporaryFileBehind)
{
    ScratchDir dir(ScratchDir::Media::None);
    // An older file in another layout is there first, so the write has to replace it whole.
    dir.write("data/rekord.dat", "1\n2\n3\n");
    EXPECT_TRUE(ResultFile::write("data/rekord.dat", {12, 0, 7}));
    EXPECT_EQ(dir.read("data/rekord.dat"), "12 0 7 ");
    // Beside it only the folder's lock file, which is no temporary file.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path() + "/data"))
        entries += entry.path().filename() != ".lock";
    EXPECT_EQ(entries, 1);
}

TEST(ResultFile, AFolderThatCantTakeTheFileLeavesThingsAsTheyWere)
{
    ScratchDir dir(ScratchDir::Media::None);
    // A folder under the file's own name makes the save fail, while data itself can still be
    // written to.
    std::filesystem::create_directory(dir.path() + "/data/rekord.dat");
    EXPECT_FALSE(ResultFile::write("data/rekord.dat", {1, 2, 3}));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "/data/rekord.dat"));
    // The values stay with the game for the rest of the run.
    EXPECT_EQ(ResultFile::read("data/rekord.dat"), (Values{1, 2, 3}));
    // Without this call read would go on giving 1 2 3 from memory and the state on disk would stay
    // hidden.
    WholeFile::forgetUnsaved();
    EXPECT_EQ(ResultFile::read("data/rekord.dat"), (Values{0, 0, 0}));

    dir.remove("data");
    // A missing folder is a failure, and write must not create it.
    EXPECT_FALSE(ResultFile::write("data/rekord.dat", {1, 2, 3}));
    EXPECT_FALSE(dir.exists("data"));
}

TEST(ResultFile, AtStartOnlyTheSavesOwnTemporaryFilesOlderThanTenMinutesGo)
{
    namespace fs = std::filesystem;
    using std::chrono::minutes;
    using std::chrono::seconds;
    struct Case {
        const char* name;
        fs::file_time_type::duration age;
        bool goesNow;
        bool goesAnHourOn;
    };
    // A temporary name is a dot, the save's file name, another dot and exactly six letters or
    // digits, directly in data. The rows that never go each break one part of this, such as five
    // or seven characters at the end, a hyphen among them, or another letter case. The limit of
    // ten minutes is tested one second to either side.
    const Case cases[] = {
        {"data/.rekord.dat.Ab3xYz", minutes(11), true, true},
        {"data/.statistics.dat.Q9w2E0", minutes(60 * 24 * 30), true, true},
        {"data/.rekord.dat.zzzzzz", minutes(10) + seconds(1), true, true},
        // young: another copy of the game may be saving right now
        {"data/.rekord.dat.Zz0Zz0", minutes(9), false, true},
        {"data/.statistics.dat.abcdef", minutes(10) - seconds(1), false, true},
        {"data/.rekord.dat.future", -minutes(5), false, true},
        // not a temporary file of a save
        {"data/rekord.dat", minutes(60), false, false},
        {"data/statistics.dat", minutes(60), false, false},
        {"data/notes.txt", minutes(60), false, false},
        {"data/.config.dat.abcdef", minutes(60), false, false},
        {"data/.rekord.dat.abcde", minutes(60), false, false},
        {"data/.rekord.dat.abcdefg", minutes(60), false, false},
        {"data/rekord.dat.abcdef", minutes(60), false, false},
        {"data/.rekord.dat.abc-ef", minutes(60), false, false},
        {"data/.rekord.datXabcdef", minutes(60), false, false},
        {"data/.Rekord.dat.abcdef", minutes(60), false, false},
        {"data/..rekord.dat.abcde", minutes(60), false, false},
        {".rekord.dat.abcdef", minutes(60), false, false},
    };
    ScratchDir dir(ScratchDir::Media::None);
    const fs::file_time_type now = fs::file_time_type::clock::now();
    for (const Case& c : cases) {
        dir.write(c.name, "1 2 3 ");
        // Writing sets the time to the present, so the age can only be given afterwards.
        fs::last_write_time(dir.path() + "/" + c.name, now - c.age);
    }
    // A folder under a temporary file's name is not one.
    fs::create_directory(dir.path() + "/data/.rekord.dat.folder");

    EXPECT_EQ(ResultFile::removeStaleTemporaries(now), 3);
    for (const Case& c : cases)
        EXPECT_EQ(dir.exists(c.name), !c.goesNow) << c.name;

    // An hour on, the three young files are 69, just under 70 and 55 minutes old and go too. The
    // first three are gone already, so the count is again 3.
    EXPECT_EQ(ResultFile::removeStaleTemporaries(now + minutes(60)), 3);
    for (const Case& c : cases)
        EXPECT_EQ(dir.exists(c.name), !c.goesAnHourOn) << c.name << " an hour on";
    // The folder was new at the first pass, so only the second one shows that its kind, and not
    // its age, keeps it.
    EXPECT_TRUE(dir.exists("data/.rekord.dat.folder"));
}

TEST(ResultFile, TheLeftoversOfAnInterruptedSaveAreRecognised)
{
    namespace fs = std::filesystem;
    ScratchDir dir(ScratchDir::Media::None);
    const fs::file_time_type now = fs::file_time_type::clock::now();
    for (const char* path : {ResultFile::recordPath, ResultFile::statisticsPath}) {
        // What a save killed between writing and renaming leaves behind.
        const std::string temporary = Platform::writeTemporaryFile(ResultFile::temporaryPrefix(path), "4 5 6 ");
        // The name comes from the same calls a save uses, so this fails if the naming and the
        // recognising drift apart.
        ASSERT_FALSE(temporary.empty()) << path;
        // now was taken before the file was written, so the file counts as young.
        EXPECT_EQ(ResultFile::removeStaleTemporaries(now), 0) << temporary;
        fs::last_write_time(dir.path() + "/" + temporary, now - std::chrono::hours(1));
        EXPECT_EQ(ResultFile::removeStaleTemporaries(now), 1) << temporary;
        EXPECT_FALSE(dir.exists(temporary));
    }
}

TEST(ResultFile, NoDataFolderMeansNothingToRemove)
{
    ScratchDir dir(ScratchDir::Media::None);
    dir.remove("data");
    // Called without a time, so the default argument is covered as well.
    EXPECT_EQ(ResultFile::removeStaleTemporaries(), 0);
}
