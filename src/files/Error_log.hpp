#pragma once

#include <ctime>
#include <string>

// Writing one of these records a missing media file: constructing it replaces
// error_log.txt (in the working directory, or in the player's folder where
// there is one: Platform::errorLogPath) with "HH:MM:SS Brak pliku: <path>".
// It never throws and never tells the caller whether the line was written.
class Error_log
{
public:
    explicit Error_log(std::string fileName);
    virtual ~Error_log();

    // The entry as it is written, for the given moment (local time of day).
    static std::string entry(const std::string& fileName, std::time_t when);

    // Replaces the log with "HH:MM:SS <what>": why the program ended, when
    // it had to end from outside.
    static void note(const std::string& what);
};

// Loads a texture, font or sound buffer; a failure is logged under the same path.
template <class Resource>
bool loadOrLog(Resource& resource, const std::string& path)
{
    if (resource.loadFromFile(path))
        return true;
    Error_log{path};
    return false;
}
