#pragma once

#include "app/HistoryChart.hpp"
#include "app/PieceList.hpp"
#include "app/PixelText.hpp"
#include "files/History.hpp"
#include "files/ResultFile.hpp"

#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/Font.hpp>

#include <array>
#include <optional>
#include <string>

// The statistics sheet's history page: for each mode, its name and record,
// a chart of its last games with the record across it, and under the chart
// the average of the last ten, the number of games and the time played. A
// mode with no games says so instead. Every text is a PixelText, so the page
// reads as well in full screen as in the 400 x 600 window.
class HistoryPanel : public sf::Drawable
{
public:
    // Where a mode's block stands on the 400 x 600 scene.
    static constexpr float titleTop = 31.f; // clear of the way back over it
    static constexpr float firstBlockTop = 76.f;
    static constexpr float blockPitch = 160.f;
    static constexpr float chartLeft = 25.f;
    static constexpr float chartWidth = 350.f; // seven pixels a game
    static constexpr float chartTop = 30.f;    // below the block's top
    static constexpr float chartHeight = 80.f;
    static constexpr float captionTop = 116.f;
    static constexpr float valueTop = 132.f;

    explicit HistoryPanel(const sf::Font& font);

    // Lays the page out for these games (oldest first) and the record file's
    // values, one per mode.
    // values, one per mode; `watchable` says which modes have a record game to watch.
    // `todaysBest`: each mode's best on today's rain, none for a mode not played on it.
    void set(const History::Games& games, const ResultFile::Values& records, const bool watchable[3],
        const std::array<std::optional<int>, 3>& todaysBest = {});
    // Lights the Watch of a mode (1-3; 0 for none).
    void highlightWatch(int mode);
    // The mode whose Watch is at the point (0 for none).
    int watchAt(sf::Vector2f point) const;
    // The mode whose Race is at the point (0 for none).
    int raceAt(sf::Vector2f point) const;

    // The chart's box of a mode (1-3) on the scene.
    static sf::FloatRect chartBox(int mode);
    // An average as the page shows it: one decimal, the separator of the
    // player's language, whatever the process locale.
    static std::string averageText(double average);
    // Seconds as hours, minutes and seconds: "1:02:05".
    static std::string durationText(std::int64_t seconds);

    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;
    // What draw draws, in its order, at this many device pixels per scene pixel.
    void listPieces(PieceList& pieces, float scale) const;

    // Average of the last ten, games, time played, the best on today's rain.
    static constexpr int figureCount = 4;
    struct ModeBlock {
        History::Summary summary;
        PixelText name;
        PixelText record;
        PixelText noGames; // shown instead of the rest when there were none
        HistoryChart chart;
        PixelText captions[figureCount];
        PixelText figures[figureCount];
        bool watchable = false;
        PixelText watch; // "Watch", after the name, when the mode has a record game
        PixelText race;  // "Race", after it
    };

    PixelText title;
    ModeBlock modes[3];
    // How to watch, at the foot, when any mode can be watched.
    PixelText watchHint;
    static constexpr float watchHintTop = 551.f;

private:
    const sf::Font& font;
};
