/*
 * Drives a Game with made-up key, mouse and pad events and checks what its options sheet lights,
 * changes, saves and shows. A pad's event passes through game.gamepad first, which turns it into
 * keys for game.handleEvent. A change is then looked for in several places: in game.settings, in
 * the settings file read afresh, in the sheet's own texts, and in what the setting controls, such
 * as the sound volume. Rows are numbered by the constants of Settings, with
 * OptionsSheet::defaultsRow as the last. The listener's volume and the installed catalogue outlive
 * a Game, so some of the clean-up here touches neither game nor sheet.
 */
#include "app/Game.hpp"
#include "files/Catalogue.hpp"
#include "files/KeyNames.hpp"
#include "files/Language.hpp"
#include "gameplay/KeyBindings.hpp"
#include "support/Events.hpp"
#include "support/ScratchDir.hpp"

#include <gtest/gtest.h>

#include <SFML/Audio/Listener.hpp>

#include <algorithm>

namespace {

using K = sf::Keyboard;

using Events::middleOf;

// The scratch directory is declared before the game, so it is there before the game touches a file
// and goes away after the game is destroyed. sheet refers into game and is no copy: a test that
// sets sheet.lit changes the row the game's next key acts on.
struct OptionsSheetTest : ::testing::Test {
    ScratchDir dir;
    Game game;
    OptionsSheet& sheet = game.options;

    // SFML keeps one global volume for the whole process. Without this, a test that turned the
    // volume down would leave it so for the next one.
    ~OptionsSheetTest() override { sf::Listener::setGlobalVolume(100.f); }

    void key(K::Key code) { game.handleEvent(Events::press(code), false); }
    // Events carry window pixels while the sheet's texts and boxes are measured in scene units, so
    // the point is mapped back to a pixel first. The true says the left button is held. The frame
    // after it runs with the pointer still at that point.
    void clickAt(sf::Vector2f at)
    {
        game.handleEvent(Events::mouseButton(sf::Event::MouseButtonPressed, game.window.mapCoordsToPixel(at)), true);
        game.menuFrame(0.f, at);
    }
    void moveTo(sf::Vector2f at) { game.handleEvent(Events::mouseMoved(game.window.mapCoordsToPixel(at)), false); }
    // A pad's event as the controls pass it on: its keys, then itself.
    void pad(const sf::Event& event)
    {
        for (const sf::Event& key : game.gamepad.translate(event, false))
            game.handleEvent(key, false);
        game.handleEvent(event, false);
    }
    void open()
    {
        game.switchTo(ScreenState::Options);
        game.menuFrame(0.f, {0.f, 0.f});
    }
    // What the file holds now, read back as the next start reads it.
    Settings saved() const { return Settings::read(); }
    // The row is used as an index with no check here, so it must be one of the Settings rows or
    // defaultsRow, never a negative number.
    const OptionsSheet::Line& line(int row) const { return sheet.lines[static_cast<std::size_t>(row)]; }
    // The text the sheet shows, which can differ from what the file holds: a speed of 50 is "50 %"
    // here but "50" from settings.text(), and two keys are parted by a comma here but by a space
    // there.
    std::string value(int row) const { return line(row).value.getString().toAnsiString(); }
};

} // namespace

