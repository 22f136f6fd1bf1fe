// The tuning file under the fuzzer: whatever bytes data/config.dat holds,
// Tuning::read reads them without a crash or undefined behaviour, under
// a locale whose decimal separator is a comma, with the same values a plain
// C-library reader in the "C" locale gives; reading is repeatable, blanks
// around the text change nothing, and the values read, written out as the
// shipped file writes them, read back the same.

#include "files/Tuning.hpp"

#include "ReferenceReader.hpp"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <locale>
#include <string>

namespace {

std::string show(float value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string show(const Tuning& t)
{
    return show(t.minSpawnInterval) + " " + show(t.spawnInterval) + " " + std::to_string(t.dungChance) + " "
           + std::to_string(t.speedSpread) + " " + show(t.startSpeedY) + " " + show(t.growth) + " "
           + std::to_string(t.growthDivisor) + " " + (t.soundEnabled ? "1" : "0");
}

bool same(const Tuning& a, const Tuning& b)
{
    return fuzz::sameBits(a.minSpawnInterval, b.minSpawnInterval) && fuzz::sameBits(a.spawnInterval, b.spawnInterval)
           && a.dungChance == b.dungChance && a.speedSpread == b.speedSpread
           && fuzz::sameBits(a.startSpeedY, b.startSpeedY) && fuzz::sameBits(a.growth, b.growth)
           && a.growthDivisor == b.growthDivisor && a.soundEnabled == b.soundEnabled;
}

// The values in the shipped file's layout: a label and a value per line.
std::string written(const Tuning& t)
{
    return "minSpawnInterval " + show(t.minSpawnInterval) + "\nstartSpawnInterval " + show(t.spawnInterval)
           + "\ndungChance " + std::to_string(t.dungChance) + "\nspeedSpread " + std::to_string(t.speedSpread)
           + "\nstartSpeed " + show(t.startSpeedY) + "\ngrowth " + show(t.growth) + "\ngrowthDivisor "
           + std::to_string(t.growthDivisor) + "\nsound " + (t.soundEnabled ? "1" : "0") + "\n";
}

// What the plain reader makes of the text over the given starting values.
Tuning reference(const std::string& text, Tuning t)
{
    fuzz::ReferenceReader reader(text);
    int soundFlag = t.soundEnabled ? 1 : 0;
    reader.skipToken() && reader.readFloat(t.minSpawnInterval) && reader.skipToken()
        && reader.readFloat(t.spawnInterval) && reader.skipToken() && reader.readInt(t.dungChance) && reader.skipToken()
        && reader.readInt(t.speedSpread) && reader.skipToken() && reader.readFloat(t.startSpeedY) && reader.skipToken()
        && reader.readFloat(t.growth) && reader.skipToken() && reader.readInt(t.growthDivisor) && reader.skipToken()
        && reader.readInt(soundFlag);
    t.soundEnabled = soundFlag != 0;
    return t;
}

Tuning read(const std::string& text, Tuning t)
{
    Tuning::read(text, t);
    return t;
}

// Starting values unlike anything a file is likely to give, so that a value
// left alone can't pass for one that was read.
Tuning unusual()
{
    Tuning t;
    t.minSpawnInterval = -123.25f;
    t.spawnInterval = 7.0e-3f;
    t.dungChance = -77;
    t.speedSpread = 123456;
    t.startSpeedY = -0.f;
    t.growth = 6.5e20f;
    t.growthDivisor = -9;
    t.soundEnabled = false;
    return t;
}

} // namespace

// The game sets a Polish locale at start; any locale with a decimal comma
// will do to show that the reader ignores it.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    for (const char* name : {"polish", "pl_PL.UTF-8", "de_DE.UTF-8"}) {
        if (std::setlocale(LC_ALL, name)) {
            try {
                std::locale::global(std::locale(name));
            } catch (const std::exception&) {
                std::locale::global(std::locale(""));
            }
            std::fprintf(stderr, "fuzz_tuning: reading under the locale %s (decimal point '%s')\n", name,
                std::localeconv()->decimal_point);
            return 0;
        }
    }
    std::fprintf(stderr, "fuzz_tuning: no locale with a decimal comma (install locales-all); reading under C\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string input = fuzz::quoted(text);

    const Tuning fromDefaults = read(text, Tuning{});
    for (const float value :
        {fromDefaults.minSpawnInterval, fromDefaults.spawnInterval, fromDefaults.startSpeedY, fromDefaults.growth})
        FUZZ_CHECK(std::isfinite(value), "Tuning::read(%s) gave a value that is not finite: %s", input.c_str(),
            show(fromDefaults).c_str());

    const Tuning again = read(text, Tuning{});
    FUZZ_CHECK(same(fromDefaults, again), "Tuning::read(%s) gave %s, then %s", input.c_str(),
        show(fromDefaults).c_str(), show(again).c_str());

    const Tuning expected = reference(text, Tuning{});
    FUZZ_CHECK(same(fromDefaults, expected), "Tuning::read(%s) gave %s, expected %s", input.c_str(),
        show(fromDefaults).c_str(), show(expected).c_str());

    // Values the text does not reach keep whatever the caller had.
    const Tuning fromUnusual = read(text, unusual());
    const Tuning expectedUnusual = reference(text, unusual());
    FUZZ_CHECK(same(fromUnusual, expectedUnusual), "Tuning::read(%s) over %s gave %s, expected %s", input.c_str(),
        show(unusual()).c_str(), show(fromUnusual).c_str(), show(expectedUnusual).c_str());

    const Tuning padded = read(" \t\n" + text + "\r\n", Tuning{});
    FUZZ_CHECK(same(fromDefaults, padded), "Tuning::read(%s) gave %s, with blanks around it %s", input.c_str(),
        show(fromDefaults).c_str(), show(padded).c_str());

    // Written out in the shipped file's layout, all eight read back as they
    // were, whatever the reader started from.
    const std::string file = written(fromDefaults);
    const Tuning readBack = read(file, unusual());
    FUZZ_CHECK(same(fromDefaults, readBack), "%s (read from %s) reads back as %s", fuzz::quoted(file).c_str(),
        input.c_str(), show(readBack).c_str());
    return 0;
}
