/*
 * Checks the best-score table from its single fields up to its file. The first tests cover what
 * counts as a name, a replay name and a mark; the next read text with parse and write it back with
 * format and formatAll; later ones place games with enter, which works on a list held by the
 * caller. The last test goes through add and rename, which take no list and work on data/best.dat.
 * A line holds mode, time, score, seconds, mark, replay and name in that order, with a dash for an
 * empty mark or replay.
 */
#include "files/BestTable.hpp"
#include "support/ScratchDir.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// The mark stays at its default, which format writes as a dash, and the seconds are fixed at 61,
// so expected file text has 61 as its fourth field.
BestTable::Line game(
    int mode, std::int64_t when, int score, const std::string& name = "Ala", const std::string& replay = "")
{
    BestTable::Line line;
    line.mode = mode;
    line.when = when;
    line.score = score;
    line.seconds = 61;
    line.name = name;
    line.replay = replay;
    return line;
}

// Binary mode keeps the line ends as they are, which the exact comparison with formatAll needs. A
// file that can't be opened gives an empty string and no error, hence the checks for empty text in
// the tests below.
std::string corpus(const std::string& name)
{
    std::ifstream file(std::string(DRIZZLET_SOURCE_DIR) + "/fuzz/corpus/best/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

} // namespace

TEST(BestTable, NamesAreOneToTwelveCharactersOfUtf8WithoutControlsOrBlankEnds)
{
    // The limit counts characters, not bytes: twelve Ł take 24 bytes and pass, while thirteen
    // plain letters take 13 bytes and fail. A blank is refused at either end but allowed inside.
    const std::pair<const char*, bool> cases[] = {
        {"Ala", true},
        {"Żaneta Ćma", true},
        {"ŁŁŁŁŁŁŁŁŁŁŁŁ", true}, // twelve two-byte letters
        {"ŁŁŁŁŁŁŁŁŁŁŁŁŁ", false},
        {"abcdefghijkl", true},
        {"abcdefghijklm", false},
        {"\xE2\x80\x94", true}, // the dash of a game without a name
        {"", false},
        {" Ala", false},
        {"Ala ", false},
        {"A\tla", false},
        {"A\nla", false},
        {"A\x7Fla", false},
        {"A\xC2\x85la", false},      // a C1 control
        {"\xC5", false},             // cut short
        {"\xC0\xAF", false},         // overlong
        {"\xED\xA0\x80", false},     // a surrogate
        {"\xF4\x90\x80\x80", false}, // past U+10FFFF
        {"a b", true},
    };
    for (const auto& [name, good] : cases)
        EXPECT_EQ(BestTable::isName(name), good) << name;
}

TEST(BestTable, ReplayNamesStayInTheShelfsFolder)
{
    // A good name is a plain file name that ends in .replay and has more than a lone dot before
    // that ending. With a slash of either kind or a drive colon it could point outside the folder.
    const std::pair<const char*, bool> cases[] = {
        {"20261216-230102-mixed.replay", true},
        {"20261216-230102-mixed-2.replay", true},
        {"record-mixed.replay", true},
        {"../rekord.dat", false},
        {"../x.replay", false},
        {"a/b.replay", false},
        {"a\\b.replay", false},
        {".replay", false},
        {"..replay", false},
        {"x.replay.txt", false},
        {"C:x.replay", false},
    };
    for (const auto& [name, good] : cases)
        EXPECT_EQ(BestTable::isReplayName(name), good) << name;
}

TEST(BestTable, AMarkSaysARaceTodaysRainOrASlowerGame)
{
    // The number is the speed a mark stands for, and -1 means the text is no mark. Parts are
    // joined by + in the fixed order race, rain, speed, none of them twice, so a combination has
    // one spelling. Speeds go from 50 to 99; full speed is written by leaving the part out, so
    // race alone gives 100 and speed100 is refused.
    const std::pair<const char*, int> marks[] = {{"", 100}, {"race", 100}, {"rain", 100}, {"speed50", 50},
        {"speed70", 70}, {"speed99", 99}, {"speed100", -1}, {"speed49", -1}, {"speed7", -1}, {"speedXX", -1},
        {"Speed70", -1}, {"fast", -1}, {"race+speed60", 60}, {"race+rain", 100}, {"rain+speed90", 90},
        {"race+rain+speed50", 50}, {"speed60+race", -1}, {"race+race", -1}, {"race+", -1}, {"+race", -1},
        {"race++rain", -1}, {"speed60+speed70", -1}};
    for (const auto& [mark, speed] : marks) {
        EXPECT_EQ(BestTable::isMark(mark), speed > 0) << mark;
        // What speedOf returns for text that is no mark isn't pinned down here.
        if (speed > 0) {
            EXPECT_EQ(BestTable::speedOf(mark), speed) << mark;
        }
    }
    EXPECT_EQ(BestTable::speedMark(70), "speed70");
    EXPECT_EQ(BestTable::speedMark(100), "");
    // The arguments are race, rain and speed, and the parts come out in the order isMark accepts.
    EXPECT_EQ(BestTable::markOf(true, false, 100), "race");
    EXPECT_EQ(BestTable::markOf(false, true, 100), "rain");
    EXPECT_EQ(BestTable::markOf(true, true, 70), "race+rain+speed70");
    EXPECT_EQ(BestTable::markOf(false, false, 100), "");
    // marks looks for one part inside a combined mark, so comparing the whole text with raceMark
    // would not do.
    EXPECT_TRUE(BestTable::marks("race+speed70", BestTable::raceMark));
    EXPECT_FALSE(BestTable::marks("race+speed70", BestTable::rainMark));
    // A bad mark costs the whole line, not just the mark. The name comes last in a line, which
    // lets it hold blanks.
    const BestTable::Lines lines = BestTable::parse("3 100 5 60 speed60 - Wolno\n3 100 5 60 speed100 - Nie\n");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].mark, "speed60");
    EXPECT_EQ(BestTable::format(lines[0]), "3 100 5 60 speed60 - Wolno\n");
}

