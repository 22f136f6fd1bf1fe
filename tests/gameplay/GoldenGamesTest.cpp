#include "gameplay/Rerun.hpp"
#include "support/ScratchDir.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

// Games played on the real program (scripts/record-golden), each kept with
// the score, lives, time, catches and misses the game showed and stored. A
// change that alters how a game unfolds fails here, by the game's name.
TEST(GoldenGames, EachPlaysAgainAsItWasPlayed)
{
    std::ifstream list(DRIZZLET_GOLDEN "/golden.txt");
    ASSERT_TRUE(list) << "no " DRIZZLET_GOLDEN "/golden.txt";
    ScratchDir scratch;
    int games = 0;
    std::set<int> modes;
    // Among them a game of today's rain and a race over another's rain.
    bool today = false;
    bool race = false;
    for (std::string line; std::getline(list, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string name;
        int score = 0, lives = 0, seconds = 0, catches = 0, misses = 0;
        ASSERT_TRUE(fields >> name >> score >> lives >> seconds >> catches >> misses) << line;
        std::string problem;
        const std::optional<Replay> replay = Replay::read(DRIZZLET_GOLDEN "/" + name + ".replay", problem);
        ASSERT_TRUE(replay) << name << ": " << problem;
        Engine engine;
        Rerun rerun(engine, *replay);
        rerun.silent = true;
        rerun.toTheEnd();
        EXPECT_TRUE(rerun.matches()) << name << " parts at frame " << rerun.differingFrame << ": " << rerun.difference;
        EXPECT_EQ(engine.board.score, score) << name;
        EXPECT_EQ(engine.board.lives, lives) << name;
        EXPECT_EQ(static_cast<int>(engine.board.playTime), seconds) << name;
        EXPECT_EQ(engine.board.overlay.catches, catches) << name;
        EXPECT_EQ(engine.board.overlay.misses, misses) << name;
        modes.insert(replay->mode);
        today = today || (replay->day != Replay::noDay && replay->generator == RuntimeRand::Kind::Own);
        race = race || (replay->raced && !replay->rain.empty());
        ++games;
    }
    EXPECT_GE(games, 6);
    EXPECT_EQ(modes.size(), 3u);
    EXPECT_TRUE(today);
    EXPECT_TRUE(race);
}
