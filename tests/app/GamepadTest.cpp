/*
 * Feeds gamepad events to Gamepad::translate and compares the key events that come back, as short
 * strings or bare key codes, with what is expected. A Gamepad remembers which directions are held
 * from one call to the next, so the rows of a table form one sequence and a row's answer depends
 * on those before it. The second argument of translate tells a running game from the menus, which
 * changes what some buttons give. The last test binds other keys for the game and checks that the
 * menus still get the arrows.
 */
#include "app/Gamepad.hpp"
#include "support/Events.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using Events::padButton;
using Events::padMoved;

// "+Left -Left" for a press and a release of Left.
std::string keys(const std::vector<sf::Event>& events)
{
    std::string text;
    for (const sf::Event& event : events) {
        // The space goes only between events, so an empty list gives "", which is how the tables
        // write "no keys".
        if (!text.empty())
            text += ' ';
        // Only KeyPressed gives a plus; a release, or an event of any other type, gives a minus.
        text += event.type == sf::Event::KeyPressed ? '+' : '-';
        switch (event.key.code) {
        case sf::Keyboard::Left:
            text += "Left";
            break;
        case sf::Keyboard::Right:
            text += "Right";
            break;
        case sf::Keyboard::Up:
            text += "Up";
            break;
        case sf::Keyboard::Down:
            text += "Down";
            break;
        case sf::Keyboard::Enter:
            text += "Enter";
            break;
        case sf::Keyboard::BackSpace:
            text += "Backspace";
            break;
        case sf::Keyboard::P:
            text += "P";
            break;
        case sf::Keyboard::O:
            text += "O";
            break;
        case sf::Keyboard::V:
            text += "V";
            break;
        case sf::Keyboard::G:
            text += "G";
            break;
        case sf::Keyboard::Escape:
            text += "Escape";
            break;
        // A key without a case still leaves a mark, so it can't pass for no event. Two such keys
        // look alike, so a key that a table expects needs a case above.
        default:
            text += "?";
            break;
        }
    }
    return text;
}

} // namespace

TEST(Gamepad, SticksDPadsAndButtonsBecomeTheKeysOfTheMenusAndGames)
{
    // One pad serves all the steps. A row added, moved or taken out changes what is held in the
    // rows after it.
    Gamepad pad;
    struct Step {
        sf::Event event;
        bool inGame;
        const char* keys;
    };
    // Unplugging must let go what pad 0 still holds, or those keys would stay down. At that row it
    // holds Left from the stick's -90 and Up from the D-pad's 100 many rows earlier, hence "-Left
    // -Up". The Up that pad 1 holds is not released with them.
    const sf::Event unplugged = Events::padConnection(0, false);
    const Step steps[] = {
        {padMoved(0, sf::Joystick::X, -29.f), true, ""}, // short of a press
        {padMoved(0, sf::Joystick::X, -30.f), true, "+Left"},
        {padMoved(0, sf::Joystick::X, -100.f), true, ""},           // further the same way
        {padMoved(0, sf::Joystick::X, 40.f), true, "-Left +Right"}, // straight across
        {padMoved(0, sf::Joystick::X, 0.f), true, "-Right"},
        {padMoved(0, sf::Joystick::Y, 30.f), true, "+Down"}, // the stick's centre-down lane
        {padMoved(0, sf::Joystick::Y, 0.f), true, "-Down"}, {padMoved(0, sf::Joystick::Y, -30.f), false, "+Up"},
        {padMoved(0, sf::Joystick::Y, 0.f), false, "-Up"}, {padMoved(0, sf::Joystick::PovX, -100.f), true, "+Left"},
        {padMoved(0, sf::Joystick::PovX, 0.f), true, "-Left"},
        {padMoved(0, sf::Joystick::PovY, -100.f), true, "+Down"}, // the D-pad's up is positive
        {padMoved(0, sf::Joystick::PovY, 100.f), false, "-Down +Up"},
        {padMoved(1, sf::Joystick::PovY, 100.f), false, "+Up"}, // each pad on its own
        {padMoved(0, sf::Joystick::Z, 100.f), true, ""}, {padMoved(0, sf::Joystick::R, -100.f), true, ""},
        {padButton(0, 0, true), false, "+Enter"}, {padButton(0, 0, false), false, "-Enter"},
        {padButton(0, 1, true), true, "+Backspace"}, {padButton(0, 7, true), true, "+P"},
        {padButton(0, 7, false), true, "-P"}, {padButton(0, 7, true), false, ""}, // Start pauses games only
        {padButton(0, 6, true), true, "+Escape -Escape"}, {padButton(0, 6, false), true, ""},
        {padButton(0, 6, true), false, ""}, // and Back never quits the menu
        {padButton(0, 3, true), true, ""},  // the options are the menus' alone
        {padButton(0, 3, true), false, "+O"}, {padButton(0, 3, false), false, "-O"},
        {padButton(0, 2, true), true, "+G"}, // in a game it races at GAME OVER
        {padButton(0, 2, false), true, "-G"}, {padButton(0, 2, true), false, "+V"},
        {padButton(0, 2, false), false, "-V"},                                       // watch on the history page
        {padButton(0, 4, true), false, "+G"}, {padButton(0, 4, false), false, "-G"}, // and race there
        {padButton(0, 4, true), true, ""}, {padMoved(0, sf::Joystick::X, -90.f), true, "+Left"},
        {unplugged, true, "-Left -Up"}, {padMoved(0, sf::Joystick::X, -90.f), true, "+Left"}, // plugged in again
    };
    int i = 0;
    for (const Step& step : steps)
        EXPECT_EQ(keys(pad.translate(step.event, step.inGame)), step.keys) << "step " << i++;
}

