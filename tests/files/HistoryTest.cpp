/*
 * Checks how games are stored as lines of text: time, mode, score, seconds and, below full speed,
 * the speed. parse and format are tested on strings, append and read on a file in a scratch
 * directory, and summarize on a list in memory. append adds a line, or writes the file anew when
 * old lines have to go. A game that can't be written is held in memory between calls; read shows
 * it, and the next append or WholeFile::write that goes through puts it into the file. The tests
 * of kept games therefore depend on the order of their steps.
 */
#include "files/History.hpp"
#include "files/ResultFile.hpp"
#include "support/ScratchDir.hpp"
#include "system/WholeFile.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using Game = History::Game;
using Games = History::Games;

TEST(History, ReadsWholeGoodLinesAndSkipsTheRest)
{
    // A game has one accepted spelling: a plus sign, leading zeros, -0, doubled blanks, tabs and a
    // carriage return each cost the line. Numbers too large for their field are refused, not
    // clamped. In the last case the literal is split after \xbf because a hex escape would swallow
    // the digit 1 that follows; the line behind those three bytes is lost, and the next one still
    // counts.
    const std::pair<const char*, Games> cases[] = {
        {"", {}},
        {"1765891200 3 -4 37\n", {{1765891200, 3, -4, 37}}},
        {"1 1 0 0\n2 2 5 60\n3 3 -1 9\n", {{1, 1, 0, 0}, {2, 2, 5, 60}, {3, 3, -1, 9}}},
        // a last line without its newline was cut short by a kill
        {"1 1 5 10\n2 2 6 2", {{1, 1, 5, 10}}},
        {"1 1 5 10\n2 2 6 20\n", {{1, 1, 5, 10}, {2, 2, 6, 20}}},
        {"1 1 5", {}},
        // the limits of a score, and past them
        {"9 1 2147483647 1\n9 1 -2147483648 1\n9 1 2147483648 1\n9 1 -2147483649 1\n",
            {{9, 1, 2147483647, 1}, {9, 1, -2147483648, 1}}},
        {"9 1 99999999999999999999999 1\n5 2 1 1\n", {{5, 2, 1, 1}}},
        // times up to the year 9999
        {"253402300799 1 1 253402300799\n253402300800 1 1 1\n1 1 1 253402300800\n",
            {{253402300799, 1, 1, 253402300799}}},
        // damaged lines: each skipped, the next still read
        {"0 0 1 1\n0 4 1 1\n0 1 1\n0 1 1 1 1\n0  1 1 1\n0 1 1 1 \n 0 1 1 1\n0\t1 1 1\n0 1 1 1\r\n0 1 +1 1\n"
         "0 1 -0 1\n0 1 01 1\n00 1 1 1\n0 01 1 1\n0 1 1 -1\n-5 1 1 1\n0 1 1 1\n",
            {{0, 1, 1, 1}}},
        {"\n\n7 2 3 4\n\n", {{7, 2, 3, 4}}},
        // a slower game's speed after its seconds; a line without one is a game at 100
        {"5 2 3 40 50\n5 2 3 40 70\n5 2 3 40 99\n5 2 3 40\n",
            {{5, 2, 3, 40, 50}, {5, 2, 3, 40, 70}, {5, 2, 3, 40, 99}, {5, 2, 3, 40, 100}}},
        // 100 is never written: a line that says it is no line of the game's
        {"5 2 3 40 49\n5 2 3 40 100\n5 2 3 40 101\n5 2 3 40 070\n5 2 3 40 70 1\n5 2 3 40 70 \n5 2 3 40 -70\n5 2 3 40  "
         "70\n"
         "6 2 3 40 80\n",
            {{6, 2, 3, 40, 80}}},
        {"\x01\xff\x7f\n\xef\xbb\xbf"
         "1 1 1 1\n8 3 8 8\n",
            {{8, 3, 8, 8}}},
    };
    for (const auto& [text, games] : cases)
        EXPECT_EQ(History::parse(text), games) << text;
}

