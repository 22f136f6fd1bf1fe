/*
 * Lays out the game's texts in one language at a time and measures whether each stays inside its
 * rectangle of the scene. The fixture installs the language's catalogue before a test body runs,
 * so the games, boards and sheets built there take their words from it. Each test then brings its
 * object into the state with the longest texts and hands those texts to a shared collector, which
 * counts them and keeps a description of those that stray. Most of the tests end by comparing that
 * count with a sum written out by hand and expecting an empty list, while others compare the boxes
 * of neighbouring texts directly.
 */
#include "app/Game.hpp"
#include "app/HistoryPanel.hpp"
#include "files/Catalogue.hpp"
#include "files/ResultFile.hpp"
#include "gameplay/BoardOverlay.hpp"
#include "gameplay/Plansza.hpp"
#include "gameplay/PlayHint.hpp"
#include "gameplay/Playfield.hpp"
#include "gameplay/Race.hpp"
#include "support/Events.hpp"
#include "support/ScratchDir.hpp"
#include "system/WholeFile.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

// Every text a player reads, laid out in each language the game speaks, must
// stay inside the room it was designed for in the 400 x 600 scene: the
// window, the side panel's column, or the board left of the panel.

namespace {

const sf::FloatRect window(0.f, 0.f, 400.f, 600.f);
const sf::FloatRect boardPart(0.f, 0.f, 325.f, 600.f);

// A strip across the whole scene, given as top and height rather than top and bottom: band(560,
// 40) covers y from 560 to 600. Sideways it limits a text only by the scene's edges, so two texts
// sharing a band may overlap unnoticed.
sf::FloatRect band(float top, float height)
{
    return {0.f, top, 400.f, height};
}

std::string utf8(const sf::String& text)
{
    // SFML hands the bytes back as a string of unsigned characters, so they are copied one by one
    // into the std::string that messages and searches need.
    const auto bytes = text.toUtf8();
    return std::string(bytes.begin(), bytes.end());
}

// The texts that stray out of their room, each named with where it stands.
class Misfits
{
public:
    // Touching an edge of the room is allowed; only going past it counts as straying. An empty
    // text is a misfit too, since its box of no size would fit in nearly any room and hide a text
    // that was never set. Callers must therefore leave out texts that are meant to be empty.
    void check(const std::string& what, const sf::Text& text, const sf::FloatRect& room)
    {
        const sf::FloatRect b = bounds(text);
        // Counted whether or not the text fits, so that a test can tell a clean result from a loop
        // that ran over fewer texts than expected.
        ++checked;
        if (text.getString().isEmpty() || b.left < room.left || b.top < room.top
            || b.left + b.width > room.left + room.width || b.top + b.height > room.top + room.height)
            found.push_back(what + " \"" + utf8(text.getString()) + "\" at (" + std::to_string(b.left) + ", "
                            + std::to_string(b.top) + ") size " + std::to_string(b.width) + " x "
                            + std::to_string(b.height));
    }

