/*
 * Checks the log of missing files: entry builds the text from a path and a time, and creating an
 * Error_log writes it to error_log.txt, replacing what was there.
 */
#include "files/Error_log.hpp"
#include "support/ScratchDir.hpp"
#include "system/Platform.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

namespace {

// The log is a text file: its line end is the system's.
#if defined(_WIN32)
const std::string lineEnd = "\r\n";
#else
const std::string lineEnd = "\n";
#endif

// Seconds since midnight of an "HH:MM:SS" field.
int secondsOfDay(const std::string& clock)
{
    // Relies on fixed two-digit fields at 0, 3 and 6: "09:05:03" gives 32400 + 300 + 3 = 32703.
    return std::stoi(clock.substr(0, 2)) * 3600 + std::stoi(clock.substr(3, 2)) * 60 + std::stoi(clock.substr(6, 2));
}

} // namespace

TEST(Error_log, EntryIsZeroPaddedLocalTimeThenLabelThenPath)
{
    std::tm morning{};
    // tm_year counts from 1900 and tm_mon from 0, so 11 is December. With tm_isdst at -1, mktime
    // works out summer time itself, and the expected clock holds in any time zone.
    morning.tm_year = 2026 - 1900;
    morning.tm_mon = 11;
    morning.tm_mday = 16;
    morning.tm_hour = 9;
    morning.tm_min = 5;
    morning.tm_sec = 3;
    morning.tm_isdst = -1;
    EXPECT_EQ(Error_log::entry("data/tlo.png", std::mktime(&morning)), "09:05:03 Brak pliku: data/tlo.png");
}

TEST(Error_log, WritesOneLineWithTheCurrentTimeAndThePathUnchanged)
{
    ScratchDir dir(ScratchDir::Media::None);
    const std::time_t before = std::time(nullptr);
    Error_log{"data/a file with blanks.png"};

    const std::string log = dir.read("error_log.txt");
    std::smatch match;
    // regex_match has to cover the whole text, so a second line would fail. match points into log,
    // which must outlive it.
    ASSERT_TRUE(std::regex_match(
        log, match, std::regex(R"(([0-2]\d:[0-5]\d:[0-5]\d) Brak pliku: data/a file with blanks\.png)" + lineEnd)))
        << log;
    std::tm local{};
    ASSERT_TRUE(Platform::localTime(before, local));
    const int now = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    const int written = secondsOfDay(match[1]);
    // Adding a day before the remainder carries the check over midnight: 86399 before and 1 after
    // give 2, while a time earlier than the start gives a huge number.
    EXPECT_LE((written - now + 86400) % 86400, 2) << "logged " << match[1] << " at " << now;
}

TEST(Error_log, EachEntryReplacesThePreviousOne)
{
    ScratchDir dir(ScratchDir::Media::None);
    Error_log{"data/rura.png"};
    Error_log{"data/kapanie.ogg"};
    const std::string log = dir.read("error_log.txt");
    // Skips the eight characters of the clock and compares all that follows, so leftovers of the
    // first entry would show.
    EXPECT_EQ(log.substr(8), " Brak pliku: data/kapanie.ogg" + lineEnd);
}

TEST(Error_log, AnUnwritableLogIsSilentlySkipped)
{
    ScratchDir dir(ScratchDir::Media::None);
    dir.remove("data");
    // A directory where the log should be: it can't be opened as a file.
    std::filesystem::create_directory(dir.path() + "/error_log.txt");
    EXPECT_NO_THROW(Error_log{"data/tlo.png"});
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "/error_log.txt"));
}
