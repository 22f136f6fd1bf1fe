/*
 * Releases drops at the three drip points of a pipe, moves them, and ends each as a splash when it
 * is caught or as a burst on the floor when it is missed. Update moves the drops and splash
 * particles and then releases the next drop when its time has come. Animate separately ages the
 * chips and rings of the bursts. The caller decides which drop was caught or missed and names it
 * by its index. A drop's values come from nextDrop. Random numbers come in up to three streams:
 * one for drops, sometimes one for splashes, and one for chips.
 */
#include "gameplay/Kapanie.hpp"

#include "files/Error_log.hpp"
#include "files/Media.hpp"
#include "gameplay/GameMode.hpp"
#include "gameplay/Playfield.hpp"
#include "gameplay/SoundBank.hpp"
#include "gameplay/SoundDevice.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>

namespace {

// The clock's seconds, or the seed the test harness set in DRIZZLET_SEED so
// that a game it drove can be played again the same.
std::uint32_t firstSeed()
{
    std::uint32_t chosen = 0;
    const char* set = std::getenv("DRIZZLET_SEED");
    // Digits at the front are enough, so "12abc" gives 12. An empty text, a minus sign or a number
    // too big for 32 bits is an error, and the clock is used instead.
    if (set && std::from_chars(set, set + std::strlen(set), chosen).ec == std::errc())
        return chosen;
    return static_cast<std::uint32_t>(std::time(nullptr));
}

} // namespace

Kapanie::Kapanie()
{
    // The seed is stored first because both std::srand and seedChipDice start from it.
    seed = firstSeed();
    std::srand(seed);
    seedChipDice();
    // A missing image or sound is logged and the game goes on without it.
    loadOrLog(dropTexture, Media::images.drop);
    loadOrLog(pipeTexture, Media::images.pipe);
    loadOrLog(dungTexture, Media::images.dung);
    SoundDevice::loadOrLog(dripBuffer, Media::sounds.drip);
    loadConfig();
    setUpPipe(pipeSprite, pipeTexture, dripPoints);
    spawnTimer = 0.f;
    // The sound refers to the buffer and copies no samples, so the buffer has to live as long as
    // the sound plays from it.
    dripSound.setBuffer(dripBuffer);
    particleTemplate.sprite.setTexture(dropTexture);
    particleTemplate.sprite.setScale(0.5f, 0.5f);
    // The origin is in the image's own pixels, before scaling: at half size, 8 and 10 shift the
    // picture by 4 and 5 pixels.
    particleTemplate.sprite.setOrigin(8.f, 10.f);
}

Kapanie::~Kapanie() = default;

void Kapanie::loadConfig()
{
    apply(Tuning::load());
}

// Drops already falling are copies of the old template and keep their motion, while splash
// particles take the new growthRate at the next update. The divisor and speedSpread must not be
// zero: one divides here, the other is a remainder's divisor in drawDrop.
void Kapanie::apply(const Tuning& tuning)
{
    minSpawnInterval = tuning.minSpawnInterval;
    spawnInterval = tuning.spawnInterval;
    dungChance = tuning.dungChance;
    speedSpread = tuning.speedSpread;
    growthDivisor = tuning.growthDivisor;
    soundEnabled = tuning.soundEnabled;
    startSpeedX = 0.f;
    startSpeedY = tuning.startSpeedY;
    growthRate = tuning.growth / static_cast<float>(tuning.growthDivisor);
    growth = tuning.growth;
    dropTemplate.setMotion(growthRate, startSpeedX, startSpeedY);
}

Tuning Kapanie::tuning() const
{
    Tuning values;
    values.minSpawnInterval = minSpawnInterval;
    // This is the live interval, which update shortens with the releases, so in a running game it
    // differs from the one applied.
    values.spawnInterval = spawnInterval;
    values.dungChance = dungChance;
    values.speedSpread = speedSpread;
    values.startSpeedY = startSpeedY;
    values.growth = growth;
    values.growthDivisor = growthDivisor;
    values.soundEnabled = soundEnabled;
    return values;
}