    int checked = 0;
    std::vector<std::string> found;

private:
    // Where the text's letters stand in the scene. A slanted line's box,
    // turned, takes in empty corners, so its letters are drawn (with room
    // all round the scene) and the lit pixels measured.
    static sf::FloatRect bounds(const sf::Text& text)
    {
        // Without a turn the box is already upright and holds no empty corners, so the costly
        // drawing is skipped.
        if (text.getRotation() == 0.f)
            return text.getGlobalBounds();
        // The canvas is 800 x 1000 pixels, and its view shows the scene from -200 to 600 across
        // and from -200 to 800 down. One pixel is thus one scene unit, and letters beyond the
        // scene's edge are still seen rather than cut off at it.
        const int margin = 200;
        sf::RenderTexture canvas;
        canvas.create(400 + 2 * margin, 600 + 2 * margin);
        canvas.setView(sf::View(sf::FloatRect(-margin, -margin, 400.f + 2 * margin, 600.f + 2 * margin)));
        // The background must have zero alpha, because the search below takes any pixel with alpha
        // above zero for part of a letter.
        canvas.clear(sf::Color::Transparent);
        canvas.draw(text);
        canvas.display();
        const sf::Image image = canvas.getTexture().copyToImage();
        // The limits start inside out, so the first lit pixel sets all four of them.
        int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
        for (unsigned y = 0; y < image.getSize().y; ++y)
            for (unsigned x = 0; x < image.getSize().x; ++x)
                if (image.getPixel(x, y).a > 0) {
                    left = std::min(left, static_cast<int>(x));
                    // Right and bottom lie one past the last lit pixel, which makes the
                    // differences true sizes: pixels 10 to 14 give left 10, right 15 and a width
                    // of 5.
                    right = std::max(right, static_cast<int>(x) + 1);
                    top = std::min(top, static_cast<int>(y));
                    bottom = std::max(bottom, static_cast<int>(y) + 1);
                }
        // With no pixel lit the limits are still inside out, and subtracting them would overflow
        // an int.
        if (left > right)
            return {};
        // Taking the margin off turns canvas pixels back into scene units: a letter starting at
        // pixel 210 stands at x = 10.
        return sf::FloatRect(static_cast<float>(left - margin), static_cast<float>(top - margin),
            static_cast<float>(right - left), static_cast<float>(bottom - top));
    }
};

// The parameter is a language code. Texts are made inside the test bodies, after SetUp, because an
// object built earlier would have taken its words before the catalogue was in place.
struct TextFit : ::testing::TestWithParam<const char*> {
    void SetUp() override
    {
        const std::string language = GetParam();
        Catalogue catalogue;
        // English reads no file: the empty catalogue is installed and the texts stay as they are
        // written in the code. Any other language needs its compiled catalogue in the build's
        // locale folder, and a failed read ends SetUp, so the test body doesn't run.
        if (language != "en") {
            const std::string path = std::string(DRIZZLET_BUILD_LOCALE) + "/" + language + "/LC_MESSAGES/drizzlet.mo";
            ASSERT_TRUE(catalogue.read(path)) << path;
        }
        Catalogue::install(std::move(catalogue));
        // The widest numbers the sheets and the board can show.
        dir.write("data/rekord.dat", "4294967295 4294967295 4294967295\n");
        dir.write("data/statistics.dat", "4294967295 4294967295 4294967295\n");
    }
    // The installed catalogue outlives the fixture, so an empty one is put back to keep later
    // tests in the same process from running in this test's language.
    void TearDown() override { Catalogue::install(Catalogue()); }

    ScratchDir dir;
    Misfits misfits;
};

} // namespace

// The rooms here are rows, so the test finds texts that are too tall, stand in the wrong row or
// run off the scene, but not a label that runs into the number beside it.
TEST_P(TextFit, TheMenuAndBothSheetsStayInTheirRows)
{
    Game game;
    ASSERT_EQ(game.state, ScreenState::Menu);
    MainMenu& menu = game.menu;
    // The title, then the mode's name over the mode drops, then one row of 80 per item.
    misfits.check("title", menu.title, band(0.f, 120.f));
    // The loop counts through the mode values from Realistic to Arcade, three in all, and sets the
    // label anew for each, since one text serves all the modes.
    for (int mode = GameMode::Realistic; mode <= GameMode::Arcade; ++mode) {
        menu.selectMode(mode);
        misfits.check("mode label", menu.modeLabel, band(120.f, menu.modeButtons[0].getPosition().y - 120.f));
    }
    // Item 0 has the room from 230 to 310, and item 3 the room from 470 to 550.
    for (int i = 0; i < MainMenu::itemCount; ++i)
        misfits.check("menu item " + std::to_string(i), menu.items[i], band(230.f + 80.f * i, 80.f));
    misfits.check("muted sign in the menu", game.mutedText, band(560.f, 40.f));

    game.switchTo(ScreenState::Statistics);
    StatisticsSheet& sheet = game.statistics;
    // An eleventh of the scene's height, about 54.5, is a row's room, while the rows start at
    // multiples of 54. Neighbouring rooms therefore overlap by about half a unit.
    const float a = 600.f / 11.f;
    misfits.check("statistics title", sheet.title, band(54.f, 54.f));
    for (int k = 0; k < 3; ++k) {
        // The three blocks have y = 162, 324 and 486. Each has its name one row above y, its
        // record at y and its total one row below, so the last total has the room from 540 to
        // about 594.5.
        const float y = 3.f * 54.f * (k + 1);
        const StatisticsSheet::ModeRows& rows = sheet.modes[k];
        misfits.check("mode name " + std::to_string(k), rows.name, band(y - 54.f, a));
        for (const sf::Text* text : {&rows.recordLabel, &rows.record})
            misfits.check("record row " + std::to_string(k), *text, band(y, a));
        for (const sf::Text* text : {&rows.totalLabel, &rows.total})
            misfits.check("total row " + std::to_string(k), *text, band(y + 54.f, a));
    }
    misfits.check("credits", game.credits.credits, window);

    // In order: the menu's title, three mode labels, four items, the muted sign, the sheet's
    // title, five texts in each of three blocks, and the credits. A new text on either sheet needs
    // both a check above and a change here.
    EXPECT_EQ(misfits.checked, 1 + 3 + 4 + 1 + 1 + 15 + 1);
    EXPECT_TRUE(misfits.found.empty()) << ::testing::PrintToString(misfits.found);
}

