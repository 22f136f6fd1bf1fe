// Saves data/rekord.dat (relative to the working directory) over and over
// through ResultFile::write, the game's own save, with values that change on
// every save, and after each save adds a game to data/history.dat through
// History::append and stores a replay as data/replays/hammer.replay through
// Replay::write, as a game left does. tests/drive/test_faults.py kills it at
// random moments and checks that the record file and the replay it finds are
// always whole saves and that every history line it found before is still whole.
//
//   drizzlet_save_hammer FIRST          saves until killed
//   drizzlet_save_hammer FIRST COUNT    stops after COUNT saves
//   drizzlet_save_hammer replay         prints the seed of the replay saved
//                                       last ("absent" for none); status 1
//                                       with a line saying why for a
//                                       replay that does not read whole
//
// Save n (counting from FIRST) holds "n -3n n*n%100003 ", so a file that mixed
// two saves would not add up, and its history line is
// "n n%3+1 n*7919%200001-100000 n%3600". The status is 1 as soon as a save
// fails.
#include "files/History.hpp"
#include "files/Replay.hpp"
#include "files/ResultFile.hpp"

#include <filesystem>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

bool readCount(const char* text, long long& value)
{
    char* end = nullptr;
    value = std::strtoll(text, &end, 10);
    return end != text && *end == '\0' && value >= 0;
}

constexpr const char* replayPath = "data/replays/hammer.replay";

// A replay of some size, told apart by its seed.
Replay replayOf(long long n)
{
    Replay replay;
    replay.seed = static_cast<std::uint32_t>(n);
    replay.outcome.score = static_cast<int>(n % 1000);
    for (int i = 0; i < 600; ++i) {
        Replay::Frame& frame = replay.frames.emplace_back();
        frame.seconds = 0.016667f;
        frame.wobble = i % 2 == 1;
        if (i % 60 == 0)
            frame.events.push_back({Replay::Input::LeftPress});
    }
    return replay;
}

int readReplay()
{
    std::error_code error;
    if (!std::filesystem::exists(replayPath, error)) {
        std::printf("absent\n");
        return 0;
    }
    std::string problem;
    const std::optional<Replay> replay = Replay::read(replayPath, problem);
    if (!replay) {
        std::fprintf(stderr, "drizzlet_save_hammer: %s: %s\n", replayPath, problem.c_str());
        return 1;
    }
    std::printf("%lu\n", static_cast<unsigned long>(replay->seed));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::string(argv[1]) == "replay")
        return readReplay();
    long long first = 0;
    long long count = -1;
    if (argc < 2 || argc > 3 || !readCount(argv[1], first) || (argc == 3 && !readCount(argv[2], count))
        || first > 200000000) {
        std::fprintf(stderr, "usage: drizzlet_save_hammer FIRST [COUNT]   (FIRST at most 200000000)\n");
        return 2;
    }
    for (long long done = 0; count < 0 || done < count; ++done) {
        const long long n = (first + done) % 300000000;
        const ResultFile::Values values{
            static_cast<int>(n), static_cast<int>(-3 * n), static_cast<int>(n * n % 100003)};
        if (!ResultFile::write(ResultFile::recordPath, values)) {
            std::fprintf(stderr, "drizzlet_save_hammer: save %lld of %s failed\n", done + 1, ResultFile::recordPath);
            return 1;
        }
        const History::Game game{
            n, static_cast<int>(n % 3 + 1), static_cast<int>(n * 7919 % 200001 - 100000), n % 3600};
        if (!History::append(game, History::path)) {
            std::fprintf(stderr, "drizzlet_save_hammer: line %lld of %s failed\n", done + 1, History::path);
            return 1;
        }
        if (!replayOf(n).write(replayPath)) {
            std::fprintf(stderr, "drizzlet_save_hammer: replay %lld failed\n", done + 1);
            return 1;
        }
    }
    return 0;
}