// From here on drops are drawn from this generator instead of std::rand, and the same kind and
// seed give the same sequence.
void Kapanie::drawFrom(RuntimeRand::Kind kind, std::uint32_t seed)
{
    this->seed = seed;
    recordedDraws.emplace(kind, seed);
    // With the Own kind splashes get a stream of their own. With any other kind they share the
    // drops' stream, so each splash shifts the draws of later drops; a stream left from an earlier
    // call must therefore go.
    splashDraws.reset();
    if (kind == RuntimeRand::Kind::Own)
        splashDraws.emplace(kind, seed ^ 0x5bd1e995u);
    seedChipDice();
}

RuntimeRand::Kind Kapanie::generator() const
{
    return recordedDraws ? recordedDraws->kind() : RuntimeRand::native();
}

void Kapanie::rainFrom(std::vector<Replay::Drop> rain)
{
    givenRain = std::move(rain);
    givenUsed = 0;
}

int Kapanie::draw()
{
    return recordedDraws ? recordedDraws->next() : std::rand();
}

int Kapanie::splashDraw()
{
    return splashDraws ? splashDraws->next() : draw();
}

// The number of draws is part of the sequence: a dungChance of 5 or less takes none for the image,
// and an added or skipped draw would change every later drop. With dungChance 6, a remainder of 5
// makes dung, about one drop in six.
Replay::Drop Kapanie::drawDrop(bool withBonus)
{
    Replay::Drop drop;
    // In the order a release has always drawn them: the growth, the image, the drip point.
    if (withBonus)
        drop.bonus = draw() % speedSpread;
    drop.dung = dungChance > 5 && draw() % dungChance == dungChance - 1;
    drop.lane = draw() % 3;
    return drop;
}

// A rainSource comes before the given rain, and drawing is the last resort once that rain is used
// up. A given drop takes no draw.
Replay::Drop Kapanie::nextDrop(bool withBonus)
{
    if (rainSource)
        return rainSource(withBonus);
    if (givenUsed < givenRain.size())
        return givenRain[givenUsed++];
    return drawDrop(withBonus);
}

void Kapanie::seedChipDice()
{
    // xorshift never leaves zero.
    m_chipSeed = (seed * 2654435761u) ^ 0x2545f491u;
    // The multiplier is odd, so exactly one 32-bit seed arrives at zero here; it gets the same
    // state as seed 0.
    if (m_chipSeed == 0)
        m_chipSeed = 0x2545f491u;
}

void Kapanie::update(sf::Clock frameClock, int mode)
{
    // The clock came as a copy and is only read, so restarting it between frames is up to the
    // caller.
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
        if (x < Playfield::splashLeftWall || x > Playfield::splashRightWall) {
            // The position is not put back inside, so a particle still outside at the next update
            // has its speed cleared again.
            particle.speedX = 0.f;
            particle.speedY = 0.f;
        }
    }
    // Every particle has moved once; those below the window go in one pass,
    // not one shift of the list per particle.
    particles.erase(std::remove_if(particles.begin(), particles.end(),
                        [](const Particle& particle) { return particle.sprite.getPosition().y > Playfield::height; }),
        particles.end());

    // The timer runs in an unknown mode too, but nothing is released. At most one drop falls per
    // update, and since this comes after the movement, a new drop first moves in the next one.
    if (GameMode::known(mode) && spawnTimer > spawnInterval) {
        const float step = mode == GameMode::Arcade ? Playfield::arcadeSpawnIntervalStep : Playfield::spawnIntervalStep;
        if (mode == GameMode::Arcade)
            spawnArcadeDrop();
        else
            spawnDrop();
        // The test comes before the subtraction, so the interval can come to rest less than one
        // step under the minimum.
        if (spawnInterval > minSpawnInterval)
            spawnInterval -= step;
        spawnTimer = 0.f;
    }
}

void Kapanie::spawnDrop()
{
    const Replay::Drop next = nextDrop(true);
    // Both are cast so that the fraction survives: a bonus of 3 over a divisor of 4 adds 0.75, not
    // 0.
    releaseDrop(static_cast<float>(next.bonus) / static_cast<float>(growthDivisor), next);
}

void Kapanie::spawnArcadeDrop()
{
    // Later arcade drops, released at a shorter interval, get a smaller bonus.
    releaseDrop(5.f * spawnInterval / static_cast<float>(growthDivisor), nextDrop(false));
}

