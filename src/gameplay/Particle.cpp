#include "gameplay/Particle.hpp"

#include <cmath>

Particle::Particle() = default;

Particle::~Particle() = default;

void Particle::update(float gravity, float dt)
{
    speedY = speedY + gravity * dt * 10.f * 10.f;
    sprite.move(speedX * dt * 10.f, speedY * dt * 10.f);
    // Points the image's downward axis along the flight; 3.14 rather than pi
    // gives the splash its familiar slight lean.
    sprite.setRotation(std::atan2(speedY, speedX) * 180.f / 3.14f - 90.f);
}
