/*
 * Feeds hand-made SFML events straight into Game::handleEvent and menuFrame, without the frame
 * loop, and checks the state, menu, sheets and sounds they leave. Most tests share a fixture with
 * a fresh Game in a scratch folder. It aims clicks in layout units and turns them into pixels
 * through the window's current view. Several table tests run all their rows on one Game without a
 * reset, so the order of the rows is part of the test. The tests without the fixture either change
 * the folder before a Game exists or need no Game object.
 */
#include "app/Game.hpp"
#include "files/ResultFile.hpp"
#include "support/Events.hpp"
#include "support/ScratchDir.hpp"
#include "support/XEvents.hpp"

#include <gtest/gtest.h>

#include <functional>

#include <SFML/Config.hpp>

#include <cstdio>
#include <filesystem>
#include <sys/wait.h>

namespace {

using Events::plain;

using Events::middleOf;

struct GameTest : ::testing::Test {
    // The order of these members matters. The folder must exist before the Game looks for its
    // files and must outlive it, and the two references bind to parts of game, so they come after
    // it.
    ScratchDir dir;
    Game game;
    MainMenu& menu = game.menu;
    const sf::Text& title = menu.title;

    // The left button's press or release event over a point of the 400 x 600 layout.
    sf::Event buttonAt(sf::Event::EventType type, sf::Vector2f at) const
    {
        // mapCoordsToPixel goes through the window's current view, so one layout point gives
        // different pixels after a resize: in a 1000 x 600 letterboxed window (0, 0) becomes pixel
        // (300, 0).
        return Events::mouseButton(type, game.window.mapCoordsToPixel(at));
    }
    sf::Event movedTo(sf::Vector2f at) const { return Events::mouseMoved(game.window.mapCoordsToPixel(at)); }
    static sf::Event keyPress(sf::Keyboard::Key code) { return Events::press(code); }
    // Asks the X server for a new window size and waits until it is applied.
    // Waits for the window's own Resized event, then lets the game see it.
    sf::Vector2u resizeWindow(sf::Vector2u size)
    {
        // Returns the size the window really has, so that a caller can assert the request was
        // granted before it relies on pixel positions.
        game.screen.handleEvent(game.window, XEvents::resize(game.window, size));
        return game.window.getSize();
    }
    // The second argument of handleEvent tells whether the left button is down while the event is
    // handled. It is separate from the event, because a quick click can be over before its press
    // is read.
    void clickAt(sf::Vector2f at) { game.handleEvent(buttonAt(sf::Event::MouseButtonPressed, at), true); }
    void clickOn(const sf::FloatRect& bounds) { clickAt(middleOf(bounds)); }
    // A pad's events, and one fed to the menus as the frame loop does: the
    // keys the pad stands for first, then the event itself.
    static sf::Event padButton(unsigned which, bool pressed) { return Events::padButton(1, which, pressed); }
    static sf::Event padAxis(sf::Joystick::Axis which, float position) { return Events::padMoved(1, which, position); }
    void feedThroughPad(const sf::Event& event)
    {
        // One pad event may stand for no key at all. The gamepad remembers where a stick was
        // between calls, so a test must also feed the return to the centre before the next push
        // counts as a new step.
        for (const sf::Event& key : game.gamepad.translate(event, false))
            game.handleEvent(key, false);
        game.handleEvent(event, false);
    }
    // The bounds of the drawn text in layout units, read anew at each call. The rows have gaps
    // between them that belong to no item.
    sf::FloatRect item(int i) const { return menu.items[i].getGlobalBounds(); }
};

} // namespace

// The window's size and place on its monitor are ScreenTest's.
TEST_F(GameTest, OpensAWindowAndStartsInTheMenuWithRealistic)
{
    EXPECT_TRUE(game.window.isOpen());
    EXPECT_EQ(game.state, ScreenState::Menu);
    EXPECT_EQ(menu.selectedMode, GameMode::Realistic);
    EXPECT_EQ(menu.modeLabel.getString(), "Realistic");
    // A file that fails to load leaves an entry in this log, as the test without the font shows,
    // so its absence means that the start met no such failure.
    EXPECT_FALSE(dir.exists("error_log.txt"));
}

TEST_F(GameTest, LaysOutTitleItemsButtonsAndLabelCentred)
{
    const float ys[] = {230.f, 310.f, 390.f, 470.f};
    const char* labels[] = {"Play", "Statistics", "Credits", "Exit"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(menu.items[i].getString(), labels[i]);
        // For example, a label 60 wide stands at 200 - 30 = 170. The text's bounds can begin
        // slightly to the right of its position, so the test compares the position by the same
        // formula and not the middle of the bounds.
        EXPECT_FLOAT_EQ(menu.items[i].getPosition().y, ys[i]);
        // Centred as the game defines it: x is half the width less half the text's own width.
        EXPECT_FLOAT_EQ(menu.items[i].getPosition().x, 200.f - 0.5f * item(i).width) << labels[i];
    }
    EXPECT_FLOAT_EQ(title.getPosition().y, 20.f);
    EXPECT_EQ(title.getStyle(), sf::Text::Bold);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(menu.modeButtons[k].getPosition(), sf::Vector2f(160.f + 40.f * k, 150.f));
    // Textures are compared by address: the buttons share two images held by the menu, and which
    // one a button points to shows whether it is selected.
    EXPECT_EQ(menu.modeButtons[0].getTexture(), &menu.dropTexture);
    EXPECT_EQ(menu.modeButtons[1].getTexture(), &menu.dimDropTexture);
    EXPECT_FLOAT_EQ(menu.modeLabel.getPosition().y, 120.f);
}

TEST_F(GameTest, ClicksOnItemsChooseTheScreenAndGapsOrReleasesDoNothing)
{
    // Halfway between the bottom of the first item and the top of the second: with a bottom of 255
    // and a top of 315 it would be y = 285.
    const sf::Vector2f gap(200.f, (item(0).top + item(0).height + item(1).top) / 2.f);
    clickAt(gap);
    clickOn(title.getGlobalBounds());
    // The release is aimed at "Play", so it would start a game if a release counted as a click.
    game.handleEvent(buttonAt(sf::Event::MouseButtonReleased, middleOf(item(0))), false);
    game.handleEvent(keyPress(sf::Keyboard::Tab), false);
    EXPECT_EQ(game.state, ScreenState::Menu);

    const std::pair<int, ScreenState> items[] = {
        {0, ScreenState::Play}, {1, ScreenState::Statistics}, {2, ScreenState::Credits}, {3, ScreenState::Exit}};
    for (auto [i, state] : items) {
        // The click before has left the menu. On a sheet the next click would close the sheet
        // instead of choosing an item, so each pass starts from the menu again.
        game.state = ScreenState::Menu;
        clickOn(item(i));
        EXPECT_EQ(game.state, state) << i;
    }
}

