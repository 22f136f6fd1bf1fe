/*
 * Drives a game board without a window loop: each test sets its mode, score, miss counter or play
 * time by hand, calls update as a frame would, and reads back the lives, texts, raised events and
 * stored files. Mode and, where the record matters, loadRecord come before the score, because
 * records are kept per mode. The record is saved when the last life goes or when the board is
 * destroyed, while the total and the history line wait for the destructor, so many tests put the
 * board in an inner block and look at the files after it. Boards whose results must not reach the
 * files carry a DiscardResults declared after them.
 */
#include "gameplay/Plansza.hpp"
#include "files/Catalogue.hpp"
#include "gameplay/Playfield.hpp"
#include "gameplay/Wording.hpp"
#include "support/DiscardResults.hpp"
#include "support/ScratchDir.hpp"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace {

// Plays a board to its end: the destructor stores the results.
void finishGame(int mode, int score, std::int16_t lives = 3)
{
    // The board is a local with no update run on it, so everything it stores is stored by its
    // destructor at the closing brace, with a play time of 0.
    Plansza board;
    board.mode = mode;
    board.loadRecord();
    board.score = score;
    board.lives = lives;
}

// Every file and folder under a folder, as paths relative to it.
std::set<std::string> filesIn(const std::string& folder)
{
    // A set compares equal whatever order the directory is walked in, and generic_string gives
    // forward slashes on each platform.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        names.insert(std::filesystem::relative(entry.path(), folder).generic_string());
    return names;
}

} // namespace

// Seconds are cut, not rounded: 59.9 stays 00:59. Minutes never roll over into hours, so 5400 s is
// 90:00, and from 6000 s on the minutes take three digits.
TEST(PlanszaTime, ShowsMinutesAndSecondsWithTwoDigitsEach)
{
    const std::pair<float, const char*> cases[] = {
        {0.f, "00:00"},
        {59.9f, "00:59"},
        {60.f, "01:00"},
        {75.f, "01:15"},
        {599.9f, "09:59"},
        {600.f, "10:00"},
        {5400.f, "90:00"},
        {6000.f, "100:00"},
    };
    for (auto [seconds, text] : cases)
        EXPECT_EQ(Wording::playTime(seconds), text) << seconds;
}

// The value given to update is the length of the frame in seconds. One frame of 12.5 s therefore
// moves the clock from 0 to 00:12, and a score below zero keeps its sign on the panel.
TEST(PlanszaBoard, StartsWithThreeLivesAndALaidOutPanel)
{
    ScratchDir dir;
    Plansza board;
    EXPECT_EQ(board.lives, 3);
    EXPECT_EQ(board.score, 0);
    EXPECT_EQ(board.missCounter, 0);
    EXPECT_EQ(board.panelSprite.getPosition(), sf::Vector2f(325.f, 0.f));
    EXPECT_EQ(board.lifeSprites[1].getPosition(), sf::Vector2f(356.f, 12.f));
    EXPECT_EQ(board.gameOverText.getString(), "GAME OVER!");
    EXPECT_FLOAT_EQ(board.gameOverText.getRotation(), 30.f);
    board.score = -4;
    board.update(12.5f);
    EXPECT_EQ(board.scoreText.getString(), "-4");
    EXPECT_EQ(board.timeText.getString(), "00:12");
}

