/*
 * Lays out three mode blocks from the games, the records and today's bests, and answers which
 * Watch or Race a point falls on. set does all the measuring and placing; the hit tests,
 * highlightWatch and the drawing work on the texts it left in the blocks, so it comes first. Modes
 * are numbered from 1 outside and indexed from 0 in the arrays, which leaves 0 free to mean no
 * mode. draw goes through listPieces, which decides what of a block is shown.
 */
#include "app/HistoryPanel.hpp"

#include "app/PieceDrawer.hpp"

#include "files/Catalogue.hpp"
#include "gameplay/GameMode.hpp"
#include "gameplay/Wording.hpp"

#include <cmath>
#include <cstdlib>

namespace {

const sf::Color captionColour(170, 170, 170);
const sf::Color recordColour(255, 215, 64); // the chart's record line
const sf::Color watchColour(150, 200, 255);
const sf::Color watchLit(255, 255, 255);

} // namespace

// The panel keeps a reference, not a copy: the font has to outlive it, and each set reads it
// again.
HistoryPanel::HistoryPanel(const sf::Font& font) : font(font) {}

sf::FloatRect HistoryPanel::chartBox(int mode)
{
    // Mode 1's chart starts at 76 + 0 + 30 = 106, mode 3's at 76 + 320 + 30 = 426.
    const float top = firstBlockTop + blockPitch * static_cast<float>(mode - 1) + chartTop;
    return {chartLeft, top, chartWidth, chartHeight};
}

std::string HistoryPanel::averageText(double average)
{
    // Rounded to whole tenths first, then split. The sign is written apart because -0.5 becomes -5
    // tenths, and -5 / 10 is a plain 0 that would lose it; -0.04 rounds to 0 tenths and reads 0.0
    // without a minus.
    const long long tenths = std::llround(average * 10.0);
    const std::string sign = tenths < 0 ? "-" : "";
    // TRANSLATORS: the decimal separator of an average score, as in 3.5.
    return sign + std::to_string(std::llabs(tenths) / 10) + _(".") + std::to_string(std::llabs(tenths) % 10);
}

std::string HistoryPanel::durationText(std::int64_t seconds)
{
    // Hours are not wrapped into days: 90000 seconds start with 25.
    return std::to_string(seconds / 3600) + ':' + Wording::twoDigits(seconds / 60 % 60) + ':'
           + Wording::twoDigits(seconds % 60);
}