// Game over, pause and muted texts are all measured on one board without ending or pausing the
// game, so they must hold their words by this point: an empty one would be reported.
TEST_P(TextFit, TheBoardsPanelGameOverAndPauseStayOnTheirPart)
{
    Plansza board;
    board.mode = GameMode::Realistic;
    board.loadRecord();
    // The captions keep to their line between the rivets, clear of the slots.
    for (int i = 0; i < PanelCaptions::count; ++i)
        misfits.check("panel caption " + std::to_string(i), board.overlay.captions.captions[i],
            {PanelCaptions::left, PanelCaptions::tops[i] - 4.f, PanelCaptions::right - PanelCaptions::left,
                PanelCaptions::capitalHeight + 8.f});

    // The summary of a game of a few minutes: tens of drops caught, a few
    // missed. (Hundreds caught in one game take the line past the board's
    // left edge, in English too.)
    board.playTime = 234.f;
    // The catches and misses give the summary its two-digit and one-digit counts, and must come
    // before the lines are measured.
    for (int i = 0; i < 88; ++i)
        board.addScore(+1);
    for (int i = 0; i < 9; ++i)
        board.addScore(-1);
    for (const sf::Text* line :
        {&board.gameOverText, &board.overlay.gameOverHint, &board.overlay.newRecordText, &board.overlay.summaryText})
        misfits.check("GAME OVER line", *line, boardPart);
    for (const sf::Text* line : {&board.overlay.pausedText, &board.overlay.pauseHint})
        misfits.check("pause line", *line, boardPart);
    misfits.check("muted sign in a game", board.overlay.mutedText, band(560.f, 40.f));

    // Four panel captions, four game over lines, two pause lines and the muted sign.
    EXPECT_EQ(misfits.checked, 4 + 4 + 2 + 1);
    EXPECT_TRUE(misfits.found.empty()) << ::testing::PrintToString(misfits.found);
}

// Besides keeping to the board, the five lines must not run into each other. They are slanted, so
// their upright boxes in the scene would overlap even where the letters don't, and the gaps are
// measured in a turned frame instead.
TEST_P(TextFit, TheGameOverLinesOfALongRecordGameStandApartOnTheBoard)
{
    Plansza board;
    board.mode = GameMode::Arcade;
    board.loadRecord();
    // The 123 catches and 456 misses below come to -333, which still lies above -1000, so even
    // this negative score beats the record.
    board.startRecord = -1000; // beaten: NEW RECORD! stands among the lines
    board.playTime = 5999.f;
    // Three-digit counts, as the catch test gives them.
    for (int i = 0; i < 123; ++i)
        board.addScore(+1);
    for (int i = 0; i < 456; ++i)
        board.addScore(-1);
    board.missCounter = 3;
    // The step of no time lets the board act on the miss count set by hand. The two asserts then
    // make sure the game has ended with a new record, without which some of the lines would not be
    // the ones meant here.
    board.update(0.f);
    ASSERT_EQ(board.lives, 0);
    ASSERT_EQ(board.raised.back(), Feedback::Event::NewRecord);

    // In the frame of "GAME OVER!", each line stands under the one before,
    // with air between them; on the scene each keeps to the board.
    const BoardOverlay& overlay = board.overlay;
    // The order is from top to bottom, and the loop relies on it, as each line is compared only
    // with the one before.
    const sf::Text* const lines[] = {
        &board.gameOverText, &overlay.gameOverHint, &overlay.newRecordText, &overlay.summaryText, &overlay.againHint};
    // Far above anything drawn, so the first line, which has none above it, passes.
    float above = -1000.f;
    for (const sf::Text* line : lines) {
        // The line's own transform leads from its letters to the scene, and the inverse leads from
        // there into the frame of the first line. A line with the same slant comes out upright, so
        // plain tops and bottoms can be compared.
        const sf::Transform toFrame = board.gameOverText.getInverseTransform() * line->getTransform();
        const sf::FloatRect box = toFrame.transformRect(line->getLocalBounds());
        // The two units of air are measured in the first line's frame, not in the scene.
        EXPECT_GE(box.top, above + 2.f) << utf8(line->getString()) << " runs into the line above it";
        above = box.top + box.height;
        misfits.check("GAME OVER line", *line, boardPart);
    }
    EXPECT_EQ(misfits.checked, 5);
    EXPECT_TRUE(misfits.found.empty()) << ::testing::PrintToString(misfits.found);
    board.score = -1; // nothing more to store
}

