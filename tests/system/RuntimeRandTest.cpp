#include "system/RuntimeRand.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

// The runtime this was built with: the emulation draws what rand() draws,
// from every kind of seed (0, small, the time of day, above 2^31).
TEST(RuntimeRand, DrawsWhatThisRuntimesRandDraws)
{
    for (const unsigned seed : {0u, 1u, 2u, 12345u, 1734390000u, 2147483647u, 2147483648u, 4294967295u}) {
        std::srand(seed);
        RuntimeRand emulated(RuntimeRand::native(), seed);
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ(emulated.next(), std::rand()) << "seed " << seed << ", draw " << i;
    }
}

// The other runtime and the game's own generator, from numbers its documentation and glibc's own run give.
TEST(RuntimeRand, KnowsBothRuntimesFirstNumbers)
{
    struct Case {
        RuntimeRand::Kind kind;
        unsigned seed;
        int first[3];
    };
    const Case cases[] = {
        {RuntimeRand::Kind::Glibc, 1, {1804289383, 846930886, 1681692777}},
        {RuntimeRand::Kind::Msvcrt, 1, {41, 18467, 6334}},
        // SplitMix64's published first outputs from 0, their top 31 bits.
        {RuntimeRand::Kind::Own, 0, {1896895516, 926699317, 56766092}},
    };
    for (const Case& c : cases) {
        RuntimeRand rand(c.kind, c.seed);
        for (const int expected : c.first)
            EXPECT_EQ(rand.next(), expected) << static_cast<int>(c.kind) << " seed " << c.seed;
    }
}
