#include "gameplay/Kapanie.hpp"
#include "gameplay/GameMode.hpp"
#include "gameplay/Playfield.hpp"
#include "support/ScratchDir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <vector>

namespace {

// The tuning file as a case has it: these words, or no file at all.
void writeTuning(const ScratchDir& dir, const char* file)
{
    if (file)
        dir.write("data/config.dat", file);
    else
        dir.remove("data/config.dat");
}

// Member order matters: dir is built first, so the pipe's constructor finds its files there, and
// it is destroyed last, after the pipe.
struct KapanieTest : ::testing::Test {
    ScratchDir dir;
    Kapanie pipe;
};

} // namespace

TEST(KapanieConfig, DividesTheGrowthAndNeverKeepsAZeroModulusOrDivisor)
{
    struct Case {
        const char* file;
        int spread;
        int divisor;
        float growthRate;
        float startSpeed;
    };
    const Case cases[] = {
        {"a 0.3 b 0.9 c 7 d 30 e 40 f 80 g 50 h 0", 30, 50, 1.6f, 40.f},
        // A spread or divisor below 1 keeps the shipped 50 and 100: 80 / 100.
        {"a 0.3 b 0.9 c 7 d 0 e 40 f 80 g 0 h 0", 50, 100, 0.8f, 40.f},
        {"a 0.3 b 0.9 c 7 d -4 e 40 f 80 g x", 50, 100, 0.8f, 40.f},
        // No file: the shipped values, growth 100 over 100, a start speed of 30.
        {nullptr, 50, 100, 1.f, 30.f},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        writeTuning(dir, c.file);
        Kapanie pipe;
        const std::string what = c.file ? c.file : "missing file";
        EXPECT_EQ(pipe.speedSpread, c.spread) << what;
        EXPECT_EQ(pipe.growthDivisor, c.divisor) << what;
        EXPECT_FLOAT_EQ(pipe.growthRate, c.growthRate) << what;
        EXPECT_FLOAT_EQ(pipe.startSpeedY, c.startSpeed) << what;
        EXPECT_FLOAT_EQ(pipe.dropTemplate.growth, c.growthRate) << what;
        EXPECT_FLOAT_EQ(pipe.dropTemplate.speedY, c.startSpeed) << what;
        EXPECT_FLOAT_EQ(pipe.startSpeedX, 0.f);
    }
}

TEST_F(KapanieTest, ReleasesADropOnlyWhenTheTimerPassesTheInterval)
{
    pipe.spawnInterval = 1.0f;
    pipe.minSpawnInterval = 0.5f;
    pipe.update(0.6f, GameMode::Realistic);
    EXPECT_TRUE(pipe.drops.empty());
    EXPECT_FLOAT_EQ(pipe.spawnTimer, 0.6f);
    // 0.6 + 0.6 = 1.2 passes the interval of 1.0. The timer goes back to 0 rather than keeping the
    // 0.2 left over, and the interval loses a step of 0.005.
    pipe.update(0.6f, GameMode::Realistic);
    ASSERT_EQ(pipe.drops.size(), 1u);
    EXPECT_FLOAT_EQ(pipe.spawnInterval, 0.995f);
    EXPECT_FLOAT_EQ(pipe.spawnTimer, 0.f);

    pipe.spawnTimer = 0.f;
    pipe.update(0.995f, GameMode::Realistic); // equal is not past
    EXPECT_EQ(pipe.drops.size(), 1u);

    pipe.spawnTimer = 100.f; // a long frame still releases one drop
    pipe.update(0.f, GameMode::Mixed);
    EXPECT_EQ(pipe.drops.size(), 2u);

    // None of these is a playing mode. Fifty seconds is far past the interval, so the mode alone
    // holds the drops back.
    for (int mode : {0, 4, -1}) {
        pipe.update(50.f, mode);
        EXPECT_EQ(pipe.drops.size(), 2u) << "mode " << mode;
    }
}

