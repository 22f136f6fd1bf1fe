#pragma once

#include "files/BestTable.hpp"
#include "files/History.hpp"

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

// What the program makes of its arguments. Without any the game starts, and
// with --replay FILE it starts playing that recorded game; --help prints the
// usage, --version the version, --history the games of data/history.dat and
// --verify-replay FILE... whether each recorded game played again reaches
// its score, alone, and --best the table of best games; anything else is
// refused with one line on the error stream.
class CommandLine
{
public:
    static constexpr int refused = 2;  // exit status after an argument we don't take
    static constexpr int mismatch = 1; // a recorded game that played again differently

    // Made before anything changes the working folder (on Windows the game
    // moves into its own), so a replay's file is found where it was named.
    CommandLine(int argc, const char* const argv[]);
    virtual ~CommandLine();

    // True when there is nothing to answer: the game is to start.
    bool play() const { return arguments.empty() || !watchFile().empty() || !raceFile().empty() || todayMode() != 0; }
    // True when the arguments ask for recorded games to be verified, which
    // shows and sounds nothing.
    bool verifies() const;
    // The recorded game --replay asks to watch; "" for none.
    std::string watchFile() const;
    // The recorded game --race asks to race over its rain; "" for none.
    std::string raceFile() const;
    // The mode --today asks to play on today's rain (GameMode; 0 for none).
    int todayMode() const;
    // A mode as the command line names it: realistic, mixed or arcade, in
    // any case; 0 for none of them.
    static int modeNamed(const std::string& name);
    // Prints what the arguments ask for and returns the exit status: 0 after
    // the usage, the version or the history, refused after a line naming the
    // argument.
    int answer(std::ostream& out, std::ostream& err) const;

    static std::string usage();
    static std::string version();
    // The games as CSV, a header line first: "time,mode,score,seconds", the
    // time in ISO 8601 local time (2025-12-16T13:20:00) and the mode by name.
    static std::string historyCsv(const History::Games& games);
    // The table of best games as CSV, a header line first:
    // "mode,place,name,score,seconds,time", each mode's lines best first, a
    // name with a comma or a quote in quotes (RFC 4180).
    static std::string bestCsv(const BestTable::Lines& lines);
    // Plays the recorded game in the file through the rules, drawing and
    // sounding nothing, and says in one line its mode, score and time played
    // and "ok", or "mismatch" and the first frame that differs. 0 when ok,
    // mismatch when not, refused when the file can't be read (or, in a
    // process that is not headless, there is no display to load the images
    // whose sizes the rules measure).
    static int verifyReplay(const std::string& path, std::ostream& out, std::ostream& err);

private:
    // "--" and more: an option, never a file's name.
    static bool isOption(const std::string& argument);
    // A file named on the command line, whole: relative to the folder the
    // program was started in.
    std::string named(const std::string& file) const;
    std::vector<std::string> arguments;
    std::filesystem::path startFolder;
};
