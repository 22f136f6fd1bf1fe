/*
 * Saves files through WholeFile in a scratch folder and makes the saves fail in chosen ways. A
 * save that fails keeps its content in memory, where read finds it before the file on disk, and a
 * later save of any file tries it again. That kept content and the player's folder are shared by
 * the whole process, so a test that causes a failure ends with a save that works, and the player's
 * folder is set back. StepClock stands in for real time, so waits of seconds pass at once and can
 * be counted.
 */
#include "system/WholeFile.hpp"
#include "files/Error_log.hpp"
#include "files/ResultFile.hpp"
#include "support/ScratchDir.hpp"
#include "support/StepClock.hpp"
#include "system/Platform.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

namespace {

// The player's files go to a folder of the test's own while it runs.
class PlayerFolder
{
public:
    // The folder is a setting of the whole process. The destructor clears it even when a test
    // returns early, and copying is forbidden because a copy's end would clear it too soon.
    explicit PlayerFolder(const std::string& folder) { Platform::setPlayerFolder(folder); }
    ~PlayerFolder() { Platform::setPlayerFolder(""); }
    PlayerFolder(const PlayerFolder&) = delete;
    PlayerFolder& operator=(const PlayerFolder&) = delete;
};

} // namespace

TEST(WholeFile, AFailedSaveIsKeptReadBackReportedAndTriedAgainAtTheNextSave)
{
    ScratchDir dir(ScratchDir::Media::None);
    dir.write("data/statistics.dat", "1 1 1 ");
    // A folder in the file's place: nothing can be saved there.
    std::filesystem::create_directory(dir.path() + "/data/rekord.dat");
    EXPECT_EQ(WholeFile::saveProblem(), "");
    StepClock clock;
    EXPECT_FALSE(WholeFile::write("data/rekord.dat", "4 5 6 ", clock));
    EXPECT_EQ(clock.waits, 0) << "a file nobody holds is not waited for";
    // On disk there is still a folder of this name, so these numbers can only come from the kept
    // content.
    EXPECT_EQ(WholeFile::read("data/rekord.dat", 100), "4 5 6 ");
    EXPECT_EQ(ResultFile::read("data/rekord.dat"), (ResultFile::Values{4, 5, 6}));
    // The problem is told as the folder that could not be written to, with its full path in the
    // form shown to the player, not as the file's name.
    EXPECT_EQ(WholeFile::saveProblem(), Platform::shownPath((std::filesystem::path(dir.path()) / "data").u8string()));
    // Other files read and save as usual meanwhile.
    EXPECT_EQ(WholeFile::read("data/statistics.dat", 100), "1 1 1 ");
    // The result speaks for this file alone: it is true although the kept record still cannot be
    // saved, and the problem stays reported.
    EXPECT_TRUE(WholeFile::write("data/statistics.dat", "2 2 2 ", clock));
    EXPECT_NE(WholeFile::saveProblem(), "");

    dir.remove("data/rekord.dat");
    // The newer content takes the place of the kept "4 5 6 ", which must not be written over it
    // afterwards.
    EXPECT_TRUE(WholeFile::write("data/rekord.dat", "7 8 9 ", clock));
    EXPECT_EQ(dir.read("data/rekord.dat"), "7 8 9 ");
    EXPECT_EQ(WholeFile::read("data/rekord.dat", 100), "7 8 9 ");
    EXPECT_EQ(WholeFile::saveProblem(), "");
}

TEST(WholeFile, TheNextSaveOfAnotherFileAlsoSavesWhatWasKept)
{
    ScratchDir dir(ScratchDir::Media::None);
    std::filesystem::create_directory(dir.path() + "/data/rekord.dat");
    EXPECT_FALSE(WholeFile::write("data/rekord.dat", "4 5 6 "));
    dir.remove("data/rekord.dat");
    // Nothing asks for the record here: saving the statistics is what brings the kept record to
    // disk.
    EXPECT_TRUE(WholeFile::write("data/statistics.dat", "2 2 2 "));
    EXPECT_EQ(dir.read("data/rekord.dat"), "4 5 6 ");
    EXPECT_EQ(dir.read("data/statistics.dat"), "2 2 2 ");
    EXPECT_EQ(WholeFile::saveProblem(), "");
    // The two files and the folder's lock file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() + "/data"), {}), 3);
}

