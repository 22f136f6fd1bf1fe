#pragma once

#include <ctime>
#include <string>

// What the game needs from the operating system beyond standard C++, with one
// branch for POSIX systems and one for Windows: a file written safely to disk,
// one file put in place of another in a single step, a line added to a file
// for good, the local time of day, and freed memory handed back. Paths are
// narrow strings, relative to the working directory or absolute.
class Platform
{
public:
    // Creates a new file named `prefix` followed by six random letters and
    // digits, writes `content` into it and flushes it to the disk. Returns the
    // new file's name, or "" when that failed (nothing is left behind then).
    static std::string writeTemporaryFile(const std::string& prefix, const std::string& content);

    // Puts the file `from` in the place of `to` in one step, replacing `to` if
    // it exists: whoever looks sees either the old `to` or the new one.
    static bool replaceFile(const std::string& from, const std::string& to);

    // Flushes a folder's list of names to the disk, so a file just renamed in
    // it keeps its new place after a power cut. (Windows does this as part of
    // replaceFile.) False when there is no such folder or it can't be flushed.
    static bool flushFolder(const std::string& folder);

    // Adds `content` at the end of the file, created if missing, in one write
    // and flushed to the disk before this returns: a kill at any moment leaves
    // what the file held before whole. False when that failed.
    static bool appendToFile(const std::string& path, const std::string& content);

    // The local time of `when`; false (and `local` untouched) when it has none.
    static bool localTime(std::time_t when, std::tm& local);

    // Large blocks come from the system and go back to it when freed, instead
    // of leaving holes in the heap. Called once, at the start.
    static void keepLargeBlocksOffTheHeap();
    // Hands the freed part of the heap back to the system.
    static void returnFreedMemory();

    virtual ~Platform();
};
