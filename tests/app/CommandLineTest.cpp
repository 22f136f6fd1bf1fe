/*
 * Checks the command line from the arguments to the texts, the exit status and the language. Most
 * tests go through answerTo, which builds a CommandLine inside the test process and catches both
 * output streams; where the game would start, they look at the mode or file it was given. Tests
 * that need files make a ScratchDir first, and relative paths such as data/history.dat are then
 * found in it. The language test runs the built program itself, as a child process with an
 * environment of its own.
 */
#include "app/CommandLine.hpp"
#include "files/Settings.hpp"
#include "gameplay/GameMode.hpp"
#include "support/RecordedGame.hpp"
#include "support/ScratchDir.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What one run of the command line came to. When play is true nothing was answered: status is -1,
// which no expected answer here uses, and both texts are empty.
struct Answer {
    bool play;
    int status;
    std::string out;
    std::string err;
};

// Puts a program path in front, as argv[0] is not an argument, so {"--help"} becomes a count of 2.
// The vector is the function's own copy and outlives the CommandLine, which is given pointers into
// it. answer is called just when play() is false.
Answer answerTo(std::vector<const char*> arguments)
{
    arguments.insert(arguments.begin(), "/usr/libexec/drizzlet/drizzlet");
    const CommandLine commandLine(static_cast<int>(arguments.size()), arguments.data());
    std::ostringstream out;
    std::ostringstream err;
    if (commandLine.play())
        return {true, -1, "", ""};
    const int status = commandLine.answer(out, err);
    return {false, status, out.str(), err.str()};
}

// The time zone of the process for the life of one test.
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char* zone)
    {
        // Copied into a string before setenv runs, since the pointer getenv gives may no longer
        // hold the old value afterwards.
        if (const char* old = std::getenv("TZ"))
            previous = old;
        setenv("TZ", zone, 1);
        // The C library takes up a changed TZ for certain only after tzset, here and again in the
        // destructor.
        tzset();
    }
    ~ScopedTimeZone()
    {
        // An unset TZ and an empty one are different zones to the system, so a variable that
        // wasn't there is removed, not set to "".
        if (previous)
            setenv("TZ", previous->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // A copy would put the old zone back at its own end, while the first object's test still
    // counts on the new one.
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> previous;
};

} // namespace

TEST(CommandLine, WithoutArgumentsTheGameStarts)
{
    EXPECT_TRUE(answerTo({}).play);
}

TEST(CommandLine, HelpAndVersionPrintOnTheOutputAndSucceed)
{
    const Answer help = answerTo({"--help"});
    EXPECT_FALSE(help.play);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, CommandLine::usage());
    // rfind with position 0 can match at the very start alone, so this asks whether the text
    // begins with the line, without searching the rest.
    EXPECT_EQ(
        help.out.rfind("Usage: drizzlet [--help | --version | --history | --replay FILE | --race FILE |\n", 0), 0u);
    EXPECT_EQ(help.err, "");

    const Answer version = answerTo({"--version"});
    EXPECT_FALSE(version.play);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "drizzlet " DRIZZLET_PROJECT_VERSION "\n");
    EXPECT_EQ(version.err, "");
}

TEST(CommandLine, AnyOtherArgumentIsOneLineOnTheErrorStreamAndStatus2)
{
    // The arguments, and the one the line names.
    const std::pair<std::vector<const char*>, std::string> cases[] = {
        {{"-h"}, "-h"},
        {{"--Help"}, "--Help"},
        {{"help"}, "help"},
        {{"--help=all"}, "--help=all"},
        {{""}, ""},
        {{"--"}, "--"},
        {{"--help", "--version"}, "--version"},
        {{"--version", "x"}, "x"},
        {{"x", "--help"}, "x"},
        {{"--help", "--help"}, "--help"},
        {{"--history", "data/history.dat"}, "data/history.dat"},
        {{"--history", "--history"}, "--history"},
        {{"--History"}, "--History"},
        {{"--replay", "a.replay", "b.replay"}, "b.replay"},
        {{"--verify-replay", "a.replay", "--help"}, "--help"},
        {{"--Replay", "a.replay"}, "--Replay"},
        {{"--race", "a.replay", "b.replay"}, "b.replay"},
        {{"--today", "mixed", "arcade"}, "arcade"},
    };
    // The status is pinned as a number here, because scripts see the 2 and not the constant; the
    // other tests may then use the name.
    EXPECT_EQ(CommandLine::refused, 2);
    // The line names the first argument that doesn't fit. In {"--help", "--version"} the first is
    // complete by itself, so the second is named; in {"x", "--help"} it is already the x. An empty
    // argument is refused too, and shows as ''.
    for (const auto& [arguments, named] : cases) {
        const Answer answer = answerTo(arguments);
        const std::string line =
            "drizzlet: unexpected argument '" + named + "' (drizzlet --help tells what it takes)\n";
        EXPECT_FALSE(answer.play) << named;
        EXPECT_EQ(answer.status, CommandLine::refused) << named;
        EXPECT_EQ(answer.out, "") << named;
        EXPECT_EQ(answer.err, line) << named;
    }
}

