#pragma once

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <functional>

// What stands still over the moving backdrop (a sheet, the menu under it),
// painted once and shown as one picture, frame after frame, until something
// on it changes. It is painted at the target's own pixels twice, over black
// and over white: over black each pixel is the colour the painting adds,
// and the white that still shows through says how much of what lies below
// it lets through, so the picture laid over the backdrop comes out as the
// draws themselves would have. No render texture is made for it: one, once
// made, costs every later frame of the window.
class StillLayer
{
public:
    using Painting = std::function<void(sf::RenderTarget&)>;

    virtual ~StillLayer();

    // The picture is out of date: it is painted anew the next time it is shown.
    void invalidate();
    // Paints the picture when it is out of date or the target's pixels
    // changed size, through the target itself, which is left cleared to
    // black: this comes first in a frame. False when the target can't be
    // read back (neither a window nor a render texture): then it is painted
    // straight, frame after frame.
    bool prepare(sf::RenderTarget& target, const Painting& paint);
    // Shows the picture over the target in its current view.
    void draw(sf::RenderTarget& target) const;
    // Lets the picture go while no sheet is shown.
    void release();
    // How many times the picture was painted.
    unsigned paintings() const { return painted; }

private:
    // The target's pixels after painting over `background`.
    static sf::Image paintedOver(sf::RenderTarget& target, const Painting& paint, sf::Color background);

    sf::Texture picture;
    sf::Vector2u size;
    bool stale = true;
    unsigned painted = 0;
};
