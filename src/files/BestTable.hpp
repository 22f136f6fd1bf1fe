#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The ten best games of each mode with the names their players gave them, in
// data/best.dat, one line a game:
// "<mode 1-3> <unix seconds> <score> <whole seconds played> <mark> <replay> <name>\n".
// The mark says how the game was played: "-" for a game like any other, else
// "race" (a race over a recorded game's rain), "rain" (today's rain) and
// "speed70" (played at 70 %), those that hold joined by "+" in that order
// ("race+speed70"); the
// replay is the file of its recorded game in data/replays/ ("-" when none was
// kept), which the shelf keeps while the game is in the table; the name, to
// the end of the line, is UTF-8, 1 to 12 characters. A damaged line is
// skipped and the rest read; the file is written whole. Within a mode the
// higher score stands above, and of two equal scores the earlier game.
namespace BestTable {

constexpr const char* path = "data/best.dat";
constexpr int places = 10;
constexpr int longestName = 12;
// Thirty lines of at most about 110 bytes: a larger file is not ours.
constexpr std::size_t maxBytes = 64 * 1024;
// What a game whose player gave no name is stored as: a dash.
constexpr const char* noName = "\xE2\x80\x94";
// The marks a line may carry besides none.
constexpr const char* raceMark = "race";
constexpr const char* rainMark = "rain";

// The mark of a game played at `speed` percent ("" at full speed), and
// the speed a mark tells (100 when it tells none).
std::string speedMark(int speed);
int speedOf(const std::string& mark);
// The mark of a game: a race or not, of today's rain or not, at its speed.
std::string markOf(bool race, bool rain, int speed);
// Whether the mark holds raceMark or rainMark.
bool marks(const std::string& mark, const char* part);
// A mark a line may hold: none, or its parts as markOf joins them.
bool isMark(const std::string& mark);

struct Line {
    int mode = 1;
    std::int64_t when = 0; // unix seconds, when the game was left
    int score = 0;
    std::int64_t seconds = 0; // whole seconds played
    std::string mark;         // "" for none, raceMark, rainMark or a speedMark
    std::string replay;       // a file name in data/replays/, "" for none
    std::string name;
    bool operator==(const Line& other) const;
    bool operator!=(const Line& other) const { return !(*this == other); }
};
using Lines = std::vector<Line>;

// The lines a text holds, each mode's best `places` in order, the modes in
// turn; whatever else the text holds is dropped.
Lines parse(const std::string& text);
// A line as the file holds it, newline included; "" for one no reader
// would take back.
std::string format(const Line& line);
std::string formatAll(const Lines& lines);
Lines read(const std::string& path = BestTable::path);

// A mode's lines, best first.
Lines ofMode(const Lines& lines, int mode);
// The place (1 to places) a game of this score left now would take, 0
// when it would not make the table. Only a game that scored makes it.
int placeFor(const Lines& lines, int mode, int score);
// Puts the game in its place; returns the place, 0 when it did not make
// the table. A line pushed out of the table goes to `dropped`.
int enter(Lines& lines, const Line& line, Lines* dropped = nullptr);
// The line of a mode left last: the player's newest; -1 when none.
int newestPlace(const Lines& lines, int mode);

// Stores the game in the file, if it makes the table, under the player's
// folder's lock; the lines it pushed out go to `dropped`. The place, 0
// when it did not make it (or the file could not be written: then the
// change is kept like any failed save).
int add(const Line& line, Lines* dropped = nullptr, const std::string& path = BestTable::path);
// Gives the game left at `when` in `mode` (whose replay is `replay`) its
// name; false when no line is that game's, the name is not one to store,
// or the file could not be written.
bool rename(int mode, std::int64_t when, const std::string& replay, const std::string& name,
    const std::string& path = BestTable::path);

// A name to store: UTF-8, 1 to longestName characters, none of them a
// control character, not blank at either end.
bool isName(const std::string& name);
// The characters of a UTF-8 text; -1 when it is not UTF-8.
int characters(const std::string& text);
// A replay's file name as a line may hold it: letters, digits, "-", "_"
// and ".", ending in ".replay", nothing that leads out of the folder.
bool isReplayName(const std::string& name);

} // namespace BestTable