TEST_F(GameTest, EscapeOrCloseQuitsUnlessTheButtonDismissesAnOverlay)
{
    const sf::Event escape = Events::press(sf::Keyboard::Escape);
    const sf::Event closed = plain(sf::Event::Closed);
    // A corner away from the items and the mode buttons, so that a move there can light or select
    // nothing.
    const sf::Vector2f nowhere(5.f, 590.f);
    // left is the button state passed beside the event. On a sheet it decides the outcome: with
    // the button down Escape or Closed goes back to the menu, with it up the same event ends the
    // program.
    struct Case {
        ScreenState state;
        sf::Event event;
        bool left;
        ScreenState after;
    };
    const Case cases[] = {
        {ScreenState::Menu, escape, false, ScreenState::Exit},
        {ScreenState::Menu, closed, false, ScreenState::Exit},
        {ScreenState::Statistics, escape, false, ScreenState::Exit},
        {ScreenState::Credits, closed, false, ScreenState::Exit},
        {ScreenState::Statistics, closed, true, ScreenState::Menu},
        {ScreenState::Credits, escape, true, ScreenState::Menu},
        // Only a press closes a sheet: moving with the button held no longer does.
        {ScreenState::Credits, plain(sf::Event::MouseMoved), true, ScreenState::Credits},
        {ScreenState::Statistics, plain(sf::Event::MouseMoved), false, ScreenState::Statistics},
    };
    for (const Case& c : cases) {
        game.state = c.state;
        // plain() takes nothing but a type, so a row with a move is swapped here for an event that
        // carries coordinates.
        game.handleEvent(c.event.type == sf::Event::MouseMoved ? movedTo(nowhere) : c.event, c.left);
        EXPECT_EQ(game.state, c.after) << static_cast<int>(c.state) << ' ' << c.event.type << ' ' << c.left;
    }
}

TEST_F(GameTest, ModeButtonsSwapImagesAndRecentreTheLabel)
{
    // The buttons count from 0 and the modes from 1, so button 2 stands for Arcade, which is mode
    // 3.
    clickOn(menu.modeButtons[2].getGlobalBounds());
    EXPECT_EQ(menu.selectedMode, GameMode::Arcade);
    EXPECT_EQ(menu.modeButtons[2].getTexture(), &menu.dropTexture);
    EXPECT_EQ(menu.modeButtons[0].getTexture(), &menu.dimDropTexture);
    EXPECT_EQ(menu.modeLabel.getString(), "Arcade");
    // A new name has a new width, so x must be worked out again: a label 90 wide belongs at 200 -
    // 45 = 155. Keeping the x of "Realistic" would leave it off centre.
    EXPECT_FLOAT_EQ(menu.modeLabel.getPosition().x, 200.f - 0.5f * menu.modeLabel.getGlobalBounds().width);
    EXPECT_FLOAT_EQ(menu.modeLabel.getPosition().y, 120.f);

    clickOn(menu.modeButtons[2].getGlobalBounds());
    EXPECT_EQ(menu.selectedMode, GameMode::Arcade) << "the selected button stays selected";
    EXPECT_EQ(menu.modeButtons[2].getTexture(), &menu.dropTexture);

    // Under the statistics sheet a click on a button closes the sheet and selects the mode.
    game.state = ScreenState::Statistics;
    // The mode buttons differ here from the menu's items: a click over an item while a sheet is
    // open closes the sheet and opens nothing, as the sound test's second click on "Statistics"
    // shows.
    clickOn(menu.modeButtons[1].getGlobalBounds());
    EXPECT_EQ(game.state, ScreenState::Menu);
    EXPECT_EQ(menu.selectedMode, GameMode::Mixed);
    EXPECT_EQ(menu.modeLabel.getString(), "Mixed");
}

TEST_F(GameTest, TheItemUnderThePointerTurnsCyanEvenUnderASheet)
{
    for (ScreenState state : {ScreenState::Menu, ScreenState::Credits}) {
        game.state = state;
        // menuFrame is given the frame's seconds and the pointer's place in layout units, so the
        // result does not depend on where the real pointer is.
        game.menuFrame(1.f / 60.f, middleOf(item(2)));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(menu.items[i].getFillColor(), i == 2 ? sf::Color::Cyan : sf::Color::White) << i;
    }
    game.menuFrame(1.f / 60.f, {0.f, 0.f});
    EXPECT_EQ(menu.items[2].getFillColor(), sf::Color::White);
}

TEST_F(GameTest, StatisticsShowEveryRecordAndTotalReadAsUnsigned)
{
    // A negative number wraps round in 32 bits: -3 is shown as 4294967296 - 3 = 4294967293.
    // 4294967295 is the largest value that fits and must come through unchanged.
    dir.write("data/rekord.dat", "12 -3 4294967295 ");
    // A line break separates values as well as a space does, and the missing third total counts as
    // 0.
    dir.write("data/statistics.dat", "40\n7");
    clickOn(item(1));
    ASSERT_EQ(game.state, ScreenState::Statistics);
    const StatisticsSheet& sheet = game.statistics;
    EXPECT_EQ(sheet.title.getString(), "Statistics");
    EXPECT_FLOAT_EQ(sheet.title.getPosition().y, 54.f);
    EXPECT_EQ(sheet.title.getCharacterSize(), 30u);
    struct Row {
        const char* name;
        const char* record;
        const char* total;
        float y;
    };
    const Row rows[] = {
        {"Realistic", "12", "40", 108.f}, {"Mixed", "4294967293", "7", 270.f}, {"Arcade", "4294967295", "0", 432.f}};
    for (int k = 0; k < 3; ++k) {
        const StatisticsSheet::ModeRows& mode = sheet.modes[k];
        const float y = rows[k].y;
        EXPECT_EQ(mode.name.getString(), rows[k].name);
        EXPECT_FLOAT_EQ(mode.name.getPosition().y, y);
        EXPECT_EQ(mode.recordLabel.getString(), "Record: ");
        EXPECT_EQ(mode.record.getString(), rows[k].record) << k;
        EXPECT_EQ(mode.totalLabel.getString(), "Total: ");
        EXPECT_EQ(mode.total.getString(), rows[k].total) << k;
        EXPECT_EQ(mode.recordLabel.getPosition(), sf::Vector2f(80.f, y + 54.f));
        EXPECT_EQ(mode.totalLabel.getPosition(), sf::Vector2f(80.f, y + 108.f));
        // The number follows the drawn end of its label with a gap of 10, so it moves with the
        // font: a label from 80 with a width of 75 puts the number at 165.
        const sf::FloatRect label = mode.recordLabel.getGlobalBounds();
        EXPECT_EQ(mode.record.getPosition(), sf::Vector2f(label.left + label.width + 10.f, y + 54.f));
        const sf::FloatRect totalLabel = mode.totalLabel.getGlobalBounds();
        EXPECT_EQ(mode.total.getPosition(), sf::Vector2f(totalLabel.left + totalLabel.width + 10.f, y + 108.f));
    }

    // Each opening reads the files again.
    dir.remove("data/rekord.dat");
    dir.remove("data/statistics.dat");
    // This point is off every item and button, so the click does no more than close the sheet.
    clickAt({5.f, 590.f});
    ASSERT_EQ(game.state, ScreenState::Menu);
    clickOn(item(1));
    // Missing files read as zeros. Figures kept from the first opening would still show 12 and 40
    // here.
    for (const StatisticsSheet::ModeRows& mode : game.statistics.modes) {
        EXPECT_EQ(mode.record.getString(), "0");
        EXPECT_EQ(mode.total.getString(), "0");
    }
}