// Runs the ways one after another on a single game, so each round has to hand the menu back as it
// found it: sheet closed, pad button up, nothing highlighted.
TEST_F(OptionsSheetTest, OpensFromTheMenuByOTheCaptionTheHighlightAndThePadWithItsFirstRowLit)
{
    struct Way {
        const char* name;
        std::function<void()> open;
    };
    const Way ways[] = {
        {"the O key", [&] { key(K::O); }},
        {"a click on the caption", [&] { clickAt(middleOf(game.menu.optionsCaption.getGlobalBounds())); }},
        {"the highlight a step below Exit",
            [&] {
                // With nothing lit the highlight is -1 and the first Down lights item 0, so five
                // Downs come to item 4, which has to be the options caption.
                for (int i = 0; i < 5; ++i)
                    key(K::Down);
                EXPECT_EQ(game.menu.highlighted, MainMenu::optionsItem);
                game.menuFrame(0.f, {0.f, 0.f});
                EXPECT_EQ(game.menu.optionsCaption.getFillColor(), sf::Color::Cyan) << "lit like an item";
                key(K::Enter);
            }},
        {"the pad's fourth button", [&] { pad(Events::padButton(0, 3, true)); }},
    };
    for (const Way& way : ways) {
        ASSERT_EQ(game.state, ScreenState::Menu) << way.name;
        way.open();
        EXPECT_EQ(game.state, ScreenState::Options) << way.name;
        EXPECT_EQ(sheet.lit, 0) << way.name;
        // Leaves another row lit on purpose. The next way of opening must start at row 0 again,
        // which would go unnoticed if the sheet were closed with row 0 still lit.
        sheet.lit = 5;
        key(K::Escape);
        EXPECT_EQ(game.state, ScreenState::Menu) << way.name << ": Escape only closes the sheet";
        // Lets go of the button the last way pressed. For the other ways it is a release without a
        // press, which must do nothing.
        pad(Events::padButton(0, 3, false));
        // Back to nothing lit. The five Downs above count from -1 and would end on another item if
        // an earlier way had left one highlighted.
        game.menu.highlighted = -1;
    }
}

