/*
 * Reads small files up to a size limit and saves them by way of a temporary file. write names that
 * file with temporaryPrefix and swaps it in for the real one, and the clean-up finds leftovers by
 * the same pattern. The prefix and isTemporaryName must therefore change together, or leftovers
 * would no longer be recognised.
 */
#include "files/WholeFile.hpp"

#include "files/Platform.hpp"
#include "files/TextScanner.hpp"

#include <chrono>
#include <cstdio>
#include <utility>

WholeFile::~WholeFile() = default;

std::string WholeFile::read(const std::string& path, std::size_t maxBytes)
{
    // One byte more than allowed tells a file that is too large.
    std::string content = TextScanner::readFile(path, maxBytes + 1);
    if (content.size() > maxBytes)
        return {};
    return content;
}

namespace {

// Folder and file name of a path written with slashes; "." for a bare name.
std::pair<std::string, std::string> splitPath(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return {".", path};
    return {path.substr(0, slash), path.substr(slash + 1)};
}

bool isLetterOrDigit(unsigned long c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// ".<name>." and six letters or digits, compared in the system's own string
// type so that no other name in the folder needs converting.
template <class Char>
bool isTemporaryName(const std::basic_string<Char>& fileName, const std::string& name)
{
    const std::string start = "." + name + ".";
    // For "rekord.dat" the start is 12 characters long, so only names of 18 can match; the loop
    // then checks the start and the six characters after it.
    if (fileName.size() != start.size() + 6)
        return false;
    for (std::size_t i = 0; i < fileName.size(); ++i) {
        const auto c = static_cast<unsigned long>(fileName[i]);
        if (i < start.size() ? c != static_cast<unsigned char>(start[i]) : !isLetterOrDigit(c))
            return false;
    }
    return true;
}

} // namespace

std::string WholeFile::temporaryPrefix(const std::string& path)
{
    const auto [folder, name] = splitPath(path);
    return folder + "/." + name + ".";
}

bool WholeFile::write(const std::string& path, const std::string& content)
{
    const std::string temporary = Platform::writeTemporaryFile(temporaryPrefix(path), content);
    if (temporary.empty())
        return false;
    if (Platform::replaceFile(temporary, path)) {
        // The rename is an entry in the folder, so the folder is flushed after it; the save counts
        // as done either way.
        Platform::flushFolder(splitPath(path).first);
        return true;
    }
    std::remove(temporary.c_str());
    return false;
}

int WholeFile::removeStaleTemporaries(std::initializer_list<const char*> paths, std::filesystem::file_time_type now)
{
    namespace fs = std::filesystem;
    int removed = 0;
    for (const char* path : paths) {
        const auto [folder, name] = splitPath(path);
        std::error_code error;
        // The error codes keep a missing or unreadable folder from throwing: its loop just ends
        // and the next path has its turn.
        for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
            if (!isTemporaryName(entry->path().filename().native(), name))
                continue;
            std::error_code fileError;
            // symlink_status doesn't follow links, so a link with a matching name is not a regular
            // file and stays.
            if (entry->symlink_status(fileError).type() != fs::file_type::regular)
                continue;
            const fs::file_time_type written = fs::last_write_time(entry->path(), fileError);
            // A file exactly 600 seconds old stays, and so does one whose time lies in the future,
            // as its age is negative.
            if (fileError || now - written <= std::chrono::seconds(staleAfterSeconds))
                continue;
            if (fs::remove(entry->path(), fileError))
                ++removed;
        }
    }
    return removed;
}
