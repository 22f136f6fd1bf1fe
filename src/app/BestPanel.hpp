#pragma once

#include "app/PieceList.hpp"
#include "app/PixelText.hpp"
#include "files/BestTable.hpp"

#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RectangleShape.hpp>

#include <array>
#include <string>

// The statistics sheet's page of one mode's best games: place, name, score,
// time played and date, ten lines at most, the player's newest in gold. One
// line is chosen, to be watched: the newest at first. A mode whose record
// game is older than the table says so under it.
class BestPanel : public sf::Drawable
{
public:
    static constexpr float titleTop = 31.f;
    static constexpr float headTop = 104.f;
    static constexpr float firstLineTop = 128.f;
    static constexpr float linePitch = 34.f;
    // A line's box (lineBox): its left edge and width, and how far above the
    // line's top it starts.
    static constexpr float lineLeft = 8.f;
    static constexpr float lineWidth = 384.f;
    static constexpr float lineRaise = 5.f;
    static constexpr float noteTop = 474.f;
    static constexpr float hintTop = 551.f;
    // The columns: the place's right edge, the name's left, the score's,
    // the time's and the date's right edges.
    static constexpr float placeRight = 34.f;
    static constexpr float nameLeft = 44.f;
    static constexpr float nameWidth = 158.f;
    static constexpr float scoreRight = 250.f;
    static constexpr float timeRight = 308.f;
    static constexpr float dateRight = 390.f;

    explicit BestPanel(const sf::Font& font);

    // Lays the page out for a mode's lines, the mode's value in the record
    // file and which lines' replays are on the shelf; `lit` is the place (1
    // to 10) to light in gold, 0 for none.
    void set(int mode, const BestTable::Lines& lines, int record, const std::array<bool, BestTable::places>& watchable,
        int lit);
    // Chooses the line at a place (1 to the lines' count).
    void choose(int place);
    // The place of the line at a point, 0 for none.
    int lineAt(sf::Vector2f point) const;
    // A line's band on the scene.
    static sf::FloatRect lineBox(int place);
    // A date as the page shows it, in local time: "2026-12-16".
    static std::string dateText(std::int64_t when);

    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;
    // What draw draws, in its order, at this many device pixels per scene pixel.
    void listPieces(PieceList& pieces, float scale) const;

    struct Row {
        BestTable::Line line;
        bool watchable = false;
        PixelText place;
        PixelText name;
        PixelText mark;
        PixelText score;
        PixelText time;
        PixelText date;
    };

    int mode = 0;
    int chosen = 0; // the place chosen, 0 for none
    int lit = 0;
    std::vector<Row> rows;
    PixelText title;
    PixelText modeName;
    PixelText heads[5];
    PixelText empty; // "No best games yet" when there are none
    PixelText note;  // the record older than the table, or ""
    PixelText hint;  // how to watch
    sf::RectangleShape band;

private:
    const sf::Font& font;
};