// A race's lines: the ghost's score in the panel's column under the score,
// the GAME OVER line under the others on the board, the key that races at
// the foot beside the one that watches.
TEST_P(TextFit, ARacesLinesStayInTheirPlaces)
{
    Replay recorded;
    recorded.mode = GameMode::Mixed;
    recorded.outcome.score = 123;
    Race race(recorded);
    Engine engine;
    // Set before the game starts and ends, so that the made-up score below is not written to the
    // result files.
    engine.board.storesNothing = true;
    // The race is prepared before the engine starts and follows it only after score and lives are
    // set, so that its lines are made for a finished game with these numbers.
    race.prepare(engine);
    engine.start(GameMode::Mixed);
    // A minus sign and three digits make the player's score a wide one, against the recorded 123.
    engine.board.score = -456;
    engine.board.lives = 0;
    race.follow(engine);
    misfits.check("ghost score", race.ghostScore, {Playfield::panelX, Race::ghostScoreY, 75.f, 22.f});
    misfits.check("race verdict", race.verdictText, boardPart);
    // Both lines are taken into the frame of the game over text, where the slant is gone, and the
    // verdict must start at least two units below the hint above it.
    const sf::Transform toFrame = engine.board.gameOverText.getInverseTransform() * race.verdictText.getTransform();
    const sf::Transform againToFrame =
        engine.board.gameOverText.getInverseTransform() * engine.board.overlay.againHint.getTransform();
    const sf::FloatRect again = againToFrame.transformRect(engine.board.overlay.againHint.getLocalBounds());
    EXPECT_GE(toFrame.transformRect(race.verdictText.getLocalBounds()).top, again.top + again.height + 2.f);
    misfits.check("race key", engine.raceHint, boardPart);
    const sf::FloatRect watch = engine.watchHint.getGlobalBounds();
    // Both hints stand at the foot of the board, so here the gap is sideways: at least eight units
    // between the end of one and the start of the other.
    EXPECT_GE(engine.raceHint.getGlobalBounds().left, watch.left + watch.width + 8.f);
    // Only the three texts given a room are counted; the two gaps are expectations of their own.
    EXPECT_EQ(misfits.checked, 3);
    EXPECT_TRUE(misfits.found.empty()) << ::testing::PrintToString(misfits.found);
}

