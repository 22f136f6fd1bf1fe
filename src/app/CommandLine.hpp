#pragma once

#include "files/History.hpp"

#include <iosfwd>
#include <string>
#include <vector>

// What the program makes of its arguments. Without any the game starts;
// --help prints the usage, --version the version and --history the games of
// data/history.dat, alone; anything else is refused with one line on the
// error stream.
class CommandLine
{
public:
    static constexpr int refused = 2; // exit status after an argument we don't take

    CommandLine(int argc, const char* const argv[]);
    virtual ~CommandLine();

    // True when there is nothing to answer: the game is to start.
    bool play() const { return arguments.empty(); }
    // Prints what the arguments ask for and returns the exit status: 0 after
    // the usage, the version or the history, refused after a line naming the
    // argument.
    int answer(std::ostream& out, std::ostream& err) const;

    static std::string usage();
    static std::string version();
    // The games as CSV, a header line first: "time,mode,score,seconds", the
    // time in ISO 8601 local time (2025-12-16T13:20:00) and the mode by name.
    static std::string historyCsv(const History::Games& games);

private:
    std::vector<std::string> arguments;
};