// --today MODE starts the mode's game of today's rain; a mode it does not
// know, or none, is refused in one line.
TEST(CommandLine, TodayTakesAMode)
{
    // The name is matched whatever its case, and todayMode gives the number of the mode, 1 to 3.
    const std::pair<const char*, int> modes[] = {{"realistic", 1}, {"mixed", 2}, {"Arcade", 3}, {"MIXED", 2}};
    for (const auto& [name, mode] : modes) {
        const char* const arguments[] = {"drizzlet", "--today", name};
        const CommandLine today(3, arguments);
        EXPECT_TRUE(today.play()) << name;
        EXPECT_EQ(today.todayMode(), mode) << name;
    }
    // A beginning such as "mix", a number and an empty name are no modes. The first entry spells
    // out its type because the list's element type is deduced from it; bare braces would give
    // nothing to deduce from.
    for (const std::vector<const char*>& arguments :
        {std::vector<const char*>{"--today"}, {"--today", "mix"}, {"--today", "4"}, {"--today", ""}}) {
        const Answer refused = answerTo(arguments);
        EXPECT_FALSE(refused.play) << arguments.size();
        EXPECT_EQ(refused.status, CommandLine::refused);
        EXPECT_EQ(refused.err, "drizzlet: --today needs a mode: realistic, mixed or arcade\n");
    }
}

// --replay FILE starts the game to watch it; either option without its file
// is refused, naming the option.
TEST(CommandLine, TheReplayOptionsTakeOneFile)
{
    const char* const arguments[] = {"drizzlet", "--replay", "data/replays/record-mixed.replay"};
    const CommandLine watch(3, arguments);
    EXPECT_TRUE(watch.play());
    EXPECT_EQ(watch.watchFile(), (std::filesystem::current_path() / "data/replays/record-mixed.replay").u8string());
    // With a count of 1 just the program's name is seen, though the array holds more, so there is
    // no file to watch.
    EXPECT_EQ(CommandLine(1, arguments).watchFile(), "");
    const char* const race[] = {"drizzlet", "--race", "friend.replay"};
    EXPECT_TRUE(CommandLine(3, race).play());
    EXPECT_EQ(CommandLine(3, race).raceFile(), (std::filesystem::current_path() / "friend.replay").u8string());
    EXPECT_EQ(watch.raceFile(), "");
    for (const char* option : {"--replay", "--verify-replay", "--race"}) {
        const Answer alone = answerTo({option});
        EXPECT_FALSE(alone.play) << option;
        EXPECT_EQ(alone.status, CommandLine::refused) << option;
        EXPECT_EQ(alone.err,
            std::string("drizzlet: ") + option + " needs a replay file (drizzlet --help tells what it takes)\n");
    }
    ScratchDir scratch;
    // The space after \x01 ends the escape; a hex digit in its place would be read as part of the
    // same character.
    scratch.write("data/bad.replay", "DRZR\x01 not a replay at all");
    // A damaged file and a missing one get the same status and the same opening words.
    for (const char* file : {"data/bad.replay", "data/none.replay"}) {
        const Answer unreadable = answerTo({"--verify-replay", file});
        EXPECT_EQ(unreadable.status, CommandLine::refused) << file;
        EXPECT_EQ(unreadable.out, "") << file;
        EXPECT_EQ(unreadable.err.rfind("drizzlet: cannot verify ", 0), 0u) << unreadable.err;
        // Named whole, from the folder the program started in.
        EXPECT_NE(unreadable.err.find(scratch.path() + "/" + file + ": "), std::string::npos) << unreadable.err;
    }
}

