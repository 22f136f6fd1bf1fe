/*
 * Draws pieces at once, in the order they are added, all with the same render states.
 */
#pragma once

#include "app/PieceList.hpp"

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

// Draws each piece into a target as it is listed.
class PieceDrawer : public PieceList
{
public:
    explicit PieceDrawer(sf::RenderTarget& target, const sf::RenderStates& states = sf::RenderStates::Default);

    void add(const sf::Text& text) override { target.draw(text, states); }
    void add(const sf::Sprite& sprite) override { target.draw(sprite, states); }
    void add(const sf::RectangleShape& shape) override { target.draw(shape, states); }
    void add(const sf::VertexArray& quads) override { target.draw(quads, states); }

private:
    // Held by reference, so the target must outlive the drawer.
    sf::RenderTarget& target;
    // A copy, but its texture and shader pointers still need their objects alive.
    sf::RenderStates states;
};
