#include "system/RuntimeRand.hpp"

RuntimeRand::RuntimeRand(Kind kind, std::uint32_t seed) : m_kind(kind)
{
    if (kind == Kind::Msvcrt) {
        state[0] = seed;
        return;
    }
    if (kind == Kind::Own) {
        ownState = seed;
        return;
    }
    // glibc's random_r with its default 128-byte state: 31 words filled by
    // Park and Miller's generator from the seed (0 counts as 1), then 310
    // numbers thrown away.
    std::uint32_t words[344];
    words[0] = seed == 0 ? 1u : seed;
    for (int i = 1; i < 31; ++i) {
        const std::int64_t next =
            (16807 * static_cast<std::int64_t>(static_cast<std::int32_t>(words[i - 1]))) % 2147483647;
        words[i] = static_cast<std::uint32_t>(next < 0 ? next + 2147483647 : next);
    }
    for (int i = 31; i < 34; ++i)
        words[i] = words[i - 31];
    for (int i = 34; i < 344; ++i)
        words[i] = words[i - 31] + words[i - 3];
    // The last 34 words are all the generator needs from here on.
    for (int i = 0; i < 34; ++i)
        state[i] = words[310 + i];
    front = 0;
}

RuntimeRand::~RuntimeRand() = default;

RuntimeRand::Kind RuntimeRand::native()
{
#ifdef _WIN32
    return Kind::Msvcrt;
#else
    return Kind::Glibc;
#endif
}

int RuntimeRand::next()
{
    if (m_kind == Kind::Msvcrt) {
        state[0] = state[0] * 214013u + 2531011u;
        return static_cast<int>((state[0] >> 16) & 0x7fffu);
    }
    if (m_kind == Kind::Own) {
        ownState += 0x9e3779b97f4a7c15u;
        std::uint64_t z = ownState;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
        z ^= z >> 31;
        return static_cast<int>(z >> 33);
    }
    // state is a ring of the last 34 words; the oldest sits at `front`.
    const std::uint32_t word = state[(front + 3) % 34] + state[(front + 31) % 34];
    state[front] = word;
    front = (front + 1) % 34;
    return static_cast<int>(word >> 1);
}
