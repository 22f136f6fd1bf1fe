#include "system/WholeFile.hpp"

#include "system/FolderLock.hpp"
#include "system/Platform.hpp"

#include <chrono>
#include <fstream>
#include <map>
#include <utility>
#include <vector>

namespace {

// Contents whose save failed, by the path they were meant for, in order of
// the paths.
std::map<std::string, std::string>& unsaved()
{
    static std::map<std::string, std::string> contents;
    return contents;
}

// Lines that could not be added to their file, by its path, in order of the
// paths.
std::map<std::string, std::string>& unappendedLines()
{
    static std::map<std::string, std::string> lines;
    return lines;
}

// Changes that could not be made for want of the folder's lock, by the path
// they were meant for, in the order they came: made again on what the file
// holds then, so another copy's change in between counts too.
struct KeptEdit {
    std::size_t maxBytes;
    WholeFile::Edit edit;
};
std::map<std::string, std::vector<KeptEdit>>& keptEdits()
{
    static std::map<std::string, std::vector<KeptEdit>> edits;
    return edits;
}

// The key of a file among the unsaved: its whole path, as the working folder
// may change between a save and a read.
std::string unsavedKey(const std::string& where)
{
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(Platform::fileSystemPath(where), error);
    return error ? where : full.u8string();
}

} // namespace

std::string WholeFile::read(const std::string& path, std::size_t maxBytes)
{
    // One byte more than allowed tells a file that is too large.
    std::string content = readStart(path, maxBytes + 1);
    if (content.size() > maxBytes)
        return {};
    return content;
}

namespace {

// What the file at `key` (a whole path) holds for this copy: the content of
// its failed save or its bytes, with the changes kept for it made.
std::string current(const std::string& key, std::size_t maxBytes)
{
    const auto kept = unsaved().find(key);
    std::string content =
        kept != unsaved().end() ? kept->second.substr(0, maxBytes) : Platform::readFile(key, maxBytes);
    if (const auto edits = keptEdits().find(key); edits != keptEdits().end())
        for (const KeptEdit& kept : edits->second)
            kept.edit(content);
    return content;
}

} // namespace

std::string WholeFile::readStart(const std::string& path, std::size_t maxBytes)
{
    const std::string where = Platform::playerPath(path);
    const std::string key = unsavedKey(where);
    if (unsaved().count(key) == 0 && keptEdits().count(key) == 0)
        return Platform::readFile(where, maxBytes);
    return current(key, maxBytes).substr(0, maxBytes);
}

namespace {

// Folder and file name of a path; "." for a bare name.
std::pair<std::string, std::string> splitPath(const std::string& path)
{
#if defined(_WIN32)
    // Whole paths come back from the system with backslashes.
    const auto slash = path.find_last_of("/\\");
#else
    const auto slash = path.find_last_of('/');
#endif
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
    if (fileName.size() != start.size() + 6)
        return false;
    for (std::size_t i = 0; i < fileName.size(); ++i) {
        const auto c = static_cast<unsigned long>(fileName[i]);
        if (i < start.size() ? c != static_cast<unsigned char>(start[i]) : !isLetterOrDigit(c))
            return false;
    }
    return true;
}

// A temporary file of any file's: ".<name>.<six letters or digits>", the name not empty.
template <class Char>
bool isAnyTemporaryName(const std::basic_string<Char>& fileName)
{
    const std::size_t length = fileName.size();
    if (length < 9 || fileName[0] != '.' || fileName[length - 7] != '.' || fileName[1] == '.')
        return false;
    for (std::size_t i = length - 6; i < length; ++i)
        if (!isLetterOrDigit(static_cast<unsigned long>(fileName[i])))
            return false;
    return true;
}

// Removes the folder's temporaries that `matches` and that are older than
// staleAfterSeconds; returns how many went.
template <class Matches>
int removeStale(const std::string& folder, std::filesystem::file_time_type now, const Matches& matches)
{
    namespace fs = std::filesystem;
    int removed = 0;
    std::error_code error;
    for (fs::directory_iterator entry(Platform::fileSystemPath(folder), error), end; !error && entry != end;
         entry.increment(error)) {
        if (!matches(entry->path().filename().native()))
            continue;
        std::error_code fileError;
        if (entry->symlink_status(fileError).type() != fs::file_type::regular)
            continue;
        const fs::file_time_type written = fs::last_write_time(entry->path(), fileError);
        if (fileError || now - written <= std::chrono::seconds(WholeFile::staleAfterSeconds))
            continue;
        if (fs::remove(entry->path(), fileError))
            ++removed;
    }
    return removed;
}

} // namespace

std::string WholeFile::temporaryPrefix(const std::string& path)
{
    const auto [folder, name] = splitPath(path);
    return folder + "/." + name + ".";
}

bool WholeFile::write(const std::string& path, const std::string& content)
{
    return write(path, content, WaitClock::steady());
}

namespace {

bool replaceWaitingForHolders(const std::string& from, const std::string& to, WaitClock& clock)
{
    const double start = clock.seconds();
    for (;;) {
        const Platform::Replace result = Platform::replace(from, to);
        if (result != Platform::Replace::Held)
            return result == Platform::Replace::Done;
        if (clock.seconds() - start >= WholeFile::heldRetrySeconds)
            return false;
        clock.wait(WholeFile::heldRetryStepSeconds);
    }
}

} // namespace