// A full set is three misses in Realistic, two in Mixed and one in Arcade. Catches pay misses
// back, so the first case runs 1, 2, 1, 2, 3, and only that 3 takes a life and empties the
// counter. Five misses at once in Arcade pay for three lives and leave 5 - 3 = 2.
TEST(PlanszaBoard, MissesCostALifePerFullSetWhateverTheFrameBrings)
{
    ScratchDir dir;
    // Per frame: the change of the miss counter (misses less catches), then lives and counter after the update.
    struct Frame {
        int change;
        int lives;
        int counter;
    };
    struct Case {
        int mode;
        std::vector<Frame> frames;
    };
    const Case cases[] = {
        // miss, miss, catch, miss, miss: the life goes at the fifth
        {GameMode::Realistic, {{+1, 3, 1}, {+1, 3, 2}, {-1, 3, 1}, {+1, 3, 2}, {+1, 2, 0}}},
        {GameMode::Mixed, {{+1, 3, 1}, {+1, 2, 0}}},
        {GameMode::Arcade, {{+1, 2, 0}, {+1, 1, 0}, {+1, 0, 0}}},
        // two misses in one frame of Arcade cost two lives
        {GameMode::Arcade, {{+2, 1, 0}}},
        // more misses than lives: the counter keeps what the lives could not pay
        {GameMode::Arcade, {{+5, 0, 2}}},
    };
    for (const Case& c : cases) {
        Plansza board;
        DiscardResults discard(board);
        board.mode = c.mode;
        int frame = 0;
        for (const Frame& f : c.frames) {
            // Added to, not assigned: the counter carries over from the frame before, after update
            // has taken the price of any lost life out of it.
            board.missCounter += f.change;
            board.update(1.f / 60.f);
            EXPECT_EQ(board.lives, f.lives) << "mode " << c.mode << " frame " << frame;
            EXPECT_EQ(board.missCounter, f.counter) << "mode " << c.mode << " frame " << frame;
            ++frame;
        }
    }
}

// Arcade makes each miss cost a life, so three updates end the game. The first two raise LifeLost;
// the last raises only the end event, NewRecord when the score is above startRecord and GameOver
// otherwise. The red of the mark tells the two ends apart, 255 against 210.
TEST(PlanszaFeel, EachLostLifeIsRaisedFadedAndTheEndMarkedWithoutChangingTheCount)
{
    ScratchDir dir;
    using Event = Feedback::Event;
    struct Case {
        int startRecord;
        int score;
        std::vector<Event> raised;
        sf::Uint8 markRed;
    };
    const Case cases[] = {
        {0, -3, {Event::LifeLost, Event::LifeLost, Event::GameOver}, 210},
        {2, 5, {Event::LifeLost, Event::LifeLost, Event::NewRecord}, 255},
        {5, 5, {Event::LifeLost, Event::LifeLost, Event::GameOver}, 210}, // equal is no record
    };
    for (const Case& c : cases) {
        Plansza board;
        DiscardResults discard(board);
        board.mode = GameMode::Arcade;
        // Set directly in place of loadRecord, so no record file is needed for the comparison.
        board.startRecord = c.startRecord;
        board.score = c.score;
        for (int life = 2; life >= 0; --life) {
            board.missCounter = 1;
            board.update(1.f / 60.f);
            EXPECT_EQ(board.lives, life) << "the designed count stays";
            // The fade's index is the number of lives left: going from 3 to 2 starts fade 2, the
            // last starts fade 0. Update sets it to its full length, and animate is what runs it
            // down.
            EXPECT_FLOAT_EQ(board.overlay.lifeFades[life], BoardOverlay::lifeFadeSeconds) << "life " << life;
            EXPECT_EQ(board.overlay.markLeft > 0.f, life == 0);
        }
        EXPECT_EQ(board.raised, c.raised);
        EXPECT_EQ(board.overlay.markVeil.getFillColor().r, c.markRed);
        EXPECT_EQ(board.overlay.markVeil.getFillColor().a, BoardOverlay::markStrength)
            << "at its strongest from its first frame, not wholly opaque for one";

        // The fades and the mark ebb away with time, then are gone.
        board.overlay.animate(BoardOverlay::lifeFadeSeconds / 2.f);
        EXPECT_GT(board.overlay.lifeFades[0], 0.f);
        EXPECT_GT(board.overlay.markVeil.getFillColor().a, 0);
        // Together with the half fade already run, this must outlast both effects: the mark needs
        // all of markSeconds, the last life's fade only its second half.
        board.overlay.animate(BoardOverlay::markSeconds);
        for (const float fade : board.overlay.lifeFades)
            EXPECT_EQ(fade, 0.f);
        EXPECT_EQ(board.overlay.markLeft, 0.f);
        EXPECT_EQ(board.overlay.markVeil.getFillColor().a, 0);
    }
}

