#include "gameplay/Player.hpp"

Player::Player() : catchLine(sf::Vector2f(0.f, 0.f))
{
    // A missing bucket image is not logged: the bucket stays invisible and
    // its catch line empty, so every drop is missed.
    if (!bucketTexture.loadFromFile("data/wiadro.png"))
        return;
    bucketSprite.setTexture(bucketTexture);
    bucketSprite.setTextureRect(sf::IntRect(0, 0, 64, 64));
    bucketSprite.setOrigin(32.f, 0.f);
    bucketSprite.setPosition(162.f, 500.f);
    catchLine.setSize(sf::Vector2f(50.f, 1.f));
    catchLine.setPosition(162.f, 510.f);
    catchLine.setOrigin(25.f, 0.f);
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
    const float f = frameSeconds * 60.f;
    // The bounds are tested before the step, so the bucket may end one step past them.
    if (bucketSprite.getPosition().x > 32.f && direction == Left) {
        bucketSprite.move(-speed * f, 0.f);
        catchLine.move(-speed * f, 0.f);
    }
    if (bucketSprite.getPosition().x < 293.f && direction == Right) {
        bucketSprite.move(speed * f, 0.f);
        catchLine.move(speed * f, 0.f);
    }
    if (wobbleSeconds > sf::seconds(0.025f).asSeconds()) {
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
    wobble = 0.f;
}

int Player::getDirection() const
{
    return direction;
}

void Player::setLane(int lane)
{
    // Each lane's catch area takes in the x where that drip point's drops fall.
    struct Lane {
        float bucketX, lineX;
    };
    static constexpr Lane lanes[] = {{50.f, 40.f}, {160.f, 140.f}, {270.f, 245.f}};
    if (lane < 1 || lane > 3)
        return;
    bucketSprite.setPosition(lanes[lane - 1].bucketX, 500.f);
    catchLine.setPosition(lanes[lane - 1].lineX, 510.f);
}

void Player::turn(float degrees)
{
    bucketSprite.setRotation(degrees);
    catchLine.setRotation(degrees);
}