// The history page's Watch and Race stand between each mode's name and its
// record, whatever the record's digits; its hint keeps to the page, and so
// do the captions under each chart.
TEST_P(TextFit, TheHistoryPagesWatchAndRaceStandBetweenTheNameAndTheRecord)
{
    sf::Font font;
    ASSERT_TRUE(font.loadFromFile("data/Arial.ttf"));
    HistoryPanel page(font);
    const bool watchable[3] = {true, true, true};
    // The records cover a minus sign, five digits and a single digit, so the place left for Watch
    // and Race is tried at different widths. The history itself is empty, as only the texts matter
    // here.
    page.set({}, {-1234, 99999, 7}, watchable);
    for (const HistoryPanel::ModeBlock& block : page.modes) {
        const sf::FloatRect name = block.name.getGlobalBounds();
        const sf::FloatRect watch = block.watch.getGlobalBounds();
        const sf::FloatRect race = block.race.getGlobalBounds();
        const sf::FloatRect record = block.record.getGlobalBounds();
        EXPECT_GT(watch.left, name.left + name.width) << utf8(block.name.getString());
        EXPECT_GT(race.left, watch.left + watch.width) << utf8(block.race.getString());
        EXPECT_LT(race.left + race.width, record.left) << utf8(block.record.getString());
        // The four captions under the chart stand apart, on the page.
        for (int i = 0; i + 1 < HistoryPanel::figureCount; ++i) {
            const sf::FloatRect left = block.captions[i].getGlobalBounds();
            const sf::FloatRect right = block.captions[i + 1].getGlobalBounds();
            EXPECT_LT(left.left + left.width + 4.f, right.left) << utf8(block.captions[i + 1].getString());
        }
        const sf::FloatRect last = block.captions[HistoryPanel::figureCount - 1].getGlobalBounds();
        // The row of captions keeps five units free at both sides of the scene: the last ends by
        // 395 and the first starts no further left than 5.
        EXPECT_LE(last.left + last.width, 395.f);
        EXPECT_GE(block.captions[0].getGlobalBounds().left, 5.f);
    }
    const sf::FloatRect hint = page.watchHint.getGlobalBounds();
    EXPECT_GE(hint.left, 0.f);
    EXPECT_LE(hint.left + hint.width, 400.f) << utf8(page.watchHint.getString());
}

TEST_P(TextFit, ALongFolderInTheSaveProblemIsShortenedNotShrunk)
{
    sf::Font font;
    // The path is relative, so the font has to be loaded before the working directory changes
    // below.
    ASSERT_TRUE(font.loadFromFile("data/Arial.ttf"));
    sf::Text muted;
    // This sign is never measured against a room; it only lends its character size as the smallest
    // allowed.
    BoardOverlay::setUpMutedSign(muted, font);
    // A player's folder deep in their games, with no data/ to save into.
    const std::filesystem::path deep = std::filesystem::path(dir.path())
                                       / "a-rather-long-folder-for-the-games-of-a-player" / "who-keeps-everything"
                                       / "in-folders-named-like-sentences-for-some-reason";
    std::filesystem::create_directories(deep);
    const std::filesystem::path back = std::filesystem::current_path();
    std::filesystem::current_path(deep);
    // The change is expected to fail, since there is no data folder under the new working
    // directory, and that failure is what gives the save problem its folder.
    ASSERT_FALSE(ResultFile::change(ResultFile::recordPath, [](ResultFile::Values&) { return true; }));
    std::filesystem::current_path(back);
    const std::string folder = WholeFile::saveProblem();
    // Makes sure that the folder is too long to be shown whole; with a short one the checks on
    // shortening would have nothing to prove.
    ASSERT_GT(folder.size(), 100u);

    sf::Text line;
    // The line is given no folder, so it has to be set up after the failed save and before the
    // failure is forgotten.
    BoardOverlay::setUpSaveProblem(line, font, Playfield::width - 8.f);
    // The unsaved state is shared by the whole process, so it is cleared before the checks to
    // leave nothing for later tests.
    WholeFile::forgetUnsaved();
    EXPECT_EQ(line.getCharacterSize(), muted.getCharacterSize()) << "as big as the smallest other text";
    EXPECT_LE(line.getLocalBounds().width, Playfield::width - 8.f);
    const std::string said = utf8(line.getString());
    EXPECT_NE(said.find(folder.substr(0, 12)), std::string::npos) << said << ": the folder's start stays";
    // The line's last ten bytes must be the folder's last ten, so a translation has to put the
    // folder at the end of the sentence, with nothing after it.
    EXPECT_EQ(said.substr(said.size() - 10), folder.substr(folder.size() - 10)) << said << ": so does its end";
    EXPECT_NE(said.find("\xE2\x80\xA6"), std::string::npos) << said << ": the middle is left out, and says so";
}

