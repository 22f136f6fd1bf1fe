/*
 * Turns a mode's scores and record into rectangles, and those into shapes to draw. layout does the
 * arithmetic alone and touches no object; set keeps its result and fills the frame, the quads and
 * the two lines from it, so set has to run again when the scores, the record or the box change.
 * Drawing only reads those shapes: draw hands a PieceDrawer to listPieces, so a listing and a
 * drawing share one order.
 */
#include "app/HistoryChart.hpp"

#include "app/PieceDrawer.hpp"

#include <algorithm>

namespace {

const sf::Color gainColour(90, 170, 255);
const sf::Color lossColour(230, 110, 90);
const sf::Color recordColour(255, 215, 64);

// Two pixels of air between bars when there is room for them.
float barGap(float slotWidth)
{
    return slotWidth >= 4.f ? 1.f : 0.f;
}

} // namespace

HistoryChart::~HistoryChart() = default;

HistoryChart::Geometry HistoryChart::layout(const std::vector<int>& scores, int record, sf::FloatRect box)
{
    // With 60 scores, first points at the eleventh; with fewer than 50, the bars fill the slots
    // from the left and the rest stay empty.
    const std::size_t shown = std::min(scores.size(), slots);
    const auto first = scores.end() - static_cast<std::ptrdiff_t>(shown);

    // In double: a score near either end of int would overflow the span.
    double low = std::min(0, record);
    double high = std::max(0, record);
    for (auto score = first; score != scores.end(); ++score) {
        low = std::min(low, static_cast<double>(*score));
        high = std::max(high, static_cast<double>(*score));
    }
    // Only zeros give no spread, as low is at most 0 and high at least 0. A span of 1 avoids
    // dividing by zero and puts the zero line on the box's bottom edge.
    if (high == low)
        high = low + 1.0;
    // Screen y grows downwards, so high lands on the top edge: with low -10, high 30 and a box 80
    // high, zero stands 60 below the top and -10 at 80.
    auto yOf = [&](double value) { return static_cast<float>(box.top + box.height * (high - value) / (high - low)); };

    Geometry geometry;
    geometry.zeroY = yOf(0.0);
    geometry.recordY = yOf(record);
    const float slotWidth = box.width / static_cast<float>(slots);
    const float gap = barGap(slotWidth);
    float x = box.left;
    for (auto score = first; score != scores.end(); ++score, x += slotWidth) {
        const float y = yOf(*score);
        // A game of 0 points still shows as a tick on the line.
        const float top = *score == 0 ? geometry.zeroY - 0.5f : std::min(y, geometry.zeroY);
        const float height = *score == 0 ? 1.f : std::abs(y - geometry.zeroY);
        geometry.bars.emplace_back(x + gap, top, slotWidth - 2.f * gap, height);
    }
    return geometry;
}

void HistoryChart::set(const std::vector<int>& scores, int record, sf::FloatRect box)
{
    shown = layout(scores, record, box);
    const Geometry& geometry = shown;

    frame.setPosition(box.left, box.top);
    frame.setSize({box.width, box.height});
    frame.setFillColor(sf::Color(255, 255, 255, 18));
    frame.setOutlineColor(sf::Color(255, 255, 255, 90));
    frame.setOutlineThickness(1.f);

    bars.clear();
    for (std::size_t i = 0; i < geometry.bars.size(); ++i) {
        const sf::FloatRect& bar = geometry.bars[i];
        // Bars stand for the last scores only: with 60 scores, bar 0 takes its colour from
        // scores[10].
        const std::size_t index = scores.size() - geometry.bars.size() + i;
        const sf::Color colour = scores[index] < 0 ? lossColour : gainColour;
        bars.append(sf::Vertex({bar.left, bar.top}, colour));
        bars.append(sf::Vertex({bar.left + bar.width, bar.top}, colour));
        bars.append(sf::Vertex({bar.left + bar.width, bar.top + bar.height}, colour));
        bars.append(sf::Vertex({bar.left, bar.top + bar.height}, colour));
    }

    zeroLine.setPosition(box.left, geometry.zeroY - 0.5f);
    zeroLine.setSize({box.width, 1.f});
    zeroLine.setFillColor(sf::Color(200, 200, 200, 160));
    recordLine.setPosition(box.left, geometry.recordY - 1.f);
    recordLine.setSize({box.width, 2.f});
    recordLine.setFillColor(recordColour);
}

void HistoryChart::listPieces(PieceList& pieces) const
{
    pieces.add(frame);
    pieces.add(zeroLine);
    pieces.add(bars);
    pieces.add(recordLine);
}

void HistoryChart::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    PieceDrawer drawer(target, states);
    listPieces(drawer);
}
