#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Window/WindowHandle.hpp>

#include <string>
#include <vector>

// What the system says about the monitors, kept apart from the choices made
// from it (Screen). On X11 SFML's desktop is the whole X screen across every
// monitor, so the monitors come from RandR; on Windows from the monitors'
// own information.
namespace Monitors {

// The monitors as rectangles of the desktop, the primary first; none when
// the system can't tell. Work areas (without the task bar) where the
// system keeps them apart.
std::vector<sf::IntRect> list(bool workAreas);
// Asks the window manager to show a window that stands over a whole
// monitor as that monitor's full screen, above its panels.
void coverMonitor(sf::WindowHandle window);
// Whether there is a display to open a window on: an X server that
// answers (a Windows desktop always is one).
bool displayReachable();
// What the program says, in one line, when there is none.
std::string noDisplay();

} // namespace Monitors
