/*
 * Checks how the 2:3 scene is fitted to windows and how windows are fitted to monitors. The first
 * tests feed tables of sizes and rectangles to Screen's calculations and need no window. The last
 * two open real windows: one goes to full screen and back, the other is resized and passes the
 * event to the screen. The small helpers compare window rectangles with monitors and print them
 * when a check fails.
 */
#include "app/Screen.hpp"
#include "support/ScratchDir.hpp"
#include "support/XEvents.hpp"

#include <gtest/gtest.h>

#include <ostream>

namespace {

sf::IntRect rectOf(const sf::Window& window)
{
    return {window.getPosition(), sf::Vector2i(window.getSize())};
}

// Shared edges count as inside, so a window exactly as large as its monitor is still held by it.
bool holds(const sf::IntRect& outer, const sf::IntRect& inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.left + inner.width <= outer.left + outer.width
           && inner.top + inner.height <= outer.top + outer.height;
}

} // namespace

namespace sf {

// Rectangles and points as gtest prints them on a failure.
template <typename T>
std::ostream& operator<<(std::ostream& out, const Rect<T>& rect)
{
    // Size comes first, then the corner: a 400 x 600 window at (760, 240) prints as
    // 400x600+760+240.
    return out << rect.width << 'x' << rect.height << '+' << rect.left << '+' << rect.top;
}

// Both operators must stay in namespace sf: gtest finds them by argument-dependent lookup, which
// searches the namespace of the printed type.
template <typename T>
std::ostream& operator<<(std::ostream& out, const Vector2<T>& point)
{
    return out << '(' << point.x << ", " << point.y << ')';
}

} // namespace sf

TEST(Screen, TheSceneFillsTheLargest2By3PartOfAnyWindowCentred)
{
    struct Case {
        sf::Vector2u window;
        sf::FloatRect viewport;
    };
    // A viewport is given in fractions of the window. At 800 x 600 the height limits the scene:
    // 600 x 2 / 3 = 400 pixels wide, which is 0.5 of the window, with 0.25 left on either side. At
    // 400 x 1000 the width limits it: 600 of 1000 pixels high, with bars of 0.2.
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
    // The scale is not simply the largest that fits: 1600 x 2600 could just hold 1600 x 2400 at 4,
    // yet 3 is expected. It never drops below 1, even where the scene is larger than the desktop.
    const Case cases[] = {
        {{1280, 800}, 1}, {{1366, 768}, 1}, {{1920, 1080}, 1}, {{2560, 1440}, 2}, {{3840, 2160}, 3},
        {{1600, 2600}, 3}, // a tall screen: 1200 x 1800
        {{640, 480}, 1},   // smaller than the scene: still 1
        {{7680, 1080}, 1}, // wide but short: the height decides
    };
    for (const Case& c : cases)
        EXPECT_EQ(Screen::startScale(c.desktop), c.scale) << c.desktop.x << 'x' << c.desktop.y;
}

TEST(Screen, AWindowOpensCentredAndWhollyOnTheMonitorUnderThePointerAtItsScale)
{
    const sf::IntRect first{0, 0, 1920, 1080};
    const sf::IntRect second{1920, 0, 2560, 1440}; // taller, right of the first
    const sf::IntRect portrait{0, 0, 1080, 1920};
    const sf::IntRect left{-1920, 0, 1920, 1080}; // left of the primary
    const sf::IntRect small{0, 0, 640, 480};
    struct Case {
        const char* layout;
        std::vector<sf::IntRect> monitors;
        sf::Vector2i pointer;
        Screen::Placement placement;
    };
    // Positions are in desktop coordinates, so the monitor's own corner is added to the centring.
    // On the second monitor at scale 2 that is 1920 + (2560 - 800) / 2 = 2800 and (1440 - 1200) /
    // 2 = 120. On the small one (480 - 600) / 2 would be -60, and the top is held at 0 instead.
    const Case cases[] = {
        {"one monitor", {first}, {960, 540}, {first, 1, {760, 240}}},
        {"two, pointer on the first", {first, second}, {100, 100}, {first, 1, {760, 240}}},
        {"two, pointer on the second", {first, second}, {3000, 700}, {second, 2, {2800, 120}}},
        {"two, pointer under the first (off both)", {first, second}, {500, 1300}, {first, 1, {760, 240}}},
        {"the taller one primary", {second, first}, {4000, 1300}, {second, 2, {2800, 120}}},
        {"portrait", {portrait}, {10, 10}, {portrait, 2, {140, 360}}},
        {"one left of the primary", {first, left}, {-100, 50}, {left, 1, {-1160, 240}}},
        {"smaller than the scene: its top edge shows", {small}, {0, 0}, {small, 1, {120, 0}}},
        {"none reported: the desktop", {}, {640, 400}, {{0, 0, 1280, 800}, 1, {440, 100}}},
    };
    for (const Case& c : cases) {
        const Screen::Placement got = Screen::place(c.monitors, c.pointer, {1280, 800});
        EXPECT_EQ(got.monitor, c.placement.monitor) << c.layout;
        EXPECT_EQ(got.scale, c.placement.scale) << c.layout;
        EXPECT_EQ(got.position, c.placement.position) << c.layout;
    }
}

