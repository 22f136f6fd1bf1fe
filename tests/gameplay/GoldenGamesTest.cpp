#include "gameplay/GameMode.hpp"
#include "gameplay/Rerun.hpp"
#include "support/ScratchDir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

// Games played on the real program (scripts/record-golden), each kept with
// the score, lives, time, catches and misses the game showed and stored, and
// whether it was played with the shipped data/config.dat ("shipped") or with
// tuning values of its own. A change that alters how a game unfolds fails
// here, by the game's name.
namespace {

struct Golden {
    std::string name;
    int score = 0;
    int lives = 0;
    int seconds = 0;
    int catches = 0;
    int misses = 0;
    std::string tuning;
};

// A failure names the game, not its bytes.
void PrintTo(const Golden& game, std::ostream* out)
{
    *out << game.name;
}

std::string path(const std::string& file)
{
    return DRIZZLET_GOLDEN "/" + file;
}

std::vector<Golden> goldenGames()
{
    std::vector<Golden> games;
    std::ifstream list(path("golden.txt"));
    for (std::string line; std::getline(list, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        Golden game;
        if (!(fields >> game.name >> game.score >> game.lives >> game.seconds >> game.catches >> game.misses
                >> game.tuning))
            game.name = "unreadable line: " + line;
        games.push_back(game);
    }
    return games;
}

std::optional<Replay> replayOf(const Golden& game)
{
    std::string problem;
    std::optional<Replay> replay = Replay::read(path(game.name + ".replay"), problem);
    EXPECT_TRUE(replay) << game.name << ": " << problem;
    return replay;
}

// The rerun's end beside the game's line.
void expectAsPlayed(const Golden& game, const Replay::Outcome& now)
{
    EXPECT_EQ(now.score, game.score) << game.name;
    EXPECT_EQ(now.lives, game.lives) << game.name;
    EXPECT_EQ(static_cast<int>(now.playTime), game.seconds) << game.name;
    EXPECT_EQ(now.catches, game.catches) << game.name;
    EXPECT_EQ(now.misses, game.misses) << game.name;
}

std::string testName(const ::testing::TestParamInfo<Golden>& info)
{
    std::string name = info.param.name;
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

class GoldenGame : public ::testing::TestWithParam<Golden>
{
protected:
    ScratchDir scratch;
};

} // namespace

TEST_P(GoldenGame, PlaysAgainAsItWasPlayed)
{
    const Golden& game = GetParam();
    ASSERT_EQ(game.name.find("unreadable"), std::string::npos) << game.name;
    const std::optional<Replay> replay = replayOf(game);
    ASSERT_TRUE(replay);
    // A file from before the format kept the speed holds a game at 100 %.
    std::ifstream file(path(game.name + ".replay"), std::ios::binary);
    char header[5] = {};
    ASSERT_TRUE(file.read(header, sizeof header)) << game.name;
    if (header[4] == 1) {
        EXPECT_EQ(replay->speed, 100) << game.name;
    }
    Engine engine;
    Rerun rerun(engine, *replay);
    rerun.silent = true;
    rerun.toTheEnd();
    EXPECT_TRUE(rerun.matches()) << game.name << " parts at frame " << rerun.differingFrame << ": " << rerun.difference;
    expectAsPlayed(game, engine.outcome());
}

// The values in data/config.dat as shipped are those the golden games marked
// "shipped" were played with: the same game played again with the file read
// now reaches the same end. A retune fails here, and the golden games are
// recorded again on purpose (scripts/record-golden).
TEST_P(GoldenGame, TheShippedTuningGivesWhatItGaveWhenRecorded)
{
    const Golden& game = GetParam();
    if (game.tuning != "shipped") {
        // Its own values, read from the replay; the file's are checked by the others.
        const std::optional<Replay> replay = replayOf(game);
        ASSERT_TRUE(replay);
        const Tuning shipped = Tuning::load();
        EXPECT_NE(replay->tuning.soundEnabled, shipped.soundEnabled) << game.name << " says its tuning is its own";
        return;
    }
    std::optional<Replay> replay = replayOf(game);
    ASSERT_TRUE(replay);
    replay->tuning = Tuning::load();
    Engine engine;
    Rerun rerun(engine, *replay);
    rerun.silent = true;
    rerun.toTheEnd();
    EXPECT_TRUE(rerun.matches()) << game.name << " with data/config.dat as shipped parts at frame "
                                 << rerun.differingFrame << ": " << rerun.difference;
    expectAsPlayed(game, engine.outcome());
}

INSTANTIATE_TEST_SUITE_P(Recorded, GoldenGame, ::testing::ValuesIn(goldenGames()), testName);

namespace {

const Golden* named(const std::vector<Golden>& games, const std::string& name)
{
    for (const Golden& game : games)
        if (game.name == name)
            return &game;
    return nullptr;
}

} // namespace

TEST(GoldenGames, HoldEveryModeAndEveryKindOfInput)
{
    ScratchDir scratch;
    const std::vector<Golden> games = goldenGames();
    std::set<int> modes;
    std::set<int> inputs;
    bool pointerOverTheBoardWithTheMouseOff = false;
    bool playedWithTheirOwnTuning = false;
    bool playedSlower = false;
    bool today = false;
    bool race = false;
    for (const Golden& game : games) {
        const std::optional<Replay> replay = replayOf(game);
        ASSERT_TRUE(replay);
        modes.insert(replay->mode);
        today = today || (replay->day != Replay::noDay && replay->generator == RuntimeRand::Kind::Own);
        race = race || (replay->raced && !replay->rain.empty());
        playedWithTheirOwnTuning = playedWithTheirOwnTuning || !replay->tuning.soundEnabled;
        playedSlower = playedSlower || replay->speed < 100;
        for (const Replay::Frame& frame : replay->frames)
            for (const Replay::Event& event : frame.events) {
                inputs.insert(static_cast<int>(event.input));
                pointerOverTheBoardWithTheMouseOff =
                    pointerOverTheBoardWithTheMouseOff
                    || (!replay->mouseSteers && event.input == Replay::Input::PointerMoved && event.x < 330);
            }
        for (const Replay::Event& event : replay->lastEvents)
            inputs.insert(static_cast<int>(event.input));
    }
    EXPECT_EQ(modes, (std::set<int>{GameMode::Realistic, GameMode::Mixed, GameMode::Arcade}));
    for (int input = 0; input < Replay::inputKinds; ++input)
        EXPECT_EQ(inputs.count(input), 1u) << "no golden game holds input " << input;
    EXPECT_TRUE(pointerOverTheBoardWithTheMouseOff) << "no game with mouse = 0 and the pointer over the board";
    EXPECT_TRUE(playedWithTheirOwnTuning) << "no game played with the tuning file's sound 0";
    EXPECT_TRUE(playedSlower) << "no game played at a speed under 100";
    EXPECT_TRUE(today) << "no game of today's rain";
    EXPECT_TRUE(race) << "no race over another game's rain";
}

// Minutes of Arcade: the interval between the drops comes down to its floor
// (from 1 s to 0.4 s, 0.008 s a drop: after 75 drops, some 50 s in) and
// stays there, and the drops fall at the speeds of the late game.
TEST(GoldenGames, TheLongArcadeGameReachesTheSpawnFloor)
{
    ScratchDir scratch;
    const std::vector<Golden> games = goldenGames();
    const Golden* game = named(games, "arcade-minutes");
    ASSERT_TRUE(game) << "no golden game arcade-minutes";
    const std::optional<Replay> replay = replayOf(*game);
    ASSERT_TRUE(replay);
    ASSERT_EQ(replay->mode, GameMode::Arcade);
    Engine engine;
    Rerun rerun(engine, *replay);
    rerun.silent = true;
    float atTheFloorFrom = -1.f;
    float fastest = 0.f;
    while (rerun.next()) {
        if (atTheFloorFrom < 0.f && engine.pipe.spawnInterval <= 0.4f + 1e-4f)
            atTheFloorFrom = engine.board.playTime;
        for (const Kropla& drop : engine.pipe.drops)
            fastest = std::max(fastest, drop.speedY);
    }
    EXPECT_TRUE(rerun.matches()) << rerun.difference;
    ASSERT_GE(atTheFloorFrom, 0.f) << "the interval ended at " << engine.pipe.spawnInterval;
    EXPECT_GE(engine.board.playTime, 120.f);
    // A minute and more played at the floor.
    EXPECT_GE(engine.board.playTime - atTheFloorFrom, 60.f);
    EXPECT_GT(fastest, 0.f);
}
