#pragma once

#include <SFML/Graphics/Sprite.hpp>

// One splash particle, thrown with a velocity and pulled down by a gravity
// factor its owner passes in. Speeds are in tens of pixels per second.
class Particle
{
public:
    Particle();
    virtual ~Particle();

    void update(float gravity, float dt);

    sf::Sprite sprite;
    float speedX = 0.f;
    float speedY = 0.f;
};
