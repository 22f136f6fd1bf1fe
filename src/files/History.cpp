#include "files/History.hpp"

#include "system/FolderLock.hpp"
#include "system/Platform.hpp"
#include "system/WholeFile.hpp"

#include <algorithm>
#include <cstring>
#include <fstream>

bool History::Game::operator==(const Game& other) const
{
    return when == other.when && mode == other.mode && score == other.score && seconds == other.seconds
           && speed == other.speed;
}

namespace {

// Digits as the game writes them, no leading zero, up to `most`; moves `at`
// past them and the blank or newline after them (`end`).
bool readNumber(const char*& at, const char* end, char after, std::int64_t most, std::int64_t& value)
{
    const char* start = at;
    std::int64_t n = 0;
    while (at < end && *at >= '0' && *at <= '9') {
        // 19 digits would not fit; the limits are far below that.
        if (at - start >= 18)
            return false;
        n = n * 10 + (*at - '0');
        ++at;
    }
    const std::ptrdiff_t digits = at - start;
    if (digits == 0 || (digits > 1 && *start == '0') || n > most)
        return false;
    if (at == end || *at != after)
        return false;
    ++at;
    value = n;
    return true;
}

// One line, newline included, from `at`: false when it is damaged.
bool readLine(const char*& at, const char* end, History::Game& game)
{
    std::int64_t when = 0;
    std::int64_t mode = 0;
    std::int64_t score = 0;
    std::int64_t seconds = 0;
    if (!readNumber(at, end, ' ', History::latestTime, when) || !readNumber(at, end, ' ', 3, mode) || mode < 1)
        return false;
    const bool negative = at < end && *at == '-';
    if (negative)
        ++at;
    if (!readNumber(at, end, ' ', negative ? 2147483648LL : 2147483647LL, score) || (negative && score == 0))
        return false;
    // The seconds end the line of a game at full speed; a slower one's speed
    // (50 to 99, as the game writes it: never 100) follows them.
    std::int64_t speed = 100;
    const char* const secondsAt = at;
    if (!readNumber(at, end, '\n', History::latestTime, seconds)) {
        at = secondsAt;
        if (!readNumber(at, end, ' ', History::latestTime, seconds) || !readNumber(at, end, '\n', 99, speed)
            || speed < 50)
            return false;
    }
    game = {
        when, static_cast<int>(mode), static_cast<int>(negative ? -score : score), seconds, static_cast<int>(speed)};
    return true;
}

// The file's bytes, or its last maxBytes from the start of a line.
std::string readTail(const std::string& path)
{
    std::ifstream file(Platform::fileSystemPath(Platform::playerPath(path)), std::ios::binary);
    if (!file)
        return {};
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    if (size <= 0)
        return {};
    const auto wanted = static_cast<std::streamoff>(History::maxBytes);
    const std::streamoff start = size > wanted ? size - wanted : 0;
    file.seekg(start);
    std::string text(static_cast<std::size_t>(size - start), '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(file.gcount()));
    if (start > 0) {
        const std::size_t newline = text.find('\n');
        text.erase(0, newline == std::string::npos ? text.size() : newline + 1);
    }
    return text;
}

std::string formatAll(const History::Games& games)
{
    std::string text;
    text.reserve(games.size() * 24);
    for (const History::Game& game : games)
        text += History::format(game);
    return text;
}

} // namespace

History::Games History::parse(const std::string& text)
{
    Games games;
    games.reserve(text.size() / 20 + 1);
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end) {
        const char* const newline = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
        // A last line without its newline was cut short: it goes.
        if (!newline)
            break;
        Game game;
        const char* line = at;
        if (readLine(line, newline + 1, game) && line == newline + 1)
            games.push_back(game);
        at = newline + 1;
    }
    return games;
}

std::string History::format(const Game& game)
{
    if (game.mode < 1 || game.mode > 3 || game.when < 0 || game.when > latestTime || game.seconds < 0
        || game.seconds > latestTime || game.speed < 50 || game.speed > 100)
        return {};
    return std::to_string(game.when) + ' ' + std::to_string(game.mode) + ' ' + std::to_string(game.score) + ' '
           + std::to_string(game.seconds) + (game.speed < 100 ? ' ' + std::to_string(game.speed) : std::string())
           + '\n';
}

History::Games History::read(const std::string& path)
{
    // Games that could not be added yet are history all the same.
    Games games = parse(readTail(path));
    for (const Game& kept : parse(WholeFile::unappended(path)))
        games.push_back(kept);
    return games;
}

History::Games History::trimmed(const Games& games)
{
    std::array<int, 3> toSkip{};
    for (const Game& game : games)
        ++toSkip[static_cast<std::size_t>(game.mode - 1)];
    for (int& skip : toSkip)
        skip = std::max(0, skip - keptPerMode);
    Games kept;
    kept.reserve(games.size());
    for (const Game& game : games) {
        int& skip = toSkip[static_cast<std::size_t>(game.mode - 1)];
        if (skip > 0)
            --skip;
        else
            kept.push_back(game);
    }
    return kept;
}

bool History::append(const Game& game, const std::string& path)
{
    const std::string line = format(game);
    if (line.empty())
        return false;
    // Another copy rewriting the file between this read and this write would
    // lose a game: both happen under the folder's lock.
    const FolderLock lock;
    const std::string text = readTail(path);
    Games games = parse(text);
    for (const Game& kept : parse(WholeFile::unappended(path)))
        games.push_back(kept);
    games.push_back(game);
    std::array<int, 3> counts{};
    for (const Game& each : games)
        ++counts[static_cast<std::size_t>(each.mode - 1)];
    // A last line cut short by a kill would take this game's newline and read
    // as a game that never was: the file is written anew without it.
    const bool torn = !text.empty() && text.back() != '\n';
    if (lock.held() && (torn || *std::max_element(counts.begin(), counts.end()) > keptPerMode)) {
        if (WholeFile::write(path, formatAll(trimmed(games))))
            return true;
        // Kept as lines rather than as the whole file: a later game adds to
        // what the file holds then, not to this picture of it.
        WholeFile::forget(path);
    }
    return WholeFile::append(path, line);
}

History::Summary History::summarize(const Games& games, int mode, int storedRecord)
{
    Summary summary;
    std::vector<int> scores;
    for (const Game& game : games) {
        if (game.mode != mode)
            continue;
        ++summary.games;
        summary.secondsPlayed += game.seconds;
        scores.push_back(game.score);
    }
    const std::size_t shown = std::min<std::size_t>(scores.size(), chartLength);
    summary.lastScores.assign(scores.end() - static_cast<std::ptrdiff_t>(shown), scores.end());
    if (!summary.lastScores.empty())
        summary.bestShown = *std::max_element(summary.lastScores.begin(), summary.lastScores.end());
    summary.record = summary.lastScores.empty() ? storedRecord : std::max(summary.bestShown, storedRecord);
    const std::size_t averaged = std::min<std::size_t>(scores.size(), averageLength);
    if (averaged > 0) {
        std::int64_t sum = 0;
        for (std::size_t i = scores.size() - averaged; i < scores.size(); ++i)
            sum += scores[i];
        summary.averageOfLast = static_cast<double>(sum) / static_cast<double>(averaged);
    }
    return summary;
}
