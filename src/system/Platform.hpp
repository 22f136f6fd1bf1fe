#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>

// What the game needs from the operating system beyond standard C++, with one
// branch for POSIX systems and one for Windows: a file read, or written safely
// to disk, one file put in place of another in a single step, a line added to
// a file for good, a file locked against the game's other copies, the local
// time of day, freed memory handed back, the signals that end a session, and
// where the player's own files live. Paths are UTF-8 strings, relative to the
// working directory or absolute.
namespace Platform {

// How a replace went. Held: another program has the target open without
// letting it be deleted (a virus scanner, an indexer, a backup), which
// usually passes within moments, so it is worth trying again.
enum class Replace { Done, Held, Failed };

// Creates a new file named `prefix` followed by six random letters and
// digits, writes `content` into it and flushes it to the disk. Returns the
// new file's name, or "" when that failed (nothing is left behind then).
std::string writeTemporaryFile(const std::string& prefix, const std::string& content);

// Puts the file `from` in the place of `to` in one step, replacing `to` if
// it exists: whoever looks sees either the old `to` or the new one.
bool replaceFile(const std::string& from, const std::string& to);
Replace replace(const std::string& from, const std::string& to);

// The start of a file, at most maxBytes of it; "" when it can't be read.
std::string readFile(const std::string& path, std::size_t maxBytes = 1 << 20);

// Flushes a folder's list of names to the disk, so a file just renamed in
// it keeps its new place after a power cut. (Windows does this as part of
// replaceFile.) False when there is no such folder or it can't be flushed.
bool flushFolder(const std::string& folder);

// Adds `content` at the end of the file, created if missing, in one write
// and flushed to the disk before this returns: a kill at any moment leaves
// what the file held before whole. False when that failed.
bool appendToFile(const std::string& path, const std::string& content);

// The local time of `when`; false (and `local` untouched) when it has none.
bool localTime(std::time_t when, std::tm& local);

// Large blocks come from the system and go back to it when freed, instead
// of leaving holes in the heap; a few MiB freed at the heap's top stay
// there for the next frame. Called once, at the start.
void keepLargeBlocksOffTheHeap();
// Hands the freed part of the heap back to the system.
void returnFreedMemory();

// Windows: the working folder becomes the program's own, so the media in
// data/ load whatever folder it was started from; and the player's files
// go to %APPDATA%\Drizzlet (data/ and the log), unless a file
// portable.txt beside the program keeps everything beside it. The first
// start with that user folder copies the given files found beside the
// program into it. Elsewhere nothing changes: the launcher chose the
// working folder.
void settleFolders(std::initializer_list<const char*> playerFiles);

// Where a file of the player's (a relative path such as
// "data/rekord.dat") is read and written. Unchanged without a user folder,
// and for an absolute path.
std::string playerPath(const std::string& path);
// Where error_log.txt goes.
std::string errorLogPath();
// The folder playerPath maps into; "" for the working folder. Tests set it.
const std::string& playerFolder();
void setPlayerFolder(const std::string& folder);

// A path as the system writes it, for showing to the player (backslashes
// on Windows).
std::string shownPath(const std::string& path);
// A UTF-8 path for the standard library's file streams and folders, which
// would read a narrow name in the ANSI code page on Windows.
std::filesystem::path fileSystemPath(const std::string& path);

// An exclusive lock on a file that every copy of the game locks before it
// changes a file of the player's, made if missing. Taken: held through
// `handle` until unlockFile. Busy: another copy holds it. Failed: there is
// no such file and none can be made (no folder, a read-only one).
enum class Lock { Taken, Busy, Failed };
Lock tryLockFile(const std::string& path, std::intptr_t& handle);
void unlockFile(std::intptr_t handle);

// The end of the session: from now on the signals that end a program
// politely (SIGTERM at log-out and shutdown, SIGHUP from a closed
// terminal, SIGINT from Ctrl+C, SIGQUIT; on Windows Ctrl+C and Ctrl+Break)
// only raise a flag that the frame loops read, so the game in progress is
// stored as if left. A second such signal ends the program at once.
void catchEndOfSession();
// True once such a signal came (or requestEndOfSession was called).
bool endOfSession();
// What the signal does; tests and Windows' own session messages call it.
void requestEndOfSession();
// The flag down again (tests).
void forgetEndOfSession();

// Windows: the window program started from a console prints its answers
// (--help, --version, --history, --verify-replay, its one-line notes)
// there; a stream already sent to a file or a pipe stays where it goes,
// and started from the Start menu or Explorer no console opens. Nothing
// elsewhere, where a program always has its starter's streams.
void useParentConsole();
// Runs `what` with the process's error output (the C stream and file 2)
// going nowhere, as for a library that prints there what we say better.
void withErrorOutputMuted(const std::function<void()>& what);

} // namespace Platform
