#pragma once

#include "app/Sheet.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Text.hpp>

// Each mode's record and total, read from the result files each time the
// sheet is opened, so a game just played shows.
class StatisticsSheet : public Sheet
{
public:
    explicit StatisticsSheet(const sf::Font& font);

    // Reads both files again and lays the sheet out.
    void enter() override;

    // One mode's block: its name, then "Record: " and "Total: " rows, each
    // label followed by its number.
    struct ModeRows {
        sf::Text name;
        sf::Text recordLabel;
        sf::Text record;
        sf::Text totalLabel;
        sf::Text total;
    };

    sf::Text title;
    ModeRows modes[3];
    // "Results could not be saved to <folder>" under the title while a result
    // of this run is still unsaved; empty otherwise.
    sf::Text saveProblem;

protected:
    void drawContent(sf::RenderTarget& target) const override;

private:
    const sf::Font& font;
};
