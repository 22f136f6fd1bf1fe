#include "gameplay/Kapanie.hpp"
#include "files/TextScanner.hpp"
#include "support/ScratchDir.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <locale>

using Tuning = Kapanie::Tuning;

namespace {

Tuning read(const std::string& text)
{
    Tuning tuning;
    Kapanie::readTuning(text, tuning);
    return tuning;
}

void expectTuning(const Tuning& actual, const Tuning& expected, const std::string& what)
{
    EXPECT_FLOAT_EQ(actual.minSpawnInterval, expected.minSpawnInterval) << what;
    EXPECT_FLOAT_EQ(actual.spawnInterval, expected.spawnInterval) << what;
    EXPECT_EQ(actual.dungChance, expected.dungChance) << what;
    EXPECT_EQ(actual.speedSpread, expected.speedSpread) << what;
    EXPECT_FLOAT_EQ(actual.startSpeedY, expected.startSpeedY) << what;
    EXPECT_FLOAT_EQ(actual.growth, expected.growth) << what;
    EXPECT_EQ(actual.growthDivisor, expected.growthDivisor) << what;
    EXPECT_EQ(actual.soundEnabled, expected.soundEnabled) << what;
}

Tuning tuning(
    float minInterval, float interval, int dung, int spread, float speed, float growth, int divisor, bool sound)
{
    Tuning t;
    t.minSpawnInterval = minInterval;
    t.spawnInterval = interval;
    t.dungChance = dung;
    t.speedSpread = spread;
    t.startSpeedY = speed;
    t.growth = growth;
    t.growthDivisor = divisor;
    t.soundEnabled = sound;
    return t;
}

const Tuning defaults;

struct KapanieTest : ::testing::Test {
    ScratchDir dir;
    Kapanie pipe;
};

} // namespace

TEST(KapanieTuning, TheShippedFileHoldsTheDefaults)
{
    expectTuning(read(TextScanner::readFile(DRIZZLET_DATA_DIR "/config.dat")), defaults, "shipped");
}

TEST(KapanieTuning, ReadsTokenByTokenAndStopsAtTheFirstFailedRead)
{
    const Tuning full = tuning(0.3f, 0.9f, 7, 30, 40.f, 80.f, 50, false);
    const std::pair<const char*, Tuning> cases[] = {
        {"a 0.3 b 0.9 c 7 d 30 e 40 f 80 g 50 h 0", full},
        {"a\n0.3\nb\n0.9\nc\n7\nd\n30\ne\n40\nf\n80\ng\n50\nh\n0\n", full},
        {"a 0.3 b 0.9 c 7 d 30 e 40 f 80 g 50 h 2", tuning(0.3f, 0.9f, 7, 30, 40.f, 80.f, 50, true)},
        // "true" is no number: the flag reads as 0
        {"a 0.3 b 0.9 c 7 d 30 e 40 f 80 g 50 h true", full},
        // a two-word label: its second word stands where the value should
        {"a 0.3 two words 0.9 c 7", tuning(0.3f, 0.f, defaults.dungChance, defaults.speedSpread, defaults.startSpeedY,
                                        defaults.growth, defaults.growthDivisor, defaults.soundEnabled)},
        // a decimal comma: 0, then ",5" is the next label and "b" the next value
        {"a 0,5 b 0.9 c 7", tuning(0.f, 0.f, defaults.dungChance, defaults.speedSpread, defaults.startSpeedY,
                                defaults.growth, defaults.growthDivisor, defaults.soundEnabled)},
        // an early end keeps what follows
        {"a 0.3 b 0.9 c 7 d 30 e 40",
            tuning(0.3f, 0.9f, 7, 30, 40.f, defaults.growth, defaults.growthDivisor, defaults.soundEnabled)},
        // an integer beyond 32 bits gives the limit and ends the reading
        {"a 0.3 b 0.9 c 99999999999 d 30", tuning(0.3f, 0.9f, 2147483647, defaults.speedSpread, defaults.startSpeedY,
                                               defaults.growth, defaults.growthDivisor, defaults.soundEnabled)},
        {"", defaults},
    };
    for (const auto& [text, expected] : cases)
        expectTuning(read(text), expected, text);
}

TEST(KapanieTuning, ReadsTheSameUnderAGermanOrPolishLocale)
{
    for (const char* name : {"de_DE.UTF-8", "pl_PL.UTF-8"}) {
        ASSERT_NE(std::setlocale(LC_ALL, name), nullptr) << name;
        std::locale::global(std::locale(name));
        expectTuning(read("a 0.25 b 1.5 c 7 d 30 e 4.5e1 f 80 g 50 h 1"),
            tuning(0.25f, 1.5f, 7, 30, 45.f, 80.f, 50, true), name);
    }
    std::setlocale(LC_ALL, "C");
    std::locale::global(std::locale::classic());
}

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
        {"a 0.3 b 0.9 c 7 d 0 e 40 f 80 g 0 h 0", defaults.speedSpread, defaults.growthDivisor,
            80.f / defaults.growthDivisor, 40.f},
        {"a 0.3 b 0.9 c 7 d -4 e 40 f 80 g x", defaults.speedSpread, defaults.growthDivisor,
            80.f / defaults.growthDivisor, 40.f},
        {nullptr, defaults.speedSpread, defaults.growthDivisor, defaults.growth / defaults.growthDivisor,
            defaults.startSpeedY},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        if (c.file)
            dir.write("data/config.dat", c.file);
        else
            dir.remove("data/config.dat");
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
    pipe.update(0.6f, 1);
    EXPECT_TRUE(pipe.drops.empty());
    EXPECT_FLOAT_EQ(pipe.spawnTimer, 0.6f);
    pipe.update(0.6f, 1);
    ASSERT_EQ(pipe.drops.size(), 1u);
    EXPECT_FLOAT_EQ(pipe.spawnInterval, 0.995f);
    EXPECT_FLOAT_EQ(pipe.spawnTimer, 0.f);

    pipe.spawnTimer = 0.f;
    pipe.update(0.995f, 1); // equal is not past
    EXPECT_EQ(pipe.drops.size(), 1u);

    pipe.spawnTimer = 100.f; // a long frame still releases one drop
    pipe.update(0.f, 2);
    EXPECT_EQ(pipe.drops.size(), 2u);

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
        {1, 0.302f, 0.3f, 0.297f},
        {1, 0.297f, 0.3f, 0.297f},
        {2, 0.3f, 0.3f, 0.3f},
        {3, 0.8f, 0.5f, 0.792f},
        {3, 0.5f, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        pipe.spawnInterval = c.interval;
        pipe.minSpawnInterval = c.floor;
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
    pipe.update(0.f, 3);
    ASSERT_EQ(pipe.drops.size(), 1u);
    EXPECT_FLOAT_EQ(pipe.drops[0].growth, pipe.growthRate + 0.04f);
    EXPECT_FLOAT_EQ(pipe.spawnInterval, 0.792f);
}

