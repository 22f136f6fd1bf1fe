#pragma once

#include <SFML/Window/Window.hpp>

// What the system says about the window being seen, which SFML doesn't pass
// on: whether it is shown at all (not minimised, not unmapped) and not wholly
// covered, and when it was uncovered or shown again, so that a picture at
// rest is drawn whole. On X11 it listens on a connection of its own; on
// Windows it asks whether the window is minimised.
class WindowWatch
{
public:
    WindowWatch();
    virtual ~WindowWatch();
    WindowWatch(const WindowWatch&) = delete;
    WindowWatch& operator=(const WindowWatch&) = delete;

    // Reads what the system said of the window since the last call (a window
    // made anew is watched from then on). True when whether it is seen
    // changed or part of it was uncovered.
    bool poll(const sf::Window& window);
    // Shown and not wholly covered, as far as the system tells.
    bool seen() const { return shown && !covered; }
    // True once after the window was uncovered or shown again.
    bool takeExposed();

private:
    void* display = nullptr;
    unsigned long watched = 0;
    bool shown = true;
    bool covered = false;
    bool exposed = false;
};
