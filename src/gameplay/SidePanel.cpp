/*
 * Prepares and draws the side panel's parts, which the caller owns: SFML's sprites and texts only
 * point at their texture and font, so both must outlive them.
 */
#include "gameplay/SidePanel.hpp"

#include "gameplay/Playfield.hpp"

void SidePanel::setUpImage(sf::Sprite& panel, const sf::Texture& texture)
{
    panel.setTexture(texture);
    panel.setPosition(Playfield::panelX, 0.f);
}

void SidePanel::setUpNumber(sf::Text& number, const sf::Font& font, float rowY)
{
    number.setFont(font);
    number.setCharacterSize(20);
    number.setPosition(Playfield::panelItemX, rowY);
}

void SidePanel::draw(sf::RenderTarget& target, const sf::Sprite& panel, const PanelCaptions& captions,
    std::initializer_list<const sf::Text*> numbers)
{
    // Later draws cover earlier ones, so the image has to go first.
    target.draw(panel, sf::RenderStates::Default);
    target.draw(captions, sf::RenderStates::Default);
    for (const sf::Text* number : numbers)
        target.draw(*number, sf::RenderStates::Default);
}