TEST(Screen, TheMonitorHoldingMostOfAWindowIsItsOwnAndAWindowKeptOnItStaysWhole)
{
    const std::vector<sf::IntRect> two{{0, 0, 1920, 1080}, {1920, 0, 2560, 1440}};
    const sf::Vector2u desktop{4480, 1440};
    // Across the edge, mostly on the second; off both: the primary.
    EXPECT_EQ(Screen::monitorHolding(two, {1700, 100, 800, 1200}, desktop), two[1]);
    // From x 1500 to 2300 the window has 420 columns on the first monitor and 380 on the second,
    // so the first keeps it although it crosses the edge.
    EXPECT_EQ(Screen::monitorHolding(two, {1500, 100, 800, 600}, desktop), two[0]);
    EXPECT_EQ(Screen::monitorHolding(two, {0, 2000, 400, 600}, desktop), two[0]);
    EXPECT_EQ(Screen::monitorHolding({}, {0, 0, 400, 600}, desktop), sf::IntRect(0, 0, 4480, 1440));

    struct Case {
        sf::Vector2i wanted;
        sf::Vector2u size;
        sf::Vector2i kept;
    };
    // The monitor spans x 1920 to 4480 and y 0 to 1440, so an 800 x 1200 window can stand no
    // further than 4480 - 800 = 3680 and 1440 - 1200 = 240. When the window is too tall for both
    // edges to be kept, the top one wins.
    const Case cases[] = {
        {{2000, 100}, {800, 1200}, {2000, 100}}, // already whole: stays
        {{4400, 500}, {800, 1200}, {3680, 240}}, // over the right and bottom edges
        {{1800, -20}, {400, 600}, {1920, 0}},    // over the left and top edges
        {{2000, 100}, {400, 1800}, {2000, 0}},   // taller than the monitor: its top shows
    };
    for (const Case& c : cases)
        EXPECT_EQ(Screen::keptOn(two[1], c.wanted, c.size), c.kept) << c.wanted;
}

TEST(Screen, OpensAtItsMonitorsScaleFillsThatMonitorAndComesBackWhereItStood)
{
    ScratchDir dir; // the icon
    Screen screen;
    sf::RenderWindow window;
    screen.open(window);
    const sf::IntRect monitor = Screen::monitorOf(window, true);
    const unsigned scale = Screen::startScale(sf::Vector2u(monitor.width, monitor.height));
    EXPECT_EQ(window.getSize(), sf::Vector2u(scale * Screen::sceneWidth, scale * Screen::sceneHeight));
    EXPECT_TRUE(holds(monitor, rectOf(window))) << rectOf(window) << " on " << monitor;
    // Taken before the first toggle, as the second one must bring back both this position and this
    // size.
    const sf::IntRect windowed = rectOf(window);

    screen.toggleFullscreen(window);
    EXPECT_TRUE(screen.fullscreen);
    EXPECT_EQ(rectOf(window), Screen::monitorOf(window, false));
    // The new size needs a new letterbox; the view of the small window would stretch the scene on
    // a monitor that is not 2:3.
    EXPECT_EQ(window.getView().getViewport(), Screen::viewport(window.getSize()));

    screen.toggleFullscreen(window);
    EXPECT_FALSE(screen.fullscreen);
    EXPECT_EQ(rectOf(window), windowed);
}

TEST(Screen, AResizedWindowIsLetterboxedOnItsResizedEvent)
{
    Screen screen;
    sf::RenderWindow window(sf::VideoMode(400, 600), "Drizzlet");
    const sf::Event resized = XEvents::resize(window, {1000, 600});
    ASSERT_EQ(resized.type, sf::Event::Resized);
    EXPECT_FALSE(screen.handleEvent(window, resized)) << "the loops still see a new size";
    // In 1000 x 600 the scene is 400 pixels wide with bars of 300, so its corners land at x 300
    // and 700.
    EXPECT_EQ(window.mapCoordsToPixel({0.f, 0.f}), sf::Vector2i(300, 0));
    EXPECT_EQ(window.mapCoordsToPixel({400.f, 600.f}), sf::Vector2i(700, 600));
}
