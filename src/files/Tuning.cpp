/*
 * Turns the configuration text into numbers: load starts from the defaults, lets read overwrite
 * them in the file's order, then checks the two values the pipe divides by.
 */
#include "files/Tuning.hpp"

#include "files/TextScanner.hpp"
#include "system/Platform.hpp"

#include <type_traits>

void Tuning::read(const std::string& text, Tuning& tuning)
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
    // Sound goes through an int that starts from the current setting, so it stands when the text
    // ends early; 0 turns it off, any other number on.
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

Tuning Tuning::load(const std::string& filePath)
{
    Tuning tuning;
    read(Platform::readFile(filePath), tuning);
    if (tuning.speedSpread < 1)
        tuning.speedSpread = Tuning{}.speedSpread;
    if (tuning.growthDivisor < 1)
        tuning.growthDivisor = Tuning{}.growthDivisor;
    return tuning;
}
