#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <functional>

// What stands still over the moving backdrop (a sheet, the menu under it),
// drawn once into a texture at the target's own pixels and shown as one
// picture, frame after frame, until something on it changes. The texture
// holds the colours already weighed by their cover, so the picture laid over
// the backdrop comes out as the draws themselves would have.
class StillLayer
{
public:
    using Painting = std::function<void(sf::RenderTarget&)>;

    virtual ~StillLayer();

    // The picture is out of date: it is painted anew the next time it is shown.
    void invalidate();
    // Shows the picture over the target in its current view, painting it
    // first when it is out of date or the target's pixels changed size. Where
    // no texture can be made the painting goes straight to the target.
    void show(sf::RenderTarget& target, const Painting& paint);
    // How many times the picture was painted.
    unsigned paintings() const { return painted; }

private:
    sf::RenderTexture texture;
    sf::Vector2u size;
    bool stale = true;
    bool unavailable = false;
    unsigned painted = 0;
};
