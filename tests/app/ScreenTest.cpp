#include "app/Screen.hpp"

#include <gtest/gtest.h>

TEST(Screen, TheSceneFillsTheLargest2By3PartOfAnyWindowCentred)
{
    struct Case {
        sf::Vector2u window;
        sf::FloatRect viewport;
    };
    const Case cases[] = {
        {{400, 600}, {0.f, 0.f, 1.f, 1.f}}, {{800, 600}, {0.25f, 0.f, 0.5f, 1.f}},
        {{1000, 600}, {0.3f, 0.f, 0.4f, 1.f}}, {{800, 1200}, {0.f, 0.f, 1.f, 1.f}},
        {{1280, 800}, {(1.f - 1600.f / 3840.f) / 2.f, 0.f, 1600.f / 3840.f, 1.f}},
        {{1920, 1080}, {0.3125f, 0.f, 0.375f, 1.f}}, {{3840, 2160}, {0.3125f, 0.f, 0.375f, 1.f}},
        {{400, 1000}, {0.f, 0.2f, 1.f, 0.6f}}, // taller than 2:3: bars above and below
        {{0, 0}, {0.f, 0.f, 1.f, 1.f}},        // a minimised window
    };
    for (const Case& c : cases) {
        const sf::FloatRect got = Screen::viewport(c.window);
        EXPECT_NEAR(got.left, c.viewport.left, 1e-5) << c.window.x << 'x' << c.window.y;
        EXPECT_NEAR(got.top, c.viewport.top, 1e-5) << c.window.x << 'x' << c.window.y;
        EXPECT_NEAR(got.width, c.viewport.width, 1e-5) << c.window.x << 'x' << c.window.y;
        EXPECT_NEAR(got.height, c.viewport.height, 1e-5) << c.window.x << 'x' << c.window.y;
    }
}

TEST(Screen, AWindowOpensAtAWholeMultipleThatSuitsTheDesktop)
{
    struct Case {
        sf::Vector2u desktop;
        unsigned scale;
    };
    const Case cases[] = {
        {{1280, 800}, 1}, {{1366, 768}, 1}, {{1920, 1080}, 1}, {{2560, 1440}, 2}, {{3840, 2160}, 3},
        {{1600, 2600}, 3}, // a tall screen: 1200 x 1800
        {{640, 480}, 1},   // smaller than the scene: still 1
        {{7680, 1080}, 1}, // wide but short: the height decides
    };
    for (const Case& c : cases)
        EXPECT_EQ(Screen::startScale(c.desktop), c.scale) << c.desktop.x << 'x' << c.desktop.y;
}
