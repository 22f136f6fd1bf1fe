/*
 * Checks how the tuning file is read: pairs of a label and a value, where the place in the file
 * and not the label decides which field is set. The local read starts from the defaults, so a
 * field the text never reaches shows its default, and expectTuning compares the result with a
 * Tuning built by the helper tuning. The last test repeats a read under locales with a decimal
 * comma, which must not change it.
 */
#include "files/Tuning.hpp"
#include "support/ScopedLocale.hpp"
#include "system/Platform.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

const Tuning defaults;

// Fields that Tuning::read doesn't touch keep the values of a fresh Tuning.
Tuning read(const std::string& text)
{
    Tuning tuning;
    Tuning::read(text, tuning);
    return tuning;
}

// The text in what goes into each failure message, since many cases share these lines. Floats may
// differ by a few rounding steps.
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

// The parameters stand in the order of the file's values, from a to h.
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

} // namespace

TEST(Tuning, TheShippedFileHoldsTheDefaults)
{
    expectTuning(read(Platform::readFile(DRIZZLET_DATA_DIR "/config.dat")), defaults, "shipped");
}

TEST(Tuning, ReadsTokenByTokenAndStopsAtTheFirstFailedRead)
{
    const Tuning full = tuning(0.3f, 0.9f, 7, 30, 40.f, 80.f, 50, false);
    // A failed read still sets its field to 0, but nothing after it is touched. In "a 0.3 two
    // words 0.9 c 7" the label is "two" and the value "words", so spawnInterval becomes 0 and
    // dungChance keeps its default. Text that simply ends sets nothing more.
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

TEST(Tuning, ReadsTheSameUnderAGermanOrPolishLocale)
{
    ScopedLocale locale;
    for (const char* name : ScopedLocale::decimalCommaLocales()) {
        // A locale that isn't installed fails the test instead of being passed over.
        ASSERT_TRUE(locale.set(name)) << name << " (install locales-all)";
        // If the locale had a say, 0.25 would stop at the point and read as 0.
        expectTuning(read("a 0.25 b 1.5 c 7 d 30 e 4.5e1 f 80 g 50 h 1"),
            tuning(0.25f, 1.5f, 7, 30, 45.f, 80.f, 50, true), name);
    }
}
