#include "app/CommandLine.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct Answer {
    bool play;
    int status;
    std::string out;
    std::string err;
};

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
    EXPECT_EQ(help.out.rfind("Usage: drizzlet [--help | --version]\n", 0), 0u);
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
    };
    EXPECT_EQ(CommandLine::refused, 2);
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
