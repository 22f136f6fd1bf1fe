/*
 * Holds the program's arguments and decides from them whether a game starts or an answer is
 * printed. play() in the header looks at watchFile(), raceFile() and todayMode(); when there are
 * arguments but none of these has something to start, answer() matches them by their exact count,
 * prints, and gives the exit status. File names pass through named(), which builds on the folder
 * noted at construction, since the working folder may have changed by then. The static functions
 * make the texts (usage, version, two CSV tables, a replay's verdict) and need no object.
 */
#include "app/CommandLine.hpp"

#include "app/Headless.hpp"
#include "app/Monitors.hpp"
#include "files/Catalogue.hpp"
#include "files/Replay.hpp"
#include "files/Settings.hpp"
#include "files/TodaysRain.hpp"
#include "gameplay/Engine.hpp"
#include "gameplay/GameMode.hpp"
#include "gameplay/Plansza.hpp"
#include "gameplay/Rerun.hpp"
#include "gameplay/SoundDevice.hpp"
#include "gameplay/Wording.hpp"
#include "system/Platform.hpp"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <ostream>

#ifndef DRIZZLET_VERSION
#error "the build gives the project's version as DRIZZLET_VERSION"
#endif

CommandLine::CommandLine(int argc, const char* const argv[])
{
    // argv[0] is the program's own name, so the first real argument lands in arguments[0].
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    // With an error code given, current_path does not throw for a working folder that can't be
    // read; startFolder then stays empty, which named() allows for.
    std::error_code error;
    startFolder = std::filesystem::current_path(error);
}

// Joins a relative name to the start folder: started in /games, "a.dat" becomes "/games/a.dat". An
// absolute name, or any name when the start folder is unknown, comes back as it was typed.
std::string CommandLine::named(const std::string& file) const
{
    const std::filesystem::path path = Platform::fileSystemPath(file);
    if (path.is_absolute() || startFolder.empty())
        return file;
    // In C++17 u8string() gives a std::string in UTF-8 on each platform, where string() would use
    // the system's own encoding on Windows.
    return (startFolder / path).u8string();
}

CommandLine::~CommandLine() = default;

// rfind with position 0 can match only at the very start, so "a--b" is no option, and neither is
// "-x"; a bare "--" is one.
bool CommandLine::isOption(const std::string& argument)
{
    return argument.rfind("--", 0) == 0;
}

// To be called only when play() is false: arguments[0] is read without a look at the count, and
// the search for the stray argument at the end counts on a plain --replay FILE, --race FILE or
// --today MODE having started the game instead.
int CommandLine::answer(std::ostream& out, std::ostream& err) const
{
    // The count of 1 is part of the match: "--help more" is not answered here but falls through to
    // the end, where "more" is named as unexpected.
    if (arguments.size() == 1 && arguments[0] == "--help") {
        out << usage();
        return 0;
    }
    if (arguments.size() == 1 && arguments[0] == "--version") {
        out << version() << '\n';
        return 0;
    }
    if (arguments.size() == 1 && arguments[0] == "--history") {
        out << historyCsv(History::read(History::path));
        return 0;
    }
    if (arguments.size() == 1 && arguments[0] == "--best") {
        out << bestCsv(BestTable::read());
        return 0;
    }
    // Any number of files, each with its own line; the status is the worst.
    if (arguments.size() >= 2 && arguments[0] == "--verify-replay"
        && std::none_of(arguments.begin() + 1, arguments.end(), isOption)) {
        // A file that can't be read does not stop the loop; the ones after it still get their
        // lines. Statuses of 1, 2 and 0 in turn leave worst at 1, 2 and 2.
        int worst = 0;
        for (auto file = arguments.begin() + 1; file != arguments.end(); ++file) {
            const int status = verifyReplay(named(*file), out, err);
            worst = status == refused || worst == refused ? refused : std::max(worst, status);
        }
        return worst;
    }
    if (arguments.size() == 1
        && (arguments[0] == "--verify-replay" || arguments[0] == "--replay" || arguments[0] == "--race")) {
        err << Wording::fill(
            _("drizzlet: %s needs a replay file (drizzlet --help tells what it takes)\n"), {arguments[0]});
        return refused;
    }
    // Only a missing or unknown mode is caught here. "--today arcade more" passes, since its mode
    // is good, and is refused below for "more".
    if (arguments[0] == "--today" && (arguments.size() == 1 || modeNamed(arguments[1]) == 0)) {
        err << _("drizzlet: --today needs a mode: realistic, mixed or arcade\n");
        return refused;
    }
    // The first argument that is out of place: an unknown one, or whatever
    // follows --help, --version, --history or --best, or a replay's file.
    const bool knownFirst = arguments[0] == "--help" || arguments[0] == "--version" || arguments[0] == "--history"
                            || arguments[0] == "--best";
    const bool withFile = arguments[0] == "--verify-replay" || arguments[0] == "--replay" || arguments[0] == "--race"
                          || arguments[0] == "--today";
    // The index is within the arguments because the cases above have returned: a lone --help or
    // its like was answered and a lone --replay, --race or --today refused, so what is left has
    // something too many. An unknown first argument is itself the stray one, at 0.
    std::size_t strayAt = knownFirst ? 1 : withFile ? 2 : 0;
    // Any number of files may follow, so the stray is the first option among them: in
    // "--verify-replay a b --best" it is at 3. There is one, or the files would have been verified
    // above.
    if (arguments[0] == "--verify-replay")
        strayAt = static_cast<std::size_t>(
            std::find_if(arguments.begin() + 1, arguments.end(), isOption) - arguments.begin());
    const std::string& stray = arguments[strayAt];
    err << Wording::fill(_("drizzlet: unexpected argument '%s' (drizzlet --help tells what it takes)\n"), {stray});
    return refused;
}

