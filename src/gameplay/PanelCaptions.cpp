#include "gameplay/PanelCaptions.hpp"

#include "files/Catalogue.hpp"
#include "gameplay/Wording.hpp"

#include <cmath>

namespace {

// A character size whose capitals stand capitalHeight pixels tall in the
// game's font, as the panel's slots were drawn for.
constexpr unsigned characterSize = 10;
constexpr float middle = (PanelCaptions::left + PanelCaptions::right) / 2.f;

sf::Color shaded(sf::Color colour, sf::Uint8 shade)
{
    auto part = [shade](sf::Uint8 value) { return static_cast<sf::Uint8>(value * shade / 255); };
    return sf::Color(part(colour.r), part(colour.g), part(colour.b), colour.a);
}

} // namespace

void PanelCaptions::setUp(const sf::Font& font, sf::Uint8 shade)
{
    const char* const words[count] = {N_("LIVES"), N_("SCORE"), N_("RECORD"), N_("TIME")};
    for (int i = 0; i < count; ++i) {
        sf::Text& caption = captions[i];
        caption.setFont(font);
        caption.setCharacterSize(characterSize);
        caption.setString(Wording::translated(words[i]));
        caption.setFillColor(shaded(sf::Color(146, 158, 176), shade));
        // Placed by the baseline, not the bounds, so an accent over a capital
        // (Ż) rises above the line instead of pushing the word down; whole
        // pixels keep the thin strokes crisp.
        const sf::FloatRect bounds = caption.getLocalBounds();
        caption.setPosition(std::round(middle - bounds.left - bounds.width / 2.f),
            tops[i] + capitalHeight - static_cast<float>(characterSize));
        shadows[i] = caption;
        shadows[i].setFillColor(shaded(sf::Color(8, 9, 12, 191), shade));
        shadows[i].move(0.f, 1.f);
    }
}

void PanelCaptions::draw(sf::RenderTarget& target, sf::RenderStates) const
{
    for (int i = 0; i < count; ++i) {
        target.draw(shadows[i], sf::RenderStates::Default);
        target.draw(captions[i], sf::RenderStates::Default);
    }
}
