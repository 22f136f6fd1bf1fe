/*
 * Drives the replay format and the folder of stored replays with one kind of synthetic game. aGame
 * builds a Replay, the round-trip tests send it through encode and decode, and expectSame holds
 * what comes back against what went in. Other tests hand decode altered bytes or a speed outside
 * its range and look for a few words of the reason it gives. The shelf tests work in a ScratchDir,
 * store games a minute apart and check which files remain, with BestTable lines keeping some of
 * them beyond the last games.
 */
#include "files/Replay.hpp"
#include "files/BestTable.hpp"
#include "files/ReplayShelf.hpp"
#include "support/ScratchDir.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// A game of `minutes` at about 60 frames a second as a clock gives them
// (whole microseconds that jitter), with a key pressed now and then, the
// pointer moving for a while, and a catch or a miss every second or so.
Replay aGame(double minutes, unsigned seed = 7)
{
    // mt19937 gives the same numbers for a seed everywhere, but normal_distribution may differ
    // between standard libraries. The tests therefore compare a game with its own copy and not
    // with stored bytes.
    std::mt19937 dice(seed);
    std::normal_distribution<double> jitter(16667.0, 150.0);
    Replay replay;
    replay.gameVersion = "1.4.0";
    replay.mode = 2;
    replay.tuning.dungChance = 12;
    replay.tuning.growth = 120.5f;
    replay.mouseSteers = false;
    replay.speed = 70;
    replay.generator = RuntimeRand::Kind::Msvcrt;
    replay.seed = 1734390000u;
    replay.when = 1734391234;
    // 3600 frames a minute: ten minutes make 36000 frames, half a minute 1800.
    const auto frames = static_cast<std::size_t>(minutes * 60 * 60);
    int x = 200;
    for (std::size_t i = 0; i < frames; ++i) {
        Replay::Frame frame;
        // Rounding comes before the division: a draw of 16702.4 becomes 16702 and then 0.016702 s.
        frame.seconds = static_cast<float>(std::llround(jitter(dice)) / 1000000.0);
        frame.wobble = i % 3 != 0;
        if (i % 45 == 0)
            frame.events.push_back({i % 90 == 0 ? Replay::Input::LeftPress : Replay::Input::RightPress, 0, 0});
        // The first 60 of each 600 frames move the pointer, by -4 to 4 in x. dice() is unsigned,
        // so the cast to int has to come before the subtraction, or a step to the left would wrap.
        if (i % 600 < 60) {
            x += static_cast<int>(dice() % 9) - 4;
            frame.events.push_back({Replay::Input::PointerMoved, x, 450 + static_cast<int>(i % 7)});
        }
        // One of the two counters becomes 1, the misses about one time in four. 61 shares no
        // factor with 45 or 600, so results fall on frames with and without other events.
        if (i % 61 == 0)
            (dice() % 4 == 0 ? frame.misses : frame.catches) = 1;
        // Only checkpoint frames are given a bucketX; the rest keep its default.
        if (Replay::isCheckpoint(i))
            frame.bucketX = 100.f + static_cast<float>(i % 200);
        replay.frames.push_back(frame);
    }
    // These events stand outside the frame list, so expectSame has to check them separately.
    replay.lastEvents = {{Replay::Input::Pause, 0, 0}, {Replay::Input::Leave, 0, 0}};
    replay.outcome = {42, 1, 600.25f, 50, 8};
    return replay;
}

// Floats are compared exactly here, since a replay has to return the very values it was given. The
// function is void because ASSERT_ macros need that; a failed one leaves only this function, and
// the calling test goes on.
void expectSame(const Replay& a, const Replay& b)
{
    EXPECT_EQ(a.gameVersion, b.gameVersion);
    EXPECT_EQ(a.mode, b.mode);
    EXPECT_EQ(a.tuning.minSpawnInterval, b.tuning.minSpawnInterval);
    EXPECT_EQ(a.tuning.spawnInterval, b.tuning.spawnInterval);
    EXPECT_EQ(a.tuning.dungChance, b.tuning.dungChance);
    EXPECT_EQ(a.tuning.speedSpread, b.tuning.speedSpread);
    EXPECT_EQ(a.tuning.startSpeedY, b.tuning.startSpeedY);
    EXPECT_EQ(a.tuning.growth, b.tuning.growth);
    EXPECT_EQ(a.tuning.growthDivisor, b.tuning.growthDivisor);
    EXPECT_EQ(a.tuning.soundEnabled, b.tuning.soundEnabled);
    EXPECT_EQ(a.mouseSteers, b.mouseSteers);
    EXPECT_EQ(a.speed, b.speed);
    EXPECT_EQ(a.generator, b.generator);
    EXPECT_EQ(a.seed, b.seed);
    EXPECT_EQ(a.when, b.when);
    EXPECT_EQ(a.day, b.day);
    EXPECT_EQ(a.raced, b.raced);
    EXPECT_TRUE(a.rain == b.rain);
    // A difference in length has to stop here, or the loop would index past the end of the shorter
    // list.
    ASSERT_EQ(a.frames.size(), b.frames.size());
    for (std::size_t i = 0; i < a.frames.size(); ++i)
        ASSERT_TRUE(a.frames[i] == b.frames[i]) << "frame " << i;
    EXPECT_TRUE(a.lastEvents == b.lastEvents);
    EXPECT_TRUE(a.outcome == b.outcome);
}

} // namespace