TEST_P(TextFit, TheOptionsSheetAndItsCaptionStayInTheirPlaces)
{
    Game game;
    // The widest keys there are, two to an action.
    ASSERT_TRUE(game.settings.setText(Settings::Left, "RControl RBracket"));
    misfits.check("options caption", game.menu.optionsCaption, game.menu.optionsBox.getGlobalBounds());
    misfits.check("today caption", game.menu.todayCaption, game.menu.todayBox.getGlobalBounds());
    game.switchTo(ScreenState::Options);
    OptionsSheet& sheet = game.options;
    misfits.check("options title", sheet.title, band(0.f, sheet.lines[0].area.top));
    // A row is split at x = 200: the label has what lies left of it and the value the 190 units
    // from there to 390, which keeps the two from meeting.
    auto checkRows = [&] {
        for (int row = 0; row < OptionsSheet::rowCount; ++row) {
            const OptionsSheet::Line& line = sheet.lines[static_cast<std::size_t>(row)];
            const std::string name = "options row " + std::to_string(row);
            const sf::FloatRect area = line.area;
            misfits.check(name, line.label, {area.left, area.top, 200.f - area.left, area.height});
            // The row that restores the defaults has no value, and an empty text would be reported
            // as a misfit.
            if (row != OptionsSheet::defaultsRow)
                misfits.check(name + " value", line.value, {200.f, area.top, 190.f, area.height});
        }
    };
    checkRows();
    // The texts under the rows share the space from the bottom of the last row to the foot of the
    // scene, so a new row makes their room smaller.
    const float below = sheet.lines.back().area.top + sheet.lines.back().area.height;
    misfits.check("options hint", sheet.hints[0], band(below, 600.f - below));
    misfits.check("options hint", sheet.hints[1], band(below, 600.f - below));
    misfits.check("options not saved", sheet.notSaved, band(below, 600.f - below));
    // Waiting for a key: the row's prompt and the first hint change.
    sheet.lit = Settings::Left;
    // The key goes through the game, as a player's would, and reaches the row marked as lit just
    // before. The assert makes sure the sheet really waits for a key, or the old texts would be
    // measured again.
    game.handleEvent(Events::press(sf::Keyboard::Enter), false);
    ASSERT_TRUE(sheet.choosingKey);
    misfits.check("options prompt", sheet.lines[Settings::Left].value,
        {200.f, sheet.lines[Settings::Left].area.top, 190.f, 40.f});
    misfits.check("options hint while waiting", sheet.hints[0], band(below, 600.f - below));
    // Every language's name, and the switch both ways.
    for (int language = 0; language < 3; ++language) {
        game.settings.setNumber(Settings::Language, language);
        // The remainder gives 0, 1 and 0, so both positions of the switch are covered by the three
        // turns.
        game.settings.setNumber(Settings::Fullscreen, language % 2);
        // The settings were changed directly rather than through the sheet, so its lines have to
        // be laid out again before they are measured.
        sheet.layOut();
        misfits.check("language", sheet.lines[Settings::Language].value,
            {200.f, sheet.lines[Settings::Language].area.top, 190.f, 40.f});
        misfits.check("full screen", sheet.lines[Settings::Fullscreen].value,
            {200.f, sheet.lines[Settings::Fullscreen].area.top, 190.f, 40.f});
    }

    // Two menu captions, the title, a label and a value for each row less the one missing value,
    // three texts under the rows, two while waiting for a key, and two for each of the three
    // languages.
    EXPECT_EQ(misfits.checked, 2 + 1 + OptionsSheet::rowCount * 2 - 1 + 3 + 2 + 3 * 2);
    EXPECT_TRUE(misfits.found.empty()) << ::testing::PrintToString(misfits.found);
}