// Plays one long walk down the sheet, then checks the key bindings that come of it, and last
// resets everything from the defaults row.
TEST_F(OptionsSheetTest, KeysReachEveryRowAndEachChangeIsSavedAndAppliedAtOnce)
{
    open();
    struct Step {
        K::Key key;
        int lit;
        const char* row; // the lit row's setting after the key, as the file writes it
    };
    // The steps are one continuous session: a step's expected row and text depend on all the steps
    // before it, so adding, removing or moving one can change what the later ones must expect.
    // Volume, for example, goes 100, 100, 90, 80, and that 80 is checked again after the loop. A
    // step with Enter on a row of keys starts the wait, and the next step's key is taken as the
    // new binding instead of moving the highlight.
    const Step steps[] = {
        {K::Right, Settings::Volume, "100"}, // already the loudest
        {K::Left, Settings::Volume, "90"},
        {K::A, Settings::Volume, "80"},
        {K::Down, Settings::Ambience, "60"},
        {K::Left, Settings::Ambience, "50"},
        {K::D, Settings::Ambience, "60"},
        {K::S, Settings::Fullscreen, "0"},
        {K::Enter, Settings::Fullscreen, "1"},
        {K::Right, Settings::Fullscreen, "0"},
        {K::Space, Settings::Fullscreen, "1"},
        {K::Down, Settings::Language, "auto"},
        {K::Right, Settings::Language, "en"},
        {K::Left, Settings::Language, "auto"},
        {K::Left, Settings::Language, "pl"}, // round the choices
        {K::Enter, Settings::Language, "auto"},
        {K::Down, Settings::Mouse, "1"}, // the mouse steers, or not
        {K::Left, Settings::Mouse, "0"},
        {K::Enter, Settings::Mouse, "1"},
        {K::Down, Settings::Hints, "1"}, // the first games' hint
        {K::Right, Settings::Hints, "0"},
        {K::Space, Settings::Hints, "1"},
        {K::Down, Settings::BackgroundFps, "15"},
        {K::Left, Settings::BackgroundFps, "10"},
        {K::Right, Settings::BackgroundFps, "15"},
        {K::Right, Settings::BackgroundFps, "20"},
        {K::Right, Settings::BackgroundFps, "30"},
        {K::Right, Settings::BackgroundFps, "0"}, // the full rate
        {K::Right, Settings::BackgroundFps, "0"}, // and nothing faster
        {K::Left, Settings::BackgroundFps, "30"},
        {K::Enter, Settings::BackgroundFps, "30"}, // Enter changes no rate
        {K::Down, Settings::Name, ""},             // no name given yet
        {K::Enter, Settings::Name, ""},            // and none to forget
        {K::Right, Settings::Name, ""},            // a name doesn't step
        {K::Down, Settings::Speed, "100"},
        {K::Right, Settings::Speed, "100"}, // already full speed
        {K::Left, Settings::Speed, "90"},
        {K::A, Settings::Speed, "80"},
        {K::D, Settings::Speed, "90"},
        {K::Left, Settings::Speed, "80"},
        {K::Left, Settings::Speed, "70"},
        {K::Left, Settings::Speed, "60"},
        {K::Left, Settings::Speed, "50"},
        {K::Left, Settings::Speed, "50"}, // and no slower
        {K::Enter, Settings::Speed, "50"},
        {K::Down, Settings::OneSwitch, "0"},
        {K::Enter, Settings::OneSwitch, "1"},
        {K::Left, Settings::OneSwitch, "0"},
        {K::Down, Settings::Flashes, "1"},
        {K::Space, Settings::Flashes, "0"},
        {K::Right, Settings::Flashes, "1"},
        {K::Enter, Settings::Flashes, "0"},
        {K::Down, Settings::Ghost, "40"}, // the race's ghost
        {K::Left, Settings::Ghost, "30"},
        {K::Left, Settings::Ghost, "20"},
        {K::Left, Settings::Ghost, "10"},
        {K::Left, Settings::Ghost, "0"}, // hidden
        {K::Left, Settings::Ghost, "0"},
        {K::Right, Settings::Ghost, "10"},
        {K::Enter, Settings::Ghost, "10"},
        {K::Down, Settings::Panning, "1"}, // the drops' sounds placed by lane
        {K::Left, Settings::Panning, "0"},
        {K::Enter, Settings::Panning, "1"},
        {K::Down, Settings::Speech, "0"}, // the menus spoken
        {K::Right, Settings::Speech, "1"},
        {K::Space, Settings::Speech, "0"},
        {K::Down, Settings::Left, "Left A"},
        {K::Enter, Settings::Left, "Left A"}, // waits for a key
        {K::J, Settings::Left, "J Left"},     // the old first key comes second
        {K::Down, Settings::Down, "Down S"},
        {K::Enter, Settings::Down, "Down S"},
        {K::Left, Settings::Down, "Left S"}, // taken from Left, which gets Down in its place
        {K::Down, Settings::Right, "Right D"},
        {K::Enter, Settings::Right, "Right D"},
        {K::J, Settings::Right, "J D"}, // and J, which Left gives up for Right
        {K::Down, Settings::Pause, "P Pause"},
        {K::Enter, Settings::Pause, "P Pause"},
        {K::Escape, Settings::Pause, "P Pause"}, // keeps the keys, and the sheet stays
        {K::Down, Settings::Mute, "M"},
        {K::Enter, Settings::Mute, "M"},
        {K::K, Settings::Mute, "K M"},
        {K::Enter, Settings::Mute, "K M"},
        {K::L, Settings::Mute, "L K"}, // M is no mute key any more
        {K::Up, Settings::Pause, "P Pause"},
        {K::W, Settings::Right, "J D"},
    };
    int i = 0;
    for (const Step& step : steps) {
        key(step.key);
        // Stops the test at once if a key closed the sheet, since the keys that follow would then
        // act on the menu and fail for a reason of no interest.
        ASSERT_EQ(game.state, ScreenState::Options) << "step " << i;
        EXPECT_EQ(sheet.lit, step.lit) << "step " << i;
        EXPECT_EQ(game.settings.text(sheet.lit), step.row) << "step " << i;
        // Reads the file again after each key, so a change that was saved only when the sheet
        // closes would fail here.
        EXPECT_EQ(saved(), game.settings) << "step " << i++;
    }
    // How Left came to this: it starts as "Left A". J, bound to nothing, goes first and pushes
    // Left to second place, so A falls out: "J Left". The Down row then takes Left and gives its
    // own first key in return: "J Down". The Right row takes J and gives Right: "Right Down". So a
    // free key shifts the old ones along, while a key in use is exchanged for the first key of the
    // row that takes it.
    EXPECT_EQ(game.settings.text(Settings::Left), "Right Down");
    EXPECT_EQ(game.settings.speed(), 50);
    EXPECT_EQ(value(Settings::Speed), "50 %");
    EXPECT_FLOAT_EQ(sf::Listener::getGlobalVolume(), 80.f);
    EXPECT_EQ(value(Settings::Left), "Right, Down");

    // The game from now on takes the new keys; the old ones do nothing of theirs.
    const KeyBindings bindings = KeyBindings::of(game.settings);
    EXPECT_EQ(bindings.actionOf(K::J), KeyBindings::Right);
    EXPECT_EQ(bindings.actionOf(K::Right), KeyBindings::Left);
    EXPECT_EQ(bindings.actionOf(K::L), KeyBindings::Mute);
    // M and A were each the key that fell out when a free key came in: M when L followed K on the
    // Mute row, A when J came to Left. No other action picked them up.
    EXPECT_EQ(bindings.actionOf(K::M), KeyBindings::None);
    EXPECT_EQ(bindings.actionOf(K::A), KeyBindings::None);

    // The walk ended on the Right row. Down still moves the highlight although the game now binds
    // that key to Left: the sheet's own arrows don't follow the bindings being edited. W moved it
    // up in the last step in the same way.
    for (int down = 0; down < 5; ++down)
        key(K::Down);
    EXPECT_EQ(sheet.lit, OptionsSheet::defaultsRow);
    key(K::Down);
    EXPECT_EQ(sheet.lit, OptionsSheet::defaultsRow) << "the last row stays lit";
    key(K::Enter);
    // A default Settings is the measure for the reset, in memory and in the file. The volume has
    // to follow as well, from 80 back to 100, without the sheet being closed first.
    EXPECT_EQ(game.settings, Settings());
    EXPECT_EQ(saved(), Settings());
    EXPECT_FLOAT_EQ(sf::Listener::getGlobalVolume(), 100.f);
    EXPECT_FALSE(sheet.unsaved);
}