// Looks at the first argument alone, so it is true as well for a command that answer() will
// refuse, such as --verify-replay without a file.
bool CommandLine::verifies() const
{
    return !arguments.empty() && arguments[0] == "--verify-replay";
}

// Needs exactly two arguments. With a third the result is "", play() turns false and answer()
// names the extra one.
std::string CommandLine::watchFile() const
{
    return arguments.size() == 2 && arguments[0] == "--replay" ? named(arguments[1]) : "";
}

std::string CommandLine::raceFile() const
{
    return arguments.size() == 2 && arguments[0] == "--race" ? named(arguments[1]) : "";
}

// An unknown mode gives 0, the same as no --today at all, so play() is false and answer() can say
// which modes there are.
int CommandLine::todayMode() const
{
    return arguments.size() == 2 && arguments[0] == "--today" ? modeNamed(arguments[1]) : 0;
}

// Lowers the letters A to Z by hand, whatever the locale, and compares with the names used for the
// modes' files: "ARCADE" becomes "arcade". The loop needs the modes' values to follow one another,
// and 0 can mean none only while no mode has it.
int CommandLine::modeNamed(const std::string& name)
{
    std::string lower = name;
    for (char& c : lower)
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    for (int mode = GameMode::Realistic; mode <= GameMode::Arcade; ++mode)
        if (lower == GameMode::fileName(mode))
            return mode;
    return 0;
}

// The file is read before the display is looked for, so an unreadable file is reported as such
// even where there is no display.
int CommandLine::verifyReplay(const std::string& path, std::ostream& out, std::ostream& err)
{
    std::string problem;
    const std::optional<Replay> replay = Replay::read(path, problem);
    if (!replay) {
        err << Wording::fill(_("drizzlet: cannot verify %s: %s\n"), {Platform::shownPath(path), problem});
        return refused;
    }
    // Run headless, the rules need no display; in a process that shows
    // (a test), they measure what it loads.
    if (!Headless::on() && !Monitors::displayReachable()) {
        err << Monitors::noDisplay();
        return refused;
    }
    // The game plays again in silence: a missing sound device is no matter here.
    SoundDevice::open();
    // The rerun plays in this engine, so the figures printed below are its board's, right only
    // after toTheEnd(). Declared first, the engine also outlives the rerun.
    Engine engine;
    Rerun rerun(engine, *replay);
    rerun.silent = true;
    rerun.toTheEnd();
    out << GameMode::name(replay->mode);
    if (replay->day != Replay::noDay)
        out << " (rain of " << TodaysRain::date(replay->day) << ")";
    if (replay->raced)
        out << " (race)";
    out << "  score " << engine.board.score << "  time " << Wording::playTime(engine.board.playTime) << "  caught "
        << engine.board.catches << "  missed " << engine.board.misses;
    // The line has been left open until here: the verdict ends it, and the status returned goes
    // with the verdict.
    if (rerun.matches()) {
        out << "  ok\n";
        return 0;
    }
    out << "  mismatch at frame " << rerun.differingFrame << ": " << rerun.difference << '\n';
    return mismatch;
}

// The two literals are joined as the code is compiled, so DRIZZLET_VERSION must be a quoted
// string: "1.2" gives "drizzlet 1.2". Game also writes this text into each recording as its game
// version.
std::string CommandLine::version()
{
    return "drizzlet " DRIZZLET_VERSION;
}