TEST(Replay, TenMinutesComeBackExactlyFromUnder64KiB)
{
    const Replay game = aGame(10);
    const std::string bytes = game.encode();
    // 65536 bytes for 36000 frames leave about 1.8 bytes a frame, less than half of the float in
    // each, so the seconds can't be stored as they are.
    EXPECT_LE(bytes.size(), 64u * 1024u);
    std::string problem;
    const std::optional<Replay> back = Replay::decode(bytes, problem);
    ASSERT_TRUE(back) << problem;
    expectSame(game, *back);
}

// Seconds no clock gives (a test's, a stall clamped) are kept bit for bit too.
TEST(Replay, OddSecondsAndTheEmptyGameComeBack)
{
    Replay game = aGame(0.05);
    game.frames[3].seconds = 0.1f;
    game.frames[4].seconds = 1.f / 3.f;
    game.frames[5].seconds = 0.f;
    // One float step above 0.016667; rounding to whole microseconds would lose that step and fail
    // the comparison.
    game.frames[6].seconds = std::nextafter(0.016667f, 1.f);
    for (const Replay& replay : {game, Replay()}) {
        std::string problem;
        const std::optional<Replay> back = Replay::decode(replay.encode(), problem);
        ASSERT_TRUE(back) << problem;
        expectSame(replay, *back);
    }
}

// A race keeps the rain it was given, a game of today's rain its day and
// the game's own generator.
TEST(Replay, RacesAndTodaysGamesComeBack)
{
    Replay race = aGame(0.5);
    race.raced = true;
    race.day = 20456;
    race.generator = RuntimeRand::Kind::Own;
    // The fields repeat with periods of 50, 10 and 3. The size check below allows these 300 drops
    // 600 bytes, and 8 more for whatever else a race adds to the same half-minute game.
    for (int i = 0; i < 300; ++i)
        race.rain.push_back({i % 50, i % 10 == 9, i % 3});
    Replay today = aGame(0.2);
    today.day = 0;
    today.generator = RuntimeRand::Kind::Own;
    for (const Replay& replay : {race, today}) {
        std::string problem;
        const std::optional<Replay> back = Replay::decode(replay.encode(), problem);
        ASSERT_TRUE(back) << problem;
        expectSame(replay, *back);
    }
    // A drop takes under two bytes.
    EXPECT_LE(race.encode().size(), aGame(0.5).encode().size() + 2 * 300 + 8);
}

TEST(Replay, RefusesWhatIsNotOneOfOursInOneLine)
{
    const std::string good = aGame(0.2).encode();
    std::string newer = good;
    // Byte 4 holds the format version. The text "format 4" expected below is a literal, so it has
    // to change along with formatVersion.
    newer[4] = static_cast<char>(Replay::formatVersion + 1);
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    };
    // The flipped byte leaves the length as it was, so only a check of the content can notice it;
    // 0x10 changes a single bit.
    const Case cases[] = {
        {"empty", "", "not a Drizzlet replay"},
        {"another file", "drizzlet 1.0\n", "not a Drizzlet replay"},
        {"a newer format", newer, "format 4"},
        {"cut short", good.substr(0, good.size() / 2), "damaged"},
        {"one byte flipped",
            std::string(good).replace(good.size() / 3, 1, 1, static_cast<char>(good[good.size() / 3] ^ 0x10)),
            "damaged"},
    };
    for (const Case& c : cases) {
        std::string problem;
        EXPECT_FALSE(Replay::decode(c.bytes, problem)) << c.name;
        EXPECT_NE(problem.find(c.says), std::string::npos) << c.name << ": " << problem;
        EXPECT_EQ(problem.find('\n'), std::string::npos) << c.name;
    }
}

