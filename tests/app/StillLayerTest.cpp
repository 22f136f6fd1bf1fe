#include "app/Game.hpp"
#include "app/ScreenState.hpp"
#include "support/Events.hpp"
#include "support/ScratchDir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

// The largest difference of any channel between two pictures of one size.
int largestDifference(const sf::Image& a, const sf::Image& b)
{
    int largest = 0;
    for (unsigned y = 0; y < a.getSize().y; ++y)
        for (unsigned x = 0; x < a.getSize().x; ++x) {
            const sf::Color p = a.getPixel(x, y);
            const sf::Color q = b.getPixel(x, y);
            largest = std::max({largest, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        }
    return largest;
}

struct StillLayerTest : ::testing::Test {
    ScratchDir dir;
    Game game;
    sf::RenderTexture layered;
    sf::RenderTexture direct;

    StillLayerTest()
    {
        layered.create(800, 1200);
        direct.create(800, 1200);
    }

    // The same frame through the kept picture and drawn piece by piece, at
    // twice the scene's size, where the small print is made at that scale.
    void drawBoth()
    {
        const sf::View scene(sf::FloatRect(0.f, 0.f, 400.f, 600.f));
        layered.setView(scene);
        direct.setView(scene);
        game.drawMenu(layered);
        layered.display();
        direct.clear(sf::Color::Black);
        direct.draw(game.backdrop, sf::RenderStates::Default);
        game.menu.draw(direct);
        if (game.muted)
            direct.draw(game.mutedText, sf::RenderStates::Default);
        game.page()->draw(direct);
        direct.display();
    }
};

TEST_F(StillLayerTest, EverySheetLooksAsItsPiecesDrawnOneByOne)
{
    struct Case {
        const char* name;
        int state;
        std::vector<sf::Event> events;
    };
    const Case cases[] = {
        {"statistics", ScreenState::Statistics, {}},
        {"history", ScreenState::Statistics, {Events::press(sf::Keyboard::Right)}},
        {"credits", ScreenState::Credits, {}},
        {"options", ScreenState::Options, {Events::press(sf::Keyboard::Down)}},
        {"options, muted", ScreenState::Options, {Events::press(sf::Keyboard::M)}},
    };
    for (const Case& c : cases) {
        game.switchTo(ScreenState::Menu);
        game.switchTo(c.state);
        for (const sf::Event& event : c.events)
            game.handleEvent(event, false);
        game.menuFrame(0.f, {0.f, 0.f});
        drawBoth();
        // Each colour is kept to within a step or two of its 256.
        EXPECT_LE(largestDifference(layered.getTexture().copyToImage(), direct.getTexture().copyToImage()), 2)
            << c.name;
    }
}

TEST_F(StillLayerTest, ASheetIsPaintedOnceAndAnewOnlyWhenSomethingHappens)
{
    game.switchTo(ScreenState::Statistics);
    const unsigned first = game.still.paintings();
    for (int frame = 0; frame < 5; ++frame) {
        game.menuFrame(1.f / 60.f, {0.f, 0.f});
        drawBoth();
    }
    EXPECT_EQ(game.still.paintings(), first + 1) << "five frames, one painting, the backdrop moving under it";

    game.handleEvent(Events::press(sf::Keyboard::Right), false);
    drawBoth();
    drawBoth();
    EXPECT_EQ(game.still.paintings(), first + 2) << "the page turned";

    // Another size of window: the small print is made anew at its scale.
    layered.create(400, 600);
    drawBoth();
    EXPECT_EQ(game.still.paintings(), first + 3);
    game.setMuted(true);
    drawBoth();
    EXPECT_EQ(game.still.paintings(), first + 4) << "the muted sign came";
    game.setMuted(false);
}

} // namespace