namespace {

// Writes local time with no offset from UTC, so two times an hour apart can read alike when the
// clocks go back.
std::string isoLocalTime(std::int64_t when)
{
    std::tm local{};
    // A time the system can't turn into a date stays a number of seconds.
    if (!Platform::localTime(static_cast<std::time_t>(when), local))
        return std::to_string(when);
    // tm counts years from 1900 and months from 0: a tm_year of 125 is 2025, a tm_mon of 11 is
    // December, written 12.
    const int year = local.tm_year + 1900;
    std::string yearText = std::to_string(year);
    // ISO 8601 wants four digits: 987 becomes "0987". The bounds keep 4 - size() from wrapping
    // below zero.
    if (year >= 0 && year < 1000)
        yearText.insert(0, 4 - yearText.size(), '0');
    return yearText + '-' + Wording::twoDigits(local.tm_mon + 1) + '-' + Wording::twoDigits(local.tm_mday) + 'T'
           + Wording::twoDigits(local.tm_hour) + ':' + Wording::twoDigits(local.tm_min) + ':'
           + Wording::twoDigits(local.tm_sec);
}

} // namespace

// Keeps the order of the games given; without games the header line stands alone. Fields go in
// unquoted, so a mode's name must hold no comma. A new column has to be added to the header, the
// row and the usage text together.
std::string CommandLine::historyCsv(const History::Games& games)
{
    std::string csv = "time,mode,score,seconds,speed\n";
    for (const History::Game& game : games)
        csv += isoLocalTime(game.when) + ',' + GameMode::name(game.mode) + ',' + std::to_string(game.score) + ','
               + std::to_string(game.seconds) + ',' + std::to_string(game.speed) + '\n';
    return csv;
}

std::string CommandLine::bestCsv(const BestTable::Lines& lines)
{
    // A field with a comma, a quote or a line break is wrapped in quotes and its own quotes are
    // doubled: a"b,c becomes "a""b,c". Others stay as they are. Only the name needs it, being
    // typed by the player.
    auto quoted = [](const std::string& field) {
        if (field.find_first_of(",\"\r\n") == std::string::npos)
            return field;
        std::string out = "\"";
        for (char c : field)
            out += c == '"' ? std::string("\"\"") : std::string(1, c);
        return out + "\"";
    };
    std::string csv = "mode,place,name,score,seconds,time\n";
    for (int mode = GameMode::Realistic; mode <= GameMode::Arcade; ++mode) {
        // Places are not stored in the lines but counted from their order, from 1 again in each
        // mode; a mode without lines adds no rows.
        int place = 0;
        for (const BestTable::Line& line : BestTable::ofMode(lines, mode))
            csv += std::string(GameMode::name(mode)) + ',' + std::to_string(++place) + ',' + quoted(line.name) + ','
                   + std::to_string(line.score) + ',' + std::to_string(line.seconds) + ',' + isoLocalTime(line.when)
                   + '\n';
    }
    return csv;
}