namespace {

// Adds whole lines to the file at `where`; a last line cut short by a kill
// gets its newline first, so the new lines stay lines of their own.
bool appendLines(const std::string& where, const std::string& lines)
{
    std::ifstream file(Platform::fileSystemPath(where), std::ios::binary | std::ios::ate);
    bool torn = false;
    if (file && file.tellg() > 0) {
        file.seekg(-1, std::ios::end);
        torn = file.get() != '\n';
    }
    file.close();
    return Platform::appendToFile(where, torn ? "\n" + lines : lines);
}

// Tries every kept change, content and line once more.
void retryKept()
{
    for (auto kept = keptEdits().begin(); kept != keptEdits().end();) {
        const std::string file = kept->first;
        const std::string text = current(file, kept->second.front().maxBytes);
        kept = keptEdits().erase(kept);
        // Made or not, the change is in this content now.
        unsaved()[file] = text;
    }
    for (auto kept = unsaved().begin(); kept != unsaved().end();) {
        const auto [file, text] = *kept++;
        const std::string temporaryCopy = Platform::writeTemporaryFile(WholeFile::temporaryPrefix(file), text);
        if (temporaryCopy.empty())
            continue;
        if (Platform::replace(temporaryCopy, file) == Platform::Replace::Done) {
            Platform::flushFolder(splitPath(file).first);
            unsaved().erase(file);
            unappendedLines().erase(file);
        } else {
            std::error_code ignored;
            std::filesystem::remove(Platform::fileSystemPath(temporaryCopy), ignored);
        }
    }
    for (auto kept = unappendedLines().begin(); kept != unappendedLines().end();) {
        const auto [file, lines] = *kept++;
        if (appendLines(file, lines))
            unappendedLines().erase(file);
    }
}

} // namespace

bool WholeFile::write(const std::string& path, const std::string& content, WaitClock& clock)
{
    const FolderLock lock(clock);
    const std::string where = Platform::playerPath(path);
    bool saved = false;
    const std::string temporary =
        lock.held() ? Platform::writeTemporaryFile(temporaryPrefix(where), content) : std::string();
    if (!temporary.empty()) {
        saved = replaceWaitingForHolders(temporary, where, clock);
        if (saved)
            Platform::flushFolder(splitPath(where).first);
        else {
            std::error_code ignored;
            std::filesystem::remove(Platform::fileSystemPath(temporary), ignored);
        }
    }
    const std::string key = unsavedKey(where);
    // A whole content takes the place of the changes kept for the file: its
    // writer read them through read.
    keptEdits().erase(key);
    if (!saved) {
        unsaved()[key] = content;
        return false;
    }
    unsaved().erase(key);
    unappendedLines().erase(key);
    // A save that goes through tries the ones still waiting once more, so
    // results kept since a failure reach their files as soon as they can.
    retryKept();
    return true;
}

bool WholeFile::change(const std::string& path, std::size_t maxBytes, const Edit& edit)
{
    return change(path, maxBytes, edit, WaitClock::steady());
}

bool WholeFile::change(const std::string& path, std::size_t maxBytes, const Edit& edit, WaitClock& clock)
{
    const FolderLock lock(clock);
    std::string content = readStart(path, maxBytes);
    if (!edit(content))
        return true;
    if (!lock.held()) {
        // The change, not its outcome: another copy may change the file before
        // this one gets the lock again, and both are to count.
        keptEdits()[unsavedKey(Platform::playerPath(path))].push_back({maxBytes, edit});
        return false;
    }
    return write(path, content, clock);
}

bool WholeFile::append(const std::string& path, const std::string& lines)
{
    const FolderLock lock;
    const std::string where = Platform::playerPath(path);
    const std::string key = unsavedKey(where);
    std::string& kept = unappendedLines()[key];
    kept += lines;
    if (!lock.held() || !appendLines(where, kept))
        return false;
    unappendedLines().erase(key);
    retryKept();
    return true;
}

std::string WholeFile::unappended(const std::string& path)
{
    const auto kept = unappendedLines().find(unsavedKey(Platform::playerPath(path)));
    return kept == unappendedLines().end() ? std::string() : kept->second;
}

bool WholeFile::retryUnsaved()
{
    const FolderLock lock;
    if (lock.held())
        retryKept();
    return unsaved().empty() && unappendedLines().empty() && keptEdits().empty();
}

std::string WholeFile::saveProblem()
{
    if (unsaved().empty() && unappendedLines().empty() && keptEdits().empty())
        return {};
    const std::string& first = !unsaved().empty()     ? unsaved().begin()->first
                               : !keptEdits().empty() ? keptEdits().begin()->first
                                                      : unappendedLines().begin()->first;
    const std::filesystem::path file = Platform::fileSystemPath(first);
    return Platform::shownPath(file.parent_path().u8string());
}

void WholeFile::forgetUnsaved()
{
    unsaved().clear();
    unappendedLines().clear();
    keptEdits().clear();
}

void WholeFile::forget(const std::string& path)
{
    unsaved().erase(unsavedKey(Platform::playerPath(path)));
}

int WholeFile::removeStaleTemporaries(std::initializer_list<const char*> paths, std::filesystem::file_time_type now)
{
    int removed = 0;
    for (const char* path : paths) {
        const auto [folder, name] = splitPath(Platform::playerPath(path));
        removed +=
            removeStale(folder, now, [&name = name](const auto& fileName) { return isTemporaryName(fileName, name); });
    }
    return removed;
}

int WholeFile::removeStaleTemporariesIn(const std::string& folder, std::filesystem::file_time_type now)
{
    return removeStale(
        Platform::playerPath(folder), now, [](const auto& fileName) { return isAnyTemporaryName(fileName); });
}
