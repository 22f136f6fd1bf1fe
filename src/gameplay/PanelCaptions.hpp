#pragma once

#include <SFML/Graphics.hpp>

// The words under the side panel's slots ("LIVES", "SCORE", "RECORD",
// "TIME"), in the player's language: small grey capitals with a dark shadow a
// pixel lower, each centred on its line between two of the panel's rivets.
// The board and the menu's backdrop show the same panel.
class PanelCaptions : public sf::Drawable
{
public:
    static constexpr int count = 4;
    // The room on each caption's line: the panel between its two rivets.
    static constexpr float left = 340.f;
    static constexpr float right = 386.f;
    // The tops of the capitals, one line under each slot.
    static constexpr float tops[count] = {42.f, 116.f, 196.f, 291.f};
    static constexpr float capitalHeight = 7.f;

    // Lays the captions out with the font; shade darkens them as much as the
    // panel they stand on (255 leaves them as they are).
    void setUp(const sf::Font& font, sf::Uint8 shade = 255);
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

    sf::Text captions[count];
    sf::Text shadows[count];
};
