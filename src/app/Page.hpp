#pragma once

#include "app/QuadBatch.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Window/Event.hpp>

// One screen of the menus: the main menu or a sheet shown over it. Game shows
// one at a time and switches to the ScreenState that handleEvent answers.
class Page
{
public:
    virtual ~Page();

    // Each time the page comes on screen.
    virtual void enter();
    // One event; leftButtonDown is the left button's state now, which Escape
    // and a close request on a sheet heed. Returns the screen to show next.
    virtual int handleEvent(const sf::Event& event, bool leftButtonDown) = 0;
    // One frame; the pointer is in the layout's 400 x 600 coordinates.
    virtual void update(float dt, sf::Vector2f mouse);
    virtual void draw(sf::RenderTarget& target) const = 0;
    // What draw draws, as quads, at this many device pixels per scene pixel.
    virtual void keep(QuadBatch& batch, float scale) const = 0;

protected:
    // Puts a text's middle at the middle of the layout's width, its top at y.
    static void centre(sf::Text& text, float y);
};
