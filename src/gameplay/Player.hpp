#pragma once

#include <SFML/Graphics.hpp>

// The bucket at the bottom of the board and its invisible catch line. In
// "Realistic" it glides while a key is held, swinging as it goes; in "Mixed"
// and "Arcade" it jumps between three lanes.
class Player : public sf::Drawable, public sf::Transformable
{
public:
    enum Direction { Right = 0, Left = 1, Stopped = 2 };

    Player();
    virtual ~Player();

    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

    // One frame of gliding and wobbling; reads both clocks, restarts neither.
    void update(sf::Clock& frameClock, sf::Clock& wobbleClock);
    void update(float frameSeconds, float wobbleSeconds);

    void moveLeft();
    void moveRight();
    void stop();
    int getDirection() const;
    void setLane(int lane);
    // Moves the bucket and its catch line along the floor until its middle is at x.
    void shiftTo(float x);

    sf::Sprite bucketSprite;
    sf::RectangleShape catchLine;
    sf::Texture bucketTexture;
    int direction = Stopped;
    float speed = 5.f;
    float wobble = 0.f;
    bool wobbleDown = false;

private:
    void turn(float degrees);
};
