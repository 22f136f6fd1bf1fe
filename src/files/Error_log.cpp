#include "files/Error_log.hpp"

#include "files/Platform.hpp"

#include <fstream>

Error_log::Error_log(std::string fileName)
{
    try {
        std::ofstream log(Platform::fileSystemPath(Platform::errorLogPath()), std::ios::out | std::ios::trunc);
        if (!log)
            return;
        log << entry(fileName, std::time(nullptr)) << '\n';
        log.flush();
    } catch (...) {
        // The log is a courtesy; nothing about it may disturb the game.
    }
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
