/*
 * Works out the seed, the date and the best scores that belong to a day number. today and dayOf
 * supply that number, and seed, date and bestOf take it; no state is kept between calls.
 */
#include "files/TodaysRain.hpp"

#include "files/Replay.hpp"
#include "files/ReplayShelf.hpp"

#include <cstdlib>
#include <ctime>

TodaysRain::~TodaysRain() = default;

std::int64_t TodaysRain::dayOf(std::int64_t unixSeconds)
{
    // Whole days, rounded down before 1970 too.
    constexpr std::int64_t daySeconds = 86400;
    // Division drops the fraction towards zero, so negative times are rounded up in size first: -1
    // gives day -1, and -86401 gives day -2.
    return unixSeconds >= 0 ? unixSeconds / daySeconds : -((-unixSeconds + daySeconds - 1) / daySeconds);
}

std::int64_t TodaysRain::today()
{
    if (const char* set = std::getenv("DRIZZLET_TEST_DAY"); set && *set) {
        std::int64_t day = 0;
        bool digits = true;
        for (const char* c = set; *c && digits; ++c) {
            // The limit is tested before the next digit is added, so at most nine significant
            // digits pass. Any other text falls back to the clock.
            digits = *c >= '0' && *c <= '9' && day < 100000000;
            day = day * 10 + (*c - '0');
        }
        if (digits)
            return day;
    }
    return dayOf(static_cast<std::int64_t>(std::time(nullptr)));
}

std::uint32_t TodaysRain::seed(std::int64_t day, int mode)
{
    // SplitMix64's finaliser over the day and the mode: neighbouring days
    // and modes get seeds that share nothing.
    std::uint64_t z = static_cast<std::uint64_t>(day) * 4 + static_cast<std::uint64_t>(mode) + 0x9e3779b97f4a7c15u;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    z ^= z >> 31;
    return static_cast<std::uint32_t>(z >> 32);
}

std::array<std::optional<int>, 3> TodaysRain::bestOf(std::int64_t day)
{
    std::vector<std::string> files = ReplayShelf::lastGames();
    for (const char* mode : {"realistic", "mixed", "arcade"})
        files.push_back(ReplayShelf::recordName(mode));
    std::array<std::optional<int>, 3> best;
    for (const std::string& file : files) {
        std::string problem;
        const std::optional<Replay> game = Replay::read(file, problem);
        if (!game || game->day != day || game->mode < 1 || game->mode > 3)
            continue;
        std::optional<int>& mode = best[static_cast<std::size_t>(game->mode - 1)];
        // A game found both among the last games and as a record changes nothing, as only a higher
        // score replaces one. A score of 0 still counts as a game played.
        if (!mode || game->outcome.score > *mode)
            mode = game->outcome.score;
    }
    return best;
}

std::string TodaysRain::date(std::int64_t day)
{
    // The civil date of a day number (Howard Hinnant's days_from_civil, inverted).
    const std::int64_t z = day + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    // The years counted above begin in March, which puts the leap day last, so January and
    // February belong to the next calendar year. Day 0 gives year 1969 and month 1 here, hence
    // 1970-01-01.
    const std::int64_t y = yoe + era * 400 + (m <= 2);
    auto two = [](std::int64_t value) { return (value < 10 ? "0" : "") + std::to_string(value); };
    return std::to_string(y) + '-' + two(m) + '-' + two(d);
}