TEST(Gamepad, AStickPressesAt30PercentAndLetsGoBelow20WhileTheDPadHasOneEdge)
{
    struct Step {
        sf::Joystick::Axis axis;
        float position;
        // An empty string means no change, not that nothing is held: 24 gives "" both before the
        // press and during it. Only the later "-Right" shows that the key was down all along.
        const char* keys;
    };
    // Two rows show the crossing of the middle. From 31 to -25 Right is let go, but -25 is short
    // of -30, so Left waits. From -30 to 35 both limits are passed in one move, and the release
    // comes before the press.
    const Step steps[] = {
        {sf::Joystick::X, 24.f, ""}, {sf::Joystick::X, 26.f, ""}, // resting near the middle: nothing
        {sf::Joystick::X, 29.9f, ""}, {sf::Joystick::X, 30.f, "+Right"},
        // A worn stick wandering about where it pressed stays pressed.
        {sf::Joystick::X, 24.f, ""}, {sf::Joystick::X, 26.f, ""}, {sf::Joystick::X, 24.f, ""},
        {sf::Joystick::X, 26.f, ""}, {sf::Joystick::X, 20.f, ""}, {sf::Joystick::X, 19.9f, "-Right"},
        // Let go, it needs 30 % again.
        {sf::Joystick::X, 26.f, ""}, {sf::Joystick::X, 24.f, ""}, {sf::Joystick::X, 31.f, "+Right"},
        {sf::Joystick::X, -25.f, "-Right"}, // past the middle: let go, not yet the other way
        {sf::Joystick::X, -30.f, "+Left"}, {sf::Joystick::X, 35.f, "-Left +Right"}, // straight across
        {sf::Joystick::X, 0.f, "-Right"}, {sf::Joystick::Y, -30.f, "+Up"}, {sf::Joystick::Y, -20.f, ""},
        {sf::Joystick::Y, -19.f, "-Up"},
        // The D-pad: pressed, diagonal (about 71 %) and let go.
        {sf::Joystick::PovX, 100.f, "+Right"}, {sf::Joystick::PovX, 70.7f, ""}, {sf::Joystick::PovX, 0.f, "-Right"},
        {sf::Joystick::PovY, 70.7f, "+Up"}, {sf::Joystick::PovY, 25.f, "-Up"},     // one edge, no band
        {sf::Joystick::PovY, 100.f, "+Up"}, {sf::Joystick::PovY, -0.0001f, "-Up"}, // a rounded sine's 0
    };
    // The steps share one pad, since the answer between the two limits depends on what was pressed
    // before.
    Gamepad pad;
    int i = 0;
    for (const Step& step : steps)
        EXPECT_EQ(keys(pad.translate(padMoved(0, step.axis, step.position), true)), step.keys) << "step " << i++;
}

