#pragma once

#include "files/History.hpp"

#include <cstdint>
#include <random>
#include <string>

// The same history for every benchmark that reads one: games as a player
// leaves them, the three modes in turn, a minute or two apart, scores around 20.
inline History::Games sampleGames(int count)
{
    std::mt19937 random(20251216u);
    History::Games games;
    std::int64_t when = 1765891200;
    for (int i = 0; i < count; ++i) {
        when += 30 + static_cast<std::int64_t>(random() % 120);
        games.push_back({when, i % 3 + 1, static_cast<int>(random() % 60) - 10, 20 + static_cast<int>(random() % 300)});
    }
    return games;
}

// Those games as data/history.dat holds them.
inline std::string sampleHistoryText(int count)
{
    std::string text;
    for (const History::Game& game : sampleGames(count))
        text += History::format(game);
    return text;
}
