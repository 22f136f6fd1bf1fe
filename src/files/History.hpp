#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

// Every game left, one line each in data/history.dat:
// "<unix seconds> <mode 1-3> <score> <whole seconds played>[ <speed>]\n",
// ASCII, single blanks; the speed, 50 to 99 percent, only for a game played
// slower, so a line without it (every line of an older game) is one at 100.
// A line is added with one write and a flush, so a kill at any moment leaves
// every earlier line whole; a last line without its newline was cut short and
// is dropped, a damaged line is skipped, and a missing file is an empty
// history. The file keeps the last keptPerMode games of each mode.
namespace History {

constexpr const char* path = "data/history.dat";
constexpr int keptPerMode = 1000;
// Only the end of a file larger than this is read: the newest games.
constexpr std::size_t maxBytes = 1 << 20;
// Times up to the last second of the year 9999.
constexpr std::int64_t latestTime = 253402300799;

struct Game {
    std::int64_t when = 0;    // unix seconds
    int mode = 1;             // 1 Realistic, 2 Mixed, 3 Arcade
    int score = 0;            // 32 bits, as the board keeps it
    std::int64_t seconds = 0; // whole seconds played
    int speed = 100;          // the game's pace, percent (50-100)
    bool operator==(const Game& other) const;
};
using Games = std::vector<Game>;

// The games of a file's text, oldest first.
Games parse(const std::string& text);
// One game as its line, newline included; nothing for a game no reader
// would take back (a mode out of 1-3, a negative time or length).
std::string format(const Game& game);
Games read(const std::string& path = History::path);

// Adds the game at the end of the file. When a mode then has more than
// keptPerMode games, or the last line was cut short, the file is written
// anew, whole, with only the newest of each mode and only whole lines.
// False when the game could not be stored.
bool append(const Game& game, const std::string& path = History::path);
// The newest keptPerMode games of each mode, in their order.
Games trimmed(const Games& games);

// What the history page shows of one mode.
constexpr int chartLength = 50;
constexpr int averageLength = 10;
struct Summary {
    std::vector<int> lastScores; // at most chartLength, oldest first
    int bestShown = 0;           // the best of lastScores (0 when none)
    int record = 0;              // the higher of bestShown and the stored record
    double averageOfLast = 0;    // of the last averageLength games (0 when none)
    int games = 0;               // in the history
    std::int64_t secondsPlayed = 0;
};
// `storedRecord` is the mode's value in the record file.
Summary summarize(const Games& games, int mode, int storedRecord);

} // namespace History
