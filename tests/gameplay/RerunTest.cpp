#include "gameplay/Rerun.hpp"
#include "gameplay/GameMode.hpp"
#include "support/Events.hpp"
#include "support/ScratchDir.hpp"

#include <gtest/gtest.h>

#include <cmath>

using Events::mouseMoved;
using Events::plain;
using Events::press;
using Events::release;

namespace {

// The seconds of a clock's frame: whole microseconds, jittering around 1/60.
float clockFrame(int i)
{
    return static_cast<float>((16667 + (i * 7919) % 400 - 200) / 1000000.0);
}

// A game played through the engine's pieces, as the frame loop plays it:
// keys pressed and let go, the pointer steering, a pause, a focus loss and
// the key that leaves, over `frames` frames of a clock's seconds.
Replay played(int mode, int frames, bool toTheEnd = false)
{
    Engine engine;
    engine.start(mode);
    float wobble = 0.f;
    for (int i = 0; i < frames && (!toTheEnd || engine.board.lives > 0 || i % 300 != 0); ++i) {
        const int beat = i % 240;
        if (beat == 10)
            engine.handleEvent(press(sf::Keyboard::Left));
        if (beat == 50)
            engine.handleEvent(release(sf::Keyboard::Left));
        if (beat == 90)
            engine.handleEvent(press(sf::Keyboard::Right));
        if (beat == 130)
            engine.handleEvent(release(sf::Keyboard::Right));
        if (beat == 150)
            engine.handleEvent(press(sf::Keyboard::S));
        if (beat >= 170 && beat < 200)
            engine.handleEvent(mouseMoved({60 + 8 * (beat - 170), 500}));
        if (i == 700 || i == 760)
            engine.handleEvent(press(sf::Keyboard::P));
        if (i == 900)
            engine.handleEvent(plain(sf::Event::LostFocus));
        if (i == 960)
            engine.handleEvent(press(sf::Keyboard::P));
        engine.step(clockFrame(i), wobble);
        wobble = wobble > 0.025f ? 0.f : wobble + clockFrame(i);
    }
    engine.handleEvent(release(sf::Keyboard::Escape));
    engine.finishRecording(1734390000);
    engine.board.historyPath.clear();
    engine.board.storesNothing = true;
    return engine.recording;
}

} // namespace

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
    for (const int mode : {GameMode::Realistic, GameMode::Mixed, GameMode::Arcade}) {
        const Replay game = played(mode, 2400);
        ASSERT_GT(game.outcome.catches, 0) << mode;
        ASSERT_GT(game.outcome.misses, 0) << mode;
        std::string problem;
        const std::optional<Replay> kept = Replay::decode(game.encode(), problem);
        ASSERT_TRUE(kept) << problem;
        Engine engine;
        Rerun rerun(engine, *kept);
        rerun.toTheEnd();
        EXPECT_TRUE(rerun.matches()) << mode << " at frame " << rerun.differingFrame << ": " << rerun.difference;
        EXPECT_EQ(engine.board.score, game.outcome.score);
        EXPECT_EQ(engine.board.lives, game.outcome.lives);
        EXPECT_EQ(engine.board.playTime, game.outcome.playTime);
        EXPECT_EQ(engine.board.catches + engine.board.misses, game.outcome.catches + game.outcome.misses);
    }
}

// A game played again stores nothing: no record, total or history line.
TEST_F(RerunTest, PlayedToGameOverAgainStoresNothing)
{
    const Replay game = played(GameMode::Arcade, 20000, true);
    ASSERT_EQ(game.outcome.lives, 0);
    scratch.remove("data/rekord.dat");
    scratch.remove("data/staty.dat");
    {
        Engine engine;
        Rerun rerun(engine, game);
        rerun.toTheEnd();
        EXPECT_TRUE(rerun.matches()) << rerun.difference;
        EXPECT_EQ(engine.board.lives, 0);
    }
    EXPECT_FALSE(scratch.exists("data/rekord.dat"));
    EXPECT_FALSE(scratch.exists("data/staty.dat"));
    EXPECT_FALSE(scratch.exists("data/history.dat"));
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
        {"another score", [](Replay& r) { r.outcome.score += 1; }},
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