TEST(WholeFile, MissingOrDamagedFilesReadAsNothingAndAreNoSaveProblem)
{
    ScratchDir dir(ScratchDir::Media::None);
    // One byte more than the 100 allowed below. A file that is too long reads as nothing, not as
    // its first 100 bytes.
    dir.write("data/statistics.dat", std::string(101, '7'));
    EXPECT_EQ(WholeFile::read("data/rekord.dat", 100), "");
    EXPECT_EQ(WholeFile::read("data/statistics.dat", 100), "");
    EXPECT_EQ(WholeFile::saveProblem(), "");
}

TEST(WholeFile, ThePlayersFilesAndTheLogGoToThePlayersFolder)
{
    ScratchDir dir(ScratchDir::Media::None);
    std::filesystem::create_directories(dir.path() + "/user/data");
    // An absolute path outside the player's folder, to show that only relative paths are moved
    // there.
    const std::string absolute = dir.path() + "/data/settings.txt";
    {
        PlayerFolder user(dir.path() + "/user");
        EXPECT_EQ(Platform::playerPath("data/rekord.dat"), dir.path() + "/user/data/rekord.dat");
        EXPECT_EQ(Platform::playerPath(absolute), absolute);
        EXPECT_TRUE(ResultFile::write(ResultFile::recordPath, {3, 2, 1}));
        EXPECT_EQ(ResultFile::read(ResultFile::recordPath), (ResultFile::Values{3, 2, 1}));
        EXPECT_TRUE(WholeFile::write(absolute, "volume 5\n"));
        // Making the object is enough to write the log, so the temporary needs no name.
        Error_log{"data/tlo.png"};
    }
    EXPECT_EQ(dir.read("user/data/rekord.dat"), "3 2 1 ");
    EXPECT_EQ(dir.read("data/settings.txt"), "volume 5\n");
    EXPECT_TRUE(dir.exists("user/error_log.txt"));
    // The same relative names must not turn up in the working directory as well.
    EXPECT_FALSE(dir.exists("data/rekord.dat"));
    EXPECT_FALSE(dir.exists("error_log.txt"));
    // Without a player's folder, paths stay as they are.
    EXPECT_EQ(Platform::playerPath("data/rekord.dat"), "data/rekord.dat");
    EXPECT_EQ(Platform::errorLogPath(), "error_log.txt");
}

#if defined(_WIN32)