// encode writes such a speed without complaint, so the refusal has to come from decode, which
// blames the header.
TEST(Replay, ASpeedOutOfItsRangeIsDamage)
{
    for (const int speed : {49, 101, 0}) {
        Replay game = aGame(0.01);
        game.speed = speed;
        std::string problem;
        EXPECT_FALSE(Replay::decode(game.encode(), problem)) << speed;
        EXPECT_NE(problem.find("damaged (header)"), std::string::npos) << speed << ": " << problem;
    }
}

TEST(ReplayShelf, KeepsTheLastGamesAndEachModesRecordGame)
{
    ScratchDir scratch(ScratchDir::Media::None);
    Replay game = aGame(0.01);
    const std::time_t start = 1734390000;
    std::string first;
    // Time and score both rise with i, and only game 4 is flagged as the record. Its score is not
    // the highest, so finding 4 in the record file at the end shows that the flag decides, and
    // that later games leave that file alone.
    for (int i = 0; i < ReplayShelf::kept + 3; ++i) {
        game.when = start + 60 * i;
        game.outcome.score = i;
        const std::string path = ReplayShelf::store(game, "mixed", i == 4);
        ASSERT_FALSE(path.empty());
        if (i == 0)
            first = path;
    }
    // Two games left in the same second both stay.
    EXPECT_NE(
        ReplayShelf::store(game, "mixed", false), ReplayShelf::nameFor("mixed", static_cast<std::time_t>(game.when)));
    const std::vector<std::string> kept = ReplayShelf::lastGames();
    ASSERT_EQ(kept.size(), static_cast<std::size_t>(ReplayShelf::kept));
    EXPECT_FALSE(scratch.exists(first));
    std::string problem;
    // Both games of the last second have the score kept + 2, so it doesn't matter which of them is
    // listed last.
    EXPECT_EQ(Replay::read(kept.back(), problem)->outcome.score, ReplayShelf::kept + 2);
    const std::optional<Replay> record = Replay::read(ReplayShelf::recordName("mixed"), problem);
    ASSERT_TRUE(record) << problem;
    EXPECT_EQ(record->outcome.score, 4);
}

TEST(ReplayShelf, KeepsTheBestGamesFilesWhileTheyStandInTheTable)
{
    ScratchDir scratch(ScratchDir::Media::None);
    Replay game = aGame(0.01);
    const std::time_t start = 1734390000;
    std::vector<std::string> paths;
    // kept + 5 games push numbers 0 to 4 out of the last ones. Of these, 0 and 1 stay because of
    // their table lines, which have to be added before later calls of store clear out old files.
    for (int i = 0; i < ReplayShelf::kept + 5; ++i) {
        game.when = start + 60 * i;
        paths.push_back(ReplayShelf::store(game, "arcade", false));
        ASSERT_FALSE(paths.back().empty());
        // The first two games made the table; the later ones did not.
        if (i < 2) {
            BestTable::Line line;
            line.mode = 3;
            line.when = game.when;
            line.score = 10 - i;
            line.replay = ReplayShelf::shortName(paths.back());
            line.name = "Ola";
            ASSERT_EQ(BestTable::add(line), i + 1);
        }
    }
    EXPECT_TRUE(scratch.exists(paths[0])) << "in the table, older than the last games";
    EXPECT_TRUE(scratch.exists(paths[1]));
    EXPECT_FALSE(scratch.exists(paths[2])) << "out of the last games and of the table";
    EXPECT_TRUE(scratch.exists(paths.back()));

    // Out of the table: the old game's file goes, a game still among the last ones stays.
    ReplayShelf::letGo(ReplayShelf::shortName(paths[0]));
    // The game's line is in fact still in the table, so letGo doesn't look there: callers must
    // call it only for a line that is gone.
    EXPECT_FALSE(scratch.exists(paths[0]));
    ReplayShelf::letGo(ReplayShelf::shortName(paths.back()));
    EXPECT_TRUE(scratch.exists(paths.back()));
    // Nothing but a last game's file is ever let go.
    scratch.write("data/replays/record-arcade.replay", "x");
    ReplayShelf::letGo("record-arcade.replay");
    // Seen from data/replays this name leads to data/best.dat, so letGo must not simply join it to
    // the folder.
    ReplayShelf::letGo("../best.dat");
    EXPECT_TRUE(scratch.exists("data/replays/record-arcade.replay"));
    EXPECT_TRUE(scratch.exists("data/best.dat"));
}
