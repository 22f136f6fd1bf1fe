// What the history page costs before it is drawn: reading data/history.dat
// at its largest (3,000 lines, a thousand games of each mode) and the three
// modes' summaries. No display needed.
//
//   HistoryRead/L       History::read of a file of L lines (ns per read)
//   HistorySummaries/L  History::summarize of the three modes of L games

#include "files/History.hpp"
#include "support/ScratchDir.hpp"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace {

// Games as a player leaves them: a minute or two apart, scores around 20.
History::Games makeGames(int count)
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

void HistoryRead(benchmark::State& state)
{
    const ScratchDir scratch(ScratchDir::Media::None);
    std::string text;
    for (const History::Game& game : makeGames(static_cast<int>(state.range(0))))
        text += History::format(game);
    scratch.write(History::path, text);
    for (auto _ : state) {
        const History::Games games = History::read();
        benchmark::DoNotOptimize(games.data());
        if (games.size() != static_cast<std::size_t>(state.range(0)))
            state.SkipWithError("the history did not read back whole");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

void HistorySummaries(benchmark::State& state)
{
    const History::Games games = makeGames(static_cast<int>(state.range(0)));
    for (auto _ : state)
        for (int mode = 1; mode <= 3; ++mode) {
            const History::Summary summary = History::summarize(games, mode, 0);
            benchmark::DoNotOptimize(summary.lastScores.data());
        }
}

} // namespace

BENCHMARK(HistoryRead)->ArgName("lines")->Arg(300)->Arg(3000);
BENCHMARK(HistorySummaries)->ArgName("games")->Arg(3000);

BENCHMARK_MAIN();
