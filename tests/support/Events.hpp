/*
 * Builds single SFML events, so that a suite can feed input to code without a real key, mouse or
 * pad. plain sets the type, and the other event builders start from it and fill the one union
 * member that belongs to that type. The functions are inline because several suites can include
 * them in one program.
 */
#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Window/Event.hpp>

// Made-up SFML events for the unit tests, built one way for every suite.
// Positions are window pixels; map layout points with mapCoordsToPixel first.
namespace Events {

// Where a click on an element lands: the middle of its bounds.
inline sf::Vector2f middleOf(const sf::FloatRect& bounds)
{
    // A box at (10, 20) of size 100 by 40 gives (60, 40).
    return {bounds.left + bounds.width / 2.f, bounds.top + bounds.height / 2.f};
}

inline sf::Event plain(sf::Event::EventType type)
{
    // The braces initialise the event; without them the modifier flags, which key doesn't set,
    // would hold leftovers.
    sf::Event event{};
    event.type = type;
    return event;
}

// Meant for KeyPressed and KeyReleased, the types whose data SFML keeps in event.key.
inline sf::Event key(sf::Event::EventType type, sf::Keyboard::Key code)
{
    sf::Event event = plain(type);
    event.key.code = code;
    return event;
}

inline sf::Event press(sf::Keyboard::Key code)
{
    return key(sf::Event::KeyPressed, code);
}

inline sf::Event release(sf::Keyboard::Key code)
{
    return key(sf::Event::KeyReleased, code);
}

inline sf::Event mouseButton(sf::Event::EventType type, sf::Vector2i pixel, sf::Mouse::Button which = sf::Mouse::Left)
{
    sf::Event event = plain(type);
    event.mouseButton.button = which;
    event.mouseButton.x = pixel.x;
    event.mouseButton.y = pixel.y;
    return event;
}

inline sf::Event mouseMoved(sf::Vector2i pixel)
{
    sf::Event event = plain(sf::Event::MouseMoved);
    event.mouseMove.x = pixel.x;
    event.mouseMove.y = pixel.y;
    return event;
}

// In SFML a positive delta is a turn up and a negative one a turn down.
inline sf::Event wheel(float delta, sf::Vector2i pixel = {0, 0})
{
    sf::Event event = plain(sf::Event::MouseWheelScrolled);
    event.mouseWheelScroll.wheel = sf::Mouse::VerticalWheel;
    event.mouseWheelScroll.delta = delta;
    event.mouseWheelScroll.x = pixel.x;
    event.mouseWheelScroll.y = pixel.y;
    return event;
}

inline sf::Event padButton(unsigned pad, unsigned which, bool pressed)
{
    sf::Event event = plain(pressed ? sf::Event::JoystickButtonPressed : sf::Event::JoystickButtonReleased);
    event.joystickButton.joystickId = pad;
    event.joystickButton.button = which;
    return event;
}

// SFML reports axis positions from -100 to 100; nothing is clamped here.
inline sf::Event padMoved(unsigned pad, sf::Joystick::Axis axis, float position)
{
    sf::Event event = plain(sf::Event::JoystickMoved);
    event.joystickMove.joystickId = pad;
    event.joystickMove.axis = axis;
    event.joystickMove.position = position;
    return event;
}

inline sf::Event padConnection(unsigned pad, bool connected)
{
    // Both types share joystickConnect, so the type alone tells plugging in from pulling out.
    sf::Event event = plain(connected ? sf::Event::JoystickConnected : sf::Event::JoystickDisconnected);
    event.joystickConnect.joystickId = pad;
    return event;
}

} // namespace Events