// Follows the M key through both of its meanings: it mutes while the sheet is merely open, becomes
// a binding while a key is awaited, and then no longer mutes at all.
TEST_F(OptionsSheetTest, TheMuteKeysMuteButAreBoundWhileAKeyIsAwaited)
{
    open();
    key(K::M);
    EXPECT_TRUE(game.sounds.muted());
    key(K::M);
    EXPECT_FALSE(game.sounds.muted());
    // Set directly rather than by walking down the rows; Enter then acts on whichever row is lit.
    sheet.lit = Settings::Left;
    key(K::Enter);
    key(K::M); // Left takes M, Mute takes Left's old first key
    EXPECT_FALSE(game.sounds.muted());
    EXPECT_EQ(game.settings.text(Settings::Left), "M A");
    EXPECT_EQ(game.settings.text(Settings::Mute), "Left");
    // The wait ended when M was taken, so this Escape closes the sheet, and the keys below are
    // pressed in the menu.
    key(K::Escape);
    key(K::M);
    EXPECT_FALSE(game.sounds.muted()) << "M moves the bucket now";
    key(K::Left);
    EXPECT_TRUE(game.sounds.muted()) << "the new mute key mutes in the menu too";
    EXPECT_FLOAT_EQ(sf::Listener::getGlobalVolume(), 100.f) << "muting leaves the volume as it is";
    EXPECT_EQ(game.settings.volume(), 100);
}

