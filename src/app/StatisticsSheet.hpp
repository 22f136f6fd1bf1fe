#pragma once

#include "app/HistoryPanel.hpp"
#include "app/PixelText.hpp"
#include "app/Sheet.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Text.hpp>

// Each mode's record and total, read from the result files each time the
// sheet is opened, so a game just played shows; and a second page, the
// history of the games played. Right (D, a pad's right, the wheel down) turns
// to the history, Left (A, a pad's left, the wheel up) back; "◄ ►" at the
// bottom of both pages say so. Every other key and click does on either page
// what it does on any sheet.
class StatisticsSheet : public Sheet
{
public:
    explicit StatisticsSheet(const sf::Font& font);

    // Reads the result files and the history again, lays out both pages and
    // opens on the first. Nothing is read while a game is played.
    void enter() override;
    Answer handleEvent(const sf::Event& event, bool leftButtonDown) override;
    // The title and each mode's record and total; on the history page its
    // title, and the Watch lit.
    std::string spokenLines() const override;
    std::string spokenLit() const override;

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

    // The second page, and whether it is the one shown.
    HistoryPanel history;
    bool historyShown = false;
    // The mode whose Watch is lit (0 for none).
    int litWatch = 0;
    // "◄" and "►"; the way that leads nowhere is dimmed.
    PixelText previousHint;
    PixelText nextHint;
    static constexpr float hintTop = 570.f;

protected:
    void drawContent(sf::RenderTarget& target) const override;
    void keepContent(QuadBatch& batch, float scale) const override;

private:
    void showPage(bool historyPage);
    // Watch on the history page: a mode's number, Up/Down and V, a click.
    int watchOf(const sf::Event& event);

    const sf::Font& font;
};