TEST_F(GameTest, StatisticsShowResultsThatCouldNotBeSavedAndSaySo)
{
    // Opened once while nothing has failed, to show that the line is empty then and that the text
    // found later comes from the failed save.
    clickOn(item(1));
    EXPECT_TRUE(game.statistics.saveProblem.getString().isEmpty());
    clickAt({5.f, 590.f});
    // A folder in the record file's place: the save fails, the values stay.
    std::filesystem::create_directory(dir.path() + "/data/rekord.dat");
    // write reports the failure but keeps the values for this run. The path is a folder and cannot
    // be read as a file, so the 9 on the sheet can come only from memory.
    EXPECT_FALSE(ResultFile::write(ResultFile::recordPath, {0, 9, 0}));
    clickOn(item(1));
    ASSERT_EQ(game.state, ScreenState::Statistics);
    const StatisticsSheet& sheet = game.statistics;
    EXPECT_EQ(sheet.modes[1].record.getString(), "9");
    // The folder keeps its start and its end, at the size of the other small texts.
    const sf::String said = sheet.saveProblem.getString();
    // The scratch folder's path can be long, so only its first 8 characters and the closing
    // "/data" are compared. What stands between them may be shortened to fit the line.
    const std::string start = "Results could not be saved to " + dir.path().substr(0, 8);
    EXPECT_EQ(said.substring(0, start.size()).toAnsiString(), start);
    EXPECT_EQ(said.substring(said.getSize() - 5).toAnsiString(), "/data");
    EXPECT_EQ(sheet.saveProblem.getCharacterSize(), 14u);
    // The line has to fit the layout's width of 400 and the free strip between the title and the
    // first mode's name, without touching either.
    const sf::FloatRect line = sheet.saveProblem.getGlobalBounds();
    EXPECT_GE(line.left, 0.f);
    EXPECT_LE(line.left + line.width, 400.f);
    EXPECT_GT(line.top, sheet.title.getGlobalBounds().top + sheet.title.getGlobalBounds().height);
    EXPECT_LT(line.top + line.height, sheet.modes[0].name.getGlobalBounds().top);
}

TEST_F(GameTest, AResizedWindowStillTakesClicksWhereTheItemsAreShown)
{
    // Asserted and not merely expected: the factor of 2 used below holds only if the window really
    // became twice 400 x 600.
    ASSERT_EQ(resizeWindow({800, 1200}), sf::Vector2u(800, 1200));
    // The pointer is over "Credits" as the player sees it: twice its layout position.
    const sf::Vector2f credits = middleOf(item(2));
    // A layout point of (200, 405) becomes pixel (400, 810). The cast drops less than one pixel,
    // which is under half a layout unit and does not leave the text.
    const sf::Vector2i pixel(static_cast<int>(credits.x * 2.f), static_cast<int>(credits.y * 2.f));
    const sf::Vector2f mapped = game.window.mapPixelToCoords(pixel);
    EXPECT_TRUE(item(2).contains(mapped));
    game.handleEvent(Events::mouseButton(sf::Event::MouseButtonPressed, pixel), true);
    EXPECT_EQ(game.state, ScreenState::Credits);
    // The layout itself still comes from the 400 x 600 view.
    menu.enter();
    // enter() lays the menu out again. Had it used the window's width of 800, the item would now
    // stand around x = 400 and not 200.
    EXPECT_FLOAT_EQ(menu.items[0].getPosition().x, 200.f - 0.5f * item(0).width);
}

TEST_F(GameTest, APressAndAReleaseInOneFrameAreOneClickOnEveryElement)
{
    // Each row is one click: the state it starts in, the area whose middle is clicked, and the
    // state and mode expected afterwards.
    struct Case {
        ScreenState state;
        sf::FloatRect target;
        ScreenState after;
        int mode;
    };
    // The bare rectangle has its middle at (10, 590), which is off every item. The last row
    // expects two effects from a single click: the sheet closes and the mode changes.
    const Case cases[] = {
        {ScreenState::Menu, item(0), ScreenState::Play, GameMode::Realistic},
        {ScreenState::Menu, item(1), ScreenState::Statistics, GameMode::Realistic},
        {ScreenState::Menu, item(2), ScreenState::Credits, GameMode::Realistic},
        {ScreenState::Menu, item(3), ScreenState::Exit, GameMode::Realistic},
        {ScreenState::Menu, menu.modeButtons[2].getGlobalBounds(), ScreenState::Menu, GameMode::Arcade},
        {ScreenState::Statistics, {5.f, 585.f, 10.f, 10.f}, ScreenState::Menu, GameMode::Realistic},
        {ScreenState::Credits, menu.modeButtons[1].getGlobalBounds(), ScreenState::Menu, GameMode::Mixed},
    };
    for (const Case& c : cases) {
        // State and mode are set anew for each row, so these rows do not depend on one another.
        game.state = c.state;
        menu.selectMode(GameMode::Realistic);
        // Both events are queued before the frame reads them; the button is up by then.
        game.handleEvent(buttonAt(sf::Event::MouseButtonPressed, middleOf(c.target)), false);
        // The release is handled in whatever state the press has led to. If it counted too, a
        // sheet opened by the press would be closed again at once.
        game.handleEvent(buttonAt(sf::Event::MouseButtonReleased, middleOf(c.target)), false);
        EXPECT_EQ(game.state, c.after) << static_cast<int>(c.state) << " at " << c.target.left << ',' << c.target.top;
        EXPECT_EQ(menu.selectedMode, c.mode);
        // The mode is held twice, in the menu and in the Game. Handling an event must leave both
        // equal, or the game started would not be the one shown.
        EXPECT_EQ(game.selectedMode, c.mode) << "the next game's mode is the one the menu shows";
    }
}

