/*
 * Moves one drop at a compounding fall speed and remembers its last fall for the catch test.
 */
#include "gameplay/Kropla.hpp"

#include <algorithm>

Kropla::Kropla() = default;

Kropla::~Kropla() = default;

void Kropla::setMotion(float growth, float speedX, float speedY)
{
    this->growth = growth;
    this->speedX = speedX;
    this->speedY = speedY;
}

void Kropla::update(float dt)
{
    // With growth 0.5, speed 100 and dt 0.1, the speed becomes 105 and the fall 10.5 pixels.
    speedY = speedY + (growth * speedY) * dt; // speed first ...
    lastFall = speedY * dt;
    sprite.move(speedX * dt, lastFall); // ... then position with the new speed
}

sf::FloatRect Kropla::sweptBounds() const
{
    sf::FloatRect bounds = sprite.getGlobalBounds();
    const float fall = std::max(lastFall, 0.f);
    bounds.top -= fall;
    bounds.height += fall;
    return bounds;
}
