// The history file under the fuzzer: whatever bytes data/history.dat holds,
// History reads them without a crash or undefined behaviour; every game it
// takes is one the game could have written, written back it reads the same,
// a torn piece after the last newline changes nothing, and the summaries of
// the history page hold together.

#include "files/History.hpp"

#include "ReferenceReader.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string input = fuzz::quoted(text);
    const History::Games games = History::parse(text);

    std::string written;
    for (const History::Game& game : games) {
        const std::string line = History::format(game);
        FUZZ_CHECK(!line.empty(), "%s gave a game that can't be written: %lld %d %d %lld", input.c_str(),
            static_cast<long long>(game.when), game.mode, game.score, static_cast<long long>(game.seconds));
        // Only lines exactly as the game writes them are taken.
        FUZZ_CHECK(text.find(line) != std::string::npos, "%s gave %s, which it does not hold", input.c_str(),
            fuzz::quoted(line).c_str());
        written += line;
    }
    FUZZ_CHECK(History::parse(written) == games, "%s does not read back", fuzz::quoted(written).c_str());

    // What follows the last newline was cut short: it never counts.
    const std::size_t lastNewline = text.rfind('\n');
    const std::string whole = lastNewline == std::string::npos ? std::string() : text.substr(0, lastNewline + 1);
    FUZZ_CHECK(History::parse(whole) == games, "the torn end of %s counted", input.c_str());

    const History::Games kept = History::trimmed(games);
    FUZZ_CHECK(kept.size() <= games.size(), "trimming %s added games", input.c_str());
    int total = 0;
    for (int mode = 1; mode <= 3; ++mode) {
        const History::Summary summary = History::summarize(games, mode, 0);
        total += summary.games;
        FUZZ_CHECK(summary.lastScores.size() <= static_cast<std::size_t>(History::chartLength)
                       && summary.lastScores.size() == std::min<std::size_t>(summary.games, History::chartLength),
            "mode %d of %s charts %zu of %d games", mode, input.c_str(), summary.lastScores.size(), summary.games);
        FUZZ_CHECK(summary.secondsPlayed >= 0 && summary.record >= 0 && summary.record >= summary.bestShown,
            "mode %d of %s: %lld seconds, record %d, best shown %d", mode, input.c_str(),
            static_cast<long long>(summary.secondsPlayed), summary.record, summary.bestShown);
        const int keptOfMode = static_cast<int>(
            std::count_if(kept.begin(), kept.end(), [mode](const History::Game& game) { return game.mode == mode; }));
        FUZZ_CHECK(keptOfMode == std::min(summary.games, History::keptPerMode), "mode %d of %s keeps %d of %d", mode,
            input.c_str(), keptOfMode, summary.games);
    }
    FUZZ_CHECK(total == static_cast<int>(games.size()), "%s: %d games in the summaries, %zu read", input.c_str(), total,
        games.size());
    return 0;
}
