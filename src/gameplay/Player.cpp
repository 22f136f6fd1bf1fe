/*
 * Moves and tilts the bucket together with the catch line under it. moveLeft(), moveRight() and
 * stop() only set a direction, which the next update() turns into a glide and a swing; setLane()
 * and shiftTo() move both shapes at once. Whatever moves the sprite has to move the catch line
 * too, or drops would be caught away from where the bucket is seen.
 */
#include "gameplay/Player.hpp"

#include "files/Media.hpp"
#include "gameplay/Playfield.hpp"

Player::Player() : catchLine(sf::Vector2f(0.f, 0.f))
{
    // A missing bucket image is not logged: the bucket stays invisible and
    // its catch line empty, so every drop is missed.
    if (!bucketTexture.loadFromFile(Media::images.bucket))
        return;
    bucketSprite.setTexture(bucketTexture);
    bucketSprite.setTextureRect(sf::IntRect(0, 0, Playfield::bucketSize, Playfield::bucketSize));
    bucketSprite.setOrigin(Playfield::bucketHalfWidth, 0.f);
    bucketSprite.setPosition(Playfield::bucketStartX, Playfield::bucketY);
    catchLine.setSize(sf::Vector2f(Playfield::catchLineWidth, Playfield::catchLineHeight));
    catchLine.setPosition(Playfield::bucketStartX, Playfield::catchLineY);
    catchLine.setOrigin(Playfield::catchLineWidth / 2.f, 0.f);
}

Player::~Player() = default;

void Player::draw(sf::RenderTarget& target, sf::RenderStates) const
{
    target.draw(bucketSprite, sf::RenderStates::Default);
}

void Player::update(sf::Clock& frameClock, sf::Clock& wobbleClock)
{
    update(frameClock.getElapsedTime().asSeconds(), wobbleClock.getElapsedTime().asSeconds());
}

void Player::update(float frameSeconds, float wobbleSeconds)
{
    if (direction == Stopped) {
        wobble = 0.f;
        turn(0.f);
        return;
    }
    // The distance follows the time passed, not the number of frames: at speed 5 a frame of 1/60 s
    // moves 5 pixels and one of 1/30 s moves 10.
    const float f = frameSeconds * static_cast<float>(Playfield::framesPerSecond);
    // The bounds are tested before the step, so the bucket may end one step past them.
    if (bucketSprite.getPosition().x > Playfield::glideMinX && direction == Left) {
        bucketSprite.move(-speed * f, 0.f);
        catchLine.move(-speed * f, 0.f);
    }
    if (bucketSprite.getPosition().x < Playfield::glideMaxX && direction == Right) {
        bucketSprite.move(speed * f, 0.f);
        catchLine.move(speed * f, 0.f);
    }
    if (wobbleSeconds > sf::seconds(Playfield::wobbleStep).asSeconds()) {
        // The swing turns back at 6 and -6, so the tilt runs between 12 and -12 degrees in steps
        // of 2. wobbleDown outlives a stop, so the next swing sets off the way the last one was
        // going.
        if (wobble >= 6.f || wobble <= -6.f)
            wobbleDown = !wobbleDown;
        wobble += wobbleDown ? -1.f : 1.f;
        turn(2.f * wobble);
    }
}

void Player::moveLeft()
{
    direction = Left;
}

void Player::moveRight()
{
    direction = Right;
}

void Player::stop()
{
    direction = Stopped;
    // The bucket itself is set upright by the next update().
    wobble = 0.f;
}

int Player::getDirection() const
{
    return direction;
}

void Player::setLane(int lane)
{
    // Lanes count from 1 and the array from 0; any other number leaves the bucket where it is.
    if (lane < 1 || lane > 3)
        return;
    const Playfield::Lane& place = Playfield::lanes[lane - 1];
    bucketSprite.setPosition(place.bucketX, Playfield::bucketY);
    catchLine.setPosition(place.catchLineX, Playfield::catchLineY);
}

void Player::shiftTo(float x)
{
    // Both shapes move by the same amount, which keeps the distance between them: in lane 2 they
    // stand at 160 and 140, and shiftTo(200) takes them to 200 and 180. The glide limits are not
    // applied here.
    const float by = x - bucketSprite.getPosition().x;
    bucketSprite.move(by, 0.f);
    catchLine.move(by, 0.f);
}

void Player::turn(float degrees)
{
    bucketSprite.setRotation(degrees);
    catchLine.setRotation(degrees);
}