// Goes from lighting rows by pointer to clicks on arrows, values and bars, then to the wait for a
// key, and ends with a click that closes the sheet.
TEST_F(OptionsSheetTest, TheMouseLightsRowsAndClicksTheirValuesAndArrows)
{
    open();
    moveTo(middleOf(line(Settings::Pause).area));
    EXPECT_EQ(sheet.lit, Settings::Pause);
    // Runs a frame before the colours are read. The pointer given here is in the corner, on no
    // row, and the row lit by the earlier move must stay lit.
    game.menuFrame(0.f, {0.f, 0.f});
    EXPECT_EQ(line(Settings::Pause).label.getFillColor(), sf::Color::Cyan);
    EXPECT_EQ(line(Settings::Volume).label.getFillColor(), sf::Color::White);

    // These three measure the texts as they stand when called. The table below calls them before
    // its first click, so its points don't follow a value whose width changes on the way.
    auto less = [&](int row) { return middleOf(line(row).less.getGlobalBounds()); };
    auto more = [&](int row) { return middleOf(line(row).more.getGlobalBounds()); };
    auto onValue = [&](int row) { return middleOf(line(row).value.getGlobalBounds()); };
    // The second bar, index 1, belongs to Ambience. A click three tenths along it gives 30, and
    // one a single unit from its left end gives 0.
    const sf::FloatRect bar = sheet.barFrames[1].getGlobalBounds();
    // Arcade's drop in the menu lies under a row of the sheet, beside its value.
    const sf::Vector2f arcade = middleOf(game.menu.modeButtons[2].getGlobalBounds());
    int underArcade = 0;
    // Looks for the row lying over that point. If none does, the count ends at rowCount.
    while (underArcade < OptionsSheet::rowCount && !line(underArcade).area.contains(arcade))
        ++underArcade;
    // Rules out having found no row, and also the rows of keys, where a click anywhere in the row
    // starts waiting for a key instead of doing nothing.
    ASSERT_LT(underArcade, Settings::firstAction);
    // Taken before the clicks, so it holds only while no earlier click in the table changes this
    // row. The string is kept in a variable because the table stores just a pointer to its
    // characters.
    const std::string besideArcade = game.settings.text(underArcade);
    struct Click {
        sf::Vector2f at;
        int row;
        const char* value;
    };
    // The order counts here too: each click starts from the values the earlier ones left, and the
    // click that starts the wait for a key must come last, since a further click would only end
    // that wait.
    const Click clicks[] = {
        {less(Settings::Volume), Settings::Volume, "90"}, {less(Settings::Volume), Settings::Volume, "80"},
        {more(Settings::Volume), Settings::Volume, "90"},
        {{bar.left + bar.width * 0.3f, bar.top + 2.f}, Settings::Ambience, "30"}, // on the bar: there
        // Over Arcade's drop, beside a row's value: the sheet's, and nothing.
        {arcade, underArcade, besideArcade.c_str()}, {{bar.left + 1.f, bar.top + 2.f}, Settings::Ambience, "0"},
        {more(Settings::Fullscreen), Settings::Fullscreen, "1"},
        {onValue(Settings::Fullscreen), Settings::Fullscreen, "0"},
        {less(Settings::Language), Settings::Language, "pl"}, {onValue(Settings::Language), Settings::Language, "auto"},
        {onValue(Settings::Down), Settings::Down, "Down S"}, // now a key is awaited
    };
    int i = 0;
    for (const Click& click : clicks) {
        clickAt(click.at);
        ASSERT_EQ(game.state, ScreenState::Options) << "click " << i;
        EXPECT_EQ(sheet.lit, click.row) << "click " << i;
        EXPECT_EQ(game.settings.text(click.row), click.value) << "click " << i++;
    }
    EXPECT_EQ(game.sounds.ambienceVolume(), 0) << "the rain takes its own volume at once";
    EXPECT_TRUE(sheet.choosingKey);
    EXPECT_EQ(game.menu.selectedMode, GameMode::Realistic) << "the Arcade drop under the bar was not chosen";
    EXPECT_EQ(value(Settings::Down), "press a key");
    EXPECT_EQ(sheet.hints[0].getString(), "Press the new key; Escape keeps the old ones");
    clickAt(middleOf(line(Settings::Volume).area)); // gives the waiting up, nothing else
    EXPECT_FALSE(sheet.choosingKey);
    EXPECT_EQ(game.settings.text(Settings::Volume), "90");
    // Anywhere in a row of keys will do to start the wait, not just its value. N is bound to
    // nothing, so it goes first and M becomes the second key.
    clickAt(middleOf(line(Settings::Mute).area));
    key(K::N);
    EXPECT_EQ(game.settings.text(Settings::Mute), "N M");
    clickAt(middleOf(line(OptionsSheet::defaultsRow).label.getGlobalBounds()));
    EXPECT_EQ(game.settings, Settings());
    EXPECT_EQ(saved(), Settings());
    EXPECT_EQ(game.sounds.ambienceVolume(), 60);
    clickAt(middleOf(sheet.title.getGlobalBounds()));
    EXPECT_EQ(game.state, ScreenState::Menu) << "a click beside the rows closes the sheet";
}