void Kapanie::releaseDrop(float growthBonus, const Replay::Drop& next)
{
    // The drop is noted exactly as it was given or drawn, before the lane is reduced.
    released.push_back(next);
    drops.push_back(dropTemplate);
    Kropla& drop = drops.back();
    drop.growth += growthBonus;
    drop.sprite.setTexture(next.dung ? dungTexture : dropTexture);
    // The remainder keeps a larger lane within the three points: 4 becomes 1.
    drop.sprite.setPosition(dripPoints[next.lane % 3]);
    releasedAt.push_back(drop.sprite.getPosition().x + Playfield::dropImageHalfWidth);
}

void Kapanie::catchDrop(int index)
{
    const Kropla& drop = drops[static_cast<std::size_t>(index)];
    const float x = drop.sprite.getPosition().x + Playfield::dropImageHalfWidth;
    // Position and speed are read before the erase, which ends the reference. Later drops then
    // move down one index, which a caller looping over them must allow for.
    splash(drop.sprite.getPosition(), drop.speedY);
    drops.erase(drops.begin() + index);
    // Without a sound bank nothing mutes the drip, and it plays unplaced.
    const bool muted = sounds && sounds->muted();
    if (soundEnabled && !muted && dripBuffer.getSampleCount() > 0) {
        // Heard where the drop was caught.
        if (sounds)
            sounds->place(dripSound, SoundBank::panOf(x));
        dripSound.play();
    }
}

void Kapanie::dropMissed(int index)
{
    const sf::Vector2f where = drops[static_cast<std::size_t>(index)].sprite.getPosition();
    drops.erase(drops.begin() + index);
    missedAt.push_back(where.x + Playfield::dropImageHalfWidth);
    burst(where.x + Playfield::dropImageHalfWidth);
}

// Bursts use this state alone, so a missed drop takes nothing from the numbers that decide the
// rain.
unsigned Kapanie::chipDice()
{
    m_chipSeed ^= m_chipSeed << 13;
    m_chipSeed ^= m_chipSeed >> 17;
    m_chipSeed ^= m_chipSeed << 5;
    return m_chipSeed;
}

namespace {

// The floor's darker stone, all a burst shows when nothing may flash.
const sf::Color dullFloor(112, 104, 96);

} // namespace

void Kapanie::burst(float x)
{
    // Worn stone and the wet glint of the floor it lands on.
    const sf::Color floorColours[] = {{150, 140, 128}, {112, 104, 96}, {176, 168, 156}, {188, 200, 208}};
    splats.push_back({x, 0.f});
    for (int i = 0; i < 22; ++i) {
        Chip chip;
        chip.particle.sprite.setPosition(x, Playfield::floorLineY);
        // The size rides on the sprite's scale: nothing else of it is drawn.
        const float size = 2.f + static_cast<float>(chipDice() % 3);
        // The ranges are 2 to 4 for the size, 3 to 15 sideways and 12 to 33 upwards; odd and even
        // chips part to right and left, eleven each.
        chip.particle.sprite.setScale(size, size);
        const float side = i % 2 == 0 ? -1.f : 1.f;
        chip.particle.speedX = side * static_cast<float>(3 + chipDice() % 13);
        chip.particle.speedY = -static_cast<float>(12 + chipDice() % 22);
        chip.colour = floorColours[chipDice() % std::size(floorColours)];
        chips.push_back(chip);
    }
}

void Kapanie::animate(float dt)
{
    for (Chip& chip : chips) {
        chip.particle.update(Playfield::chipGravity, dt);
        chip.age += dt;
        // Coming down, a chip settles on the floor a little nearer than it rose.
        const sf::Vector2f at = chip.particle.sprite.getPosition();
        // A chip starts on the floor line, so only a falling one may settle.
        if (chip.particle.speedY > 0.f && at.y > Playfield::floorLineY + Playfield::chipSettle) {
            chip.particle.sprite.setPosition(at.x, Playfield::floorLineY + Playfield::chipSettle);
            chip.particle.speedX = 0.f;
            chip.particle.speedY = 0.f;
        }
    }
    // Removal at chipLife also keeps the fades in draw from going below zero.
    chips.erase(
        std::remove_if(chips.begin(), chips.end(), [](const Chip& chip) { return chip.age >= chipLife; }), chips.end());
    for (Splat& splat : splats)
        splat.age += dt;
    splats.erase(std::remove_if(splats.begin(), splats.end(), [](const Splat& splat) { return splat.age >= chipLife; }),
        splats.end());
}

