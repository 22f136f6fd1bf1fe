#include "gameplay/Race.hpp"
#include "files/ReplayShelf.hpp"
#include "files/TodaysRain.hpp"
#include "gameplay/GameMode.hpp"
#include "gameplay/Rerun.hpp"
#include "support/Events.hpp"
#include "support/RecordedGame.hpp"
#include "support/ScratchDir.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

using RecordedGame::clockFrame;
using RecordedGame::played;

namespace {

// A game of the mode whose bucket is never moved, played to GAME OVER (and
// a second more) with its frames' seconds shifted by `shift` frames of the
// clock: the same game as another player's machine would step it.
Replay leftAlone(int mode, int shift, unsigned seed)
{
    Engine engine;
    engine.pipe.seed = seed;
    std::srand(seed);
    engine.start(mode);
    for (int i = 0; engine.board.lives > 0 || i % 60 != 0; ++i)
        engine.step(clockFrame(i + shift), 0.f);
    engine.handleEvent(Events::release(sf::Keyboard::Escape));
    engine.finishRecording(1734390000);
    engine.board.storesNothing = true;
    return engine.recording;
}

// What a game released, as it played again: the drops of its rain.
std::vector<Replay::Drop> rainOf(const Replay& game)
{
    Engine engine;
    Rerun rerun(engine, game);
    rerun.toTheEnd();
    return engine.pipe.released;
}

// A race of the recording, played with the bucket left alone (or, with
// `steer`, jumping from lane to lane) over frames of its own, to its end.
struct Raced {
    Replay recording;
    std::vector<Replay::Drop> released;
};

Raced race(const Replay& recording, int shift, bool steer)
{
    Race race(recording);
    Engine engine;
    engine.board.storesNothing = true;
    race.prepare(engine);
    engine.start(recording.mode);
    for (int i = 0; engine.board.lives > 0 || i % 60 != 0; ++i) {
        if (steer && i % 50 == 0)
            engine.handleEvent(Events::press(i % 150 == 0 ? sf::Keyboard::Left : sf::Keyboard::Right));
        engine.step(clockFrame(i + shift), 0.f);
    }
    engine.handleEvent(Events::release(sf::Keyboard::Escape));
    engine.finishRecording(1734390100);
    return {engine.recording, engine.pipe.released};
}

class RaceTest : public ::testing::Test
{
protected:
    ScratchDir scratch;
};

} // namespace

// Over the same rain a bucket left alone catches what the recorded one did:
// every drop falls where it fell, so the same drops meet the same bucket.
TEST_F(RaceTest, ARaceLeftAloneCountsWhatARecordedGameLeftAloneCounted)
{
    for (const int mode : {GameMode::Mixed, GameMode::Arcade, GameMode::Realistic}) {
        const Replay recorded = leftAlone(mode, 0, 4242u + static_cast<unsigned>(mode));
        ASSERT_GT(recorded.outcome.catches, 0) << mode;
        const Raced raced = race(recorded, 5, false);
        EXPECT_EQ(raced.recording.outcome.catches, recorded.outcome.catches) << mode;
        EXPECT_EQ(raced.recording.outcome.misses, recorded.outcome.misses) << mode;
        EXPECT_EQ(raced.recording.outcome.score, recorded.outcome.score) << mode;
        // Two ordinary games left alone on other seeds tell nothing of each other.
        const Replay other = leftAlone(mode, 5, 99u + static_cast<unsigned>(mode));
        EXPECT_NE(rainOf(other), rainOf(recorded)) << mode;
    }
}

// The drops come as the recorded game's came, whatever either bucket
// caught: a splash draws numbers too, and the race's catches differ.
TEST_F(RaceTest, TheRainIsTheRecordedGamesWhateverEitherBucketCatches)
{
    const Replay recorded = played(GameMode::Mixed, 2400);
    const std::vector<Replay::Drop> rain = rainOf(recorded);
    ASSERT_GE(rain.size(), 10u);
    const Raced raced = race(recorded, 3, true);
    ASSERT_GE(raced.released.size(), 10u);
    const std::size_t both = std::min(rain.size(), raced.released.size());
    EXPECT_EQ(std::vector<Replay::Drop>(raced.released.begin(), raced.released.begin() + both),
        std::vector<Replay::Drop>(rain.begin(), rain.begin() + both));
    EXPECT_NE(raced.recording.outcome.catches, recorded.outcome.catches);
    // A race that outlives its recording draws on where the recording's pipe left off.
    const Raced longer = race(leftAlone(GameMode::Arcade, 0, 7u), 0, true);
    EXPECT_GT(longer.released.size(), 0u);
}

// A race is recorded like any game, with the rain it was given: it plays
// again to what it counted, and it can be raced in turn.
TEST_F(RaceTest, ARaceIsRecordedPlaysAgainAndIsRaceable)
{
    const Replay recorded = played(GameMode::Mixed, 2400);
    const Raced raced = race(recorded, 2, true);
    EXPECT_TRUE(raced.recording.raced);
    EXPECT_EQ(raced.recording.seed, recorded.seed);
    EXPECT_EQ(raced.recording.rain, raced.released);
    std::string problem;
    const std::optional<Replay> kept = Replay::decode(raced.recording.encode(), problem);
    ASSERT_TRUE(kept) << problem;
    Engine engine;
    Rerun rerun(engine, *kept);
    rerun.toTheEnd();
    EXPECT_TRUE(rerun.matches()) << rerun.differingFrame << ": " << rerun.difference;
    const Raced again = race(*kept, 7, false);
    const std::size_t both = std::min(again.released.size(), raced.released.size());
    EXPECT_EQ(std::vector<Replay::Drop>(again.released.begin(), again.released.begin() + both),
        std::vector<Replay::Drop>(raced.released.begin(), raced.released.begin() + both));
}