// Four points up and two down give 4 catches, 2 misses and a score of 4 - 2 = 2. The time is cut
// to whole seconds: 83.5 becomes 01:23.
TEST(PlanszaFeel, TheSummaryCountsCatchesMissesAndTime)
{
    ScratchDir dir;
    Plansza board;
    DiscardResults discard(board);
    using Event = Feedback::Event;
    // The catch test's points, as it gives them: the summary counts what the score did.
    for (const int delta : {+1, -1, +1, -1, +1, +1})
        board.addScore(delta);
    board.playTime = 83.5f;
    EXPECT_EQ(board.catches, 4);
    EXPECT_EQ(board.misses, 2);
    EXPECT_EQ(board.overlay.summary(board.catches, board.misses, board.playTime), "caught 4  missed 2  time 01:23");
    EXPECT_EQ(board.score, 2);
    EXPECT_EQ(board.raised,
        (std::vector<Event>{Event::Catch, Event::Miss, Event::Catch, Event::Miss, Event::Catch, Event::Catch}))
        << "each is heard once, in the order it was scored";
}

// The catalogue is shared by the whole process, so it is installed before the board builds its
// texts and replaced by an empty one at the end. Otherwise later tests would read Polish where
// they expect English.
TEST(PlanszaFeel, TheSummaryAndTheAgainHintSpeakThePlayersLanguage)
{
    ScratchDir dir;
    // The build compiles po/pl.po into this folder for the tests.
    Catalogue polish;
    ASSERT_TRUE(polish.read(DRIZZLET_TEST_CATALOGUES "/little.mo"));
    Catalogue::install(std::move(polish));
    {
        Plansza board;
        DiscardResults discard(board);
        // Set before the points, since no update runs here to carry a later time into the drawn
        // summary. 605 s reads as 10:05.
        board.playTime = 605.f;
        board.addScore(+1);
        board.addScore(-1);
        EXPECT_EQ(board.overlay.summary(board.catches, board.misses, board.playTime), "złapane 1  pudła 1  czas 10:05")
            << "the numbers are put in by the code";
        const std::string again = "Enter, spacja lub A pada: zagraj znowu";
        // The expected text is decoded explicitly because sf::String reads a plain std::string in
        // the current locale's encoding, which would spoil the Polish letters in the summary
        // below.
        EXPECT_EQ(board.overlay.againHint.getString(), sf::String::fromUtf8(again.begin(), again.end()));
        const std::string summary = board.overlay.summary(board.catches, board.misses, board.playTime);
        EXPECT_EQ(board.overlay.summaryText.getString(), sf::String::fromUtf8(summary.begin(), summary.end()))
            << "drawn as UTF-8";
    }
    Catalogue::install(Catalogue());
}

// English is the empty catalogue, which leaves the texts built into the code. It comes first, so
// if the Polish file can't be read the test returns with nothing but that empty catalogue
// installed.
TEST(PlanszaFeel, TheAgainHintStandsUnderTheSummaryOnTheBoardInEveryLanguage)
{
    ScratchDir dir;
    for (const char* language : {"en", "pl"}) {
        Catalogue catalogue;
        if (std::string(language) == "pl") {
            ASSERT_TRUE(catalogue.read(DRIZZLET_TEST_CATALOGUES "/little.mo"));
        }
        Catalogue::install(std::move(catalogue));
        Plansza board;
        DiscardResults discard(board);
        board.playTime = 5999.f; // the widest summary a long game makes
        board.addScore(-1);
        const sf::FloatRect summary = board.overlay.summaryText.getGlobalBounds();
        const sf::FloatRect again = board.overlay.againHint.getGlobalBounds();
        EXPECT_GT(again.top, summary.top) << language << ": the hint comes after the summary";
        for (const sf::FloatRect& line : {summary, again}) {
            EXPECT_GE(line.left, 0.f) << language;
            // 325 is where the side panel starts, so a longer translation that spills over it
            // fails here.
            EXPECT_LE(line.left + line.width, 325.f) << language << ": on the board, clear of the side panel";
            EXPECT_LE(line.top + line.height, 600.f) << language;
        }
    }
    Catalogue::install(Catalogue());
}