TEST_F(GameTest, APressOffTheItemsDraggedOverPlayDoesNothing)
{
    const sf::Vector2f empty(10.f, 580.f);
    game.handleEvent(buttonAt(sf::Event::MouseButtonPressed, empty), true);
    // The pointer climbs the middle of the layout in steps of 20, against rows 80 apart, so it
    // passes over "Exit", "Credits" and "Statistics" on its way to "Play" with the button down.
    for (float y = 580.f; y > item(0).top; y -= 20.f)
        game.handleEvent(movedTo({200.f, y}), true);
    game.handleEvent(movedTo(middleOf(item(0))), true);
    game.handleEvent(movedTo(middleOf(menu.modeButtons[2].getGlobalBounds())), true);
    game.handleEvent(buttonAt(sf::Event::MouseButtonReleased, middleOf(item(0))), false);
    EXPECT_EQ(game.state, ScreenState::Menu);
    EXPECT_EQ(menu.selectedMode, GameMode::Realistic);

    // The right button is not a click at all.
    sf::Event right = buttonAt(sf::Event::MouseButtonPressed, middleOf(item(0)));
    // Only the button differs from a press that would start a game, so the button alone must be
    // the reason that nothing happens.
    right.mouseButton.button = sf::Mouse::Right;
    game.handleEvent(right, false);
    EXPECT_EQ(game.state, ScreenState::Menu);
}

TEST_F(GameTest, TheKeyboardWalksTheItemsPicksModesAndClosesSheets)
{
    // One key and what must hold after it. highlighted is an index: 0 to 3 are the items, 4 and 5
    // the captions below them, and -1, where a new menu starts, means nothing is lit.
    struct Step {
        sf::Keyboard::Key key;
        int highlighted;
        int mode;
        ScreenState state;
    };
    using K = sf::Keyboard;
    const ScreenState inMenu = ScreenState::Menu;
    // Each row starts from the result of the row above, so a row put in the middle changes what
    // the later ones must expect. The highlight survives a sheet: after "Statistics" is closed
    // with 1 lit, Down goes on to 2.
    const Step steps[] = {
        {K::Down, 0, GameMode::Realistic, inMenu}, // the first arrow lights "Play"
        {K::Down, 1, GameMode::Realistic, inMenu},
        {K::S, 2, GameMode::Realistic, inMenu},
        {K::Down, 3, GameMode::Realistic, inMenu},
        {K::Down, 4, GameMode::Realistic, inMenu}, // the "OPTIONS" caption, a step below "Exit"
        {K::Down, 5, GameMode::Realistic, inMenu}, // "TODAY (T)", a step below it
        {K::Down, 5, GameMode::Realistic, inMenu}, // stops there
        {K::Up, 4, GameMode::Realistic, inMenu},
        {K::Up, 3, GameMode::Realistic, inMenu},
        {K::Up, 2, GameMode::Realistic, inMenu},
        {K::W, 1, GameMode::Realistic, inMenu},
        {K::Up, 0, GameMode::Realistic, inMenu},
        {K::Up, 0, GameMode::Realistic, inMenu},   // stops at "Play"
        {K::Left, 0, GameMode::Realistic, inMenu}, // no mode before "Realistic"
        {K::Right, 0, GameMode::Mixed, inMenu},
        {K::D, 0, GameMode::Arcade, inMenu},
        {K::Right, 0, GameMode::Arcade, inMenu}, // none after "Arcade"
        {K::A, 0, GameMode::Mixed, inMenu},
        {K::Down, 1, GameMode::Mixed, inMenu},
        {K::Enter, 1, GameMode::Mixed, ScreenState::Statistics},
        {K::Down, 1, GameMode::Mixed, ScreenState::Statistics}, // the sheet takes no arrows
        {K::BackSpace, 1, GameMode::Mixed, inMenu},
        {K::Down, 2, GameMode::Mixed, inMenu},
        {K::Space, 2, GameMode::Mixed, ScreenState::Credits},
        {K::Space, 2, GameMode::Mixed, inMenu},
        {K::Up, 1, GameMode::Mixed, inMenu},
        {K::Enter, 1, GameMode::Mixed, ScreenState::Statistics},
        {K::Enter, 1, GameMode::Mixed, inMenu},
        {K::Up, 0, GameMode::Mixed, inMenu},
        {K::Enter, 0, GameMode::Mixed, ScreenState::Play},
    };
    int i = 0;
    for (const Step& step : steps) {
        game.handleEvent(keyPress(step.key), false);
        EXPECT_EQ(menu.highlighted, step.highlighted) << "step " << i;
        EXPECT_EQ(menu.selectedMode, step.mode) << "step " << i;
        EXPECT_EQ(game.selectedMode, step.mode) << "step " << i;
        EXPECT_EQ(game.state, step.state) << "step " << i++;
    }
    EXPECT_EQ(menu.modeLabel.getString(), "Mixed");
}

// One highlight: what shows lit is what Enter opens, whether the pointer or
// a key lit it last. The pointer lights the item it comes to (or rests on);
// leaving the items it puts out what it lit, as a mouse player expects, but
// not what the keys lit.
TEST_F(GameTest, TheHighlightIsLitAloneAndFollowsThePointer)
{
    // Checks the index and the colours together, since the index decides what Enter opens and the
    // colours are what the player sees. For -1 no item matches and all four must be white.
    auto litAlone = [&](int lit, const char* when) {
        EXPECT_EQ(menu.highlighted, lit) << when;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(menu.items[i].getFillColor(), i == lit ? sf::Color::Cyan : sf::Color::White)
                << when << ", item " << i;
    };
    game.menuFrame(1.f / 60.f, middleOf(item(2)));
    litAlone(2, "the pointer resting on Credits as the menu shows");

    game.handleEvent(keyPress(sf::Keyboard::Down), false);
    // The frame gets the same place over "Credits" as before. If each frame simply lit what lies
    // under the pointer, it would undo the key's step from 2 to 3 at once.
    game.menuFrame(1.f / 60.f, middleOf(item(2)));
    litAlone(3, "Down moves the light off the pointer's item, and the resting pointer leaves it there");
    // The pointer's place reaches the menu in two ways, with the move event and with the frame, so
    // both are given the same point.
    game.handleEvent(movedTo({5.f, 590.f}), false);
    game.menuFrame(1.f / 60.f, {5.f, 590.f});
    litAlone(3, "moving off the items keeps what the keys lit");

    game.handleEvent(movedTo(middleOf(item(1))), false);
    game.menuFrame(1.f / 60.f, middleOf(item(1)));
    litAlone(1, "the pointer coming to Statistics");
    // The same move as before, with the opposite result: item 1 was lit by the pointer and goes
    // out, while item 3 was lit by a key and stayed.
    game.handleEvent(movedTo({5.f, 590.f}), false);
    game.menuFrame(1.f / 60.f, {5.f, 590.f});
    litAlone(-1, "the pointer leaving the item it lit");

    game.handleEvent(keyPress(sf::Keyboard::Enter), false);
    EXPECT_EQ(game.state, ScreenState::Menu) << "Enter with nothing lit only lights Play";
    game.menuFrame(1.f / 60.f, {5.f, 590.f});
    litAlone(0, "after Enter with nothing lit");

    // No frame runs between the move and Enter, so the move event itself must set the highlight.
    // Otherwise a fast player would open the item lit before.
    game.handleEvent(movedTo(middleOf(item(3))), false);
    game.handleEvent(keyPress(sf::Keyboard::Enter), false);
    EXPECT_EQ(game.state, ScreenState::Exit) << "Enter opens the item the pointer lit";
}