void Kapanie::splash(sf::Vector2<float> position, float speed)
{
    // A faster drop splashes higher: a speed of 100 gives a lift of 12.5.
    const float lift = 0.075f * speed + 5.f;
    for (const float side : {-1.f, 1.f}) {
        // The bound is drawn afresh before every particle, so a fan holds 3 to 9.
        for (int i = 0; i <= splashDraw() % 7 + 2; ++i) {
            particles.push_back(particleTemplate);
            Particle& particle = particles.back();
            particle.sprite.setPosition(position);
            particle.sprite.move(0.f, 10.f);
            // Whole-number division leaves 0 to 4 here and 0 to 2 for s. With i = 2 and q = 4 the
            // particle starts at 8 - lift; the first of a fan, i = 0, always gets the full lift
            // and a sideways speed of 2.
            const int q = (splashDraw() % 500) / 100;
            particle.speedY = static_cast<float>(i * q) - lift;
            const int s = (splashDraw() % 300) / 100;
            particle.speedX = side * (static_cast<float>(i * s) + 2.f);
        }
    }
}

void Kapanie::setUpPipe(sf::Sprite& pipe, const sf::Texture& texture, sf::Vector2f (&dripPoints)[3])
{
    pipe.setTexture(texture);
    pipe.setPosition(Playfield::pipeX, Playfield::pipeY);
    for (int i = 0; i < 3; ++i)
        dripPoints[i] = {Playfield::dripPointX[i], Playfield::dripPointY};
}

void Kapanie::drawDrops(sf::RenderTarget& target, const std::vector<Kropla>& drops)
{
    for (const Kropla& drop : drops)
        target.draw(drop.sprite, sf::RenderStates::Default);
}

// What is drawn later covers what came before, so the pipe goes last and hides the drops behind
// it. The states passed in are not used.
void Kapanie::draw(sf::RenderTarget& target, sf::RenderStates) const
{
    drawDrops(target, drops);
    for (const Particle& particle : particles)
        target.draw(particle.sprite, sf::RenderStates::Default);
    for (const Splat& splat : splats) {
        // A flat ring on the floor, seen from above at a slant, spreading and drying.
        const float grown = splat.age / chipLife;
        // The root makes the ring spread fast and then slow: 6 at first, 19 at a quarter of its
        // life, nearly 32 at the end.
        const float radius = 6.f + 26.f * std::sqrt(grown);
        sf::CircleShape ring(radius, 24);
        ring.setOrigin(radius, radius);
        ring.setScale(1.f, 0.28f);
        ring.setPosition(splat.x, Playfield::floorLineY + 3.f);
        ring.setFillColor(sf::Color(120, 128, 134, static_cast<sf::Uint8>(70.f * (1.f - grown))));
        ring.setOutlineThickness(2.f);
        const sf::Color rim = flashes ? sf::Color(196, 204, 210) : dullFloor;
        ring.setOutlineColor(sf::Color(rim.r, rim.g, rim.b, static_cast<sf::Uint8>(200.f * (1.f - grown))));
        target.draw(ring, sf::RenderStates::Default);
    }
    if (!chips.empty()) {
        // Small squares that fade through the second half of their flight.
        sf::VertexArray quads(sf::Quads);
        for (const Chip& chip : chips) {
            sf::Color colour = flashes ? chip.colour : dullFloor;
            // Up to half of chipLife the minimum holds this at 255; at three quarters it is 127.
            colour.a = static_cast<sf::Uint8>(255.f * std::min(1.f, 2.f * (1.f - chip.age / chipLife)));
            const sf::Vector2f at = chip.particle.sprite.getPosition();
            const float r = 0.5f * chip.particle.sprite.getScale().x;
            // The corners run around the square, as sf::Quads needs its four points, and all chips
            // go out in one draw call.
            for (const sf::Vector2f corner :
                {sf::Vector2f(-r, -r), sf::Vector2f(r, -r), sf::Vector2f(r, r), sf::Vector2f(-r, r)})
                quads.append(sf::Vertex(at + corner, colour));
        }
        target.draw(quads, sf::RenderStates::Default);
    }
    target.draw(pipeSprite, sf::RenderStates::Default);
}
