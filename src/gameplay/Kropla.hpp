#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Sprite.hpp>

// One falling drop. Its fall speed grows in proportion to itself, so a drop
// speeds up the longer it falls. Speeds are in pixels per second.
class Kropla
{
public:
    Kropla();
    virtual ~Kropla();

    void setMotion(float growth, float speedX, float speedY);
    void update(float dt);

    // The sprite's bounds stretched upward over the distance the drop fell in
    // its last update, so a fast drop can't skip over a thin catch line.
    sf::FloatRect sweptBounds() const;

    sf::Sprite sprite;
    float speedX = 0.f;
    float speedY = 0.f;
    float growth = 0.f;
    float lastFall = 0.f;
};
