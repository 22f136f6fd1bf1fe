#include "app/Gamepad.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

sf::Event moved(unsigned pad, sf::Joystick::Axis axis, float position)
{
    sf::Event event{};
    event.type = sf::Event::JoystickMoved;
    event.joystickMove.joystickId = pad;
    event.joystickMove.axis = axis;
    event.joystickMove.position = position;
    return event;
}

sf::Event button(unsigned pad, unsigned which, bool pressed)
{
    sf::Event event{};
    event.type = pressed ? sf::Event::JoystickButtonPressed : sf::Event::JoystickButtonReleased;
    event.joystickButton.joystickId = pad;
    event.joystickButton.button = which;
    return event;
}

// "+Left -Left" for a press and a release of Left.
std::string keys(const std::vector<sf::Event>& events)
{
    std::string text;
    for (const sf::Event& event : events) {
        if (!text.empty())
            text += ' ';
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
        case sf::Keyboard::Escape:
            text += "Escape";
            break;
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
    Gamepad pad;
    struct Step {
        sf::Event event;
        bool inGame;
        const char* keys;
    };
    sf::Event unplugged{};
    unplugged.type = sf::Event::JoystickDisconnected;
    unplugged.joystickConnect.joystickId = 0;
    const Step steps[] = {
        {moved(0, sf::Joystick::X, -24.f), true, ""}, // inside the dead zone
        {moved(0, sf::Joystick::X, -26.f), true, "+Left"},
        {moved(0, sf::Joystick::X, -100.f), true, ""},           // further the same way
        {moved(0, sf::Joystick::X, 40.f), true, "-Left +Right"}, // straight across
        {moved(0, sf::Joystick::X, 0.f), true, "-Right"},
        {moved(0, sf::Joystick::Y, 30.f), true, "+Down"}, // the stick's centre-down lane
        {moved(0, sf::Joystick::Y, 0.f), true, "-Down"}, {moved(0, sf::Joystick::Y, -30.f), false, "+Up"},
        {moved(0, sf::Joystick::Y, 0.f), false, "-Up"}, {moved(0, sf::Joystick::PovX, -100.f), true, "+Left"},
        {moved(0, sf::Joystick::PovX, 0.f), true, "-Left"},
        {moved(0, sf::Joystick::PovY, -100.f), true, "+Down"}, // the D-pad's up is positive
        {moved(0, sf::Joystick::PovY, 100.f), false, "-Down +Up"},
        {moved(1, sf::Joystick::PovY, 100.f), false, "+Up"}, // each pad on its own
        {moved(0, sf::Joystick::Z, 100.f), true, ""}, {moved(0, sf::Joystick::R, -100.f), true, ""},
        {button(0, 0, true), false, "+Enter"}, {button(0, 0, false), false, "-Enter"},
        {button(0, 1, true), true, "+Backspace"}, {button(0, 7, true), true, "+P"}, {button(0, 7, false), true, "-P"},
        {button(0, 7, true), false, ""}, // Start pauses games only
        {button(0, 6, true), true, "+Escape -Escape"}, {button(0, 6, false), true, ""},
        {button(0, 6, true), false, ""}, // and Back never quits the menu
        {button(0, 3, true), true, ""}, {moved(0, sf::Joystick::X, -90.f), true, "+Left"},
        {unplugged, true, "-Left -Up"}, {moved(0, sf::Joystick::X, -90.f), true, "+Left"}, // plugged in again
    };
    int i = 0;
    for (const Step& step : steps)
        EXPECT_EQ(keys(pad.translate(step.event, step.inGame)), step.keys) << "step " << i++;
}

TEST(Gamepad, OtherEventsAndUnknownPadsGiveNoKeys)
{
    Gamepad pad;
    sf::Event key{};
    key.type = sf::Event::KeyPressed;
    key.key.code = sf::Keyboard::Left;
    EXPECT_TRUE(pad.translate(key, true).empty());
    // A pad number SFML never gives still reads safely and leaves the real pads alone.
    EXPECT_EQ(keys(pad.translate(moved(sf::Joystick::Count + 3, sf::Joystick::X, -90.f), true)), "+Left");
    EXPECT_EQ(keys(pad.translate(moved(0, sf::Joystick::X, 0.f), true)), "");
}