TEST_F(GameTest, AGamepadAloneReachesEveryScreenAndEveryMode)
{
    // mode is written as a plain number here: 1 is Realistic, 2 is Mixed and 3 is Arcade.
    struct Step {
        sf::Event event;
        int highlighted;
        int mode;
        ScreenState state;
    };
    const ScreenState inMenu = ScreenState::Menu;
    // The D-pad's vertical axis runs against the stick's: -100 is down on the pad, while a
    // positive Y is down on the stick. A push counts once, when it leaves the dead zone, so 90
    // followed by 60 moves the highlight only from 0 to 1.
    const Step steps[] = {
        {padAxis(sf::Joystick::PovY, -100.f), 0, 1, inMenu}, // D-pad down
        {padAxis(sf::Joystick::PovY, 0.f), 0, 1, inMenu},
        {padAxis(sf::Joystick::Y, 90.f), 1, 1, inMenu}, // stick down
        {padAxis(sf::Joystick::Y, 60.f), 1, 1, inMenu}, // still down: no second step
        {padAxis(sf::Joystick::Y, 10.f), 1, 1, inMenu}, // back inside the dead zone
        {padButton(0, true), 1, 1, ScreenState::Statistics},
        {padButton(0, false), 1, 1, ScreenState::Statistics},
        {padButton(1, true), 1, 1, inMenu},
        {padAxis(sf::Joystick::PovY, 100.f), 0, 1, inMenu}, // D-pad up
        {padAxis(sf::Joystick::PovY, 0.f), 0, 1, inMenu},
        {padAxis(sf::Joystick::X, 80.f), 0, 2, inMenu}, // stick right
        {padAxis(sf::Joystick::X, 0.f), 0, 2, inMenu},
        {padAxis(sf::Joystick::PovX, 100.f), 0, 3, inMenu}, // D-pad right
        {padAxis(sf::Joystick::PovX, 0.f), 0, 3, inMenu},
        {padAxis(sf::Joystick::X, -20.f), 0, 3, inMenu},  // inside the dead zone
        {padAxis(sf::Joystick::Z, -100.f), 0, 3, inMenu}, // triggers do nothing
        {padButton(0, true), 0, 3, ScreenState::Play},
    };
    int i = 0;
    for (const Step& step : steps) {
        feedThroughPad(step.event);
        EXPECT_EQ(menu.highlighted, step.highlighted) << "step " << i;
        EXPECT_EQ(menu.selectedMode, step.mode) << "step " << i;
        EXPECT_EQ(game.selectedMode, step.mode) << "step " << i;
        EXPECT_EQ(game.state, step.state) << "step " << i++;
    }

    // Down to "Credits" and "Exit": the last two screens.
    game.state = inMenu;
    // "Play" is still lit from the last row, so two pushes, each let go in between, lead from 0
    // over 1 to 2. After the sheet is closed one more step down reaches 3.
    feedThroughPad(padAxis(sf::Joystick::Y, 100.f));
    feedThroughPad(padAxis(sf::Joystick::Y, 0.f));
    feedThroughPad(padAxis(sf::Joystick::Y, 100.f));
    feedThroughPad(padAxis(sf::Joystick::Y, 0.f));
    feedThroughPad(padButton(0, true));
    EXPECT_EQ(game.state, ScreenState::Credits);
    feedThroughPad(padButton(1, true));
    feedThroughPad(padAxis(sf::Joystick::PovY, -100.f));
    feedThroughPad(padButton(0, true));
    EXPECT_EQ(game.state, ScreenState::Exit);
}

// Today's rain of the chosen mode starts from the menu by T, a click on its
// caption in the side panel, or the keys' (or a pad's) highlight a step
// below OPTIONS and Enter (the pad's A); the game is then today's.
TEST_F(GameTest, TodaysRainStartsFromTheMenuByItsKeyItsCaptionAndThePad)
{
    // Each way is a function, so that its clicks and steps are worked out when it runs, after the
    // menu has been set back for it.
    const std::function<void()> ways[] = {
        [&] { game.handleEvent(keyPress(sf::Keyboard::T), false); },
        [&] { clickOn(menu.todayCaption.getGlobalBounds()); },
        [&] {
            // Six steps from nothing lit give 0, 1, 2, 3, 4 and 5, because the first one only
            // lights "Play".
            for (int i = 0; i < 6; ++i) {
                feedThroughPad(padAxis(sf::Joystick::PovY, -100.f));
                feedThroughPad(padAxis(sf::Joystick::PovY, 0.f));
            }
            EXPECT_EQ(menu.highlighted, MainMenu::todayItem);
            feedThroughPad(padButton(0, true));
        },
    };
    for (const auto& way : ways) {
        game.switchTo(ScreenState::Menu);
        // Puts out what an earlier way may have left lit. The count of six steps in the pad's way
        // holds only from here.
        menu.highlighted = -1;
        menu.selectMode(GameMode::Realistic);
        // Moves the mode off the default, so that Mixed at the end proves the menu's choice was
        // carried into the game.
        game.handleEvent(keyPress(sf::Keyboard::Right), false);
        way();
        EXPECT_EQ(game.state, ScreenState::Today);
        // Choosing today's rain only sets the Today state. No loop runs here to act on it, so the
        // test starts the game itself with the mode the menu left.
        game.startToday(game.selectedMode);
        EXPECT_EQ(game.state, ScreenState::Play);
        EXPECT_TRUE(game.todaysRain);
        EXPECT_EQ(game.selectedMode, GameMode::Mixed);
        // Cleared by hand, so that the next way has to set the flag itself and cannot pass on what
        // this one left.
        game.todaysRain = false;
    }
    // If the two captions overlapped, one click could mean either of them.
    EXPECT_FALSE(menu.todayCaption.getGlobalBounds().intersects(menu.optionsCaption.getGlobalBounds()));
}