// Each file holds three numbers, Realistic, Mixed, Arcade, each followed by a space. The record
// changes only when beaten, so a score of 0 against no file writes none, yet it still writes the
// totals; a negative score writes neither. Missing numbers count as 0, and a bad token ends the
// reading: "4 x 9" loses its 9 too. Any white space separates, as in the three lines, where the
// Mixed total becomes 2 + 8 = 10. A total stops at the largest 32-bit int instead of wrapping
// round to a negative one.
TEST(PlanszaResults, StoresExactlyWhatEachEndOfGameAsksFor)
{
    struct Case {
        const char* name;
        const char* recordBefore;     // nullptr: no file
        const char* statisticsBefore; // nullptr: no file
        int mode, score;
        const char* recordAfter; // nullptr: no file
        const char* statisticsAfter;
    };
    const Case cases[] = {
        {"first game", nullptr, nullptr, GameMode::Mixed, 5, "0 5 0 ", "0 5 0 "},
        {"equal score", "3 5 1 ", "0 0 0 ", GameMode::Mixed, 5, "3 5 1 ", "0 5 0 "},
        {"negative score", nullptr, nullptr, GameMode::Realistic, -3, nullptr, nullptr},
        {"zero score", nullptr, nullptr, GameMode::Realistic, 0, nullptr, "0 0 0 "},
        {"short file", "7", nullptr, GameMode::Arcade, 4, "7 0 4 ", "0 0 4 "},
        {"three lines", "12\n7\n9\n", "1\n2\n3", GameMode::Mixed, 8, "12 8 9 ", "1 10 3 "},
        {"bad token", "4 x 9", nullptr, GameMode::Realistic, 6, "6 0 0 ", "6 0 0 "},
        {"total saturates", nullptr, "0 0 2147483640 ", GameMode::Arcade, 20, "0 0 20 ", "0 0 2147483647 "},
    };
    for (const Case& c : cases) {
        // A folder for each case, so that no case finds the files of the one before.
        ScratchDir dir;
        if (c.recordBefore)
            dir.write("data/rekord.dat", c.recordBefore);
        if (c.statisticsBefore)
            dir.write("data/statistics.dat", c.statisticsBefore);
        finishGame(c.mode, c.score);
        EXPECT_EQ(dir.exists("data/rekord.dat"), c.recordAfter != nullptr) << c.name;
        if (c.recordAfter) {
            EXPECT_EQ(dir.read("data/rekord.dat"), c.recordAfter) << c.name;
        }
        EXPECT_EQ(dir.exists("data/statistics.dat"), c.statisticsAfter != nullptr) << c.name;
        if (c.statisticsAfter) {
            EXPECT_EQ(dir.read("data/statistics.dat"), c.statisticsAfter) << c.name;
        }
    }
}

// Two checks cover two ways of rewriting. A new file put in the old one's place would leave the
// link count at 1. Writing into the same file would keep the count at 2 but add the space that a
// stored file ends with, and the text here has none.
TEST(PlanszaResults, ARecordThatIsNotBeatenIsNotRewritten)
{
    ScratchDir dir;
    dir.write("data/rekord.dat", "3 5 1");
    // Despite its name this gives the number of links to the file, not its inode number.
    const auto inode = [&] { return std::filesystem::hard_link_count(dir.path() + "/data/rekord.dat"); };
    std::filesystem::create_hard_link(dir.path() + "/data/rekord.dat", dir.path() + "/kept");
    finishGame(GameMode::Mixed, 5);
    // Still the same file, shared with the link: it was not replaced.
    EXPECT_EQ(inode(), 2u);
    EXPECT_EQ(dir.read("data/rekord.dat"), "3 5 1");
}

