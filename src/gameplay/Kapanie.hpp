#pragma once

#include "files/Tuning.hpp"
#include "gameplay/Kropla.hpp"
#include "gameplay/Particle.hpp"

#include <SFML/Audio.hpp>
#include <SFML/Graphics.hpp>

#include <vector>

// The dripping pipe of one game: releases drops from three drip points at an
// interval that shrinks with every drop, moves drops and splash particles, and
// splashes a caught drop. Tuning comes from data/config.dat.
class Kapanie : public sf::Drawable, public sf::Transformable
{
public:
    Kapanie();
    virtual ~Kapanie();

    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

    void update(sf::Clock frameClock, int mode);
    void update(float dt, int mode);

    void catchDrop(int index);
    void dropMissed(int index);

    // Takes the tuning values of data/config.dat (see Tuning::load).
    void loadConfig();

    void spawnDrop();
    void spawnArcadeDrop();
    void splash(sf::Vector2<float> position, float speed);

    std::vector<Kropla> drops;
    std::vector<Particle> particles;
    sf::Vector2<float> dripPoints[3];
    float spawnTimer = 0.f;
    float spawnInterval = Tuning{}.spawnInterval;
    int dungChance = Tuning{}.dungChance;
    bool soundEnabled = Tuning{}.soundEnabled;
    // The player's own switch (M): the drip plays only when both allow it.
    bool muted = false;
    sf::Sound dripSound;
    sf::SoundBuffer dripBuffer;
    int speedSpread = Tuning{}.speedSpread;
    float minSpawnInterval = Tuning{}.minSpawnInterval;
    float growthRate = Tuning{}.growth / static_cast<float>(Tuning{}.growthDivisor);
    int growthDivisor = Tuning{}.growthDivisor;
    float startSpeedX = 0.f;
    float startSpeedY = Tuning{}.startSpeedY;
    sf::Texture dropTexture;
    sf::Texture pipeTexture;
    sf::Texture dungTexture;
    sf::Sprite pipeSprite;
    Kropla dropTemplate;
    Particle particleTemplate;

private:
    // Appends a drop with the given growth bonus, its image and its drip point.
    void releaseDrop(float growthBonus);
};