TEST(BestTable, AGoodFileReadsWholeAndWritesBackAsItWas)
{
    const std::string text = corpus("good-table");
    ASSERT_FALSE(text.empty()) << "the fuzz corpus is where the build says";
    const BestTable::Lines lines = BestTable::parse(text);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].name, "Żaneta");
    EXPECT_EQ(lines[0].replay, "20251216-133000-realistic.replay");
    EXPECT_EQ(lines[3].name, BestTable::noName);
    EXPECT_EQ(lines[3].replay, "");
    EXPECT_EQ(lines[4].mark, BestTable::raceMark);
    EXPECT_EQ(lines[4].name, "Łukasz Ćwik");
    EXPECT_EQ(lines[2].mark, "speed50") << "a slower game, in its place";
    EXPECT_EQ(lines[5].mark, BestTable::rainMark);
    // This holds because the corpus file is already in the table's order: parse sorts, so lines in
    // another order would come back moved.
    EXPECT_EQ(BestTable::formatAll(lines), text);
}

TEST(BestTable, ADamagedFileKeepsEveryGoodLine)
{
    struct Case {
        const char* file;
        std::vector<std::string> names; // what survives, in the table's order
    };
    const Case cases[] = {
        {"damaged-lines", {"Żaneta", "Survivor"}}, {"torn-last-line", {"Whole"}}, {"limits", {"Zero time", "Max"}},
        {"marks", {"Wszystko", "Dwa"}}, // parts in another order, or twice, are no mark
    };
    for (const Case& c : cases) {
        const std::string text = corpus(c.file);
        ASSERT_FALSE(text.empty()) << c.file;
        // Comparing the whole list of names also checks their order and that no damaged line
        // slipped in.
        std::vector<std::string> names;
        for (const BestTable::Line& line : BestTable::parse(text))
            names.push_back(line.name);
        EXPECT_EQ(names, c.names) << c.file;
    }
    // Noise between the lines of a good file loses none of them.
    const std::string good = corpus("good-table");
    std::string noisy;
    std::size_t at = 0;
    // Puts a garbage line before each good line and one with too few fields after it. The length
    // next + 1 - at takes the newline along, and at then moves to the start of the following line.
    for (std::size_t next; (next = good.find('\n', at)) != std::string::npos; at = next + 1)
        noisy += "\x01garbage \xFF\n" + good.substr(at, next + 1 - at) + "1 2 3\n";
    EXPECT_EQ(BestTable::parse(noisy), BestTable::parse(good));
}

