// Saves data/rekord.dat (relative to the working directory) over and over
// through ResultFile::write, the game's own save, with values that change on
// every save, and after each save adds a game to data/history.dat through
// History::append, as a game left does. tests/drive/test_faults.py kills it at
// random moments and checks that the record file it finds is always a whole
// save and that every history line it found before is still whole.
//
//   drizzlet_save_hammer FIRST          saves until killed
//   drizzlet_save_hammer FIRST COUNT    stops after COUNT saves
//
// Save n (counting from FIRST) holds "n -3n n*n%100003 ", so a file that mixed
// two saves would not add up, and its history line is
// "n n%3+1 n*7919%200001-100000 n%3600". The status is 1 as soon as a save
// fails.
#include "files/History.hpp"
#include "files/ResultFile.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool readCount(const char* text, long long& value)
{
    char* end = nullptr;
    value = std::strtoll(text, &end, 10);
    return end != text && *end == '\0' && value >= 0;
}

} // namespace

int main(int argc, char** argv)
{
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
    }
    return 0;
}
