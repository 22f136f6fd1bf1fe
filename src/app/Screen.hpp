#pragma once

#include "gameplay/Playfield.hpp"

#include <SFML/Graphics.hpp>

#include <vector>

// The one window and how the 400 x 600 scene sits in it: opened centred on a
// monitor at a whole multiple of its size that suits that monitor, letterboxed
// at any window size (the largest 2:3 picture that fits, centred, black bars
// around it) and switched between a window and the whole of the monitor that
// holds it with F11 or Alt+Enter.
class Screen
{
public:
    // The scene's size in whole pixels, the window's at scale 1.
    static constexpr unsigned sceneWidth = static_cast<unsigned>(Playfield::width);
    static constexpr unsigned sceneHeight = static_cast<unsigned>(Playfield::height);

    // Where a window opens: the monitor it opens on, its scale and its
    // top-left corner on the desktop.
    struct Placement {
        sf::IntRect monitor;
        unsigned scale;
        sf::Vector2i position;
    };

    virtual ~Screen();

    // The part of a window of this size the scene is drawn into, as fractions
    // of the window (an sf::View viewport).
    static sf::FloatRect viewport(sf::Vector2u windowSize);
    // The whole multiple of 400 x 600 a window opens at on this desktop: the
    // largest that takes at most 85 % of its width and height, and at least 1.
    static unsigned startScale(sf::Vector2u desktopSize);
    // Of the monitors (rectangles of the desktop, the primary first), the one
    // that holds most of the window, or the first when none holds any of it.
    // With no monitor reported the desktop of this size stands for the one.
    static sf::IntRect monitorHolding(
        const std::vector<sf::IntRect>& monitors, sf::IntRect window, sf::Vector2u desktop);
    // Where a window of this size stands wholly on the monitor, as near as it
    // can to `wanted` (its top-left corner on the monitor's when it is larger).
    static sf::Vector2i keptOn(sf::IntRect monitor, sf::Vector2i wanted, sf::Vector2u size);
    // A new window opens centred on the monitor under the point (the
    // pointer), at that monitor's start scale.
    static Placement place(const std::vector<sf::IntRect>& monitors, sf::Vector2i point, sf::Vector2u desktop);
    // The monitor the window stands on now, as the system reports it (work
    // areas, without the task bar, where the system tells them).
    static sf::IntRect monitorOf(const sf::Window& window, bool workArea);

    // Opens the window windowed at the start scale of the monitor under the
    // pointer, centred on it, with its title, icon and frame limit; or over
    // the whole of that monitor when the player asked for that, F11 then
    // giving the window it would have opened.
    void open(sf::RenderWindow& window, bool wholeScreen = false);
    // Handles what concerns the window itself: a new size is letterboxed, F11
    // and Alt+Enter switch fullscreen. True when the event was used up.
    bool handleEvent(sf::RenderWindow& window, const sf::Event& event);
    void toggleFullscreen(sf::RenderWindow& window);
    // Shows the 400 x 600 scene letterboxed in the window's current size.
    static void fit(sf::RenderWindow& window);

    bool fullscreen = false;

private:
    void create(sf::RenderWindow& window, sf::VideoMode mode, sf::Uint32 style);
    // Makes the window anew over the whole of the monitor.
    void cover(sf::RenderWindow& window, sf::IntRect monitor);

    sf::Image icon;
    sf::Vector2u windowedSize{sceneWidth, sceneHeight};
    // Where the window stood before it filled the screen, to come back there.
    sf::Vector2i windowedPosition;
};
