/*
 * Replaces the error log with one line stamped with the local time of day, for a missing media
 * file or a given reason. Both ways in end in writeLog, which truncates the file, so the log holds
 * only the newest line.
 */
#include "files/Error_log.hpp"

#include "system/Platform.hpp"

#include <fstream>

namespace {

void writeLog(const std::string& line)
{
    try {
        std::ofstream log(Platform::fileSystemPath(Platform::errorLogPath()), std::ios::out | std::ios::trunc);
        if (!log)
            return;
        log << line << '\n';
        log.flush();
    } catch (...) {
        // The log is a courtesy; nothing about it may disturb the game.
    }
}

} // namespace

Error_log::Error_log(std::string fileName)
{
    writeLog(entry(fileName, std::time(nullptr)));
}

void Error_log::note(const std::string& what)
{
    std::tm local{};
    // Eight characters and the closing zero; this text stays when the moment has no local time.
    char clock[9] = "00:00:00";
    if (Platform::localTime(std::time(nullptr), local))
        std::strftime(clock, sizeof clock, "%H:%M:%S", &local);
    writeLog(std::string(clock) + " " + what);
}

Error_log::~Error_log() = default;

std::string Error_log::entry(const std::string& fileName, std::time_t when)
{
    std::tm local{};
    char clock[9] = "00:00:00";
    if (Platform::localTime(when, local))
        std::strftime(clock, sizeof clock, "%H:%M:%S", &local);
    return std::string(clock) + " Brak pliku: " + fileName;
}
