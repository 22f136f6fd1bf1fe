#include "gameplay/Kapanie.hpp"

#include "files/Error_log.hpp"
#include "files/TextScanner.hpp"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <type_traits>

Kapanie::Kapanie()
{
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    // A missing image or sound is logged and the game goes on without it.
    loadOrLog(dropTexture, "data/kropelka.png");
    loadOrLog(pipeTexture, "data/rura.png");
    loadOrLog(dungTexture, "data/kupa.png");
    loadOrLog(dripBuffer, "data/kapanie.ogg");
    loadConfig();
    pipeSprite.setTexture(pipeTexture);
    pipeSprite.setPosition(0.f, 25.f);
    spawnTimer = 0.f;
    dripSound.setBuffer(dripBuffer);
    dripPoints[0] = {50.f, 35.f};
    dripPoints[1] = {155.f, 35.f};
    dripPoints[2] = {265.f, 35.f};
    dropTemplate.setMotion(growthRate, startSpeedX, startSpeedY);
    particleTemplate.sprite.setTexture(dropTexture);
    particleTemplate.sprite.setScale(0.5f, 0.5f);
    particleTemplate.sprite.setOrigin(8.f, 10.f);
}

Kapanie::~Kapanie() = default;

void Kapanie::readTuning(const std::string& text, Tuning& tuning)
{
    TextScanner scanner(text);
    // Each value follows a one-token label that means nothing to the game.
    auto value = [&scanner](auto& field) {
        scanner.skipToken();
        if constexpr (std::is_same_v<std::decay_t<decltype(field)>, float>)
            scanner.readFloat(field);
        else
            scanner.readInt(field);
    };
    int soundFlag = tuning.soundEnabled ? 1 : 0;
    value(tuning.minSpawnInterval);
    value(tuning.spawnInterval);
    value(tuning.dungChance);
    value(tuning.speedSpread);
    value(tuning.startSpeedY);
    value(tuning.growth);
    value(tuning.growthDivisor);
    value(soundFlag);
    tuning.soundEnabled = soundFlag != 0;
}

void Kapanie::loadConfig()
{
    Tuning tuning;
    readTuning(TextScanner::readFile(configPath), tuning);
    // Both are used as a modulus or divisor; anything below 1 keeps the default.
    if (tuning.speedSpread < 1)
        tuning.speedSpread = Tuning{}.speedSpread;
    if (tuning.growthDivisor < 1)
        tuning.growthDivisor = Tuning{}.growthDivisor;

    minSpawnInterval = tuning.minSpawnInterval;
    spawnInterval = tuning.spawnInterval;
    dungChance = tuning.dungChance;
    speedSpread = tuning.speedSpread;
    growthDivisor = tuning.growthDivisor;
    soundEnabled = tuning.soundEnabled;
    startSpeedX = 0.f;
    startSpeedY = tuning.startSpeedY;
    growthRate = tuning.growth / static_cast<float>(tuning.growthDivisor);
}

void Kapanie::update(sf::Clock frameClock, int mode)
{
    update(frameClock.getElapsedTime().asSeconds(), mode);
}

void Kapanie::update(float dt, int mode)
{
    spawnTimer += dt;
    for (Kropla& drop : drops)
        drop.update(dt);

    for (Particle& particle : particles) {
        particle.update(growthRate, dt);
        const float x = particle.sprite.getPosition().x;
        // At a side wall the particle loses its speed and creeps down the wall.
        if (x < 1.f || x > 323.f) {
            particle.speedX = 0.f;
            particle.speedY = 0.f;
        }
    }
    // Every particle has moved once; those below the window go in one pass,
    // not one shift of the list per particle.
    particles.erase(std::remove_if(particles.begin(), particles.end(),
                        [](const Particle& particle) { return particle.sprite.getPosition().y > 600.f; }),
        particles.end());

    if ((mode == 1 || mode == 2 || mode == 3) && spawnTimer > spawnInterval) {
        const float step = mode == 3 ? 0.008f : 0.005f;
        if (mode == 3)
            spawnArcadeDrop();
        else
            spawnDrop();
        if (spawnInterval > minSpawnInterval)
            spawnInterval -= step;
        spawnTimer = 0.f;
    }
}

void Kapanie::spawnDrop()
{
    const int bonus = std::rand() % speedSpread;
    releaseDrop(static_cast<float>(bonus) / static_cast<float>(growthDivisor));
}

void Kapanie::spawnArcadeDrop()
{
    // Later arcade drops, released at a shorter interval, get a smaller bonus.
    releaseDrop(5.f * spawnInterval / static_cast<float>(growthDivisor));
}

void Kapanie::releaseDrop(float growthBonus)
{
    drops.push_back(dropTemplate);
    Kropla& drop = drops.back();
    drop.growth += growthBonus;
    const bool dung = dungChance > 5 && std::rand() % dungChance == dungChance - 1;
    drop.sprite.setTexture(dung ? dungTexture : dropTexture);
    drop.sprite.setPosition(dripPoints[std::rand() % 3]);
}

void Kapanie::catchDrop(int index)
{
    const Kropla& drop = drops[static_cast<std::size_t>(index)];
    splash(drop.sprite.getPosition(), drop.speedY);
    drops.erase(drops.begin() + index);
    if (soundEnabled && !muted && dripBuffer.getSampleCount() > 0)
        dripSound.play();
}

void Kapanie::dropMissed(int index)
{
    drops.erase(drops.begin() + index);
}

void Kapanie::splash(sf::Vector2<float> position, float speed)
{
    const float lift = 0.075f * speed + 5.f;
    for (const float side : {-1.f, 1.f}) {
        // The bound is drawn afresh before every particle, so a fan holds 3 to 9.
        for (int i = 0; i <= std::rand() % 7 + 2; ++i) {
            particles.push_back(particleTemplate);
            Particle& particle = particles.back();
            particle.sprite.setPosition(position);
            particle.sprite.move(0.f, 10.f);
            const int q = (std::rand() % 500) / 100;
            particle.speedY = static_cast<float>(i * q) - lift;
            const int s = (std::rand() % 300) / 100;
            particle.speedX = side * (static_cast<float>(i * s) + 2.f);
        }
    }
}

void Kapanie::draw(sf::RenderTarget& target, sf::RenderStates) const
{
    for (const Kropla& drop : drops)
        target.draw(drop.sprite, sf::RenderStates::Default);
    for (const Particle& particle : particles)
        target.draw(particle.sprite, sf::RenderStates::Default);
    target.draw(pipeSprite, sf::RenderStates::Default);
}