// In Arcade each counter of 1 costs a life. The second update has no miss to charge and must take
// nothing, so it is the fourth that reaches 0 lives.
TEST(PlanszaResults, GameOverSavesTheRecordOnceAndLeavingAddsTheTotal)
{
    ScratchDir dir;
    {
        Plansza board;
        board.mode = GameMode::Arcade;
        board.loadRecord();
        board.score = 9;
        board.missCounter = 1;
        board.update(0.1f);
        board.update(0.1f);
        board.missCounter = 1;
        board.update(0.1f);
        board.missCounter = 1;
        board.update(0.1f);
        ASSERT_EQ(board.lives, 0);
        // Read while the board still exists, which shows that the save came from update and not
        // from the destructor.
        EXPECT_EQ(dir.read("data/rekord.dat"), "0 0 9 ");
        EXPECT_FALSE(dir.exists("data/statistics.dat")) << "the total waits until the game is left";
    }
    EXPECT_EQ(dir.read("data/rekord.dat"), "0 0 9 ");
    EXPECT_EQ(dir.read("data/statistics.dat"), "0 0 9 ");
}

// All three lives are left when the board goes: 20 beats the 15 on record, and the total becomes
// 100 + 20 = 120.
TEST(PlanszaResults, LeavingEarlyCountsInFull)
{
    ScratchDir dir;
    dir.write("data/rekord.dat", "15 0 0 ");
    dir.write("data/statistics.dat", "100 0 0 ");
    finishGame(GameMode::Realistic, 20);
    EXPECT_EQ(dir.read("data/rekord.dat"), "20 0 0 ");
    EXPECT_EQ(dir.read("data/statistics.dat"), "120 0 0 ");
}

TEST(PlanszaResults, AMissingDataFolderLeavesTheResultsUnsavedWithoutACrash)
{
    ScratchDir dir;
    std::set<std::string> before;
    {
        Plansza board;
        board.mode = GameMode::Realistic;
        board.score = 5;
        // Removed only after the board is built, because its constructor loads pictures and the
        // font from this folder. The listing is taken after that and before the destructor tries
        // to save, so whatever the saves leave behind shows up as a difference.
        dir.remove("data");
        before = filesIn(dir.path());
    }
    // Both saves gave up: no folder made for them, no file written or left anywhere.
    EXPECT_EQ(filesIn(dir.path()), before);
}

TEST(PlanszaResults, ARecordThatCantBeSavedAtGameOverIsSaidOnTheSceneAndKept)
{
    ScratchDir dir;
    {
        Plansza board;
        board.mode = GameMode::Mixed;
        board.loadRecord();
        board.score = 5;
        board.update(0.1f);
        EXPECT_TRUE(board.overlay.saveProblemText.getString().isEmpty()) << "no problem while lives are left";
        // The folder that held the record is gone when the last life goes.
        const std::string data = std::filesystem::path(dir.path() + "/data").u8string();
        dir.remove("data");
        // Mixed charges two misses a life, so 9 pays for all three lives in one update, with 3
        // left over.
        board.missCounter = 9;
        board.update(0.1f);
        ASSERT_EQ(board.lives, 0);
        // A folder too long for the line keeps its start and its end.
        const sf::String said = board.overlay.saveProblemText.getString();
        const std::string start = "Results could not be saved to " + data.substr(0, 8);
        EXPECT_EQ(said.substring(0, start.size()).toAnsiString(), start);
        EXPECT_EQ(said.substring(said.getSize() - 5).toAnsiString(), "/data");
        EXPECT_LE(board.overlay.saveProblemText.getGlobalBounds().left
                      + board.overlay.saveProblemText.getGlobalBounds().width,
            Playfield::width);
        // A negative score is stored neither as a record nor in the totals, so the destructor
        // can't disturb the record of 5 that is checked next.
        board.score = -1; // nothing more to store when the board goes
    }
    // Asked of ResultFile and not of the disk, where the folder no longer exists: a record that
    // could not be written is still handed to whoever reads it next.
    EXPECT_EQ(ResultFile::read(ResultFile::recordPath), (ResultFile::Values{0, 5, 0}));
}

