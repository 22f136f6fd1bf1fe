/*
 * Pins down a drop's motion and the box it covers during a step. setMotion gives growth and both
 * speeds, update applies them for a time step, and sweptBounds then describes the last step's
 * path.
 */
#include "gameplay/Kropla.hpp"

#include <SFML/Graphics/Texture.hpp>

#include <gtest/gtest.h>

TEST(Kropla, SpeedGrowsFirstThenTheDropMovesWithTheNewSpeed)
{
    struct Case {
        float speedY, growth, dt, newSpeed, moved;
    };
    const Case cases[] = {
        {100.f, 0.5f, 0.02f, 101.f, 2.02f}, // speed grows in proportion to itself
        {100.f, 0.f, 0.5f, 100.f, 50.f},    // no growth: constant speed
        {0.f, 7.f, 0.5f, 0.f, 0.f},         // a drop at rest never starts to fall
    };
    for (const Case& c : cases) {
        Kropla drop;
        drop.sprite.setPosition(50.f, 35.f);
        drop.setMotion(c.growth, 0.f, c.speedY);
        // 100 * 0.5 * 0.02 adds 1, and 101 * 0.02 = 2.02; moving with the old speed would give
        // 2.00, outside the tolerance.
        drop.update(c.dt);
        EXPECT_FLOAT_EQ(drop.speedY, c.newSpeed);
        EXPECT_FLOAT_EQ(drop.sprite.getPosition().x, 50.f);
        EXPECT_NEAR(drop.sprite.getPosition().y, 35.f + c.moved, 1e-4f);
    }
}

TEST(Kropla, SweptBoundsReachBackOverTheLastFall)
{
    sf::Texture image;
    ASSERT_TRUE(image.create(16, 20));
    Kropla drop;
    drop.sprite.setTexture(image);
    drop.sprite.setPosition(10.f, 100.f);
    drop.setMotion(0.f, 0.f, 600.f);
    drop.update(0.1f);
    const sf::FloatRect swept = drop.sweptBounds();
    EXPECT_FLOAT_EQ(swept.top, 100.f);
    // The fall is 600 * 0.1 = 60, plus the image's own 20.
    EXPECT_FLOAT_EQ(swept.height, 80.f);
    EXPECT_FLOAT_EQ(swept.left, 10.f);
    EXPECT_FLOAT_EQ(swept.width, 16.f);

    Kropla copy = drop; // a copy carries the image and every speed
    EXPECT_EQ(copy.sprite.getTexture(), &image);
    EXPECT_FLOAT_EQ(copy.speedY, 600.f);
}
