/*
 * Turns joystick events into keyboard events, so that the menus and games need to know only keys.
 * translate picks the key for a button, or compares an axis with the direction remembered in held,
 * and in a game then swaps some of those keys for the player's own. It leaves behind two records,
 * the direction of each axis and a count for each key held by buttons. releaseAll empties both and
 * returns the matching releases, so the two methods must keep the records in step with the events
 * they give out.
 */
#include "app/Gamepad.hpp"

#include <algorithm>
#include <utility>

Gamepad::~Gamepad() = default;

std::vector<sf::Event> Gamepad::translate(const sf::Event& event, bool inGame)
{
    std::vector<sf::Event> keys;
    if (event.type == sf::Event::JoystickButtonPressed || event.type == sf::Event::JoystickButtonReleased) {
        // A pad number past SFML's limit yields no keys and leaves the counts alone.
        if (event.joystickButton.joystickId >= sf::Joystick::Count)
            return keys;
        const bool pressed = event.type == sf::Event::JoystickButtonPressed;
        const sf::Event::EventType type = pressed ? sf::Event::KeyPressed : sf::Event::KeyReleased;
        const unsigned button = event.joystickButton.button;
        if (button == buttonA)
            key(keys, type, sf::Keyboard::Enter);
        else if (button == buttonB)
            key(keys, type, sf::Keyboard::BackSpace);
        else if (!inGame && button == buttonY)
            key(keys, type, sf::Keyboard::O);
        else if (!inGame && button == buttonX)
            key(keys, type, sf::Keyboard::V);
        else if (!inGame && button == buttonLB)
            key(keys, type, sf::Keyboard::G);
        else if (inGame && button == buttonX)
            key(keys, type, sf::Keyboard::G);
        else if (inGame && button == buttonStart)
            key(keys, type, sf::Keyboard::P);
        else if (inGame && button == buttonBack && pressed) {
            // A press and a release at once: nothing is left held.
            key(keys, sf::Event::KeyPressed, sf::Keyboard::Escape);
            key(keys, sf::Event::KeyReleased, sf::Keyboard::Escape);
        }
    } else if (event.type == sf::Event::JoystickMoved) {
        const sf::Joystick::Axis axis = event.joystickMove.axis;
        if (event.joystickMove.joystickId >= sf::Joystick::Count)
            return keys;
        // The other axes (Z, R, U and V) press nothing, and their entries in held stay 0.
        if (axis != sf::Joystick::X && axis != sf::Joystick::Y && axis != sf::Joystick::PovX
            && axis != sf::Joystick::PovY)
            return keys;
        // A reference into held: the assignment below is what the next move of this axis is
        // compared with.
        signed char& was = held[event.joystickMove.joystickId][axis];
        const int way = wayOf(axis, event.joystickMove.position, was);
        // Moves that keep the direction give no key. A stick thrown straight from -100 to 100
        // gives two: Left released, then Right pressed, so opposite arrows are never down
        // together.
        if (way != was) {
            if (was != 0)
                key(keys, sf::Event::KeyReleased, keyFor(axis, was));
            if (way != 0)
                key(keys, sf::Event::KeyPressed, keyFor(axis, way));
            was = static_cast<signed char>(way);
        }
    } else if (event.type == sf::Event::JoystickDisconnected
               && event.joystickConnect.joystickId < sf::Joystick::Count) {
        const unsigned joystick = event.joystickConnect.joystickId;
        for (sf::Joystick::Axis axis : {sf::Joystick::X, sf::Joystick::Y, sf::Joystick::PovX, sf::Joystick::PovY}) {
            signed char& was = held[joystick][axis];
            if (was != 0)
                key(keys, sf::Event::KeyReleased, keyFor(axis, was));
            was = 0;
        }
    }
    if (inGame)
        for (sf::Event& key : keys) {
            // The key each of the pad's directions and Start presses in the menus, and its action in a game.
            const std::pair<sf::Keyboard::Key, KeyBindings::Action> actions[] = {
                {sf::Keyboard::Left, KeyBindings::Left}, {sf::Keyboard::Down, KeyBindings::Down},
                {sf::Keyboard::Right, KeyBindings::Right}, {sf::Keyboard::P, KeyBindings::Pause}};
            // A key outside the table, such as Up or Enter, passes unchanged, and so does one
            // whose action has no key bound.
            for (const auto& [menuKey, action] : actions)
                if (key.key.code == menuKey && !gameBindings.keysOf(action).empty()) {
                    key.key.code = gameBindings.keysOf(action).front();
                    // Stopping here keeps a swapped key from being swapped again: with Left bound
                    // to the Down arrow, the new code would otherwise match the next entry too.
                    break;
                }
        }
    // Only a button's keys are counted here; the sticks' are in held.
    if (event.type == sf::Event::JoystickButtonPressed || event.type == sf::Event::JoystickButtonReleased)
        for (const sf::Event& key : keys) {
            if (key.key.code == sf::Keyboard::Escape)
                continue;
            // Counted after the swap, so releaseAll lets go of the key the game saw pressed. With
            // A held on two pads Enter stands at 2, and letting go of one leaves it at 1, still
            // held.
            int& count = keysHeld[key.key.code];
            // The floor of 0 is for a button let go after releaseAll has already cleared its
            // count.
            count = key.type == sf::Event::KeyPressed ? count + 1 : std::max(0, count - 1);
        }
    return keys;
}