// The score of 50 beats all three records, but the panel goes on showing the one loaded at the
// start. A negative record is shown as it stands.
TEST(PlanszaResults, TheRecordShownIsTheModesAsStoredBeforeTheGame)
{
    ScratchDir dir;
    dir.write("data/rekord.dat", "12 -4 9");
    for (auto [mode, text] : {std::pair{GameMode::Realistic, "12"}, {GameMode::Mixed, "-4"}, {GameMode::Arcade, "9"}}) {
        Plansza board;
        DiscardResults discard(board); // keeps the file for the next mode
        board.mode = mode;
        board.loadRecord();
        board.score = 50;
        board.update(0.1f);
        EXPECT_EQ(board.recordText.getString(), text);
        EXPECT_EQ(board.recordText.getPosition(), sf::Vector2f(335.f, 165.f));
    }
}

// A history line holds the time of the end, mode, score and whole seconds, so 37.9 is kept as 37.
// Unlike the record and the totals, the history takes a negative score.
TEST(PlanszaResults, LeavingAddsOneLineToTheHistoryAndLeavesTheResultFilesAsDesigned)
{
    ScratchDir dir;
    dir.write("data/history.dat", "1700000000 2 5 61\n");
    {
        Plansza board;
        DiscardResults discard(board);
        board.mode = GameMode::Arcade;
        board.score = -4;
        board.playTime = 37.9f;
        board.appendToHistory(1765891200);
    }
    EXPECT_EQ(dir.read("data/history.dat"), "1700000000 2 5 61\n1765891200 3 -4 37\n");

    const std::time_t before = std::time(nullptr);
    finishGame(GameMode::Mixed, 8);
    const std::time_t after = std::time(nullptr);
    const History::Games games = History::read();
    // One line written beforehand, one from appendToHistory and one from finishGame: the discarded
    // board adds none of its own when it goes.
    ASSERT_EQ(games.size(), 3u);
    EXPECT_EQ(games[2].mode, GameMode::Mixed);
    EXPECT_EQ(games[2].score, 8);
    EXPECT_EQ(games[2].seconds, 0);
    EXPECT_GE(games[2].when, before);
    EXPECT_LE(games[2].when, after);
    EXPECT_EQ(dir.read("data/rekord.dat"), "0 8 0 ");
    EXPECT_EQ(dir.read("data/statistics.dat"), "0 8 0 ");
}

// The font stays empty in all four cases, either because it is the missing file or because an
// earlier one ended the set-up before its turn. The counters must hold their starting values even
// then.
TEST(PlanszaMedia, TheFirstMissingFileEndsTheSetUpButCountersStayDefined)
{
    for (const char* missing : {"data/tlo.png", "data/menu.png", "data/kropelka.png", "data/Arial.ttf"}) {
        ScratchDir dir;
        dir.remove(missing);
        auto board = std::make_unique<Plansza>();
        DiscardResults discard(*board);
        // The first eight characters of the log are skipped, so their content is not checked here.
        EXPECT_EQ(dir.read("error_log.txt").substr(8), std::string(" Brak pliku: ") + missing + "\n");
        EXPECT_EQ(board->lives, 3);
        EXPECT_EQ(board->score, 0);
        EXPECT_EQ(board->missCounter, 0);
        EXPECT_FLOAT_EQ(board->playTime, 0.f);
        EXPECT_EQ(board->font.getInfo().family.empty(), true) << "later files are not tried";
    }
}

