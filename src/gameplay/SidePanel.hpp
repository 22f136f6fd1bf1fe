#pragma once

#include "gameplay/PanelCaptions.hpp"

#include <SFML/Graphics.hpp>

#include <initializer_list>

// The side panel as the board and the menu's backdrop both show it: its image
// at the panel's edge, a number in each slot (score, record, time) and the
// captions under the slots.
namespace SidePanel {

// The panel's image where the panel starts.
void setUpImage(sf::Sprite& panel, const sf::Texture& texture);
// A number of the panel in the font, on the slot's row.
void setUpNumber(sf::Text& number, const sf::Font& font, float rowY);
// The image, the captions, then the numbers in the order given.
void draw(sf::RenderTarget& target, const sf::Sprite& panel, const PanelCaptions& captions,
    std::initializer_list<const sf::Text*> numbers);

} // namespace SidePanel
