/*
 * Runs a single particle update per table row and checks speed, place and angle after it.
 */
#include "gameplay/Particle.hpp"

#include <gtest/gtest.h>

TEST(Particle, GravityThenMoveThenTurnAlongTheFlight)
{
    // Gravity adds 100 * gravity * dt to the speed, while the move is the whole new speed, not
    // scaled by dt: -10 + 100 * 1 * 0.1 gives 0, so the first particle moves 2 across and 0 down.
    // Moving before gravity would lift it by 10.
    struct Case {
        float speedX, speedY, gravity, dt, newSpeedY, movedX, movedY, rotation;
    };
    const Case cases[] = {
        {2.f, -10.f, 1.f, 0.1f, 0.f, 2.f, 0.f, -90.f + 360.f}, // level flight to the right
        {0.f, 5.f, 0.f, 0.1f, 5.f, 0.f, 5.f, 0.0456f},         // straight down: 3.14 is not quite pi
        {0.f, -5.f, 0.f, 0.1f, -5.f, 0.f, -5.f, 360.f - 180.0456f}, {-3.f, 0.f, 0.f, 0.1f, 0.f, -3.f, 0.f, 90.0913f},
        {0.f, 0.f, 0.f, 0.1f, 0.f, 0.f, 0.f, 270.f}, // at rest: atan2(0, 0) is 0
    };
    for (const Case& c : cases) {
        Particle particle;
        particle.sprite.setPosition(100.f, 100.f);
        particle.speedX = c.speedX;
        particle.speedY = c.speedY;
        particle.update(c.gravity, c.dt);
        EXPECT_NEAR(particle.speedY, c.newSpeedY, 1e-4f);
        EXPECT_NEAR(particle.sprite.getPosition().x, 100.f + c.movedX, 1e-4f);
        EXPECT_NEAR(particle.sprite.getPosition().y, 100.f + c.movedY, 1e-4f);
        // SFML keeps rotations in [0, 360).
        EXPECT_NEAR(particle.sprite.getRotation(), c.rotation, 1e-3f) << c.speedX << ',' << c.speedY;
    }
}
