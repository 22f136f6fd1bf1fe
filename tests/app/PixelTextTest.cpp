/*
 * Draws one placed text onto canvases of three sizes, each through the letterboxed view of the
 * scene. After each draw it takes the copy of the text for that scale and checks that its letters
 * are sized in device pixels, then shrunk by the inverse scale so they cover the same part of the
 * scene.
 */
#include "app/PixelText.hpp"
#include "app/Screen.hpp"
#include "support/ScratchDir.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const sf::View scene(sf::FloatRect(0.f, 0.f, 400.f, 600.f));

} // namespace

TEST(PixelText, GlyphsAreMadeAtTheTargetsPixelScaleAndSitOnWholePixels)
{
    const ScratchDir dir;
    sf::Font font;
    ASSERT_TRUE(font.loadFromFile("data/Arial.ttf"));
    PixelText text;
    text.setFont(font);
    text.setCharacterSize(13);
    text.setString("Games");
    text.place({200.f, 100.3f}, PixelText::Align::Centre);
    const float width = text.getGlobalBounds().width;

    struct Case {
        sf::Vector2u size;
        float scale;
        unsigned characterSize;
    };
    // The 400 x 600 window, twice its size, and a 1280 x 800 screen letterboxed.
    const Case cases[] = {{{400, 600}, 1.f, 13}, {{800, 1200}, 2.f, 26}, {{1280, 800}, 800.f / 600.f, 17}};
    for (const Case& c : cases) {
        sf::RenderTexture canvas;
        ASSERT_TRUE(canvas.create(c.size.x, c.size.y));
        sf::View view = scene;
        view.setViewport(Screen::viewport(c.size));
        canvas.setView(view);
        EXPECT_FLOAT_EQ(PixelText::pixelScale(canvas), c.scale);
        canvas.draw(text);

        const sf::Text& drawn = text.at(c.scale);
        // On the 1280 x 800 screen the height sets the scale: 13 x 800 / 600 = 17.33, and a
        // character size is a whole number, so 17.
        EXPECT_EQ(drawn.getCharacterSize(), c.characterSize);
        EXPECT_FLOAT_EQ(drawn.getScale().x, 1.f / c.scale);
        // Its corner on a device pixel, its middle where it was placed.
        const sf::Vector2f corner = drawn.getPosition() * c.scale;
        EXPECT_NEAR(corner.x, std::round(corner.x), 1e-3) << c.size.x;
        EXPECT_NEAR(corner.y, std::round(corner.y), 1e-3) << c.size.x;
        const sf::FloatRect bounds = drawn.getGlobalBounds();
        EXPECT_NEAR(bounds.left + bounds.width / 2.f, 200.f, 1.5f) << c.size.x;
        // 17 in place of 17.33 makes the letters about 2% narrower, so widths agree only within a
        // tolerance.
        EXPECT_NEAR(bounds.width, width, 0.1f * width) << "the same size on the scene";
    }
}
