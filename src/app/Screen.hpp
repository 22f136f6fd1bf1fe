#pragma once

#include "gameplay/Playfield.hpp"

#include <SFML/Graphics.hpp>

// The one window and how the 400 x 600 scene sits in it: opened at a whole
// multiple of its size that suits the desktop, letterboxed at any window size
// (the largest 2:3 picture that fits, centred, black bars around it) and
// switched between a window and the whole screen with F11 or Alt+Enter.
class Screen
{
public:
    // The scene's size in whole pixels, the window's at scale 1.
    static constexpr unsigned sceneWidth = static_cast<unsigned>(Playfield::width);
    static constexpr unsigned sceneHeight = static_cast<unsigned>(Playfield::height);

    virtual ~Screen();

    // The part of a window of this size the scene is drawn into, as fractions
    // of the window (an sf::View viewport).
    static sf::FloatRect viewport(sf::Vector2u windowSize);
    // The whole multiple of 400 x 600 a window opens at on this desktop: the
    // largest that takes at most 85 % of its width and height, and at least 1.
    static unsigned startScale(sf::Vector2u desktopSize);

    // Opens the window windowed at the start scale, with its title, icon and
    // frame limit.
    void open(sf::RenderWindow& window);
    // Handles what concerns the window itself: a new size is letterboxed, F11
    // and Alt+Enter switch fullscreen. True when the event was used up.
    bool handleEvent(sf::RenderWindow& window, const sf::Event& event);
    void toggleFullscreen(sf::RenderWindow& window);
    // Shows the 400 x 600 scene letterboxed in the window's current size.
    static void fit(sf::RenderWindow& window);

    bool fullscreen = false;

private:
    void create(sf::RenderWindow& window, sf::VideoMode mode, sf::Uint32 style);

    sf::Image icon;
    sf::Vector2u windowedSize{sceneWidth, sceneHeight};
    // Where the window stood before it filled the screen, to come back there.
    sf::Vector2i windowedPosition;
};
