/*
 * Names the replay files, stores finished games and removes old ones. store writes the game, and a
 * second copy when it beat the record, then lists the folder and removes the oldest games beyond
 * `kept` that the table of best games does not name. letGo later removes a single game that has
 * left that table. Nothing is remembered between calls: the folder is listed afresh, and the time
 * at the start of each name gives the order.
 */
#include "files/ReplayShelf.hpp"

#include "files/BestTable.hpp"
#include "system/Platform.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

constexpr const char* extension = ".replay";
constexpr const char* recordPrefix = "record-";

std::filesystem::path folderOnDisk()
{
    return Platform::fileSystemPath(Platform::playerPath(ReplayShelf::folder));
}

// Decides what may be removed: only names that start with a digit and end in the extension count,
// so record games and other files are left alone.
bool isLastGame(const std::string& name)
{
    const std::string ending = extension;
    return name.size() > ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0
           && name.rfind(recordPrefix, 0) != 0 && name[0] >= '0' && name[0] <= '9';
}

} // namespace

std::string ReplayShelf::nameFor(const std::string& modeName, std::time_t when)
{
    std::tm local{};
    // Used when the local time can't be had. Its digits keep the file among the last games, where
    // it sorts as the oldest.
    char stamp[32] = "00000000-000000";
    // Fields are padded with zeros so that the order of the text is the order of time; tm counts
    // years from 1900 and months from 0.
    if (Platform::localTime(when, local))
        std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
            local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return std::string(folder) + "/" + stamp + "-" + modeName + extension;
}

std::string ReplayShelf::recordName(const std::string& modeName)
{
    return std::string(folder) + "/" + recordPrefix + modeName + extension;
}

std::string ReplayShelf::store(const Replay& replay, const std::string& modeName, bool beatRecord)
{
    const std::string first = nameFor(modeName, static_cast<std::time_t>(replay.when));
    std::string path = first;
    // Two games left within the same second keep both.
    std::error_code error;
    // Tries the plain name, then -2, -3 and so on up to -99.
    for (int n = 2; std::filesystem::exists(Platform::fileSystemPath(Platform::playerPath(path)), error) && n < 100;
         ++n)
        path = first.substr(0, first.size() - std::string(extension).size()) + "-" + std::to_string(n) + extension;
    // Encoded once for both names.
    const std::string bytes = replay.encode();
    // The record copy is still tried when this write fails; only the returned path tells of the
    // failure.
    if (!Replay::save(path, bytes))
        path.clear();
    if (beatRecord)
        Replay::save(recordName(modeName), bytes);
    const std::vector<std::string> games = lastGames();
    const BestTable::Lines best = BestTable::read();
    // Adding `kept` instead of subtracting it avoids wrapping below zero with few games. With 23
    // games, the first three are looked at. The list is read after the save, so the new game
    // counts.
    for (std::size_t i = 0; i + kept < games.size(); ++i) {
        const std::string name = shortName(games[i]);
        if (std::none_of(best.begin(), best.end(), [&](const BestTable::Line& line) { return line.replay == name; }))
            std::filesystem::remove(Platform::fileSystemPath(Platform::playerPath(games[i])), error);
    }
    return path;
}

std::string ReplayShelf::shortName(const std::string& path)
{
    const std::string prefix = std::string(folder) + "/";
    // A path outside the folder comes back unchanged.
    return path.compare(0, prefix.size(), prefix) == 0 ? path.substr(prefix.size()) : path;
}

std::string ReplayShelf::pathOf(const std::string& name)
{
    return std::string(folder) + "/" + name;
}

void ReplayShelf::letGo(const std::string& name)
{
    if (!BestTable::isReplayName(name) || !isLastGame(name))
        return;
    const std::vector<std::string> games = lastGames();
    // lastGames counts the table's files too: the last `kept` are the newest of them all.
    const std::size_t first = games.size() > static_cast<std::size_t>(kept) ? games.size() - kept : 0;
    for (std::size_t i = first; i < games.size(); ++i)
        if (games[i] == pathOf(name))
            return;
    std::error_code error;
    std::filesystem::remove(Platform::fileSystemPath(Platform::playerPath(pathOf(name))), error);
}

std::vector<std::string> ReplayShelf::lastGames()
{
    std::vector<std::string> names;
    std::error_code error;
    // The error forms don't throw: a missing folder gives an empty list, and a failure midway ends
    // the list with what was found.
    for (std::filesystem::directory_iterator entry(folderOnDisk(), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().u8string();
        if (isLastGame(name))
            names.push_back(name);
    }
    // The name starts with the time: in its order, oldest first.
    std::sort(names.begin(), names.end());
    for (std::string& name : names)
        name = std::string(folder) + "/" + name;
    return names;
}
