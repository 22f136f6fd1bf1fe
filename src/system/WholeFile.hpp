#pragma once

#include "system/WaitClock.hpp"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>

// A small file of the player's, written whole: the content goes to a
// temporary file beside it, which is flushed to disk and renamed over the old
// one, so a crash leaves either the old file or the new one, never a mix.
// Paths such as "data/rekord.dat" are the player's: they go where
// Platform::playerPath puts them.
//
// A save that fails keeps its content in memory for the rest of the run:
// reading the file returns it, the next save that goes through (of any file)
// tries it again, and saveProblem() names the folder so the game can say so.
namespace WholeFile {

// False when nothing was saved (the old file, if any, is untouched). A
// file held by another program is tried again for up to heldRetrySeconds.
// The save happens under the player's folder's lock (FolderLock); a
// folder another copy of the game keeps locked is a failed save too.
bool write(const std::string& path, const std::string& content);
bool write(const std::string& path, const std::string& content, WaitClock& clock);
constexpr double heldRetrySeconds = 2.0;
constexpr double heldRetryStepSeconds = 0.1;

// The file's bytes, or "" when it is missing, unreadable or larger than
// maxBytes (a file that big is not one of ours). A file whose last save
// failed in this run reads as what that save held.
std::string read(const std::string& path, std::size_t maxBytes);
// The same, but a larger file gives its first maxBytes bytes.
std::string readStart(const std::string& path, std::size_t maxBytes);

// Reads the file (its first maxBytes), lets `edit` change the content and
// writes it, all under the player's folder's lock, so another copy of the
// game changing it at the same moment counts too. `edit` returns false
// when there is nothing to write. False when there was and it wasn't
// saved: then it is kept like any failed save. When another copy kept the
// folder locked, what is kept is the change itself, made again on what
// the file holds at the next save that goes through, so the other copy's
// change counts as well; reading the file meanwhile shows it made.
using Edit = std::function<bool(std::string&)>;
bool change(const std::string& path, std::size_t maxBytes, const Edit& edit);
bool change(const std::string& path, std::size_t maxBytes, const Edit& edit, WaitClock& clock);

// Adds whole lines at the end of the file, under the folder's lock, in
// one write flushed to the disk (after a newline of its own when the file
// ends in a line cut short). Lines that can't be added are kept, in
// order, and added before the next ones, or at the next save of any file
// that goes through; saveProblem names their folder meanwhile. A whole
// file written in the place of this one takes their place: its writer
// read them through unappended.
bool append(const std::string& path, const std::string& lines);
// The lines kept for the file, "" when none wait.
std::string unappended(const std::string& path);

// Tries every kept content and line once more (the program is about to
// end); true when nothing is left unsaved.
bool retryUnsaved();

// The folder, as the system writes it, of a file whose results are still
// unsaved; "" when every save went through.
std::string saveProblem();
// Drops the unsaved contents and lines (tests start afresh with it).
void forgetUnsaved();
// Drops the content kept of one file whose save failed; lines kept for it stay.
void forget(const std::string& path);

// The name of write's temporary file for `path` without its last six
// characters, which are random letters and digits: "data/.rekord.dat.".
std::string temporaryPrefix(const std::string& path);

// A save cut short by a crash or a kill leaves its temporary file behind.
// Those of the given files that are older than ten minutes are removed; a
// younger one may belong to another copy of the game saving right now, and
// stays. Nothing else is touched. Returns how many went.
int removeStaleTemporaries(std::initializer_list<const char*> paths, std::filesystem::file_time_type now);
// The same for every file of a folder that holds the game's files alone
// (the replays), whatever their names.
int removeStaleTemporariesIn(const std::string& folder, std::filesystem::file_time_type now);
constexpr int staleAfterSeconds = 600;

} // namespace WholeFile
