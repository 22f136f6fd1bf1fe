#pragma once

#include "gameplay/Kropla.hpp"
#include "gameplay/Particle.hpp"

#include <SFML/Audio.hpp>
#include <SFML/Graphics.hpp>

#include <string>
#include <vector>

// The dripping pipe of one game: releases drops from three drip points at an
// interval that shrinks with every drop, moves drops and splash particles, and
// splashes a caught drop. Tuning comes from data/config.dat.
class Kapanie : public sf::Drawable, public sf::Transformable
{
public:
    // The eight tuning values in file order. The defaults are those of the
    // shipped data/config.dat; they stand wherever the file gives no value.
    struct Tuning {
        float minSpawnInterval = 0.4f;
        float spawnInterval = 1.0f;
        int dungChance = 10;
        int speedSpread = 50;
        float startSpeedY = 30.f;
        float growth = 100.f; // divided by growthDivisor when it is used
        int growthDivisor = 100;
        bool soundEnabled = true;
    };

    static constexpr const char* configPath = "data/config.dat";

    Kapanie();
    virtual ~Kapanie();

    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

    void update(sf::Clock frameClock, int mode);
    void update(float dt, int mode);

    void catchDrop(int index);
    void dropMissed(int index);

    void loadConfig();
    // Reads the values the text gives over `tuning`, token by token; the first
    // read that fails ends the reading (see TextScanner).
    static void readTuning(const std::string& text, Tuning& tuning);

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
