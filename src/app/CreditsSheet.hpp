#pragma once

#include "app/Sheet.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Text.hpp>

#include <string>

// Who made the game and with what, over the main menu.
class CreditsSheet : public Sheet
{
public:
    explicit CreditsSheet(const sf::Font& font);

    // Lays out the line at the foot, in the font as it is loaded by now.
    void enter() override;
    // The credits' lines.
    std::string spokenLines() const override;

    // Five lines, each ended by a line feed: the team, its web page, "Tools:",
    // the compiler and the SFML the game was built with; UTF-8, in the
    // player's language.
    static std::string text();

    sf::Text credits;

private:
    const sf::Font& font;

protected:
    void listContent(PieceList& pieces, float scale) const override;
};
