#pragma once

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/VertexArray.hpp>

// Where a picture's still pieces are listed, in the order they are drawn: a
// page lists them once, and what it lists is drawn as it comes (PieceDrawer)
// or gathered as quads (QuadBatch).
class PieceList
{
public:
    virtual void add(const sf::Text& text) = 0;
    virtual void add(const sf::Sprite& sprite) = 0;
    // Its fill, then its outline.
    virtual void add(const sf::RectangleShape& shape) = 0;
    // An untextured sf::Quads array, each quad of one colour.
    virtual void add(const sf::VertexArray& quads) = 0;

    virtual ~PieceList();
};
