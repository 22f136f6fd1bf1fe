#pragma once

#include "app/PieceList.hpp"

#include <SFML/Graphics.hpp>

#include <vector>

// One mode's recent scores as bars standing on a zero line, oldest on the
// left, with the mode's record as a gold line across. Shapes only, so the
// chart stays sharp however far the scene is scaled.
class HistoryChart : public sf::Drawable
{
public:
    static constexpr std::size_t slots = 50; // bars a chart has room for

    struct Geometry {
        float zeroY = 0.f;
        float recordY = 0.f;
        std::vector<sf::FloatRect> bars; // one per score shown, oldest first
    };

    // Where everything stands in `box` for these scores (oldest first; only
    // the last `slots` are shown). The scale takes in zero, every score shown
    // and the record, so nothing leaves the box.
    static Geometry layout(const std::vector<int>& scores, int record, sf::FloatRect box);

    void set(const std::vector<int>& scores, int record, sf::FloatRect box);
    // Where set put everything.
    const Geometry& geometry() const { return shown; }

    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;
    // What draw draws, in its order.
    void listPieces(PieceList& pieces) const;

    virtual ~HistoryChart();

private:
    Geometry shown;
    sf::RectangleShape frame;
    sf::VertexArray bars{sf::Quads};
    sf::RectangleShape zeroLine;
    sf::RectangleShape recordLine;
};