// Works the sheet by pad alone: D-pad and stick to move and change, A to choose, B to go back and
// Y to open or close.
TEST_F(OptionsSheetTest, APadWalksTheRowsChangesThemAndClosesTheSheet)
{
    // Downward has opposite signs on the two controls: -100 on the D-pad's PovY, but a positive
    // value on the stick's Y. Each push is followed by a return to 0, so that the next one counts
    // as a new press.
    auto axis = [](sf::Joystick::Axis which, float position) { return Events::padMoved(0, which, position); };
    auto button = [&](unsigned which) {
        pad(Events::padButton(0, which, true));
        pad(Events::padButton(0, which, false));
    };
    open();
    pad(axis(sf::Joystick::PovX, -100.f)); // D-pad left
    pad(axis(sf::Joystick::PovX, 0.f));
    EXPECT_EQ(game.settings.volume(), 90);
    pad(axis(sf::Joystick::PovY, -100.f)); // D-pad down, twice
    pad(axis(sf::Joystick::PovY, 0.f));
    pad(axis(sf::Joystick::Y, 80.f));
    pad(axis(sf::Joystick::Y, 0.f));
    EXPECT_EQ(sheet.lit, Settings::Fullscreen);
    button(Gamepad::buttonA);
    EXPECT_TRUE(game.settings.fullscreen());
    button(Gamepad::buttonB);
    EXPECT_EQ(game.state, ScreenState::Menu);
    button(Gamepad::buttonY);
    EXPECT_EQ(game.state, ScreenState::Options);
    // The sheet was opened afresh, so row 0 is lit and the number of pushes equals the number of
    // the row to reach.
    for (int down = 0; down < Settings::Pause; ++down) {
        pad(axis(sf::Joystick::PovY, -100.f));
        pad(axis(sf::Joystick::PovY, 0.f));
    }
    button(Gamepad::buttonA);
    EXPECT_TRUE(sheet.choosingKey);
    button(Gamepad::buttonB); // a pad's B gives the waiting up rather than bind Backspace
    EXPECT_FALSE(sheet.choosingKey);
    EXPECT_EQ(game.settings.text(Settings::Pause), "P Pause");
    EXPECT_EQ(game.state, ScreenState::Options);
    button(Gamepad::buttonY);
    EXPECT_EQ(game.state, ScreenState::Menu);
    EXPECT_EQ(saved(), game.settings);
}

// Escape here goes back to the menu, unlike on the statistics sheet, where it ends the program. A
// request to close the window must still get past the sheet.
TEST_F(OptionsSheetTest, BackspaceOAndEscapeCloseItAndACloseRequestEndsTheProgram)
{
    for (K::Key closing : {K::Escape, K::BackSpace, K::O}) {
        open();
        key(closing);
        EXPECT_EQ(game.state, ScreenState::Menu) << closing;
    }
    open();
    game.handleEvent(Events::plain(sf::Event::Closed), false);
    EXPECT_EQ(game.state, ScreenState::Exit);
}

// Made without the fixture because this game needs a settings path of its own.
TEST(OptionsSheet, AFolderThatCannotBeWrittenKeepsTheChoicesAndSaysSo)
{
    ScratchDir dir;
    // The folder doesn't exist and must not be created either, as the check near the end shows, so
    // the first save fails.
    Game game(Settings(), "no-such-folder/settings.txt");
    game.switchTo(ScreenState::Options);
    EXPECT_FALSE(game.options.unsaved) << "nothing to say before a change";
    game.handleEvent(Events::press(K::Left), false);
    EXPECT_TRUE(game.options.unsaved);
    EXPECT_EQ(game.settings.volume(), 90) << "the choice holds";
    EXPECT_FLOAT_EQ(sf::Listener::getGlobalVolume(), 90.f);
    // A second change after the failed save: Ambience goes from its default 60 to 50, so one
    // failure must not stop later changes from being taken.
    game.handleEvent(Events::press(K::Down), false);
    game.handleEvent(Events::press(K::Left), false);
    EXPECT_EQ(game.settings.ambience(), 50) << "the sheet keeps working";
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(400, 600));
    game.drawMenu(target);
    EXPECT_EQ(game.options.notSaved.getString(), "Could not save: these settings last until the game closes.");
    // The scene is 400 units wide, so the notice has to leave at least 20 of them free.
    EXPECT_LE(game.options.notSaved.getGlobalBounds().width, 380.f);
    game.handleEvent(Events::press(K::Escape), false);
    EXPECT_EQ(game.state, ScreenState::Menu);
    EXPECT_FALSE(dir.exists("no-such-folder/settings.txt"));
    // No fixture destructor runs for this test, so it puts the process-wide volume back itself.
    sf::Listener::setGlobalVolume(100.f);
}

