#pragma once

#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>

#include <string>

// A text laid out on the 400 x 600 scene but rendered at the pixel scale of
// whatever it is drawn into: its glyphs are made at the character size times
// that scale and shrunk back by the same factor, its corner on a whole device
// pixel. Small print stays sharp when the scene fills a large window, where
// an ordinary text would be a small picture blown up.
class PixelText : public sf::Drawable
{
public:
    enum class Align { Left, Centre, Right };

    void setFont(const sf::Font& font);
    void setString(const sf::String& string);
    // A text in UTF-8, as _() gives it.
    void setUtf8(const std::string& text);
    void setCharacterSize(unsigned size);
    void setFillColor(sf::Color colour);
    // The font, the size and the colour at once.
    void setUp(const sf::Font& font, unsigned size, sf::Color colour);
    // Where the text stands: y is its top; x its left edge, its middle or its
    // right edge.
    void place(sf::Vector2f anchor, Align align = Align::Left);

    // The text as it is drawn at this many device pixels per scene pixel.
    const sf::Text& at(float scale) const;
    // Device pixels per scene pixel in the target's current view (1 in the
    // 400 x 600 window, 2 when it fills 800 x 1200).
    static float pixelScale(const sf::RenderTarget& target);

    const sf::String& getString() const { return text.getString(); }
    unsigned getCharacterSize() const { return size; }
    sf::Color getFillColor() const { return text.getFillColor(); }
    // Its bounds on the scene, as drawn at scale 1.
    sf::FloatRect getGlobalBounds() const { return at(1.f).getGlobalBounds(); }

    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

private:
    // A text is kept ready for the scale it was last drawn at: the pixel
    // scale only changes when the window does.
    mutable sf::Text text;
    mutable float arrangedScale = 0.f;
    unsigned size = 30;
    sf::Vector2f anchor;
    Align align = Align::Left;
};
