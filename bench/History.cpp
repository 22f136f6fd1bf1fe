// What the history page costs before it is drawn: reading data/history.dat
// at its largest (3,000 lines, a thousand games of each mode) and the three
// modes' summaries. No display needed.
//
//   HistoryRead/L       History::read of a file of L lines (ns per read)
//   HistorySummaries/L  History::summarize of the three modes of L games

#include "files/History.hpp"
#include "SampleHistory.hpp"
#include "support/ScratchDir.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void HistoryRead(benchmark::State& state)
{
    const ScratchDir scratch(ScratchDir::Media::None);
    const std::string text = sampleHistoryText(static_cast<int>(state.range(0)));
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
    const History::Games games = sampleGames(static_cast<int>(state.range(0)));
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
