/*
 * Checks, by numbers alone and with nothing drawn, how HistoryChart::layout places score bars, the
 * zero line and the record line in a box. The tests go from plain arithmetic, through the limit of
 * fifty bars, to empty and extreme input.
 */
#include "app/HistoryChart.hpp"

#include <gtest/gtest.h>

#include <climits>

namespace {

// 50 slots of 2 pixels in a 100 x 60 box.
const sf::FloatRect box(0.f, 0.f, 100.f, 60.f);

void expectRect(const sf::FloatRect& got, const sf::FloatRect& want, int index)
{
    EXPECT_FLOAT_EQ(got.left, want.left) << "bar " << index;
    EXPECT_FLOAT_EQ(got.top, want.top) << "bar " << index;
    EXPECT_FLOAT_EQ(got.width, want.width) << "bar " << index;
    EXPECT_FLOAT_EQ(got.height, want.height) << "bar " << index;
}

} // namespace

TEST(HistoryChart, BarsStandOnTheZeroLineOldestLeftWithTheRecordAcross)
{
    // From -1 to 5: ten pixels a point, zero 50 pixels down.
    const HistoryChart::Geometry chart = HistoryChart::layout({2, -1, 0, 5}, 5, box);
    EXPECT_FLOAT_EQ(chart.zeroY, 50.f);
    EXPECT_FLOAT_EQ(chart.recordY, 0.f);
    ASSERT_EQ(chart.bars.size(), 4u);
    // At ten pixels a point, 2 stands 20 pixels above the zero line and -1 hangs 10 below it. A
    // score of 0 still gets a bar, one pixel tall and centred on the line.
    const sf::FloatRect want[] = {
        {0.f, 30.f, 2.f, 20.f}, {2.f, 50.f, 2.f, 10.f}, {4.f, 49.5f, 2.f, 1.f}, {6.f, 0.f, 2.f, 50.f}};
    for (int i = 0; i < 4; ++i)
        expectRect(chart.bars[static_cast<std::size_t>(i)], want[i], i);
}

TEST(HistoryChart, OnlyTheLastFiftyGamesShowAndTheScaleTakesInTheRecord)
{
    std::vector<int> scores(60, 1);
    scores[5] = 1000; // older than the last 50: neither shown nor scaled for
    const HistoryChart::Geometry chart = HistoryChart::layout(scores, 3, box);
    ASSERT_EQ(chart.bars.size(), 50u);
    EXPECT_FLOAT_EQ(chart.recordY, 0.f) << "the record is the top of the scale";
    EXPECT_FLOAT_EQ(chart.zeroY, 60.f);
    // The scale runs from 0 to 3 over 60 pixels, so a score of 1 is 20 tall; slot 49 starts at 49
    // * 2 = 98.
    expectRect(chart.bars.back(), {98.f, 40.f, 2.f, 20.f}, 49);
}

TEST(HistoryChart, ExtremeScoresStayInsideTheBox)
{
    struct Case {
        std::vector<int> scores;
        int record;
    };
    // INT_MIN to INT_MAX spans more than an int can hold, and all zeros with a record of 0 leave
    // no span to divide by.
    const Case cases[] = {{{}, 0}, {{INT_MIN, INT_MAX}, INT_MAX}, {{-5, -9}, 0}, {{0, 0, 0}, 0}};
    for (const Case& c : cases) {
        const HistoryChart::Geometry chart = HistoryChart::layout(c.scores, c.record, box);
        EXPECT_EQ(chart.bars.size(), c.scores.size());
        for (const sf::FloatRect& bar : chart.bars) {
            // Half a pixel is allowed because the bar of a zero score straddles the zero line,
            // which may lie on the box's edge.
            EXPECT_GE(bar.top, box.top - 0.5f);
            EXPECT_LE(bar.top + bar.height, box.top + box.height + 0.5f);
        }
        EXPECT_GE(chart.zeroY, box.top);
        EXPECT_LE(chart.zeroY, box.top + box.height);
    }
}
