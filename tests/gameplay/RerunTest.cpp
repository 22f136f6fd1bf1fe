#include "gameplay/Rerun.hpp"
#include "files/History.hpp"
#include "files/ResultFile.hpp"
#include "gameplay/GameMode.hpp"
#include "support/RecordedGame.hpp"
#include "support/ScratchDir.hpp"

#include <gtest/gtest.h>

#include <cmath>

using RecordedGame::played;

class RerunTest : public ::testing::Test
{
protected:
    ScratchDir scratch;
};

// The rules played again from a recording reach what the game reached, frame
// by frame, in every mode: the runtime's random numbers drawn again, the
// keys as their actions, the pointer, the pause and the focus.
TEST_F(RerunTest, EveryModePlayedAgainCountsWhatItCounted)
{
    for (int round = 0; round < 6; ++round) {
        // Each mode at full speed, then each at 60 %.
        const int mode = GameMode::Realistic + round % 3;
        const int speed = round < 3 ? 100 : 60;
        const Replay game = played(mode, 2400, false, speed);
        ASSERT_EQ(game.speed, speed);
        ASSERT_GT(game.outcome.catches, 0) << mode;
        ASSERT_GT(game.outcome.misses, 0) << mode;
        std::string problem;
        const std::optional<Replay> kept = Replay::decode(game.encode(), problem);
        ASSERT_TRUE(kept) << problem;
        Engine engine;
        Rerun rerun(engine, *kept);
        rerun.toTheEnd();
        EXPECT_TRUE(rerun.matches()) << mode << " at frame " << rerun.differingFrame << ": " << rerun.difference;
        EXPECT_EQ(engine.board.speed, speed);
        EXPECT_EQ(engine.board.score, game.outcome.score);
        EXPECT_EQ(engine.board.lives, game.outcome.lives);
        EXPECT_EQ(engine.board.playTime, game.outcome.playTime);
        EXPECT_EQ(engine.outcome().catches, game.outcome.catches) << mode;
        EXPECT_EQ(engine.outcome().misses, game.outcome.misses) << mode;
    }
}

// A game played again stores nothing: no record, total or history line, at
// its GAME OVER nor when it is left. The same rerun let store, as a played
// game does, leaves each of those files where the game keeps them.
TEST_F(RerunTest, PlayedToGameOverAgainStoresNothing)
{
    const Replay game = played(GameMode::Arcade, 20000, true);
    ASSERT_EQ(game.outcome.lives, 0);
    const std::string files[] = {ResultFile::recordPath, ResultFile::statisticsPath, History::path};
    for (const bool letStore : {true, false}) {
        for (const std::string& file : files)
            if (scratch.exists(file))
                scratch.remove(file);
        {
            Engine engine;
            Rerun rerun(engine, game);
            engine.board.storesNothing = !letStore;
            rerun.toTheEnd();
            EXPECT_TRUE(rerun.matches()) << rerun.difference;
            EXPECT_EQ(engine.board.lives, 0);
            engine.board.storeResults();
        }
        for (const std::string& file : files)
            EXPECT_EQ(scratch.exists(file), letStore) << file << (letStore ? " not stored" : " stored by a rerun");
    }
}

// What was changed in a recording shows at the first frame it changes.
TEST_F(RerunTest, AChangedRecordingDiffersFromWhereItWasChanged)
{
    const Replay game = played(GameMode::Mixed, 2400);
    struct Case {
        const char* name;
        std::function<void(Replay&)> change;
    };
    std::size_t firstCount = 0;
    while (game.frames[firstCount].catches + game.frames[firstCount].misses == 0)
        ++firstCount;
    const Case cases[] = {
        {"a frame's seconds", [](Replay& r) { r.frames[200].seconds *= 3.f; }},
        {"another seed", [](Replay& r) { r.seed += 1; }},
        {"a key left out", [](Replay& r) { r.frames[10].events.clear(); }},
        {"a catch more", [&](Replay& r) { r.frames[firstCount].catches += 1; }},
        // The same count of drops, one of them told the other way.
        {"a frame's catch as a miss, or its miss as a catch",
            [&](Replay& r) {
                Replay::Frame& f = r.frames[firstCount];
                f.catches > 0 ? (--f.catches, ++f.misses) : (++f.catches, --f.misses);
            }},
        {"the end's catch as a miss",
            [](Replay& r) {
                --r.outcome.catches;
                ++r.outcome.misses;
            }},
        {"another score", [](Replay& r) { r.outcome.score += 1; }},
        {"another speed", [](Replay& r) { r.speed = 90; }},
    };
    for (const Case& c : cases) {
        Replay changed = game;
        c.change(changed);
        Engine engine;
        Rerun rerun(engine, changed);
        rerun.toTheEnd();
        EXPECT_FALSE(rerun.matches()) << c.name;
        EXPECT_FALSE(rerun.difference.empty()) << c.name;
    }
    Replay changed = game;
    changed.frames[firstCount].catches += 1;
    Engine engine;
    Rerun rerun(engine, changed);
    rerun.toTheEnd();
    EXPECT_EQ(rerun.differingFrame, firstCount);
}