TEST_F(KapanieTest, NewDropsDrawBonusThenImageThenDripPointFromRand)
{
    pipe.dungChance = 6;
    pipe.speedSpread = 40;
    pipe.growthDivisor = 100;
    std::srand(1234);
    struct Expected {
        float growth;
        bool dung;
        int point;
    };
    std::vector<Expected> expected;
    for (int i = 0; i < 60; ++i) {
        const int bonus = std::rand() % 40;
        const bool dung = std::rand() % 6 == 5;
        expected.push_back({pipe.growthRate + static_cast<float>(bonus) / 100.f, dung, std::rand() % 3});
    }
    std::srand(1234);
    for (int i = 0; i < 60; ++i)
        pipe.spawnDrop();
    const sf::Vector2f points[] = {{50.f, 35.f}, {155.f, 35.f}, {265.f, 35.f}};
    int dungDrops = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Kropla& drop = pipe.drops[i];
        EXPECT_FLOAT_EQ(drop.growth, expected[i].growth) << i;
        EXPECT_EQ(drop.sprite.getTexture(), expected[i].dung ? &pipe.dungTexture : &pipe.dropTexture) << i;
        EXPECT_EQ(drop.sprite.getPosition(), points[expected[i].point]) << i;
        EXPECT_FLOAT_EQ(drop.speedX, 0.f);
        EXPECT_FLOAT_EQ(drop.speedY, pipe.startSpeedY);
        dungDrops += expected[i].dung;
    }
    EXPECT_GT(dungDrops, 0);
}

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
    const sf::Vector2f at(155.f, 495.f);
    std::srand(99);
    struct Expected {
        float speedX, speedY;
    };
    std::vector<Expected> expected;
    const float lift = 0.075f * 300.f + 5.f; // 27.5
    for (float side : {-1.f, 1.f})
        for (int i = 0; i <= std::rand() % 7 + 2; ++i) {
            const int q = (std::rand() % 500) / 100;
            const int s = (std::rand() % 300) / 100;
            expected.push_back({side * static_cast<float>(i * s + 2), static_cast<float>(i * q) - lift});
        }
    std::srand(99);
    pipe.splash(at, 300.f);

    ASSERT_EQ(pipe.particles.size(), expected.size());
    EXPECT_GE(pipe.particles.size(), 6u);
    EXPECT_LE(pipe.particles.size(), 18u);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_FLOAT_EQ(pipe.particles[i].speedX, expected[i].speedX) << i;
        EXPECT_FLOAT_EQ(pipe.particles[i].speedY, expected[i].speedY) << i;
        EXPECT_EQ(pipe.particles[i].sprite.getPosition(), sf::Vector2f(155.f, 505.f));
        EXPECT_EQ(pipe.particles[i].sprite.getScale(), sf::Vector2f(0.5f, 0.5f));
        EXPECT_EQ(pipe.particles[i].sprite.getTexture(), &pipe.dropTexture);
    }
    EXPECT_FLOAT_EQ(pipe.particles.front().speedY, -27.5f);
    EXPECT_FLOAT_EQ(pipe.particles.front().speedX, -2.f);
}

TEST_F(KapanieTest, FansHoldThreeToNineParticlesEach)
{
    for (unsigned seed = 0; seed < 300; ++seed) {
        pipe.particles.clear();
        std::srand(seed);
        pipe.splash({100.f, 100.f}, 100.f);
        std::size_t left = 0;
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
    for (int i = 0; i < 3; ++i)
        pipe.spawnDrop();
    const Kropla last = pipe.drops[2];
    pipe.catchDrop(0);
    EXPECT_EQ(pipe.drops.size(), 2u);
    EXPECT_GE(pipe.particles.size(), 6u);
    const std::size_t particles = pipe.particles.size();
    pipe.dropMissed(1);
    pipe.dropMissed(0);
    EXPECT_TRUE(pipe.drops.empty());
    EXPECT_EQ(pipe.particles.size(), particles);
    (void)last;
}

TEST(KapanieMedia, EveryMissingFileIsLoggedAndTheLastOneStays)
{
    ScratchDir dir;
    dir.remove("data/rura.png");
    dir.remove("data/kapanie.ogg");
    Kapanie pipe;
    EXPECT_EQ(dir.read("error_log.txt").substr(8), " Brak pliku: data/kapanie.ogg\n");
    pipe.spawnDrop();
    pipe.catchDrop(0); // silent, but a splash all the same
    EXPECT_FALSE(pipe.particles.empty());
}