// Settings handed to the constructor must take effect with no event or frame in between, so the
// checks follow straight after it.
TEST(OptionsSheet, TheSettingsReadAtStartSetTheVolumeAndTheWindow)
{
    ScratchDir dir;
    Settings settings;
    settings.setNumber(Settings::Volume, 40);
    settings.setNumber(Settings::Fullscreen, 1);
    settings.setNumber(Settings::Ambience, 30);
    {
        Game game(settings);
        EXPECT_EQ(game.sounds.ambienceVolume(), 30);
        EXPECT_FLOAT_EQ(sf::Listener::getGlobalVolume(), 40.f);
        EXPECT_TRUE(game.screen.fullscreen);
        const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
        // In fullscreen the window takes the desktop's size rather than the scene's, so the
        // expected size is asked of the machine the test runs on.
        EXPECT_EQ(game.window.getSize(), sf::Vector2u(desktop.width, desktop.height));
        sf::Listener::setGlobalVolume(100.f);
    }
}

TEST(OptionsSheet, EveryRowFitsTheSheet)
{
    ScratchDir dir;
    Game game;
    Settings& settings = game.settings;
    // The widest keys there are, two to an action.
    ASSERT_TRUE(settings.setText(Settings::Left, "RControl RBracket"));
    ASSERT_TRUE(settings.setText(Settings::Down, "Semicolon Backslash"));
    // Opened after the long key names are set, so the texts measured below include them.
    game.switchTo(ScreenState::Options);
    // The limits are in scene units, 400 across: labels stay in the left half and values in the
    // right, ending 12 units short of the edge.
    for (const OptionsSheet::Line& line : game.options.lines) {
        const sf::FloatRect label = line.label.getGlobalBounds();
        const sf::FloatRect value = line.value.getGlobalBounds();
        EXPECT_LE(label.left + label.width, 205.f) << line.label.getString().toAnsiString();
        EXPECT_GE(value.left, 200.f) << line.value.getString().toAnsiString();
        EXPECT_LE(value.left + value.width, 388.f) << line.value.getString().toAnsiString();
        // Y grows downwards, so this says that a row's lower edge lies above the first hint.
        EXPECT_LE(line.area.top + line.area.height, game.options.hints[0].getGlobalBounds().top);
    }
}

TEST_F(OptionsSheetTest, TheLanguageRowWalksTheLanguagesTheBuildShipsEachByItsOwnName)
{
    // The choices come from po/LINGUAS: auto, English, then each catalogue.
    std::vector<std::string> expected{"auto", "en"};
    for (const std::string& language : Language::translated())
        expected.push_back(language);
    EXPECT_EQ(Settings::rows[Settings::Language].choices, expected);
    // Needed for the loop further down, which presses Right until "pl" comes up and would never
    // end if the build shipped no Polish.
    ASSERT_NE(std::find(expected.begin(), expected.end(), "pl"), expected.end());

    open();
    while (sheet.lit != Settings::Language)
        key(K::Down);
    const std::pair<const char*, const char*> shown[] = {{"en", "English"}, {"pl", "Polski"}, {"auto", "System"}};
    for (const auto& [setting, name] : shown) {
        // Right goes round from the last choice to the first, which is how "auto" is reached again
        // after "pl".
        while (game.settings.text(Settings::Language) != setting)
            key(K::Right);
        EXPECT_EQ(line(Settings::Language).value.getString().toUtf8(), sf::String(name).toUtf8()) << setting;
    }
    // Choosing a language installs its catalogue for the whole process. An empty one puts the
    // built-in English texts back for the tests that follow.
    Catalogue::install(Catalogue());
}
