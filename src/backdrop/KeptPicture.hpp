#pragma once

#include <SFML/Graphics.hpp>

#include <vector>

// A picture of what a target would show, kept at the target's own pixel
// size so that every pixel comes back as it was drawn: shown whole, or only
// inside some rectangles of the scene.
class KeptPicture
{
public:
    // A canvas the size of the target's viewport, with the target's view:
    // what is drawn into it is what holdPicture() then holds. False when the
    // size is none or no canvas could be made.
    static bool prepare(sf::RenderTexture& canvas, const sf::RenderTarget& target);
    // Holds what a prepared canvas shows now, to be laid over the scene its
    // view shows.
    bool holdPicture(const sf::RenderTexture& canvas);
    void forget();
    // Whether a picture is kept at the pixel size the target gives the scene now.
    bool keptFor(const sf::RenderTarget& target) const;

    void draw(sf::RenderTarget& target, const sf::BlendMode& blending) const;
    void drawInside(
        sf::RenderTarget& target, const std::vector<sf::FloatRect>& areas, const sf::BlendMode& blending) const;

private:
    sf::Texture texture;
    sf::Sprite sprite;
    sf::Vector2i size;
    mutable sf::VertexArray parts{sf::Triangles};
};
