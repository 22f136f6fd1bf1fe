#pragma once

#include <cstdint>

// The C runtime's rand() as each runtime the game is built with computes it,
// so a game recorded on one system draws the same numbers when it is played
// again on another. A game itself draws from the runtime; a game played
// again from its record draws from this. Beside them the game's own
// generator, which draws today's rain: the same numbers on every system,
// whatever runtime the game was built with.
class RuntimeRand
{
public:
    // glibc's rand() (its additive feedback generator), the Microsoft
    // runtime's (a linear congruential one with 15-bit results), and the
    // game's own (SplitMix64, 31-bit results like glibc's).
    enum class Kind : std::uint8_t { Glibc = 1, Msvcrt = 2, Own = 3 };

    // What srand(seed) starts.
    RuntimeRand(Kind kind, std::uint32_t seed);
    virtual ~RuntimeRand();

    // The runtime this program was built with.
    static Kind native();
    // What the next rand() returns.
    int next();
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
    std::uint32_t state[34] = {};
    std::uint64_t ownState = 0;
    int front = 0;
};
