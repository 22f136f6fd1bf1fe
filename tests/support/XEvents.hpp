#pragma once

#include <SFML/Window/Window.hpp>

// Real X events sent to one of our own windows, so the game's own event loops
// can be run to their end in a test: the window manager's close request and
// key presses and releases.
namespace XEvents {

void requestClose(const sf::Window& window);
// keysym is an X key symbol, such as XK_Escape.
void sendKey(const sf::Window& window, unsigned long keysym, bool pressed);

} // namespace XEvents