TEST_F(GameTest, MMutesForTheSessionAndTheMenuSaysSo)
{
    EXPECT_FALSE(game.sounds.muted());
    game.handleEvent(keyPress(sf::Keyboard::M), false);
    EXPECT_TRUE(game.sounds.muted());
    EXPECT_EQ(game.mutedText.getString(), "MUTED (M)");
    const sf::FloatRect shown = game.mutedText.getGlobalBounds();
    EXPECT_GE(shown.left, 0.f);
    EXPECT_LE(shown.left + shown.width, 400.f);
    EXPECT_LE(shown.top + shown.height, 600.f);
    // The second M is pressed on a sheet, to show that the key works there as well and turns the
    // sound back on.
    game.state = ScreenState::Statistics;
    game.handleEvent(keyPress(sf::Keyboard::M), false);
    EXPECT_FALSE(game.sounds.muted());
    EXPECT_EQ(game.state, ScreenState::Statistics) << "M is no way out of a sheet";
}

TEST_F(GameTest, TheMenuSoundsAMoveAndAChoiceAndMSilencesThemAndTheRain)
{
    using K = sf::Keyboard;
    using Sound = Feedback::Sound;
    EXPECT_FALSE(game.sounds.ambiencePlaying()) << "the rain waits until the first picture is up";
    game.sounds.loadAmbience(); // as the menu does once its first frame is shown
    EXPECT_TRUE(game.sounds.ambiencePlaying()) << "the rain plays under the menu from the start";
    // Used twice in the table. The first time it opens the sheet, and the second time the same
    // point lies under the open sheet, so the click closes it.
    const sf::Event statisticsClick = buttonAt(sf::Event::MouseButtonPressed, middleOf(item(1)));
    // moves and choices are totals since the start and not counts per row, so a row that must stay
    // silent repeats the numbers of the row above.
    struct Step {
        const char* name;
        sf::Event event;
        int moves;   // menu moves heard by now
        int choices; // menu choices heard by now
        bool rain;
        ScreenState state;
    };
    const ScreenState inMenu = ScreenState::Menu;
    // A key that changes nothing is silent, and so is the pointer, even where it lights an item.
    // While muted the menu still works: the highlight goes from "Credits" up to "Statistics" and
    // Enter opens it, yet the totals stay at 6 and 4. Nothing is made up for afterwards, since the
    // next audible move gives 7.
    const Step steps[] = {
        {"the pointer over the title", movedTo(middleOf(menu.title.getGlobalBounds())), 0, 0, true, inMenu},
        {"Down lights Play", keyPress(K::Down), 1, 0, true, inMenu},
        {"Up at the top", keyPress(K::Up), 1, 0, true, inMenu},
        {"Down", keyPress(K::Down), 2, 0, true, inMenu},
        {"Right to Mixed", keyPress(K::Right), 3, 0, true, inMenu},
        {"D to Arcade", keyPress(K::D), 4, 0, true, inMenu},
        {"Right past Arcade", keyPress(K::Right), 4, 0, true, inMenu},
        {"a click on Realistic",
            buttonAt(sf::Event::MouseButtonPressed, middleOf(menu.modeButtons[0].getGlobalBounds())), 5, 0, true,
            inMenu},
        {"the pointer over Exit", movedTo(middleOf(item(3))), 5, 0, true, inMenu},
        {"Up", keyPress(K::Up), 6, 0, true, inMenu},
        {"Enter on Credits", keyPress(K::Enter), 6, 1, true, ScreenState::Credits},
        {"Down on the sheet", keyPress(K::Down), 6, 1, true, ScreenState::Credits},
        {"Space back", keyPress(K::Space), 6, 2, true, inMenu},
        {"a click on Statistics", statisticsClick, 6, 3, true, ScreenState::Statistics},
        {"Backspace back", keyPress(K::BackSpace), 6, 4, true, inMenu},
        {"M", keyPress(K::M), 6, 4, false, inMenu},
        {"Up muted", keyPress(K::Up), 6, 4, false, inMenu},
        {"Enter muted", keyPress(K::Enter), 6, 4, false, ScreenState::Statistics},
        {"a click back, muted", statisticsClick, 6, 4, false, inMenu},
        {"M again", keyPress(K::M), 6, 4, true, inMenu},
        {"Up", keyPress(K::Up), 7, 4, true, inMenu},
        {"Escape leaves unheard", keyPress(K::Escape), 7, 4, true, ScreenState::Exit},
    };
    for (const Step& step : steps) {
        // The button is passed as up even for the clicks, because the press event alone has to be
        // enough.
        game.handleEvent(step.event, false);
        EXPECT_EQ(game.sounds.started(Sound::MenuMove), step.moves) << step.name;
        EXPECT_EQ(game.sounds.started(Sound::MenuChoice), step.choices) << step.name;
        EXPECT_EQ(game.sounds.ambiencePlaying(), step.rain) << step.name;
        EXPECT_EQ(game.state, step.state) << step.name;
    }
}

TEST_F(GameTest, TheSheetsSayHowToGetBack)
{
    // The two sheets have different types, and a braced list needs a single one, so both are cast
    // to their common base.
    for (const Sheet* sheet : {static_cast<const Sheet*>(&game.statistics), static_cast<const Sheet*>(&game.credits)}) {
        // The sheet is opened through switchTo and not by setting state, so its line is checked as
        // it stands after a real change of screen.
        game.switchTo(sheet == &game.statistics ? ScreenState::Statistics : ScreenState::Credits);
        EXPECT_EQ(sheet->backLine.getString(), "Enter, Space or a click: back to the menu");
        const sf::FloatRect line = sheet->backLine.getGlobalBounds();
        EXPECT_GE(line.left, 0.f);
        EXPECT_LE(line.left + line.width, 400.f);
        EXPECT_LE(line.top + line.height, 600.f);
        // The middle of the drawn text is measured: a line from 50 with a width of 300 has it at
        // 200. One unit is allowed for the uneven edges of the letters.
        EXPECT_NEAR(line.left + line.width / 2.f, 200.f, 1.f) << "centred";
    }
    // The statistics' foot holds the page arrows: the line stands above the title.
    const sf::FloatRect back = game.statistics.backLine.getGlobalBounds();
    EXPECT_LT(back.top + back.height, game.statistics.title.getGlobalBounds().top);
}

