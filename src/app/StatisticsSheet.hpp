#pragma once

#include "app/BestPanel.hpp"
#include "app/HistoryPanel.hpp"
#include "app/PixelText.hpp"
#include "app/Sheet.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Text.hpp>

// Each mode's record and total, read from the result files each time the
// sheet is opened, so a game just played shows; a second page, the history
// of the games played; then the best games of each mode, a page a mode.
// Right (D, a pad's right, the wheel down) turns to the next page, Left (A, a
// pad's left, the wheel up) back; "◄ ►" at the bottom of every page say so.
// Every other key and click does on any page what it does on any sheet.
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

    // The pages in turn: the records and totals, the history, then the best
    // games of each mode.
    enum Pages { RecordsPage, HistoryPage, FirstBestPage, LastBestPage = FirstBestPage + 2 };
    int shownPage = RecordsPage;
    // The second page, and whether it is the one shown.
    HistoryPanel history;
    bool historyShown = false;
    // The best games' page of the mode shown, and the table it is made from.
    BestPanel best;
    BestTable::Lines bestLines;
    // Shows a mode's best games with the line at `place` lit (0: the newest).
    void showBest(int mode, int place = 0);
    // The replay a Watch on the best games' page asks for ("" for a record game).
    std::string watchFile;
    // The mode whose Watch is lit (0 for none).
    int litWatch = 0;
    // "◄" and "►"; the way that leads nowhere is dimmed.
    PixelText previousHint;
    PixelText nextHint;
    static constexpr float hintTop = 570.f;

protected:
    void listContent(PieceList& pieces, float scale) const override;

private:
    void showPage(int page);
    // Watch on the best games' page: Up/Down choose a line, V or a click watches it.
    int bestWatchOf(const sf::Event& event);
    ResultFile::Values bestRecords{};
    // Watch on the history page: a mode's number, Up/Down and V, a click.
    int watchOf(const sf::Event& event);
    // Race on the history page: G for the lit mode, a click.
    int raceOf(const sf::Event& event) const;

    const sf::Font& font;
};