TEST_P(TextFit, TheFirstGamesHintStaysInItsBandAcrossTheBoard)
{
    Plansza board; // its font, as a game's hint has it
    using K = sf::Keyboard;
    // Both sets of keys are tried because they promise different things: the wide one only has to
    // fit, while the default one must also keep the designed letter size.
    KeyBindings wide;
    // The longest key names there are, two to each action the hint names.
    wide.bind(KeyBindings::Left, {K::RControl, K::LBracket});
    wide.bind(KeyBindings::Down, {K::Backspace, K::Numpad0});
    wide.bind(KeyBindings::Right, {K::RBracket, K::Semicolon});
    wide.bind(KeyBindings::Pause, {K::Backslash});
    const sf::FloatRect room(0.f, PlayHint::bandTop, boardPart.width, PlayHint::bandHeight);
    PlayHint hint;
    const KeyBindings defaults;
    // Both addresses in the lists below must have the same type. Since the default set is const,
    // the wide one is listed through a const reference; a plain pointer beside a const one would
    // not compile.
    const KeyBindings& widest = wide;
    for (const KeyBindings* bindings : {&defaults, &widest})
        for (int mode = GameMode::Realistic; mode <= GameMode::Arcade; ++mode)
            for (bool mouse : {true, false}) {
                // One hint object is filled again for each combination, so its lines must be
                // measured before the next turn replaces them.
                hint.show(board.font, PlayHint::text(mode, *bindings, mouse));
                for (const sf::Text& line : hint.lines)
                    misfits.check("hint of mode " + std::to_string(mode), line, room);
                // The default keys read at the designed size.
                if (bindings == &defaults) {
                    EXPECT_EQ(hint.lines[0].getCharacterSize(), 18u) << utf8(hint.lines[0].getString());
                }
            }
    // The one switch's hint too.
    for (const KeyBindings* bindings : {&defaults, &widest})
        for (int mode = GameMode::Realistic; mode <= GameMode::Arcade; ++mode) {
            hint.show(board.font, PlayHint::switchText(mode, *bindings));
            for (const sf::Text& line : hint.lines)
                misfits.check("one switch's hint of mode " + std::to_string(mode), line, room);
            if (bindings == &defaults) {
                EXPECT_EQ(hint.lines[0].getCharacterSize(), 18u) << utf8(hint.lines[0].getString());
            }
        }
    // Two sets of keys, three modes, with and without the mouse, two lines each, make 24; the one
    // switch's hint has no mouse choice and adds 12.
    EXPECT_EQ(misfits.checked, 2 * 3 * 2 * 2 + 2 * 3 * 2);
    EXPECT_TRUE(misfits.found.empty()) << ::testing::PrintToString(misfits.found);
}

TEST_P(TextFit, TheNameSheetHoldsTwelveWideLettersAndItsLinesStayApart)
{
    Game game;
    // A result has to be waiting before the switch, so that the name sheet has something to ask
    // about; the assert on the page confirms that it opened.
    game.names.waiting.push_back({GameMode::Realistic, 1765891200, "", 999, 10});
    game.switchTo(ScreenState::Name);
    NameSheet& sheet = game.names;
    ASSERT_EQ(game.page(), &sheet);
    // The test starts from an empty name with the cursor at its beginning, so that exactly the
    // letters typed below fill the field.
    sheet.name.clear();
    sheet.cursor = 0;
    // Fourteen letters are typed but only twelve are kept. The two left over bring up the refusal
    // that is measured as too long.
    for (int i = 0; i < 14; ++i) {
        sf::Event typed{};
        typed.type = sf::Event::TextEntered;
        typed.text.unicode = i % 2 ? L'\u0141' : 'W'; // W and Ł, the widest letters
        game.handleEvent(typed, false);
    }
    ASSERT_EQ(sheet.name.getSize(), 12u);
    misfits.check("name sheet title", sheet.title, band(0.f, sheet.placeLine.getGlobalBounds().top));
    misfits.check("place and score", sheet.placeLine, band(70.f, NameSheet::fieldTop - 70.f));
    misfits.check("twelve letters", sheet.nameText, sheet.field.getGlobalBounds());
    misfits.check(
        "too long", sheet.refusal, band(NameSheet::fieldTop + 50.f, NameSheet::gridTop - NameSheet::fieldTop - 50.f));
    sf::Event refused{};
    refused.type = sf::Event::TextEntered;
    refused.text.unicode = 0x4E00;
    // The name is emptied first, so that this refusal is about the character and not about the
    // length.
    sheet.name.clear();
    game.handleEvent(refused, false);
    misfits.check(
        "refused", sheet.refusal, band(NameSheet::fieldTop + 50.f, NameSheet::gridTop - NameSheet::fieldTop - 50.f));
    // The lowest edge of any cell is found while the letters are checked, and the hints then get
    // what is left below it.
    float gridBottom = 0.f;
    for (const NameSheet::Cell& cell : sheet.cells) {
        misfits.check("letter", cell.label, cell.box.getGlobalBounds());
        gridBottom = std::max(gridBottom, cell.box.getGlobalBounds().top + cell.box.getGlobalBounds().height);
    }
    for (const sf::Text& hint : sheet.hints)
        misfits.check("name sheet hint", hint, band(gridBottom, 600.f - gridBottom));
    // The five are the title, the place, the twelve letters and the two refusals; then come one
    // label per cell and three hints.
    EXPECT_EQ(misfits.checked, 5 + static_cast<int>(sheet.cells.size()) + 3);
    EXPECT_TRUE(misfits.found.empty()) << ::testing::PrintToString(misfits.found);
}