TEST_F(GameTest, AStalledMenuFrameMovesTheBackdropATenthOfASecond)
{
    // Starting the timer at 0 makes it show exactly how much time the backdrop was given.
    game.backdrop.spawnTimer = 0.f;
    // The 5 seconds are cut to 0.1, or the rain would jump ahead after a stall. The ordinary frame
    // that follows counts in full: 0.1 + 0.016 = 0.116.
    game.menuFrame(5.f, {0.f, 0.f});
    EXPECT_FLOAT_EQ(game.backdrop.spawnTimer, 0.1f);
    game.menuFrame(0.016f, {0.f, 0.f});
    EXPECT_FLOAT_EQ(game.backdrop.spawnTimer, 0.116f);
}

TEST_F(GameTest, ALetterboxedWindowTakesClicksOnItemsAndNoneInTheBars)
{
    ASSERT_EQ(resizeWindow({1000, 600}), sf::Vector2u(1000, 600));
    // The width would allow a scale of 1000 / 400 = 2.5 and the height 600 / 600 = 1. The smaller
    // one is used, which leaves (1000 - 400) / 2 = 300 pixels for each bar.
    Screen::fit(game.window);
    // The scene stands unscaled in the middle, from x = 300 to 700, bars on both sides.
    EXPECT_EQ(game.window.mapCoordsToPixel({0.f, 0.f}), sf::Vector2i(300, 0));
    EXPECT_EQ(game.window.mapCoordsToPixel({400.f, 600.f}), sf::Vector2i(700, 600));

    // Takes raw pixels, unlike the fixture's clicks, because the question is what a pixel outside
    // the scene leads to.
    auto pressAtPixel = [&](int x, int y) {
        game.handleEvent(Events::mouseButton(sf::Event::MouseButtonPressed, {x, y}), false);
    };
    const sf::Vector2f play = middleOf(item(0));
    // 299 and 701 lie just outside the scene's two edges, the others deeper in the bars. All are
    // on the height of "Play", so only x can keep them from starting a game.
    for (int x : {5, 150, 299, 701, 995}) {
        pressAtPixel(x, static_cast<int>(play.y));
        EXPECT_EQ(game.state, ScreenState::Menu) << "a click in a bar at x = " << x;
    }
    pressAtPixel(300 + static_cast<int>(play.x), static_cast<int>(play.y));
    EXPECT_EQ(game.state, ScreenState::Play);
}

TEST(GameCredits, NameTheTeamTheToolsAndTheSfmlBuiltAgainst)
{
    const std::string credits = CreditsSheet::text();
    // Put together from the version macros of the headers this test is compiled with, so the
    // expected text follows an update of the library without a change here.
    const std::string sfml = "SFML " + std::to_string(SFML_VERSION_MAJOR) + "." + std::to_string(SFML_VERSION_MINOR)
                             + "." + std::to_string(SFML_VERSION_PATCH);
    EXPECT_EQ(credits.rfind("Drizzlet team\nno web page yet\nTools:\n", 0), 0u) << credits;
    // Cuts out the version's length plus one for the line break, so SFML must be the very last
    // line and must end with a break.
    EXPECT_EQ(credits.substr(credits.size() - sfml.size() - 1), sfml + "\n");
    int lines = 0;
    for (char c : credits)
        lines += c == '\n';
    // The opening checked above has three lines and SFML is the last, which leaves exactly one
    // line between them. The next check looks for the compiler's name.
    EXPECT_EQ(lines, 5);
#if defined(__GNUC__) && !defined(__clang__)
    // Clang defines __GNUC__ as well, so it is ruled out above. The dot after the number keeps a
    // major version from matching the start of a longer one.
    EXPECT_NE(credits.find("GCC " + std::to_string(__GNUC__) + "."), std::string::npos);
#endif
}

TEST(GameWithoutFont, LogsTheFontAndEndsAtOnce)
{
    ScratchDir dir;
    dir.remove("data/Arial.ttf");
    // The backdrop logs the font first; the game's own entry replaces it.
    Game game;
    // A missing font does not make the constructor throw: the Game exists, but already in Exit,
    // which is why run() below has nothing to do.
    EXPECT_EQ(game.state, ScreenState::Exit);
    // All that follows the first eight characters must match, so a second entry in the log would
    // fail the test. On a log shorter than eight characters substr throws, which fails it too.
    EXPECT_EQ(dir.read("error_log.txt").substr(8), " Brak pliku: data/Arial.ttf\n");
    game.run(); // returns at once
}

TEST(GameProgram, WithoutItsFontExitsWithStatusOneAndOneLineOnStandardError)
{
    ScratchDir dir;
    dir.remove("data/Arial.ttf");
    // The binary's path is a string literal joined with the redirection when this is compiled. The
    // shell writes stderr.txt to the current folder, where dir.read then finds it.
    const int status = std::system(DRIZZLET_BINARY " 2> stderr.txt");
    // std::system returns a wait status and not the exit code. WEXITSTATUS has a meaning only if
    // the program ended by itself, so a crash must stop the test here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string err = dir.read("stderr.txt");
    // OpenAL or the font loader may add their own lines; ours is exactly one.
    int ours = 0;
    // Each search starts one character after the last match, so no match is counted twice and the
    // loop ends when find returns npos.
    for (std::size_t at = err.find("drizzlet:"); at != std::string::npos; at = err.find("drizzlet:", at + 1))
        ++ours;
    EXPECT_EQ(ours, 1) << err;
    EXPECT_NE(err.find("data/Arial.ttf"), std::string::npos);
    EXPECT_EQ(dir.read("error_log.txt").substr(8), " Brak pliku: data/Arial.ttf\n");
}

TEST(GamesPlayed, CountsAModesGamesInTheHistoryFile)
{
    // gamesPlayed is called without a Game object, so no window is opened and the folder can do
    // without media.
    ScratchDir dir(ScratchDir::Media::None);
    EXPECT_EQ(Game::gamesPlayed(GameMode::Mixed), 0) << "no history: a first game";
    // A damaged line and a torn last line are no games.
    dir.write("data/history.dat", "1765891200 2 4 30\n1765891300 1 -1 12\nbroken\n1765891400 2 7 61\n1765891500 2 1");
    // The second number of a line is its mode. The first and fourth lines give Mixed two games.
    // The second gives Realistic one, although it holds a -1. "broken" is skipped, and the last
    // line has only three of its four numbers.
    const std::pair<int, int> cases[] = {{GameMode::Realistic, 1}, {GameMode::Mixed, 2}, {GameMode::Arcade, 0}};
    for (auto [mode, games] : cases)
        EXPECT_EQ(Game::gamesPlayed(mode), games) << mode;
}

