#include "files/ReplayShelf.hpp"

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

bool isLastGame(const std::string& name)
{
    const std::string ending = extension;
    return name.size() > ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0
           && name.rfind(recordPrefix, 0) != 0 && name[0] >= '0' && name[0] <= '9';
}

} // namespace

ReplayShelf::~ReplayShelf() = default;

std::string ReplayShelf::nameFor(const std::string& modeName, std::time_t when)
{
    std::tm local{};
    char stamp[32] = "00000000-000000";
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
    for (int n = 2; std::filesystem::exists(Platform::fileSystemPath(Platform::playerPath(path)), error) && n < 100;
         ++n)
        path = first.substr(0, first.size() - std::string(extension).size()) + "-" + std::to_string(n) + extension;
    // Encoded once for both names.
    const std::string bytes = replay.encode();
    if (!Replay::save(path, bytes))
        path.clear();
    if (beatRecord)
        Replay::save(recordName(modeName), bytes);
    const std::vector<std::string> games = lastGames();
    for (std::size_t i = 0; i + kept < games.size(); ++i)
        std::filesystem::remove(Platform::fileSystemPath(Platform::playerPath(games[i])), error);
    return path;
}

std::vector<std::string> ReplayShelf::lastGames()
{
    std::vector<std::string> names;
    std::error_code error;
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