TEST(CommandLine, HelpNamesTheHistoryAndEverySettingWithItsDefault)
{
    const std::string help = CommandLine::usage();
    EXPECT_NE(help.find("--history"), std::string::npos);
    EXPECT_NE(help.find("history.dat"), std::string::npos);
    EXPECT_NE(help.find("data/settings.txt"), std::string::npos);
    EXPECT_NE(help.find("30 % of its travel and lets go below 20 %"), std::string::npos);
    // The space after the default is part of the search: without it a default of 5 would also be
    // found in a help line that says 50.
    for (const Settings::Row& row : Settings::rows)
        EXPECT_NE(help.find(std::string("  ") + row.name + " = " + row.defaultValue + " "), std::string::npos)
            << row.name;
}

TEST(CommandLine, HistoryPrintsEveryGameAsCsvInLocalTime)
{
    // Each line holds the time in seconds since 1970, the mode, the score and the length, then the
    // speed if there is one. The games come out in the file's order, not by time. The samples
    // include a negative score, second 0, a leap day and the largest 32-bit score.
    ScratchDir dir(ScratchDir::Media::None);
    // A damaged line and a torn last line are left out.
    dir.write("data/history.dat", "1765891200 3 -4 37\n0 1 0 0\nbroken line\n951782400 2 2147483647 86399\n"
                                  "1765891260 2 9 80 50\n1765891300 1 12");
    // A game played slower says its speed; every other is at 100.
    const std::string games = "time,mode,score,seconds,speed\n"
                              "2025-12-16T13:20:00,Arcade,-4,37,100\n"
                              "1970-01-01T00:00:00,Realistic,0,0,100\n"
                              "2000-02-29T00:00:00,Mixed,2147483647,86399,100\n"
                              "2025-12-16T13:21:00,Mixed,9,80,50\n";
    {
        // The block ends this zone before the next one is set, so each restores what it found.
        const ScopedTimeZone utc("UTC0");
        const Answer history = answerTo({"--history"});
        EXPECT_FALSE(history.play);
        EXPECT_EQ(history.status, 0);
        EXPECT_EQ(history.out, games);
        EXPECT_EQ(history.err, "");
    }
    {
        // Two hours east of Greenwich: the times are the player's own.
        const ScopedTimeZone east("EET-2");
        // POSIX zones count their offset westward, so the minus in EET-2 means east, and second 0
        // prints as 02:00. No speed is given, and 100 is printed.
        EXPECT_EQ(CommandLine::historyCsv({{0, 1, 5, 6}}),
            "time,mode,score,seconds,speed\n1970-01-01T02:00:00,Realistic,5,6,100\n");
    }
    dir.remove("data/history.dat");
    EXPECT_EQ(answerTo({"--history"}).out, "time,mode,score,seconds,speed\n") << "no file, no games";
}