void HistoryPanel::set(const History::Games& games, const ResultFile::Values& records, const bool watchable[3],
    const std::array<std::optional<int>, 3>& todaysBest)
{
    watchHint.setUp(font, 12, captionColour);
    watchHint.setUtf8(_("1-3, Up/Down, V (pad X): watch a record game; G (pad LB): race it"));
    // A long translation is set smaller, never past the page's edges.
    while (watchHint.getCharacterSize() > 9 && watchHint.getGlobalBounds().width > 392.f)
        watchHint.setCharacterSize(watchHint.getCharacterSize() - 1);
    watchHint.place({200.f, watchHintTop}, PixelText::Align::Centre);
    title.setUp(font, 30, sf::Color::White);
    title.setUtf8(_("History"));
    title.place({200.f, titleTop}, PixelText::Align::Centre);

    const char* const captions[figureCount] = {_("Average of last 10"), _("Games"), _("Time played"),
        // TRANSLATORS: the caption of a mode's best score on today's rain.
        _("Today's rain")};
    for (int mode = 1; mode <= 3; ++mode) {
        ModeBlock& block = modes[mode - 1];
        block.summary = History::summarize(games, mode, records[static_cast<std::size_t>(mode - 1)]);
        const History::Summary& summary = block.summary;
        const sf::FloatRect box = chartBox(mode);
        // The block's own top, got back from the chart's box: 106 - 30 = 76 for mode 1. The name,
        // the captions and the figures are placed from it.
        const float top = box.top - chartTop;

        block.name.setUp(font, 20, sf::Color::White);
        block.name.setUtf8(_(GameMode::name(mode)));
        block.name.place({chartLeft, top});
        block.watchable = watchable[mode - 1];
        block.watch.setUp(font, 14, watchColour);
        block.watch.setString(
            sf::String(L"\u25BA ") + Wording::fromUtf8(_("Watch")) + " (" + std::to_string(mode) + ")");
        block.race.setUp(font, 14, watchColour);
        block.race.setString(sf::String(L"\u25BA ") + Wording::fromUtf8(_("Race")));
        block.record.setUp(font, 16, recordColour);
        // The record file's number, as the statistics page shows it.
        const int record = records[static_cast<std::size_t>(mode - 1)];
        block.record.setUtf8(_("Record: ") + std::to_string(record));
        block.record.place({chartLeft + chartWidth, top + 3.f}, PixelText::Align::Right);
        // Watch and Race between the name and the record, set smaller where
        // the words are long.
        const float from = chartLeft + block.name.getGlobalBounds().width + 14.f;
        // The record is aligned to the right, so its left edge depends on its number: it has to be
        // placed before this is read. A longer record leaves less room for the two words.
        const float room = block.record.getGlobalBounds().left - 8.f - from;
        // Both words take the same size, the largest from 14 down to 10 at which they fit with 10
        // pixels between them. When none fits, the loop runs out and they stay at 10.
        for (unsigned size = 14; size >= 10; --size) {
            block.watch.setCharacterSize(size);
            block.race.setCharacterSize(size);
            if (block.watch.getGlobalBounds().width + 10.f + block.race.getGlobalBounds().width <= room)
                break;
        }
        // A smaller line stands lower, on the name's baseline.
        const float down = top + 4.f + 0.7f * static_cast<float>(14 - block.watch.getCharacterSize());
        // Placed only after the loop, since Race starts where Watch ends at the size chosen. At
        // size 10 both stand 0.7 * 4 = 2.8 pixels lower than at 14.
        block.watch.place({from, down});
        block.race.place({from + block.watch.getGlobalBounds().width + 10.f, down});
        block.noGames.setUp(font, 16, captionColour);
        block.noGames.setUtf8(_("No games yet"));
        block.noGames.place({box.left + box.width / 2.f, box.top + 30.f}, PixelText::Align::Centre);

        block.chart.set(summary.lastScores, record, box);

        // An empty value shows as a dash, so a mode not played on today's rain differs from one
        // whose best is 0.
        const std::optional<int> today = todaysBest[static_cast<std::size_t>(mode - 1)];
        const std::string figures[figureCount] = {averageText(summary.averageOfLast), std::to_string(summary.games),
            durationText(summary.secondsPlayed), today ? std::to_string(*today) : "-"};
        // Each column is a quarter of the chart's width and its texts are centred on it: the
        // middles fall at 68.75, 156.25, 243.75 and 331.25. The captions and the figures share the
        // index i, so both arrays must keep the same order.
        for (int i = 0; i < figureCount; ++i) {
            // Four columns under the chart.
            const float middle = chartLeft + chartWidth * static_cast<float>(2 * i + 1) / (2.f * figureCount);
            block.captions[i].setUp(font, 13, captionColour);
            block.captions[i].setUtf8(captions[i]);
            block.captions[i].place({middle, top + captionTop}, PixelText::Align::Centre);
            block.figures[i].setUp(font, 17, sf::Color::White);
            block.figures[i].setUtf8(figures[i]);
            block.figures[i].place({middle, top + valueTop}, PixelText::Align::Centre);
        }
    }
}

void HistoryPanel::highlightWatch(int mode)
{
    // Every mode is coloured again on each call, so the one lit before goes out without being
    // remembered; 0 matches none and dims them all. Watch and Race light together.
    for (int m = 1; m <= 3; ++m) {
        modes[m - 1].watch.setFillColor(m == mode ? watchLit : watchColour);
        modes[m - 1].race.setFillColor(m == mode ? watchLit : watchColour);
    }
}

int HistoryPanel::raceAt(sf::Vector2f point) const
{
    // Race is laid out for every mode, also where it isn't drawn; the watchable test keeps a point
    // from hitting a word that isn't on the page.
    for (int m = 1; m <= 3; ++m)
        if (modes[m - 1].watchable && modes[m - 1].race.getGlobalBounds().contains(point))
            return m;
    return 0;
}

int HistoryPanel::watchAt(sf::Vector2f point) const
{
    for (int m = 1; m <= 3; ++m)
        if (modes[m - 1].watchable && modes[m - 1].watch.getGlobalBounds().contains(point))
            return m;
    return 0;
}

void HistoryPanel::listPieces(PieceList& pieces, float scale) const
{
    pieces.add(title.at(scale));
    bool anyWatchable = false;
    for (const ModeBlock& block : modes) {
        pieces.add(block.name.at(scale));
        if (block.watchable) {
            pieces.add(block.watch.at(scale));
            pieces.add(block.race.at(scale));
        }
        anyWatchable = anyWatchable || block.watchable;
        pieces.add(block.record.at(scale));
        // Tested after the name, the links and the record, which a mode without games still shows;
        // the chart and the figures are skipped, though set has filled them.
        if (block.summary.games == 0) {
            pieces.add(block.noGames.at(scale));
            continue;
        }
        // The chart takes no scale: it is made of shapes, and only texts need the device's pixel
        // size.
        block.chart.listPieces(pieces);
        for (int i = 0; i < figureCount; ++i) {
            pieces.add(block.captions[i].at(scale));
            pieces.add(block.figures[i].at(scale));
        }
    }
    if (anyWatchable)
        pieces.add(watchHint.at(scale));
}

void HistoryPanel::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    PieceDrawer drawer(target, states);
    listPieces(drawer, PixelText::pixelScale(target));
}