// The settings' part is built from Settings::rows, so a new setting appears here by itself. Each
// block in _() is looked up as one text, so changing a word in it changes what the catalogue is
// asked for. The blocks are not passed through Wording::fill, and the percent signs in them are
// plain text.
std::string CommandLine::usage()
{
    std::string settings;
    for (const Settings::Row& row : Settings::rows) {
        std::string line = std::string("  ") + row.name + " = " + row.defaultValue;
        // Pads to 24 characters so that the meanings line up, but leaves at least one space after
        // a long default: 11 characters grow to 24, 30 to 31.
        line.resize(std::max<std::size_t>(line.size() + 1, 24), ' ');
        // A choice's words after the first (auto) fill its meaning's %s.
        std::string words;
        // For the choices auto, en and pl this gives "en, pl"; a row without choices leaves it
        // empty.
        for (std::size_t i = 1; i < row.choices.size(); ++i)
            words += (words.empty() ? "" : ", ") + row.choices[i];
        // The meaning is translated with its %s still in place and filled afterwards, as the
        // catalogue is asked for the unfilled text.
        settings += line + Wording::fill(_(row.meaning), {words}) + "\n";
    }
    // The options, the key names and the file names are the same in every
    // language; only the words around them are translated.
    return _("Usage: drizzlet [--help | --version | --history | --replay FILE | --race FILE |\n"
             "                 --today MODE | --best | --verify-replay FILE...]\n"
             "Catch the drops from a dripping pipe in a bucket.\n"
             "\n"
             "Menu          Up/Down or W/S move the highlight, Enter or Space opens\n"
             "              the item; Left/Right or A/D choose the mode; the mouse\n"
             "              clicks items and modes; Escape quits\n"
             "Statistics,   Enter, Space, Backspace or a click close them;\n"
             "credits       Escape quits; on the statistics, Right/Left (D/A, the wheel)\n"
             "              turn to the history of games and back\n"
             "A game        Realistic: hold Left/Right or A/D to glide the bucket;\n"
             "              Mixed, Arcade: Left/A, Down/S, Right/D jump to the left,\n"
             "              middle and right lane; P or Pause pauses (so does leaving\n"
             "              the window); releasing Escape leaves the game (also\n"
             "              after GAME OVER!, where Enter or Space play the mode again)\n"
             "Everywhere    M mutes every sound; F11 or Alt+Enter toggles full screen\n"
             "Gamepad       D-pad or left stick for the arrows (the stick presses past\n"
             "              30 % of its travel and lets go below 20 %), button 0 for\n"
             "              Enter, button 1 for Backspace; in a game Start pauses and\n"
             "              Back/Select leaves\n"
             "\n"
             "--history     prints every game kept in data/history.dat as CSV:\n"
             "              time,mode,score,seconds,speed (local time, ISO 8601;\n"
             "              the game's speed in percent)\n"
             "--replay FILE opens the window and plays the recorded game in FILE\n"
             "--verify-replay FILE...\n"
             "              plays each recorded game through the rules, shows and sounds\n"
             "              nothing (no display or sound device needed), and prints a\n"
             "              line each: its mode, score, time, catches and misses and\n"
             "              \"ok\", or \"mismatch\" and the first frame that differs\n"
             "              (exit 0, 1; 2 for a file it cannot read; the worst of them)\n"
             "\n"
             "The game reads and writes data/ in its working directory: the tuning\n"
             "file config.dat, the records rekord.dat, the totals statistics.dat,\n"
             "the last 1000 games of each mode history.dat, the settings\n"
             "settings.txt and the recorded games in replays/ (the last 20 and each\n"
             "mode's record game), with error_log.txt beside data/. The installed launcher\n"
             "runs it in $XDG_DATA_HOME/drizzlet (~/.local/share/drizzlet by default).\n"
             "\n"
             "data/settings.txt holds one \"name = value\" a line (# starts a comment);\n"
             "keys are named as SFML names them (A-Z, Num0-Num9, Left, Space, Enter,\n"
             "LShift, ...), one or two each. The settings and their defaults:\n")
           + settings
           + _("\n"
               "Options       O in the menu, or a click on OPTIONS in the side panel (a\n"
               "              step below Exit), opens them; in the menus a pad's button 3\n"
               "              is O. Up/Down pick a row, Left/Right change it, Enter sets a\n"
               "              key (the next key pressed) or toggles; Escape, Backspace or\n"
               "              O close them. Every change is saved to data/settings.txt at\n"
               "              once; a full screen start takes effect at the next start.\n")
           + _("Mouse         in a game the pointer over the board steers the bucket:\n"
               "              in Realistic it glides there at the keys' pace, in Mixed\n"
               "              and Arcade it takes the lane under the pointer; a key or\n"
               "              the pad takes the bucket back, moving the pointer gives it\n"
               "              to the mouse again; clicks do nothing (mouse = 0 turns\n"
               "              it off). A mode's first three games say for a few seconds\n"
               "              how to play it (hints = 0 turns that off)\n")
           + _("Races         --race FILE races the recorded game in FILE over the same\n"
               "              rain, its bucket shown as a ghost (ghost = 0 hides it);\n"
               "              so do G at GAME OVER (the game just played) and Race on\n"
               "              the history page. --today MODE (realistic, mixed or\n"
               "              arcade), or T in the menu, plays today's rain of the mode:\n"
               "              the same drops for everyone all day (UTC)\n")
           + _("Best games    each mode's ten best games, with their players' names, in\n"
               "              data/best.dat; their recorded games stay in replays/ while\n"
               "              they stand there. A game that makes them asks a name once\n"
               "              it is left: type it (or a pad's Up/Down turn the letter,\n"
               "              Left/Right move), Enter keeps it, Escape keeps the game\n"
               "              as \"—\"; the next time the name is offered again (the\n"
               "              setting name). The statistics show them after the history\n"
               "              (Right), a page a mode; Up/Down choose a line, V or a\n"
               "              click watches it\n"
               "--best        prints them as CSV: mode,place,name,score,seconds,time\n"
               "              (local time, ISO 8601), and starts no game\n");
}
