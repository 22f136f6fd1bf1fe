#pragma once

#include <SFML/Window/Event.hpp>
#include <SFML/Window/Window.hpp>

// Real X events sent to one of our own windows, so the game's own event loops
// can be run to their end in a test: the window manager's close request and
// key presses and releases; and a new size asked of the X server, waited for
// on the window's own events.
namespace XEvents {

void requestClose(const sf::Window& window);
// keysym is an X key symbol, such as XK_Escape.
void sendKey(const sf::Window& window, unsigned long keysym, bool pressed);
// Asks for a new size and waits for the window's Resized event that brings
// it (events before it are dropped): that event, for the code under test.
sf::Event resize(sf::Window& window, sf::Vector2u size);

} // namespace XEvents
