#include "app/CommandLine.hpp"

#include <ostream>

#ifndef DRIZZLET_VERSION
#error "the build gives the project's version as DRIZZLET_VERSION"
#endif

CommandLine::CommandLine(int argc, const char* const argv[])
{
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
}

CommandLine::~CommandLine() = default;

int CommandLine::answer(std::ostream& out, std::ostream& err) const
{
    if (arguments.size() == 1 && arguments[0] == "--help") {
        out << usage();
        return 0;
    }
    if (arguments.size() == 1 && arguments[0] == "--version") {
        out << version() << '\n';
        return 0;
    }
    // The first argument that is out of place: an unknown one, or whatever
    // follows --help or --version.
    const bool knownFirst = arguments[0] == "--help" || arguments[0] == "--version";
    const std::string& stray = arguments[knownFirst ? 1 : 0];
    err << "drizzlet: unexpected argument '" << stray << "' (drizzlet --help tells what it takes)\n";
    return refused;
}

std::string CommandLine::version()
{
    return "drizzlet " DRIZZLET_VERSION;
}

std::string CommandLine::usage()
{
    return "Usage: drizzlet [--help | --version]\n"
           "Catch the drops from a dripping pipe in a bucket.\n"
           "\n"
           "Menu          Up/Down or W/S move the highlight, Enter or Space opens\n"
           "              the item; Left/Right or A/D choose the mode; the mouse\n"
           "              clicks items and modes; Escape quits\n"
           "Statistics,   Enter, Space, Backspace or a click close them;\n"
           "credits       Escape quits\n"
           "A game        Realistic: hold Left/Right or A/D to glide the bucket;\n"
           "              Mixed, Arcade: Left/A, Down/S, Right/D jump to the left,\n"
           "              middle and right lane; P or Pause pauses (so does leaving\n"
           "              the window); releasing Escape leaves the game (also\n"
           "              after GAME OVER!)\n"
           "Everywhere    M mutes the drip; F11 or Alt+Enter toggles full screen\n"
           "Gamepad       D-pad or left stick for the arrows, button 0 for Enter,\n"
           "              button 1 for Backspace; in a game Start pauses and\n"
           "              Back/Select leaves\n"
           "\n"
           "The game reads and writes data/ in its working directory: the tuning\n"
           "file config.dat, the records rekord.dat and the totals statistics.dat,\n"
           "with error_log.txt beside data/. The installed launcher runs it in\n"
           "$XDG_DATA_HOME/drizzlet (~/.local/share/drizzlet by default).\n";
}
