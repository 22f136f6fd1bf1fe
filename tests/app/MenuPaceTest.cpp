#include "app/MenuPace.hpp"
#include "app/OptionsSheet.hpp"

#include <gtest/gtest.h>

namespace {

using Pace = MenuPace::Pace;

TEST(MenuPace, UnseenRestsUnfocusedSlowsAndTheRestDrawsAtTheFullRate)
{
    struct Case {
        bool seen;
        bool focused;
        int backgroundFps;
        Pace pace;
        unsigned limit; // frames a second, where the pace draws
    };
    const Case cases[] = {
        {true, true, 20, Pace::Full, 60},
        {true, false, 20, Pace::Background, 20},
        {true, false, 5, Pace::Background, 5},
        {true, false, 59, Pace::Background, 59},
        {true, false, 0, Pace::Full, 60},  // 0: the full rate behind other windows too
        {true, false, 60, Pace::Full, 60}, // no slower than the full rate
        {true, false, -3, Pace::Full, 60}, // nothing below 0 slows it
        {false, true, 20, Pace::Rest, 0},  // minimised, unmapped or wholly covered
        {false, false, 20, Pace::Rest, 0},
        {false, false, 0, Pace::Rest, 0},
    };
    for (const Case& c : cases) {
        const Pace pace = MenuPace::of(c.seen, c.focused, c.backgroundFps);
        EXPECT_EQ(pace, c.pace) << c.seen << c.focused << " " << c.backgroundFps;
        if (pace != Pace::Rest) {
            EXPECT_EQ(MenuPace::frameLimit(pace, c.backgroundFps), c.limit)
                << c.seen << c.focused << " " << c.backgroundFps;
        }
    }
}

TEST(MenuPace, TheOptionsSheetStepsTheBackgroundRateThroughTheRatesItOffers)
{
    struct Case {
        int fps;
        int way;
        int next;
    };
    const Case cases[] = {
        {20, -1, 15},
        {20, +1, 30},
        {5, -1, 5}, // the slowest
        {5, +1, 10},
        {30, +1, 0}, // then the full rate
        {0, +1, 0},  // and nothing faster
        {0, -1, 30},
        {12, +1, 20}, // a rate written in the file steps from the next offered
        {12, -1, 10},
        {45, -1, 30},
        {1, -1, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OptionsSheet::backgroundStep(c.fps, c.way), c.next) << c.fps << " " << c.way;
}

} // namespace
