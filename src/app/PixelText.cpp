/*
 * Draws text at the target's device pixel size so that it stays sharp in a scaled view. Setters
 * that affect its size or place zero arrangedScale, and at() arranges the text again when the
 * scale differs from the last one used.
 */
#include "app/PixelText.hpp"

#include <algorithm>
#include <cmath>

void PixelText::setFont(const sf::Font& font)
{
    text.setFont(font);
    arrangedScale = 0.f;
}

void PixelText::setString(const sf::String& string)
{
    text.setString(string);
    arrangedScale = 0.f;
}

void PixelText::setUtf8(const std::string& utf8)
{
    setString(sf::String::fromUtf8(utf8.begin(), utf8.end()));
}

void PixelText::setCharacterSize(unsigned characterSize)
{
    size = characterSize;
    arrangedScale = 0.f;
}

void PixelText::setFillColor(sf::Color colour)
{
    text.setFillColor(colour);
}

void PixelText::setUp(const sf::Font& font, unsigned size, sf::Color colour)
{
    setFont(font);
    setCharacterSize(size);
    setFillColor(colour);
}

void PixelText::place(sf::Vector2f where, Align alignment)
{
    anchor = where;
    align = alignment;
    arrangedScale = 0.f;
}

const sf::Text& PixelText::at(float scale) const
{
    if (scale == arrangedScale)
        return text;
    arrangedScale = scale;
    // Size 14 at scale 1.5 becomes 21 device pixels, then is scaled by 1 / 1.5 back to layout
    // size. At least one pixel is kept.
    const auto pixels = static_cast<unsigned>(std::lround(static_cast<float>(size) * scale));
    text.setCharacterSize(std::max(1u, pixels));
    text.setScale(1.f / scale, 1.f / scale);
    // Measured after the new size and scale, which change the width.
    const float width = text.getGlobalBounds().width;
    const float shift = align == Align::Left ? 0.f : align == Align::Centre ? 0.5f * width : width;
    // On a whole device pixel, or every glyph is smeared over two.
    auto snap = [scale](float value) { return std::round(value * scale) / scale; };
    text.setPosition(snap(anchor.x - shift), snap(anchor.y));
    return text;
}

float PixelText::pixelScale(const sf::RenderTarget& target)
{
    const sf::View& view = target.getView();
    const sf::IntRect port = target.getViewport(view);
    const float scale = static_cast<float>(port.height) / view.getSize().y;
    // at() divides by the scale, so a viewport or view without height falls back to 1.
    return scale > 0.f && std::isfinite(scale) ? scale : 1.f;
}

void PixelText::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    target.draw(at(pixelScale(target)), states);
}