std::vector<sf::Event> Gamepad::releaseAll()
{
    std::vector<sf::Event> keys;
    for (unsigned joystick = 0; joystick < sf::Joystick::Count; ++joystick)
        for (sf::Joystick::Axis axis : {sf::Joystick::X, sf::Joystick::Y, sf::Joystick::PovX, sf::Joystick::PovY}) {
            signed char& was = held[joystick][axis];
            if (was != 0)
                key(keys, sf::Event::KeyReleased, keyFor(axis, was));
            // A stick still pushed over counts as centred from now on, so its next move at 30 or
            // beyond presses the key afresh.
            was = 0;
        }
    for (int code = 0; code < sf::Keyboard::KeyCount; ++code) {
        // One release for each key, however many buttons hold it.
        if (keysHeld[code] > 0)
            key(keys, sf::Event::KeyReleased, static_cast<sf::Keyboard::Key>(code));
        keysHeld[code] = 0;
    }
    return keys;
}

int Gamepad::wayOf(sf::Joystick::Axis axis, float position, int was)
{
    const bool stick = axis == sf::Joystick::X || axis == sf::Joystick::Y;
    // Multiplying by the old direction makes one test serve both sides: at -25 with -1 held the
    // product is 25, so the direction stays; at -15 it is 15, and the test below gives 0. From
    // rest, 25 presses nothing.
    if (stick && was != 0 && position * static_cast<float>(was) >= stickReleaseBelow)
        return was;
    const float pressAt = stick ? stickPressAt : dPadPressAt;
    return position >= pressAt ? 1 : position <= -pressAt ? -1 : 0;
}

void Gamepad::key(std::vector<sf::Event>& out, sf::Event::EventType type, sf::Keyboard::Key code)
{
    sf::Event event{};
    event.type = type;
    event.key.code = code;
    out.push_back(event);
}

// The way must be -1 or 1, as 0 would come out as a direction; callers check for it first.
sf::Keyboard::Key Gamepad::keyFor(sf::Joystick::Axis axis, int way)
{
    // The stick's Y grows downwards; SFML turns the D-pad's so that up is positive.
    if (axis == sf::Joystick::X || axis == sf::Joystick::PovX)
        return way < 0 ? sf::Keyboard::Left : sf::Keyboard::Right;
    if (axis == sf::Joystick::Y)
        return way < 0 ? sf::Keyboard::Up : sf::Keyboard::Down;
    return way < 0 ? sf::Keyboard::Down : sf::Keyboard::Up;
}