// With one switch the menus are walked by the switch alone: pressed and let
// go, the highlight moves on through the items, the options caption and the
// mode, round to the first; held half a second (the frames' seconds adding
// up), it chooses what is lit. Its key, a pad's A (Enter) and a click alike.
TEST_F(GameTest, OneSwitchWalksTheMenusAndItsHoldChooses)
{
    game.settings.setNumber(Settings::OneSwitch, 1);
    // A corner away from the items: with one switch the place of a click does not matter, only how
    // long the button is held.
    const sf::Event click = buttonAt(sf::Event::MouseButtonPressed, {20.f, 20.f});
    const sf::Event unclick = buttonAt(sf::Event::MouseButtonReleased, {20.f, 20.f});
    struct Way {
        const char* name;
        sf::Event press, release;
    };
    // Without the setting these three would do different things: change the mode, open the lit
    // item, or click on a place. The pad's A appears as the Enter key it is translated to.
    const Way ways[] = {
        {"the first Right key", keyPress(sf::Keyboard::Right), Events::release(sf::Keyboard::Right)},
        {"a pad's A", keyPress(sf::Keyboard::Enter), Events::release(sf::Keyboard::Enter)},
        {"a click", click, unclick},
    };
    // A tenth of a second passes between press and release, well below the limit, so the release
    // counts as a step.
    auto tap = [&](const Way& way) {
        game.handleEvent(way.press, false);
        game.menuFrame(0.1f, {0.f, 0.f});
        game.handleEvent(way.release, false);
    };
    // Six frames of 0.1 add up to 0.6 seconds, clearly over the half second. Five would land on
    // the limit itself, where rounding could decide. The choice falls during the frames, before
    // the release.
    auto hold = [&](const Way& way) {
        game.handleEvent(way.press, false);
        for (int frame = 0; frame < 6; ++frame)
            game.menuFrame(0.1f, {0.f, 0.f});
        game.handleEvent(way.release, false);
    };
    for (const Way& way : ways) {
        game.switchTo(ScreenState::Menu);
        menu.highlighted = -1;
        std::vector<int> lit;
        // There are seven stops, so the eighth tap shows the walk coming round to 0. The first tap
        // starts from nothing lit.
        for (int i = 0; i < 8; ++i) {
            tap(way);
            lit.push_back(menu.highlighted);
        }
        EXPECT_EQ(
            lit, (std::vector<int>{0, 1, 2, 3, MainMenu::optionsItem, MainMenu::todayItem, MainMenu::modeItem, 0}))
            << way.name;
        EXPECT_EQ(game.state, ScreenState::Menu) << way.name << ": a tap chooses nothing";
        // Onto the mode: each hold takes the next one, round to the first.
        for (int i = 0; i < 6; ++i)
            tap(way);
        // From 0 the six taps pass 1, 2, 3, the options caption and today's rain, and end on the
        // mode.
        ASSERT_EQ(menu.highlighted, MainMenu::modeItem);
        // A frame of no length brings the colours up to date without adding to any hold.
        game.menuFrame(0.f, {0.f, 0.f});
        EXPECT_EQ(menu.modeLabel.getFillColor(), sf::Color::Cyan) << way.name << ": the mode lit";
        hold(way);
        EXPECT_EQ(game.selectedMode, GameMode::Mixed) << way.name;
        EXPECT_EQ(menu.highlighted, MainMenu::modeItem) << way.name << ": its release steps nowhere";
        hold(way);
        // Two holds lead from Mixed over Arcade round to Realistic, so the choice does not stop at
        // the last mode as the Right key does.
        hold(way);
        EXPECT_EQ(game.selectedMode, GameMode::Realistic) << way.name;
        // Statistics, chosen by a hold and closed by the next.
        tap(way);
        // From the mode the first tap goes round to "Play" and the second to "Statistics".
        tap(way);
        ASSERT_EQ(menu.highlighted, 1);
        hold(way);
        EXPECT_EQ(game.state, ScreenState::Statistics) << way.name;
        hold(way);
        EXPECT_EQ(game.state, ScreenState::Menu) << way.name;
    }
    // Play, held: a game is to be played.
    menu.highlighted = 0;
    hold(ways[0]);
    EXPECT_EQ(game.state, ScreenState::Play);
}

// On the options sheet one switch walks the rows and then the way back; a
// hold toggles a switch, steps a number round, or closes the sheet.
TEST_F(GameTest, OneSwitchWalksTheOptionsAndBack)
{
    game.settings.setNumber(Settings::OneSwitch, 1);
    const sf::Keyboard::Key key = sf::Keyboard::Right;
    auto tap = [&] {
        game.handleEvent(keyPress(key), false);
        game.handleEvent(Events::release(key), false);
    };
    auto hold = [&] {
        game.handleEvent(keyPress(key), false);
        // A single frame of exactly the limit is enough to choose. The frame's seconds count in
        // full for the hold, while the backdrop is given no more than 0.1 of them.
        game.menuFrame(OneSwitch::holdSeconds, {0.f, 0.f});
        game.handleEvent(Events::release(key), false);
    };
    game.switchTo(ScreenState::Options);
    OptionsSheet& sheet = game.options;
    // Tapping until the row is lit keeps the test free of the number of rows above it. The loop
    // ends only because the walk reaches that row.
    while (sheet.lit != Settings::Speed)
        tap();
    hold();
    EXPECT_EQ(game.settings.speed(), 50) << "from the top round to the bottom";
    hold();
    EXPECT_EQ(game.settings.speed(), 60);
    // Settings::read() gets the values from the file again, so this shows that the change was
    // written and not just kept in the Game.
    EXPECT_EQ(Settings::read().speed(), 60) << "saved at once";
    tap();
    ASSERT_EQ(sheet.lit, Settings::OneSwitch);
    // The one-switch row is passed by taps alone. A hold there would turn the setting off and end
    // the walk this test depends on.
    while (sheet.lit != Settings::Flashes)
        tap();
    hold();
    EXPECT_FALSE(game.settings.flashes());
    while (sheet.lit != OptionsSheet::defaultsRow)
        tap();
    // After the last row the walk goes to the way back before it starts over, so one tap more is
    // enough.
    tap();
    EXPECT_TRUE(sheet.backLit);
    game.menuFrame(0.f, {0.f, 0.f});
    EXPECT_EQ(sheet.hints[1].getFillColor(), sf::Color::Cyan) << "the way back lit";
    // lit and backLit are separate, so the last row must go dark when the way back lights up, or
    // two things would seem chosen.
    EXPECT_NE(sheet.lines[OptionsSheet::defaultsRow].label.getFillColor(), sf::Color::Cyan);
    hold();
    EXPECT_EQ(game.state, ScreenState::Menu);
    // Still on, because the walk crossed both its own row and the row of the defaults without a
    // hold on either.
    EXPECT_TRUE(game.settings.oneSwitch());
}