TEST(Gamepad, OtherEventsAndUnknownPadsGiveNoKeys)
{
    Gamepad pad;
    // A keyboard event gives nothing here because the caller passes the event itself on as well; a
    // translation would make the key count twice.
    EXPECT_TRUE(pad.translate(Events::press(sf::Keyboard::Left), true).empty());
    EXPECT_TRUE(pad.translate(Events::plain(sf::Event::MouseMoved), true).empty());
    // This Left is the state that the unknown pad must not disturb. The last check finds it still
    // held, which would mean nothing without this press, so the test stops if it fails.
    ASSERT_EQ(keys(pad.translate(padMoved(0, sf::Joystick::X, -90.f), true)), "+Left");
    // A pad number SFML never gives is read safely, gives nothing and leaves the real pads alone.
    const unsigned unknown = sf::Joystick::Count + 3;
    // SFML has room for 8 pads, numbered 0 to 7, so the number used here is 11.
    EXPECT_EQ(keys(pad.translate(padMoved(unknown, sf::Joystick::X, 90.f), true)), "");
    EXPECT_EQ(keys(pad.translate(padMoved(unknown, sf::Joystick::X, 0.f), true)), "");
    EXPECT_EQ(keys(pad.translate(padButton(unknown, Gamepad::buttonA, true), true)), "");
    EXPECT_EQ(keys(pad.translate(Events::padConnection(unknown, false), true)), "");
    EXPECT_EQ(keys(pad.translate(padMoved(0, sf::Joystick::X, 0.f), true)), "-Left");
}

TEST(Gamepad, InAGameThePadPressesTheKeysThePlayerBound)
{
    Gamepad pad;
    pad.gameBindings.bind(KeyBindings::Left, {sf::Keyboard::J});
    pad.gameBindings.bind(KeyBindings::Down, {sf::Keyboard::K});
    pad.gameBindings.bind(KeyBindings::Right, {sf::Keyboard::L});
    // With two keys bound to one action the pad sends the first, here Space, for the press and for
    // the release.
    pad.gameBindings.bind(KeyBindings::Pause, {sf::Keyboard::Space, sf::Keyboard::P});
    // Gives Unknown unless there is exactly one event, so no event or two fail the comparison. It
    // looks at the key alone and doesn't tell a press from a release.
    auto code = [](const std::vector<sf::Event>& events) {
        return events.size() == 1 ? events[0].key.code : sf::Keyboard::Unknown;
    };
    EXPECT_EQ(code(pad.translate(padMoved(0, sf::Joystick::PovX, -100.f), true)), sf::Keyboard::J);
    // The release must carry the same key as the press, or J would stay held in the game.
    EXPECT_EQ(code(pad.translate(padMoved(0, sf::Joystick::PovX, 0.f), true)), sf::Keyboard::J) << "its release";
    EXPECT_EQ(code(pad.translate(padMoved(0, sf::Joystick::Y, 90.f), true)), sf::Keyboard::K);
    EXPECT_EQ(code(pad.translate(padMoved(0, sf::Joystick::Y, 0.f), true)), sf::Keyboard::K);
    // Each direction is back at the middle before the next is pushed. Going straight across would
    // give two events, which code() turns into Unknown.
    EXPECT_EQ(code(pad.translate(padMoved(0, sf::Joystick::X, 90.f), true)), sf::Keyboard::L);
    EXPECT_EQ(code(pad.translate(padMoved(0, sf::Joystick::X, 0.f), true)), sf::Keyboard::L);
    EXPECT_EQ(code(pad.translate(padButton(0, Gamepad::buttonStart, true), true)), sf::Keyboard::Space);
    EXPECT_EQ(code(pad.translate(padButton(0, Gamepad::buttonStart, false), true)), sf::Keyboard::Space);
    // The menus keep the arrows, and the buttons keep their keys.
    EXPECT_EQ(code(pad.translate(padMoved(0, sf::Joystick::PovX, -100.f), false)), sf::Keyboard::Left);
    EXPECT_EQ(code(pad.translate(padButton(0, Gamepad::buttonA, true), true)), sf::Keyboard::Enter);
}
