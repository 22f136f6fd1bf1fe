#pragma once

#include <string>

// The dripping pipe's eight tuning values, in the order data/config.dat holds
// them. The defaults are those of the shipped file; they stand wherever the
// file gives no value.
struct Tuning {
    float minSpawnInterval = 0.4f;
    float spawnInterval = 1.0f;
    int dungChance = 10;
    int speedSpread = 50;
    float startSpeedY = 30.f;
    float growth = 100.f; // divided by growthDivisor when it is used
    int growthDivisor = 100;
    bool soundEnabled = true;

    static constexpr const char* path = "data/config.dat";

    // Reads the values the text gives over `tuning`, token by token; the first
    // read that fails ends the reading (see TextScanner).
    static void read(const std::string& text, Tuning& tuning);
    // The file's values over the defaults. A missing file keeps them all, and
    // as the pipe uses them as a modulus and a divisor, a speedSpread or
    // growthDivisor below 1 keeps its default.
    static Tuning load(const std::string& filePath = path);
};