TEST(History, NoiseReadsWithoutACrashAndAGoodLineAfterItCounts)
{
    std::string noise;
    // The fixed seed gives the same noise on each run, and unsigned overflow wraps by definition.
    // The shift by 16 drops the low bits, which repeat quickly in this kind of generator. The
    // literal has 16 characters, so the remainder stays inside it.
    unsigned state = 777;
    for (int i = 0; i < 100000; ++i) {
        state = state * 1103515245u + 12345u;
        noise += "0123456789 -\n\r\x01x"[(state >> 16) % 16];
    }
    // The newline in front ends the last line of noise, so the good line stands by itself.
    const Games games = History::parse(noise + "\n42 2 7 3\n");
    ASSERT_FALSE(games.empty());
    EXPECT_EQ(games.back(), (Game{42, 2, 7, 3}));
    // Noise may hold valid lines by chance, so their number isn't checked; what was read must
    // survive being written and read again.
    for (const Game& game : games)
        EXPECT_EQ(History::parse(History::format(game)), Games{game});
}

TEST(History, WritesOneLineAGameAndNothingForAGameNoReaderTakes)
{
    EXPECT_EQ(History::format({1765891200, 3, -4, 37}), "1765891200 3 -4 37\n");
    EXPECT_EQ(History::format({0, 1, -2147483648, 0}), "0 1 -2147483648 0\n");
    EXPECT_EQ(History::format({1765891200, 2, 9, 80, 50}), "1765891200 2 9 80 50\n");
    EXPECT_EQ(History::format({1765891200, 2, 9, 80, 100}), "1765891200 2 9 80\n") << "100 goes without";
    // Mode must be 1 to 3, time 0 to latestTime, seconds not negative and speed 50 to 100. The
    // empty string stands for a refusal, so no line that parse would skip gets written.
    for (const Game& bad : {Game{1, 0, 1, 1}, Game{1, 4, 1, 1}, Game{-1, 1, 1, 1}, Game{1, 1, 1, -1},
             Game{History::latestTime + 1, 1, 1, 1}, Game{1, 1, 1, 1, 49}, Game{1, 1, 1, 1, 101}})
        EXPECT_EQ(History::format(bad), "");
}

TEST(History, AMissingFileIsAnEmptyHistoryAndTheFirstGameMakesIt)
{
    ScratchDir dir(ScratchDir::Media::None);
    EXPECT_TRUE(History::read().empty());
    ASSERT_TRUE(History::append({100, 2, 5, 61}));
    ASSERT_TRUE(History::append({200, 1, -3, 7}));
    EXPECT_EQ(dir.read(History::path), "100 2 5 61\n200 1 -3 7\n");
    // Mode 0 has no line to write, so append fails and leaves the file as it was.
    EXPECT_FALSE(History::append({300, 0, 1, 1}));
    EXPECT_EQ(dir.read(History::path), "100 2 5 61\n200 1 -3 7\n");

    dir.remove("data");
    // append doesn't create the missing folder, as the next check confirms.
    EXPECT_FALSE(History::append({400, 1, 1, 1}));
    EXPECT_FALSE(dir.exists("data"));
}

TEST(History, ALineCutShortGoesWhenTheNextGameIsAdded)
{
    ScratchDir dir(ScratchDir::Media::None);
    // With a newline after it, "100 2 5 6" would read as a game of 6 seconds.
    dir.write(History::path, "50 1 1 1\nbroken\n100 2 5 6");
    // A file without a newline at its end is written anew from the lines that parse accepts, so
    // "broken" goes along with the cut line.
    ASSERT_TRUE(History::append({200, 1, 3, 7}));
    EXPECT_EQ(dir.read(History::path), "50 1 1 1\n200 1 3 7\n");
    EXPECT_EQ(History::read(), (Games{{50, 1, 1, 1}, {200, 1, 3, 7}}));
}

