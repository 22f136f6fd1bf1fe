#pragma once

#include "files/Replay.hpp"
#include "files/Tuning.hpp"
#include "gameplay/Kropla.hpp"
#include "gameplay/Particle.hpp"
#include "system/RuntimeRand.hpp"

#include <SFML/Audio.hpp>
#include <SFML/Graphics.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The dripping pipe of one game: releases drops from three drip points at an
// interval that shrinks with every drop, moves drops and splash particles, and
// splashes a caught drop. Tuning comes from data/config.dat.
class SoundBank;

class Kapanie : public sf::Drawable, public sf::Transformable
{
public:
    Kapanie();
    virtual ~Kapanie();

    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

    // The pipe across the top and its three drip points, as a game and the
    // menu's backdrop both show them.
    static void setUpPipe(sf::Sprite& pipe, const sf::Texture& texture, sf::Vector2f (&dripPoints)[3]);
    static void drawDrops(sf::RenderTarget& target, const std::vector<Kropla>& drops);

    void update(sf::Clock frameClock, int mode);
    void update(float dt, int mode);

    void catchDrop(int index);
    void dropMissed(int index);

    // Takes the tuning values of data/config.dat (see Tuning::load).
    void loadConfig();
    // Takes these tuning values instead (a game played again from its record).
    void apply(const Tuning& tuning);
    // The tuning values in force.
    Tuning tuning() const;
    // A game played again draws the numbers the recorded game drew: those of
    // the runtime it was played with, from its seed. The game's own
    // generator (today's rain) gives the splashes numbers of their own, so
    // its drops are the same whatever the player catches.
    void drawFrom(RuntimeRand::Kind kind, std::uint32_t seed);
    // The generator the drops draw from.
    RuntimeRand::Kind generator() const;
    // The drops to release, one by one, before any is drawn: the rain a race
    // was given, played again. Once they run out the drops are drawn.
    void rainFrom(std::vector<Replay::Drop> rain);
    // Where a race takes each drop it releases from: the raced game's rain.
    // Its argument says whether the drop draws its extra growth (Realistic
    // and Mixed) or not (Arcade). Set, it comes before everything else.
    std::function<Replay::Drop(bool withBonus)> rainSource;
    // What the next drop would be, drawn as a release draws it.
    Replay::Drop drawDrop(bool withBonus);
    // Every drop released so far, as it was released.
    std::vector<Replay::Drop> released;

    void spawnDrop();
    void spawnArcadeDrop();
    void splash(sf::Vector2<float> position, float speed);
    // A missed drop bursts into chips and spray on the floor under it.
    void burst(float x);
    // Moves and fades the floor bursts; they play out over a frozen GAME OVER too.
    void animate(float dt);
    // True while a floor burst is still in the air or on the floor.
    bool animating() const { return !chips.empty() || !splats.empty(); }

    // One chip or droplet of a floor burst; its sprite only carries the motion.
    struct Chip {
        Particle particle;
        sf::Color colour;
        float age = 0.f;
    };
    static constexpr float chipLife = 0.6f;
    // The wet splat spreading on the floor where a missed drop landed.
    struct Splat {
        float x = 0.f;
        float age = 0.f;
    };

    // What srand was given when the game began.
    std::uint32_t seed = 0;
    std::vector<Kropla> drops;
    std::vector<Particle> particles;
    sf::Vector2<float> dripPoints[3];
    float spawnTimer = 0.f;
    float spawnInterval = Tuning{}.spawnInterval;
    int dungChance = Tuning{}.dungChance;
    bool soundEnabled = Tuning{}.soundEnabled;
    // The bank whose mute switch the drip obeys as every other sound does;
    // the tuning file's switch above decides whether it drips at all.
    const SoundBank* sounds = nullptr;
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
    std::vector<Chip> chips;
    std::vector<Splat> splats;
    // Off, a floor burst keeps to the floor's own dull colour: no glint of
    // bright chips, no light rim on its splat. It still flies and fades.
    bool flashes = true;
    // Where drops left their nozzles and where drops were missed, the x of
    // their middles on the board, in order, for their sounds to be heard
    // there; the play loop takes them every frame.
    std::vector<float> releasedAt;
    std::vector<float> missedAt;

private:
    // Appends a drop with the given growth bonus, its image and its drip point.
    void releaseDrop(float growthBonus, const Replay::Drop& drop);
    // The next drop: given, or drawn.
    Replay::Drop nextDrop(bool withBonus);
    // The next random number: the runtime's, or the recorded game's.
    int draw();
    // The splashes' next number: the drops' generator's, unless they have their own.
    int splashDraw();
    std::optional<RuntimeRand> recordedDraws;
    std::optional<RuntimeRand> splashDraws;
    std::vector<Replay::Drop> givenRain;
    std::size_t givenUsed = 0;
    // The tuning's growth before its divisor, kept to tell the values in force.
    float growth = Tuning{}.growth;
    // The bursts' own dice, so the drops' random sequence is left as it was;
    // seeded from the game's seed.
    unsigned chipDice();
    void seedChipDice();
    unsigned m_chipSeed = 0x2545f491u;
};