TEST(BestTable, HigherScoresStandAboveAndOfEqualOnesTheEarlierGame)
{
    BestTable::Lines lines;
    // enter returns a place counted from 1, or 0 for a game that doesn't get in. A starts first, B
    // with 20 pushes it to second, and C, with 10 like A but a later time, lands third.
    EXPECT_EQ(BestTable::enter(lines, game(2, 100, 10, "A")), 1);
    EXPECT_EQ(BestTable::enter(lines, game(2, 200, 20, "B")), 1);
    EXPECT_EQ(BestTable::enter(lines, game(2, 300, 10, "C")), 3) << "a tie goes below the earlier game";
    EXPECT_EQ(BestTable::enter(lines, game(1, 400, 5, "D")), 1) << "each mode has its own table";
    // placeFor asks without entering and is given no time, so the game counts as the newest: below
    // B, A and C it would come fourth.
    EXPECT_EQ(BestTable::placeFor(lines, 2, 10), 4);
    EXPECT_EQ(BestTable::placeFor(lines, 2, 0), 0) << "a game that scored nothing makes no table";
    EXPECT_EQ(BestTable::enter(lines, game(2, 500, 0, "E")), 0);
    EXPECT_EQ(BestTable::enter(lines, game(2, 500, -3, "E")), 0);
    std::vector<std::string> order;
    for (const BestTable::Line& line : BestTable::ofMode(lines, 2))
        order.push_back(line.name);
    EXPECT_EQ(order, (std::vector<std::string>{"B", "A", "C"}));
    // C has the latest time of mode 2 and stands third. A mode without lines gives -1, not 0.
    EXPECT_EQ(BestTable::newestPlace(lines, 2), 3);
    EXPECT_EQ(BestTable::newestPlace(lines, 3), -1);
    // The file's order does not matter: read, the table is in its order.
    std::string shuffled;
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        shuffled += BestTable::format(*it);
    EXPECT_EQ(BestTable::parse(shuffled), lines);
}

TEST(BestTable, TheEleventhGameOfAModeKeepsTenLinesAndSaysWhichWent)
{
    BestTable::Lines lines;
    // Scores run from 10 to 19 and times from 100 to 109, so P0 is the lowest line and P9 the
    // best.
    for (int i = 0; i < BestTable::places; ++i)
        ASSERT_GT(BestTable::enter(lines, game(3, 100 + i, 10 + i, "P" + std::to_string(i))), 0);
    BestTable::Lines dropped;
    EXPECT_EQ(BestTable::placeFor(lines, 3, 10), 0) << "a tie with the tenth stays below it";
    // The list receives lines that leave the table, not a game that was refused, so it stays empty
    // here.
    EXPECT_EQ(BestTable::enter(lines, game(3, 200, 10, "Late"), &dropped), 0);
    EXPECT_TRUE(dropped.empty());
    // P9 to P5 stay above with 19 to 15, as P5 is the earlier 15; New takes place 6 and pushes P0
    // out.
    EXPECT_EQ(BestTable::enter(lines, game(3, 300, 15, "New"), &dropped), 6);
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0].name, "P0");
    EXPECT_EQ(BestTable::ofMode(lines, 3).size(), static_cast<std::size_t>(BestTable::places));
    // A file holding more than ten of a mode reads as its best ten.
    BestTable::Lines more = lines;
    // push_back goes round enter and its limit, so formatAll writes eleven lines and parse has to
    // cut them.
    more.push_back(game(3, 50, 1, "Low"));
    EXPECT_EQ(BestTable::parse(BestTable::formatAll(more)), lines);
}

TEST(BestTable, AGameIsAddedToTheFileAndNamedThere)
{
    ScratchDir scratch(ScratchDir::Media::None);
    BestTable::Lines dropped;
    EXPECT_EQ(BestTable::add(game(1, 1000, 7, BestTable::noName, "a.replay"), &dropped), 1);
    EXPECT_EQ(BestTable::add(game(1, 1001, 9, BestTable::noName, "b.replay"), &dropped), 1);
    EXPECT_EQ(BestTable::add(game(1, 1002, 0, BestTable::noName, "c.replay"), &dropped), 0);
    // rename finds the line by mode, time and replay together, and a mismatch in one of them
    // changes nothing. The new name must also pass the length limit, which 19 characters don't.
    EXPECT_TRUE(BestTable::rename(1, 1000, "a.replay", "Żółć"));
    EXPECT_FALSE(BestTable::rename(1, 1000, "b.replay", "Nobody")) << "another game's replay";
    EXPECT_FALSE(BestTable::rename(1, 1001, "b.replay", "Far too long a name"));
    EXPECT_FALSE(BestTable::rename(2, 1001, "b.replay", "Mode"));
    // The game with 9 points stands first though it was added second, and the one with 0 left no
    // line.
    EXPECT_EQ(scratch.read("data/best.dat"), "1 1001 9 61 - b.replay \xE2\x80\x94\n1 1000 7 61 - a.replay Żółć\n");
}