TEST(History, OnlyTheLastThousandGamesOfEachModeStay)
{
    // 3,000 lines: 1,500 of Mixed, 1,000 of Realistic and 500 of Arcade, mixed together.
    Games games;
    // Of six games in a row, remainders 0 to 2 go to mode 2, 3 and 4 to mode 1, and 5 to mode 3.
    // Times rise with i, so the oldest game of a mode is its first in the list.
    for (int i = 0; i < 3000; ++i)
        games.push_back({1000 + i, i % 6 < 3 ? 2 : (i % 6 < 5 ? 1 : 3), i, i % 90});
    std::string text;
    for (const Game& game : games)
        text += History::format(game);
    ScratchDir dir(ScratchDir::Media::None);
    dir.write(History::path, text);

    const Game next{5000, 3, 9, 9};
    // The new game is of mode 3, yet the 500 surplus games of mode 2 go: the limit is applied to
    // the whole file, not just to the mode being added.
    ASSERT_TRUE(History::append(next));
    games.push_back(next);
    const Games kept = History::read();
    EXPECT_EQ(kept, History::trimmed(games));
    // Indexed by mode, 1 to 3; place 0 stays unused.
    int counts[4] = {};
    for (const Game& game : kept)
        ++counts[game.mode];
    EXPECT_EQ(counts[1], 1000);
    EXPECT_EQ(counts[2], 1000);
    EXPECT_EQ(counts[3], 501);
    // The oldest games of Mixed went; everything else kept its order.
    Games expected;
    int mixedToSkip = 500;
    // The counter drops just for games of mode 2, since || stops at the first true side. It reads
    // 500 down to 1 for the first 500 of them, which are left out, and 0 or less for the rest.
    for (const Game& game : games)
        if (game.mode != 2 || mixedToSkip-- <= 0)
            expected.push_back(game);
    EXPECT_EQ(kept, expected);
    std::string written;
    for (const Game& game : expected)
        written += History::format(game);
    EXPECT_EQ(dir.read(History::path), written);

    // A mode at exactly a thousand takes no rewrite: the line is added.
    const std::string before = dir.read(History::path);
    ASSERT_TRUE(History::append({6000, 3, 1, 1}));
    EXPECT_EQ(dir.read(History::path), before + "6000 3 1 1\n");
}

TEST(History, OnlyTheEndOfAFileOverAMebibyteIsRead)
{
    ScratchDir dir(ScratchDir::Media::None);
    std::string text = "1 1 1 1\n";
    // Lines are 8 bytes long, and the loop stops once the text is past the limit, so the first
    // line lies outside the part that is read.
    while (text.size() <= History::maxBytes)
        text += "2 2 2 2\n";
    text += "3 3 3 3\n";
    dir.write(History::path, text);
    const Games games = History::read();
    ASSERT_FALSE(games.empty());
    EXPECT_EQ(games.front(), (Game{2, 2, 2, 2}));
    EXPECT_EQ(games.back(), (Game{3, 3, 3, 3}));
    // Games times 8 is the number of bytes they took in the file.
    EXPECT_LE(games.size() * 8, History::maxBytes);
}

TEST(History, SummarizesEachModeForTheHistoryPage)
{
    Games games;
    // Sevenths score 100 more, up to 156 for i = 56, so the best game is neither the last nor the
    // first of the chart.
    for (int i = 1; i <= 60; ++i)
        games.push_back({i, 1, i % 7 == 0 ? 100 + i : i, 10});
    games.push_back({100, 2, -5, 30});
    games.push_back({101, 2, -1, 12});

    // The last argument is the stored record, 50 here, and the result is the higher of it and the
    // best game. The chart takes the last 50 scores and the average the last ten, while games and
    // seconds count the whole mode.
    const History::Summary realistic = History::summarize(games, 1, 50);
    ASSERT_EQ(realistic.lastScores.size(), 50u);
    EXPECT_EQ(realistic.lastScores.front(), 11) << "the oldest of the last 50 first";
    EXPECT_EQ(realistic.lastScores.back(), 60);
    EXPECT_EQ(realistic.bestShown, 156);
    EXPECT_EQ(realistic.record, 156);
    // 51..60, 56 as 156: 555 + 100
    EXPECT_DOUBLE_EQ(realistic.averageOfLast, 65.5);
    EXPECT_EQ(realistic.games, 60);
    EXPECT_EQ(realistic.secondsPlayed, 600);
    EXPECT_EQ(History::summarize(games, 1, 500).record, 500) << "the stored record above the chart";

    const History::Summary mixed = History::summarize(games, 2, 0);
    // With fewer games than the chart and the average want, both take what there is: (-5 - 1) / 2
    // = -3. The best shown may be negative, while the record stays at the stored 0.
    EXPECT_EQ(mixed.lastScores, (std::vector<int>{-5, -1}));
    EXPECT_EQ(mixed.bestShown, -1);
    EXPECT_EQ(mixed.record, 0);
    EXPECT_DOUBLE_EQ(mixed.averageOfLast, -3.0);
    EXPECT_EQ(mixed.secondsPlayed, 42);

    const History::Summary arcade = History::summarize(games, 3, 7);
    EXPECT_TRUE(arcade.lastScores.empty());
    EXPECT_EQ(arcade.games, 0);
    EXPECT_EQ(arcade.record, 7);
    // With no games the average is a plain 0, not the result of dividing by zero.
    EXPECT_EQ(arcade.averageOfLast, 0.0);
}