namespace {

// Another program's handle on a file that lets others read and write it but
// not delete or replace it, as a virus scanner or an indexer holds one.
HANDLE holdFile(const std::string& path)
{
    // Leaving out FILE_SHARE_DELETE is what makes replacing the file fail while reading it still
    // works. Failure gives INVALID_HANDLE_VALUE, not null, and the caller has to close the handle.
    return CreateFileW(Platform::fileSystemPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

TEST(WholeFile, AFileHeldByAnotherProgramIsSavedOnceItIsLetGo)
{
    ScratchDir dir(ScratchDir::Media::None);
    dir.write("data/rekord.dat", "1 2 3 ");
    HANDLE held = holdFile("data/rekord.dat");
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    StepClock clock;
    // The file is let go from inside the fifth wait, so the try right after it succeeds. Exactly 5
    // waits show that the save neither gave up early nor waited once more than needed.
    clock.onWait = [&](int waits) {
        if (waits == 5)
            CloseHandle(held);
    };
    EXPECT_TRUE(WholeFile::write("data/rekord.dat", "4 5 6 ", clock));
    EXPECT_EQ(clock.waits, 5);
    EXPECT_EQ(dir.read("data/rekord.dat"), "4 5 6 ");
    EXPECT_EQ(WholeFile::saveProblem(), "");
}

TEST(WholeFile, AFileHeldLongerThanTwoSecondsIsReportedAndKept)
{
    ScratchDir dir(ScratchDir::Media::None);
    dir.write("data/rekord.dat", "1 2 3 ");
    HANDLE held = holdFile("data/rekord.dat");
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    StepClock clock;
    EXPECT_FALSE(WholeFile::write("data/rekord.dat", "4 5 6 ", clock));
    // The clock starts at 1000 and moves only in waits, so the difference is the time spent
    // waiting. The last wait may run past the limit by part of a step, hence the tolerance of one
    // and a half steps.
    EXPECT_NEAR(clock.now - 1000.0, WholeFile::heldRetrySeconds, WholeFile::heldRetryStepSeconds * 1.5);
    EXPECT_EQ(dir.read("data/rekord.dat"), "1 2 3 ");
    EXPECT_EQ(WholeFile::read("data/rekord.dat", 100), "4 5 6 ");
    EXPECT_NE(WholeFile::saveProblem(), "");
    CloseHandle(held);
    // No temporary file stays behind the failed save (the folder's lock file
    // is no result).
    int files = 0;
    // Only rekord.dat itself may be counted; a temporary left by the failed save would make it 2.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path() + "/data"))
        files += entry.is_regular_file() && entry.path().filename() != ".lock" ? 1 : 0;
    EXPECT_EQ(files, 1);

    // The read gives back the kept "4 5 6 ", not the "1 2 3 " on disk, so this saves the player's
    // result now that the file is free.
    EXPECT_TRUE(WholeFile::write("data/rekord.dat", WholeFile::read("data/rekord.dat", 100), clock));
    EXPECT_EQ(dir.read("data/rekord.dat"), "4 5 6 ");
    EXPECT_EQ(WholeFile::saveProblem(), "");
}

#endif

// A replay's save cut short leaves a temporary of its own name in the
// replays' folder: the old ones go at the next start, whatever game they
// held, and nothing else there is touched.
TEST(WholeFile, TheReplaysStaleTemporariesGoAndNothingElseThere)
{
    namespace fs = std::filesystem;
    using std::chrono::minutes;
    ScratchDir dir(ScratchDir::Media::None);
    // One moment serves both for the ages set below and for the call, so the cases of 9 and 11
    // minutes cannot drift across the limit between them while the test runs.
    const fs::file_time_type now = fs::file_time_type::clock::now();
    struct Case {
        const char* name;
        minutes age;
        bool goes;
    };
    // To go, a file must be old enough and have a temporary's name: a dot in front and six letters
    // or digits after the last dot. ".x.abc-ef" has six characters there, but one is a hyphen, and
    // ".hidden" has no such ending. The two finished replays lack the dot in front, so they stay
    // at any age.
    const Case cases[] = {
        {"data/replays/.20261216-230102-mixed.replay.a1B2c3", minutes(11), true},
        {"data/replays/.record-arcade.replay.zzzzzz", minutes(60), true},
        {"data/replays/.20261216-230102-mixed.replay.a1B2c4", minutes(9), false},
        {"data/replays/20261216-230102-mixed.replay", minutes(60), false},
        {"data/replays/record-arcade.replay", minutes(60), false}, {"data/replays/.hidden", minutes(60), false},
        {"data/replays/.x.abc-ef", minutes(60), false},
        {"data/.rekord.dat.abcdef", minutes(60), false}, // not in the replays' folder
    };
    for (const Case& c : cases) {
        dir.write(c.name, "DRZR");
        // Set after the write, which would otherwise make the file new again.
        fs::last_write_time(dir.path() + "/" + c.name, now - c.age);
    }
    // "folder" happens to be six letters, so the name alone looks like a temporary's, but a folder
    // must stay.
    fs::create_directory(dir.path() + "/data/replays/.old.replay.folder");
    EXPECT_EQ(WholeFile::removeStaleTemporariesIn("data/replays", now), 2);
    for (const Case& c : cases)
        EXPECT_EQ(dir.exists(c.name), !c.goes) << c.name;
    EXPECT_TRUE(dir.exists("data/replays/.old.replay.folder"));
    dir.remove("data/replays");
    // A missing replays' folder counts as nothing to remove, not as an error.
    EXPECT_EQ(WholeFile::removeStaleTemporariesIn("data/replays", now), 0);
}