TEST_P(TextFit, TheBestGamesPageHoldsTwelveLetterNamesAndThreeDigitScores)
{
    // The scores fall by one from line to line, starting at 999, and the names alternate between
    // two wide letters. The file must be written before the game is built below.
    std::string table;
    for (int i = 0; i < BestTable::places; ++i)
        table += "1 " + std::to_string(1765891200 + i) + " " + std::to_string(999 - i) + " 5999 race - "
                 + (i % 2 ? "WWWWWWWWWWWW"
                          : "\xc5\x81\xc5\x81\xc5\x81\xc5\x81\xc5\x81\xc5\x81\xc5\x81\xc5\x81\xc5\x81\xc5\x81\xc5\x81"
                            "\xc5\x81")
                 + "\n";
    dir.write("data/best.dat", table);
    Game game;
    game.switchTo(ScreenState::Statistics);
    StatisticsSheet& sheet = game.statistics;
    // The record file reads 2147483647 for Realistic: older than every line.
    sheet.showBest(GameMode::Realistic);
    const BestPanel& page = sheet.best;
    // Checked first because the loop below reads a row for each place and would run past the end
    // of a shorter list.
    ASSERT_EQ(page.rows.size(), static_cast<std::size_t>(BestTable::places));
    // The page keeps its small print as PixelText, so at(1.f) is asked for the text at a scale of
    // 1, which can be measured in scene units.
    misfits.check("best title", page.title.at(1.f),
        band(sheet.backLine.getGlobalBounds().top + sheet.backLine.getGlobalBounds().height, 40.f));
    misfits.check("best mode", page.modeName.at(1.f),
        band(BestPanel::titleTop + 36.f, BestPanel::headTop - BestPanel::titleTop - 36.f));
    // Six edges bound five columns: column i runs from edge i to edge i + 1, so i may be 0 to 4.
    // The same edges serve the heads and the lines below them.
    const float columns[] = {0.f, BestPanel::placeRight + 2.f, BestPanel::nameLeft + BestPanel::nameWidth + 2.f,
        BestPanel::scoreRight + 2.f, BestPanel::timeRight + 4.f, 400.f};
    auto column = [&](int i, float top, float height) {
        return sf::FloatRect(columns[i], top, columns[i + 1] - columns[i], height);
    };
    for (int i = 0; i < 5; ++i)
        misfits.check("head", page.heads[i].at(1.f),
            column(i, BestPanel::headTop, BestPanel::firstLineTop - BestPanel::headTop - 4.f));
    for (int place = 1; place <= BestTable::places; ++place) {
        // Places count from 1 and rows from 0.
        const BestPanel::Row& row = page.rows[static_cast<std::size_t>(place - 1)];
        const sf::FloatRect box = BestPanel::lineBox(place);
        const PixelText* cells[] = {&row.place, &row.name, &row.score, &row.time, &row.date};
        for (int i = 0; i < 5; ++i)
            misfits.check("line " + std::to_string(place), cells[i]->at(1.f), column(i, box.top, box.height));
        // The mark shares the name's column. Each line of the table is written as a race, so each
        // row must show a mark; an empty one would be reported.
        misfits.check("mark " + std::to_string(place), row.mark.at(1.f), column(1, box.top, box.height));
    }
    const float last = BestPanel::lineBox(BestTable::places).top + BestPanel::lineBox(BestTable::places).height;
    misfits.check("record older than the table", page.note.at(1.f), band(last, BestPanel::hintTop - last));
    misfits.check(
        "how to watch", page.hint.at(1.f), band(BestPanel::hintTop, StatisticsSheet::hintTop - BestPanel::hintTop));
    // Two titles, five heads, six texts for each place (five cells and the mark), then the note
    // and the hint.
    EXPECT_EQ(misfits.checked, 2 + 5 + 6 * BestTable::places + 2);
    EXPECT_TRUE(misfits.found.empty()) << ::testing::PrintToString(misfits.found);
}

// Each test above runs once per code listed here. A further language needs its code in this list
// and a compiled catalogue under the same code in the build's locale folder.
INSTANTIATE_TEST_SUITE_P(EveryLanguage, TextFit, ::testing::Values("en", "pl"));