TEST(History, AGameThatCantBeAddedIsKeptShownReportedAndAddedAtTheNextSave)
{
    ScratchDir dir(ScratchDir::Media::None);
    dir.write(History::path, "100 2 5 61\n");
    // A folder in the file's place takes no line.
    dir.remove(History::path);
    std::filesystem::create_directory(dir.path() + "/" + History::path);
    // false means not in the file yet; the game itself is kept in memory, unlike one with a bad
    // mode.
    EXPECT_FALSE(History::append({200, 1, 3, 7}));
    EXPECT_FALSE(History::append({300, 3, -1, 2}));
    EXPECT_EQ(History::read(), (Games{{200, 1, 3, 7}, {300, 3, -1, 2}})) << "kept games are history all the same";
    EXPECT_NE(WholeFile::saveProblem(), "");

    // The next save that goes through, of any file, adds them, in order.
    std::filesystem::remove(dir.path() + "/" + History::path);
    dir.write(History::path, "100 2 5 61\n150 1 1 1");
    // Saving the statistics file is what sets off the writing of the kept games. On this way a
    // newline goes in before them, so "150 1 1 1" stays and reads as a game, where append would
    // have dropped it.
    ASSERT_TRUE(WholeFile::write(ResultFile::statisticsPath, "1 2 3 "));
    EXPECT_EQ(dir.read(History::path), "100 2 5 61\n150 1 1 1\n200 1 3 7\n300 3 -1 2\n")
        << "a last line cut short keeps to itself";
    // The problem is cleared once the kept games are in the file.
    EXPECT_EQ(WholeFile::saveProblem(), "");
    EXPECT_EQ(History::read(), (Games{{100, 2, 5, 61}, {150, 1, 1, 1}, {200, 1, 3, 7}, {300, 3, -1, 2}}));
}

TEST(History, KeptGamesGoBeforeTheNextGameAndIntoAFileWrittenAnew)
{
    ScratchDir dir(ScratchDir::Media::None);
    std::filesystem::create_directory(dir.path() + "/" + History::path);
    EXPECT_FALSE(History::append({200, 1, 3, 7}));
    std::filesystem::remove(dir.path() + "/" + History::path);
    // The kept game goes in first, so the file stays in the order in which the games were added.
    ASSERT_TRUE(History::append({300, 2, 4, 8}));
    EXPECT_EQ(dir.read(History::path), "200 1 3 7\n300 2 4 8\n");

    // A file that is written anew (its last line cut short) holds them too.
    std::filesystem::remove(dir.path() + "/" + History::path);
    std::filesystem::create_directory(dir.path() + "/" + History::path);
    EXPECT_FALSE(History::append({400, 3, 1, 1}));
    std::filesystem::remove(dir.path() + "/" + History::path);
    // The cut last line makes append write the file anew: "60 1" goes, then the kept game 400 and
    // the new game 500 follow the good line.
    dir.write(History::path, "50 1 1 1\n60 1");
    ASSERT_TRUE(History::append({500, 1, 2, 2}));
    EXPECT_EQ(dir.read(History::path), "50 1 1 1\n400 3 1 1\n500 1 2 2\n");
    EXPECT_EQ(WholeFile::saveProblem(), "");
    // A further save would write game 400 a second time if it were still kept.
    ASSERT_TRUE(WholeFile::write(ResultFile::statisticsPath, "1 2 3 "));
    EXPECT_EQ(dir.read(History::path), "50 1 1 1\n400 3 1 1\n500 1 2 2\n") << "nothing added twice";
}