// The ghost stands where the recorded bucket stood at the same play time,
// holds through the live game's pause, and shows the recorded score.
TEST_F(RaceTest, TheGhostStandsWhereTheRecordedBucketStoodAtTheSamePlayTime)
{
    const Replay recorded = played(GameMode::Mixed, 2400);
    // The recorded game's bucket and score after every frame, by play time.
    std::vector<Race::Shade> expected;
    {
        Engine engine;
        Rerun rerun(engine, recorded);
        while (rerun.next())
            expected.push_back({engine.board.playTime, engine.bucket.bucketSprite.getPosition(),
                engine.bucket.bucketSprite.getRotation(), engine.board.score, engine.board.lives <= 0});
    }
    Race race(recorded);
    Engine engine;
    engine.board.storesNothing = true;
    race.prepare(engine);
    engine.start(recorded.mode);
    int checked = 0;
    for (int i = 0; i < 2000 && engine.board.lives > 0; ++i) {
        if (i == 400 || i == 520)
            engine.handleEvent(Events::press(sf::Keyboard::P));
        // Frames twice as long as the recorded ones.
        engine.step(2.f * clockFrame(i), 0.f);
        const float now = engine.board.playTime;
        const Race::Shade* want = nullptr;
        for (const Race::Shade& shade : expected)
            if (shade.playTime <= now)
                want = &shade;
        if (!want)
            continue;
        ASSERT_EQ(race.shown().at, want->at) << "frame " << i << " at " << now;
        ASSERT_EQ(race.shown().score, want->score) << "frame " << i;
        ++checked;
    }
    EXPECT_GT(checked, 250);
}

TEST(RaceVerdict, SaysByHowMuchThePlayerBeatTheRecordingOrFellShort)
{
    EXPECT_EQ(Race::verdict(12, 9), "3 more than the recording");
    EXPECT_EQ(Race::verdict(-2, 4), "6 short of the recording");
    EXPECT_EQ(Race::verdict(5, 5), "level with the recording");
}

// Today's rain is the day's and the mode's alone: a game that catches and
// one that catches nothing get the same drops; another day other drops.
TEST_F(RaceTest, TodaysRainIsTheSameWhateverIsCaughtAndAnotherDaysDiffers)
{
    auto todays = [](std::int64_t day, bool steer) {
        Engine engine;
        engine.board.storesNothing = true;
        engine.pipe.drawFrom(RuntimeRand::Kind::Own, TodaysRain::seed(day, GameMode::Mixed));
        engine.start(GameMode::Mixed);
        for (int i = 0; i < 3000 && engine.board.lives > 0; ++i) {
            if (steer && i % 40 == 0)
                engine.handleEvent(Events::press(i % 80 == 0 ? sf::Keyboard::S : sf::Keyboard::Left));
            engine.step(clockFrame(i + steer), 0.f);
        }
        return std::make_pair(engine.pipe.released, engine.outcome());
    };
    const auto [rain, alone] = todays(20456, false);
    const auto [steeredRain, steered] = todays(20456, true);
    ASSERT_GT(steered.catches, alone.catches);
    const std::size_t both = std::min(rain.size(), steeredRain.size());
    ASSERT_GE(both, 8u);
    EXPECT_EQ(std::vector<Replay::Drop>(rain.begin(), rain.begin() + both),
        std::vector<Replay::Drop>(steeredRain.begin(), steeredRain.begin() + both));
    EXPECT_NE(todays(20457, false).first, rain);
    EXPECT_NE(TodaysRain::seed(20456, GameMode::Mixed), TodaysRain::seed(20456, GameMode::Arcade));
}

TEST(TodaysRain, DaysAreWholeUtcDays)
{
    EXPECT_EQ(TodaysRain::dayOf(0), 0);
    EXPECT_EQ(TodaysRain::dayOf(86399), 0);
    EXPECT_EQ(TodaysRain::dayOf(86400), 1);
    EXPECT_EQ(TodaysRain::dayOf(-1), -1);
    EXPECT_EQ(TodaysRain::date(0), "1970-01-01");
    EXPECT_EQ(TodaysRain::date(TodaysRain::dayOf(1798934400)), "2027-01-03");
    EXPECT_EQ(TodaysRain::date(11016), "2000-02-29");
}

// The history page's best of today's rain: among the games kept on the
// shelf, each mode's best of that day alone; none for a mode not played on it.
TEST_F(RaceTest, TheBestOfADaysRainIsTakenFromTheGamesKept)
{
    auto kept = [](int mode, std::int64_t day, int score, std::time_t when) {
        Replay game;
        game.mode = mode;
        game.day = day;
        game.generator = RuntimeRand::Kind::Own;
        game.outcome.score = score;
        game.when = when;
        ASSERT_FALSE(ReplayShelf::store(game, GameMode::fileName(mode), false).empty());
    };
    kept(GameMode::Mixed, 20456, 4, 1767400000);
    kept(GameMode::Mixed, 20456, 9, 1767400100);
    kept(GameMode::Mixed, 20455, 30, 1767400200); // another day's
    kept(GameMode::Arcade, 20456, -3, 1767400300);
    kept(GameMode::Realistic, Replay::noDay, 50, 1767400400); // an ordinary game
    const std::array<std::optional<int>, 3> best = TodaysRain::bestOf(20456);
    EXPECT_FALSE(best[0]);
    EXPECT_EQ(best[1], 9);
    EXPECT_EQ(best[2], -3);
    EXPECT_FALSE(TodaysRain::bestOf(20457)[1]);
}