// A game played slower counts in the totals and the history, with its speed,
// but never sets the record, neither at GAME OVER nor when it is left, and
// is not cheered as one.
TEST(PlanszaResults, ASlowedGameSetsNoRecordButCountsAndIsKeptWithItsSpeed)
{
    for (const int speed : {50, 70, 90, 100}) {
        ScratchDir dir;
        dir.write("data/rekord.dat", "3 4 1 ");
        {
            Plansza board;
            board.speed = speed;
            board.mode = GameMode::Arcade;
            board.loadRecord();
            board.score = 9;
            board.playTime = 80.5f;
            // Three misses in Arcade take all three lives in this one update, so the last event
            // raised is the one that marks the end.
            board.missCounter = 3;
            board.update(0.1f);
            ASSERT_EQ(board.lives, 0) << speed;
            const Feedback::Event end = board.raised.back();
            EXPECT_EQ(end, speed < 100 ? Feedback::Event::GameOver : Feedback::Event::NewRecord) << speed;
            // Still true at full speed after the 9 has been saved, since the score is compared
            // with the 1 loaded at the start and not with the file as it is now.
            EXPECT_EQ(board.beatsRecord(), speed == 100) << speed;
        }
        // Checked after the board is gone, when both the save at GAME OVER and the one on leaving
        // have had their turn.
        EXPECT_EQ(dir.read("data/rekord.dat"), speed < 100 ? "3 4 1 " : "3 4 9 ") << speed;
        EXPECT_EQ(dir.read("data/statistics.dat"), "0 0 9 ") << speed;
        const History::Games games = History::read();
        ASSERT_EQ(games.size(), 1u) << speed;
        EXPECT_EQ(games[0].speed, speed);
        EXPECT_EQ(games[0].seconds, 80);
    }
}

// The text must fit between the panel's left edge and the window's right edge, and start below the
// clock so that the two never overlap.
TEST(PlanszaFeel, ASlowedGameSaysItsSpeedOnThePanel)
{
    ScratchDir dir;
    Plansza board;
    DiscardResults discard(board);
    board.overlay.showSpeed(100);
    EXPECT_TRUE(board.overlay.speedText.getString().isEmpty()) << "a game at full speed says nothing";
    board.overlay.showSpeed(70);
    EXPECT_EQ(board.overlay.speedText.getString().toAnsiString(), "speed 70 %");
    const sf::FloatRect shown = board.overlay.speedText.getGlobalBounds();
    EXPECT_GE(shown.left, Playfield::panelX);
    EXPECT_LE(shown.left + shown.width, Playfield::width);
    EXPECT_GT(shown.top, board.timeText.getGlobalBounds().top + board.timeText.getGlobalBounds().height);
}

// With flashes off a lost life's drop swells and fades where it stood, but
// never brightens past the drop it was.
TEST(PlanszaFeel, WithFlashesOffALostLifeFadesWithoutAFlash)
{
    ScratchDir dir;
    // Draws a board off screen and returns the greatest brightness around the third life. That is
    // the one to look at because the first life lost is the rightmost, fade 2. The check inside is
    // EXPECT_TRUE because gtest's ASSERT macros return without a value, which a function returning
    // a double can't do.
    auto brightestLife = [](bool flashes, bool lost) {
        Plansza board;
        DiscardResults discard(board);
        board.overlay.flashes = flashes;
        board.mode = GameMode::Arcade;
        if (lost) {
            board.missCounter = 1;
            board.update(1.f / 60.f);
            // A moment into the fade, so that the picture shows the drop already swelling.
            board.overlay.animate(0.05f);
        }
        sf::RenderTexture canvas;
        EXPECT_TRUE(canvas.create(400, 600));
        canvas.clear(sf::Color::Black);
        canvas.draw(board);
        canvas.display();
        const sf::Image picture = canvas.getTexture().copyToImage();
        // The third life's drop and the room it swells into.
        double brightest = 0;
        for (unsigned y = 0; y < 45; ++y)
            for (unsigned x = 370; x < 400; ++x) {
                const sf::Color c = picture.getPixel(x, y);
                brightest = std::max(brightest, 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b);
            }
        return brightest;
    };
    // The untouched life is the yardstick. A flash must exceed it by a clear 20, while without
    // flashes only 1 is allowed, enough for rounding. The lower limit of 40 catches a life that
    // simply vanishes, which would pass the check before it.
    const double drop = brightestLife(true, false);
    EXPECT_GT(brightestLife(true, true), drop + 20.0) << "flashes on, a lost life flashes";
    EXPECT_LE(brightestLife(false, true), drop + 1.0);
    EXPECT_GT(brightestLife(false, true), 40.0) << "it still shows, fading";
}
