#include "system/FolderLock.hpp"
#include "files/History.hpp"
#include "files/ResultFile.hpp"
#include "support/ScratchDir.hpp"
#include "support/StepClock.hpp"
#include "system/Platform.hpp"
#include "system/WholeFile.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// The folder's lock as another copy of the game holds it.
class OtherCopy
{
public:
    OtherCopy() { taken = Platform::tryLockFile(FolderLock::path, handle) == Platform::Lock::Taken; }
    ~OtherCopy()
    {
        if (taken)
            Platform::unlockFile(handle);
    }
    OtherCopy(const OtherCopy&) = delete;
    OtherCopy& operator=(const OtherCopy&) = delete;

    bool taken = false;
    std::intptr_t handle = 0;
};

} // namespace

TEST(FolderLock, IsTakenAtOnceWhenFreeAndHeldAgainWithinOneCopyWithoutWaiting)
{
    ScratchDir dir(ScratchDir::Media::None);
    StepClock clock(50.0);
    {
        const FolderLock outer(clock);
        EXPECT_TRUE(outer.held());
        EXPECT_TRUE(dir.exists(FolderLock::path));
        const FolderLock inner(clock);
        EXPECT_TRUE(inner.held());
        EXPECT_EQ(clock.waits, 0);
        // Another copy finds it taken.
        std::intptr_t handle = 0;
        EXPECT_EQ(Platform::tryLockFile(FolderLock::path, handle), Platform::Lock::Busy);
    }
    // Let go with the last of them.
    const OtherCopy other;
    EXPECT_TRUE(other.taken);
}

TEST(FolderLock, WithoutAFolderForTheLockFileTheSaveDecides)
{
    ScratchDir dir(ScratchDir::Media::None);
    dir.remove("data");
    std::intptr_t handle = 0;
    EXPECT_EQ(Platform::tryLockFile(FolderLock::path, handle), Platform::Lock::Failed);
    StepClock clock(50.0);
    const FolderLock lock(clock);
    EXPECT_TRUE(lock.held());
    EXPECT_EQ(clock.waits, 0);
}

TEST(FolderLock, AFolderHeldByAnotherCopyIsWaitedForTwoSecondsAndTheChangeIsKeptReportedAndMadeLater)
{
    ScratchDir dir(ScratchDir::Media::None);
    dir.write(ResultFile::statisticsPath, "1 2 3 ");
    dir.write(History::path, "10 1 1 1\n");
    {
        const OtherCopy other;
        ASSERT_TRUE(other.taken);
        StepClock clock(50.0);
        {
            const FolderLock lock(clock);
            EXPECT_FALSE(lock.held());
            EXPECT_GE(clock.now - 50.0, FolderLock::waitSeconds);
            EXPECT_LT(clock.now - 50.0, FolderLock::waitSeconds + 2 * FolderLock::tryEverySeconds);
        }
        clock.waits = 0;
        const auto addFive = [](std::string& text) {
            ResultFile::Values totals = ResultFile::parse(text);
            totals[0] += 5;
            text = ResultFile::format(totals);
            return true;
        };
        EXPECT_FALSE(WholeFile::change(ResultFile::statisticsPath, ResultFile::maxBytes, addFive, clock));
        EXPECT_GT(clock.waits, 0);
        EXPECT_EQ(dir.read(ResultFile::statisticsPath), "1 2 3 ") << "nothing written under another's lock";
        EXPECT_EQ(ResultFile::read(ResultFile::statisticsPath), (ResultFile::Values{6, 2, 3}));
        EXPECT_NE(WholeFile::saveProblem(), "");
        EXPECT_FALSE(WholeFile::write(ResultFile::recordPath, "7 7 7 ", clock));
        EXPECT_FALSE(dir.exists(ResultFile::recordPath));
        // The other copy adds a game of its own meanwhile: the change kept
        // here is made on top of it.
        dir.write(ResultFile::statisticsPath, "100 2 3 ");
        EXPECT_EQ(ResultFile::read(ResultFile::statisticsPath), (ResultFile::Values{105, 2, 3}));
    }
    // The next save once the other copy let go brings them all.
    ASSERT_TRUE(History::append({20, 2, 2, 2}));
    EXPECT_EQ(dir.read(ResultFile::statisticsPath), "105 2 3 ");
    EXPECT_EQ(dir.read(ResultFile::recordPath), "7 7 7 ");
    EXPECT_EQ(dir.read(History::path), "10 1 1 1\n20 2 2 2\n");
    EXPECT_EQ(WholeFile::saveProblem(), "");
}

#if !defined(_WIN32)

TEST(FolderLock, TwoCopiesChangingTheSameFilesAtOnceBothCount)
{
    ScratchDir dir(ScratchDir::Media::None);
    constexpr int changes = 80;
    // Each copy adds 1 to its own mode's total and to the first, and a
    // history line, again and again, at the same time as the other. A copy
    // lets go of the folder for a few milliseconds after each game, as a
    // game lasts a while: one that took the lock back at once would keep
    // the other out for good. Both start when both are there, however late
    // the machine gets round to the second.
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    pid_t copies[2];
    for (int copy = 0; copy < 2; ++copy) {
        copies[copy] = fork();
        ASSERT_GE(copies[copy], 0);
        if (copies[copy] != 0)
            continue;
        close(start[1]);
        char go = 0;
        if (read(start[0], &go, 1) != 1)
            _exit(2);
        bool saved = true;
        for (int i = 0; i < changes; ++i) {
            saved = ResultFile::change(ResultFile::statisticsPath, [copy](ResultFile::Values& totals) {
                ++totals[0];
                ++totals[static_cast<std::size_t>(copy + 1)];
                return true;
            }) && saved;
            saved = History::append({i, copy + 1, i, 1}) && saved;
            usleep(5000);
        }
        _exit(saved ? 0 : 1);
    }
    close(start[0]);
    ASSERT_EQ(write(start[1], "gg", 2), 2);
    close(start[1]);
    for (const pid_t copy : copies) {
        int status = 0;
        ASSERT_EQ(waitpid(copy, &status, 0), copy);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
    }
    EXPECT_EQ(ResultFile::read(ResultFile::statisticsPath), (ResultFile::Values{2 * changes, changes, changes}));
    int games[3] = {0, 0, 0};
    const std::vector<History::Game> lines = History::read();
    for (const History::Game& game : lines)
        ++games[game.mode - 1];
    EXPECT_EQ(games[0], changes);
    EXPECT_EQ(games[1], changes);
    EXPECT_EQ(games[2], 0);
    // They ran at once: each copy's lines come between the other's.
    ASSERT_EQ(lines.size(), 2u * changes);
    const auto firstOf = [&](int mode) {
        return std::find_if(lines.begin(), lines.end(), [mode](const History::Game& g) { return g.mode == mode; });
    };
    const auto lastOf = [&](int mode) {
        return std::find_if(lines.rbegin(), lines.rend(), [mode](const History::Game& g) { return g.mode == mode; });
    };
    EXPECT_LT(firstOf(2) - lines.begin(), lines.rend() - lastOf(1) - 1)
        << "the second copy began after the first ended";
    EXPECT_LT(firstOf(1) - lines.begin(), lines.rend() - lastOf(2) - 1)
        << "the first copy began after the second ended";
}

#endif
