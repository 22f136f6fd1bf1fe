#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// Today's rain: each mode has one rain a day, the same for every player on
// every system, drawn by the game's own generator (RuntimeRand::Kind::Own)
// from a seed of the day and the mode. A day runs midnight to midnight UTC.
class TodaysRain
{
public:
    // The day (counted from 1970-01-01) that holds this Unix time.
    static std::int64_t dayOf(std::int64_t unixSeconds);
    // Today by the system clock. The tests name another day in
    // DRIZZLET_TEST_DAY (a day number); players never set it.
    static std::int64_t today();
    // The seed of a mode's rain on a day.
    static std::uint32_t seed(std::int64_t day, int mode);
    // The day as a date, "2027-01-03".
    static std::string date(std::int64_t day);
    // Each mode's best score on the day's rain among the games kept in
    // data/replays/ (the last games and the record games); none for a mode
    // with no game of that day kept. Files that don't read are passed over.
    static std::array<std::optional<int>, 3> bestOf(std::int64_t day);

    virtual ~TodaysRain();
};