TEST_F(KapanieTest, TheIntervalShrinksByAStepPerDropUntilItIsAtOrBelowTheFloor)
{
    struct Case {
        int mode;
        float interval;
        float floor;
        float after;
    };
    const Case cases[] = {
        {GameMode::Realistic, 0.302f, 0.3f, 0.297f},
        {GameMode::Realistic, 0.297f, 0.3f, 0.297f},
        {GameMode::Mixed, 0.3f, 0.3f, 0.3f},
        {GameMode::Arcade, 0.8f, 0.5f, 0.792f},
        {GameMode::Arcade, 0.5f, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        pipe.spawnInterval = c.interval;
        pipe.minSpawnInterval = c.floor;
        // With the timer already at the interval, the 0.01 passed to update is enough to release a
        // drop, and the shrinking happens only with a release.
        pipe.spawnTimer = c.interval;
        pipe.update(0.01f, c.mode);
        EXPECT_NEAR(pipe.spawnInterval, c.after, 1e-6f) << c.mode << ' ' << c.interval;
    }
}

TEST_F(KapanieTest, ArcadeDropsGrowByFiveIntervalsOverTheDivisor)
{
    pipe.growthDivisor = 100;
    pipe.spawnInterval = 0.8f;
    pipe.spawnTimer = 1.f;
    pipe.update(0.f, GameMode::Arcade);
    ASSERT_EQ(pipe.drops.size(), 1u);
    // The shipped growth of 100 over 100, and a bonus of 5 x 0.8 over 100.
    EXPECT_FLOAT_EQ(pipe.drops[0].growth, 1.04f);
    EXPECT_FLOAT_EQ(pipe.spawnInterval, 0.792f);
}

TEST_F(KapanieTest, NewDropsDrawBonusThenImageThenDripPointFromRand)
{
    pipe.dungChance = 6;
    pipe.speedSpread = 40;
    pipe.growthDivisor = 100;
    // What glibc's rand() makes of the seed 1234, taken once from the game:
    // per drop a bonus of (r % 40) / 100, dung when r % 6 is 5, then drip
    // point r % 3. Drawing them in any other order gives other drops.
    struct Expected {
        float bonus;
        bool dung;
        float x;
    };
    const Expected first[] = {
        {0.14f, true, 50.f},
        {0.27f, false, 50.f},
        {0.35f, false, 265.f},
        {0.13f, false, 50.f},
        {0.06f, true, 50.f},
        {0.11f, false, 155.f},
        {0.04f, false, 265.f},
        {0.04f, false, 155.f},
    };
    const std::vector<std::size_t> dungDrops = {0, 4, 40, 45}; // of the 60
    // Seeded after the pipe is built and just before the first draw, so nothing else can use up
    // numbers of the sequence.
    std::srand(1234);
    for (int i = 0; i < 60; ++i)
        pipe.spawnDrop();

    ASSERT_EQ(pipe.drops.size(), 60u);
    for (std::size_t i = 0; i < std::size(first); ++i) {
        const Kropla& drop = pipe.drops[i];
        EXPECT_FLOAT_EQ(drop.growth, pipe.growthRate + first[i].bonus) << i;
        EXPECT_EQ(drop.sprite.getTexture(), first[i].dung ? &pipe.dungTexture : &pipe.dropTexture) << i;
        EXPECT_EQ(drop.sprite.getPosition(), sf::Vector2f(first[i].x, 35.f)) << i;
    }
    std::vector<std::size_t> dung;
    for (std::size_t i = 0; i < pipe.drops.size(); ++i) {
        const Kropla& drop = pipe.drops[i];
        if (drop.sprite.getTexture() == &pipe.dungTexture)
            dung.push_back(i);
        const float x = drop.sprite.getPosition().x;
        EXPECT_TRUE(x == 50.f || x == 155.f || x == 265.f) << i << ": " << x;
        EXPECT_GE(drop.growth, pipe.growthRate) << i;
        // The largest remainder of 40 is 39, and 39 / 100 = 0.39; the 1e-6 leaves room for float
        // rounding.
        EXPECT_LE(drop.growth, pipe.growthRate + 0.39f + 1e-6f) << i;
        EXPECT_FLOAT_EQ(drop.speedX, 0.f);
        EXPECT_FLOAT_EQ(drop.speedY, pipe.startSpeedY);
    }
    EXPECT_EQ(dung, dungDrops);
}

// Dung needs a remainder of 5, which a chance of 5 cannot give: its remainders end at 4. A chance
// of 0 must not reach the modulus at all, as integer division by zero is undefined. With a spread
// of 1 the remainder is always 0, so the growth equals the plain rate.
TEST_F(KapanieTest, NoDungAtFiveOrLessAndNoBonusWithASpreadOfOne)
{
    pipe.speedSpread = 1;
    for (int chance : {5, 0, -3}) {
        pipe.dungChance = chance;
        pipe.drops.clear();
        for (int i = 0; i < 200; ++i)
            pipe.spawnDrop();
        for (const Kropla& drop : pipe.drops) {
            EXPECT_EQ(drop.sprite.getTexture(), &pipe.dropTexture);
            EXPECT_FLOAT_EQ(drop.growth, pipe.growthRate);
        }
    }
}

TEST_F(KapanieTest, ASplashThrowsTwoFansDrawnInTheirOrder)
{
    // A drop falling at 300 px/s lifts its splash by 0.075 * 300 + 5 = 27.5.
    // The fans glibc's rand() draws after the seed 99, taken once from the
    // game: six particles to the left, then four to the right, the i-th of a
    // fan at (side * (i * s + 2), i * q - 27.5) with s in 0..2 and q in 0..4.
    const sf::Vector2f expected[] = {
        {-2.f, -27.5f},
        {-2.f, -27.5f},
        {-6.f, -25.5f},
        {-5.f, -21.5f},
        {-2.f, -27.5f},
        {-2.f, -17.5f},
        {2.f, -27.5f},
        {3.f, -24.5f},
        {2.f, -23.5f},
        {8.f, -24.5f},
    };
    std::srand(99);
    pipe.splash({155.f, 495.f}, 300.f);

    // The i = 0 particle of a fan has no random part, so both fans open at 2 to their side and
    // -27.5. For the third on the left, i = 2, s = 2 and q = 1 give -(2 * 2 + 2) = -6 and 2 - 27.5
    // = -25.5.
    ASSERT_EQ(pipe.particles.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const Particle& particle = pipe.particles[i];
        EXPECT_FLOAT_EQ(particle.speedX, expected[i].x) << i;
        EXPECT_FLOAT_EQ(particle.speedY, expected[i].y) << i;
        EXPECT_EQ(particle.sprite.getPosition(), sf::Vector2f(155.f, 505.f)) << "10 below the drop";
        EXPECT_EQ(particle.sprite.getScale(), sf::Vector2f(0.5f, 0.5f));
        EXPECT_EQ(particle.sprite.getTexture(), &pipe.dropTexture);
    }
}

TEST_F(KapanieTest, FansHoldThreeToNineParticlesEach)
{
    for (unsigned seed = 0; seed < 300; ++seed) {
        pipe.particles.clear();
        std::srand(seed);
        pipe.splash({100.f, 100.f}, 100.f);
        std::size_t left = 0;
        // The left fan is pushed first and its sideways speeds are at least 2 in size, never 0, so
        // the first particle that is not negative starts the right fan.
        while (left < pipe.particles.size() && pipe.particles[left].speedX < 0.f)
            ++left;
        const std::size_t right = pipe.particles.size() - left;
        EXPECT_TRUE(left >= 3 && left <= 9 && right >= 3 && right <= 9) << seed << ": " << left << '+' << right;
    }
}

TEST_F(KapanieTest, ParticlesStopAtTheSidesAndLeaveBelowTheWindow)
{
    pipe.growthRate = 0.f; // no gravity: a particle moves only by its own speed
    auto particleAt = [&](float x, float y, float speedY) {
        Particle particle;
        particle.sprite.setPosition(x, y);
        particle.speedY = speedY;
        pipe.particles.push_back(particle);
    };
    particleAt(323.f, 100.f, 1.f);
    particleAt(323.5f, 100.f, 1.f);
    particleAt(0.5f, 100.f, 1.f);
    particleAt(100.f, 600.f, 0.f);
    particleAt(100.f, 600.5f, 0.f); // removed ...
    particleAt(100.f, 601.f, 0.f);  // ... and so is the one that takes its place
    particleAt(200.f, 100.f, 1.f);
    // Mode 0 releases no drop. Of the seven particles, x = 323 is still free while 323.5 and 0.5
    // are stopped, and y = 600 stays while 600.5 goes. Two neighbours leave together because a
    // removal loop that stepped on after an erase would skip the second.
    pipe.update(0.f, 0);
    ASSERT_EQ(pipe.particles.size(), 5u);
    EXPECT_FLOAT_EQ(pipe.particles[0].speedY, 1.f);
    EXPECT_FLOAT_EQ(pipe.particles[1].speedY, 0.f);
    EXPECT_FLOAT_EQ(pipe.particles[2].speedY, 0.f);
    EXPECT_FLOAT_EQ(pipe.particles[3].sprite.getPosition().y, 600.f);
    EXPECT_FLOAT_EQ(pipe.particles[4].sprite.getPosition().x, 200.f);
}

TEST_F(KapanieTest, ACatchSplashesAndRemovesTheDropAMissOnlyRemovesIt)
{
    // Three drops told apart by where they stand, the middle one caught.
    const float lanes[] = {50.f, 155.f, 265.f};
    for (float x : lanes) {
        pipe.spawnDrop();
        pipe.drops.back().sprite.setPosition(x, 300.f + x);
    }
    pipe.catchDrop(1);
    ASSERT_EQ(pipe.drops.size(), 2u);
    EXPECT_EQ(pipe.drops[0].sprite.getPosition().x, lanes[0]);
    EXPECT_EQ(pipe.drops[1].sprite.getPosition().x, lanes[2]);
    // The splash rises from under the caught drop, a fan of 3 to 9 to each side.
    ASSERT_GE(pipe.particles.size(), 6u);
    ASSERT_LE(pipe.particles.size(), 18u);
    for (const Particle& particle : pipe.particles)
        EXPECT_EQ(particle.sprite.getPosition(), sf::Vector2f(lanes[1], 300.f + lanes[1] + 10.f));

    const std::size_t particles = pipe.particles.size();
    // Removing the middle drop moved the third one down to index 1, so this takes the drop at 265.
    pipe.dropMissed(1);
    ASSERT_EQ(pipe.drops.size(), 1u);
    EXPECT_EQ(pipe.drops[0].sprite.getPosition().x, lanes[0]);
    pipe.dropMissed(0);
    EXPECT_TRUE(pipe.drops.empty());
    EXPECT_EQ(pipe.particles.size(), particles) << "a miss splashes nothing";
}

TEST_F(KapanieTest, AMissBurstsOnTheFloorUnderTheDropAndLeavesTheDropsDiceAlone)
{
    pipe.spawnDrop();
    pipe.drops[0].sprite.setPosition(155.f, 640.f);
    std::srand(11);
    const int expected = std::rand();
    std::srand(11);
    pipe.dropMissed(0);
    EXPECT_EQ(std::rand(), expected) << "the burst rolls its own dice";
    EXPECT_TRUE(pipe.particles.empty()) << "a catch's splash is not a miss's burst";
    ASSERT_FALSE(pipe.chips.empty());
    for (const Kapanie::Chip& chip : pipe.chips) {
        EXPECT_EQ(chip.particle.sprite.getPosition(), sf::Vector2f(163.f, Playfield::floorLineY));
        EXPECT_LT(chip.particle.speedY, 0.f) << "every chip flies up first";
    }

    // The chips rise, come down onto the floor, and are gone after their life.
    float highest = Playfield::floorLineY;
    for (float t = 0.f; t < Kapanie::chipLife - 0.05f; t += 1.f / 60.f) {
        pipe.animate(1.f / 60.f);
        for (const Kapanie::Chip& chip : pipe.chips) {
            highest = std::min(highest, chip.particle.sprite.getPosition().y);
            EXPECT_LE(chip.particle.sprite.getPosition().y, Playfield::floorLineY + Playfield::chipSettle);
        }
    }
    EXPECT_LT(highest, Playfield::floorLineY - 10.f);
    pipe.animate(0.1f);
    EXPECT_TRUE(pipe.chips.empty());
}

TEST(KapanieMedia, EveryMissingFileIsLoggedAndTheLastOneStays)
{
    ScratchDir dir;
    dir.remove("data/rura.png");
    dir.remove("data/kapanie.ogg");
    Kapanie pipe;
    // The first eight characters are skipped and the whole rest must match, so the log holds a
    // single entry: the sound's, with no line left for the image. A log shorter than eight
    // characters would make substr throw.
    EXPECT_EQ(dir.read("error_log.txt").substr(8), " Brak pliku: data/kapanie.ogg\n");
    pipe.spawnDrop();
    pipe.catchDrop(0); // silent, but a splash all the same
    EXPECT_FALSE(pipe.particles.empty());
}

// The tuning file's last value switches the drip of a caught drop off:
// "sound 0" drips silently, "sound 1" and no file at all drip.
TEST(KapanieDrip, TheTuningFilesSoundZeroSilencesTheDripOfACatch)
{
    struct Case {
        const char* file;
        bool drips;
    };
    const Case cases[] = {
        {"minSpawnInterval 0.4\nstartSpawnInterval 1.0\ndungChance 10\nspeedSpread 50\nstartSpeed 30.0\n"
         "growth 100.0\ngrowthDivisor 100\nsound 0\n",
            false},
        {"minSpawnInterval 0.4\nstartSpawnInterval 1.0\ndungChance 10\nspeedSpread 50\nstartSpeed 30.0\n"
         "growth 100.0\ngrowthDivisor 100\nsound 1\n",
            true},
        {nullptr, true},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        writeTuning(dir, c.file);
        Kapanie pipe;
        ASSERT_GT(pipe.dripBuffer.getSampleCount(), 0u) << "no drip sound to hear";
        pipe.spawnDrop();
        pipe.catchDrop(0);
        EXPECT_EQ(pipe.dripSound.getStatus() == sf::Sound::Playing, c.drips) << (c.file ? c.file : "no file");
    }
}

namespace {

// The brightest pixel of a picture, as the eye weighs the colours.
double brightestPixel(const sf::Image& picture)
{
    double brightest = 0;
    for (unsigned y = 0; y < picture.getSize().y; ++y)
        for (unsigned x = 0; x < picture.getSize().x; ++x) {
            const sf::Color c = picture.getPixel(x, y);
            brightest = std::max(brightest, 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b);
        }
    return brightest;
}

} // namespace

// With flashes off a floor burst flies and fades as ever, in the floor's own
// dull colour: no chip or rim is brighter than the dark stone.
TEST_F(KapanieTest, WithFlashesOffABurstKeepsToTheFloorsDullColour)
{
    for (const bool flashes : {true, false}) {
        Kapanie burst;
        burst.flashes = flashes;
        burst.spawnDrop();
        burst.drops[0].sprite.setPosition(155.f, 640.f);
        burst.dropMissed(0);
        burst.animate(0.05f);
        ASSERT_FALSE(burst.chips.empty());
        sf::RenderTexture canvas;
        ASSERT_TRUE(canvas.create(400, 600));
        canvas.clear(sf::Color::Black);
        canvas.draw(burst);
        canvas.display();
        // The floor, under the pipe, where the burst flies.
        const sf::Image floor = canvas.getTexture().copyToImage();
        sf::Image below;
        below.create(400, 100);
        below.copy(floor, 0, 0, {0, 500, 400, 100});
        const double brightest = brightestPixel(below);
        if (flashes)
            EXPECT_GT(brightest, 150.0) << "the wet glint of the floor";
        else
            EXPECT_LE(brightest, 0.2126 * 112 + 0.7152 * 104 + 0.0722 * 96 + 1.0);
        EXPECT_GT(brightest, 20.0) << "the burst is drawn, flashes or not";
    }
}