TEST(CommandLine, TheProgramAnswersInThePlayersLanguage)
{
    ScratchDir dir;
    struct Case {
        const char* lang;
        const char* setting; // data/settings.txt's language, or none
        const char* usage;
        const char* refusal;
    };
    const char* const polishUsage =
        "Użycie: drizzlet [--help | --version | --history | --replay PLIK | --race PLIK |\n";
    const char* const polishRefusal = "drizzlet: nieoczekiwany argument „-x” (drizzlet --help mówi, co przyjmuje)\n";
    const char* const englishUsage =
        "Usage: drizzlet [--help | --version | --history | --replay FILE | --race FILE |\n";
    const char* const englishRefusal = "drizzlet: unexpected argument '-x' (drizzlet --help tells what it takes)\n";
    // The first two cases let the system's language decide; in the last two the setting
    // contradicts it and wins.
    const Case cases[] = {
        {"pl_PL.UTF-8", nullptr, polishUsage, polishRefusal},
        {"C", nullptr, englishUsage, englishRefusal},
        {"C", "pl", polishUsage, polishRefusal},
        {"pl_PL.UTF-8", "en", englishUsage, englishRefusal},
    };
    for (const Case& c : cases) {
        // Every case writes or removes the settings, so none inherits the language of the one
        // before.
        if (c.setting)
            dir.write("data/settings.txt", std::string("language = ") + c.setting + "\n");
        else
            dir.remove("data/settings.txt");
        // LANGUAGE, LC_ALL and LC_MESSAGES would outrank LANG for messages, so whatever the
        // tester's own shell has set is taken away.
        const std::string run =
            std::string("env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=") + c.lang + " " DRIZZLET_BINARY;
        ASSERT_EQ(std::system((run + " --help > out.txt").c_str()), 0);
        EXPECT_EQ(dir.read("out.txt").rfind(c.usage, 0), 0u) << c.lang << " " << (c.setting ? c.setting : "");
        // On POSIX std::system returns a wait status, not the exit code (an exit with 2 comes back
        // as 512), so this asks for failure alone.
        EXPECT_NE(std::system((run + " -x 2> err.txt").c_str()), 0);
        EXPECT_EQ(dir.read("err.txt"), c.refusal) << c.lang << " " << (c.setting ? c.setting : "");
    }
}

// --verify-replay takes any number of files: a line each, on the output for
// a game played again and on the error stream for a file it can't read, and
// the status of the worst of them.
TEST(CommandLine, VerifiesEveryReplayNamedWithALineEachAndTheWorstStatus)
{
    ScratchDir scratch;
    ASSERT_TRUE(RecordedGame::played(GameMode::Mixed, 300).write("data/mixed.replay"));
    ASSERT_TRUE(RecordedGame::played(GameMode::Arcade, 300).write("data/arcade.replay"));
    // The score is raised after the game was recorded, so playing the same game again can't reach
    // it: a readable file with a wrong outcome.
    Replay changed = RecordedGame::played(GameMode::Realistic, 300);
    changed.outcome.score += 1;
    ASSERT_TRUE(changed.write("data/changed.replay"));
    scratch.write("data/bad.replay", "DRZR\x01 not a replay at all");
    auto lines = [](const std::string& text) { return std::count(text.begin(), text.end(), '\n'); };

    const Answer good = answerTo({"--verify-replay", "data/mixed.replay", "data/arcade.replay"});
    EXPECT_EQ(good.status, 0);
    EXPECT_EQ(lines(good.out), 2) << good.out;
    EXPECT_EQ(good.out.rfind("Mixed  score ", 0), 0u) << good.out;
    EXPECT_NE(good.out.find("\nArcade  score "), std::string::npos) << good.out;
    EXPECT_EQ(good.err, "");

    const Answer oneDiffers = answerTo({"--verify-replay", "data/mixed.replay", "data/changed.replay"});
    EXPECT_EQ(oneDiffers.status, CommandLine::mismatch);
    EXPECT_EQ(lines(oneDiffers.out), 2) << oneDiffers.out;
    // The line break inside the searched text shows the order as well: the first file's line ends
    // in ok and the changed one follows it.
    EXPECT_NE(oneDiffers.out.find("  ok\nRealistic  score "), std::string::npos) << oneDiffers.out;
    EXPECT_NE(oneDiffers.out.find("mismatch at frame 300"), std::string::npos) << oneDiffers.out;

    // The damaged file comes first and doesn't stop the other two, which still get their lines.
    // Its status outranks the mismatch that comes after it, so the result isn't simply the last
    // one.
    const Answer oneDamaged =
        answerTo({"--verify-replay", "data/bad.replay", "data/changed.replay", "data/arcade.replay"});
    EXPECT_EQ(oneDamaged.status, CommandLine::refused);
    EXPECT_EQ(lines(oneDamaged.out), 2) << oneDamaged.out;
    EXPECT_EQ(lines(oneDamaged.err), 1) << oneDamaged.err;
    EXPECT_NE(oneDamaged.err.find("bad.replay: "), std::string::npos) << oneDamaged.err;
}
