#pragma once

#include "system/WholeFile.hpp"

#include <array>
#include <filesystem>
#include <functional>
#include <string>

// The record and statistics files: three decimal values, one per game mode,
// each followed by one blank. Reading stops at the first value that can't be
// read; that value and every later one count as 0. A value beyond 32 bits
// reads as the nearest limit and ends the reading there.
namespace ResultFile {

using Values = std::array<int, 3>;
using UnsignedValues = std::array<unsigned, 3>;

constexpr const char* recordPath = "data/rekord.dat";
constexpr const char* statisticsPath = "data/statistics.dat";

Values parse(const std::string& text);
UnsignedValues parseUnsigned(const std::string& text);
std::string format(const Values& values);

// Files are read through WholeFile, so from the player's folder; of a
// larger file only this much is read.
constexpr std::size_t maxBytes = 1 << 20;
Values read(const std::string& path);
UnsignedValues readUnsigned(const std::string& path);

// Replaces the file in one step: the values go to a temporary file beside
// it, which is flushed to disk and renamed over the old one, so a crash
// leaves either the old file or the new one. False when nothing was saved.
bool write(const std::string& path, const Values& values);

// Reads the values, lets `edit` change them and writes them, under the
// player's folder's lock (WholeFile::change), so a game another copy of
// the program stores at the same moment counts too. `edit` returns false
// when there is nothing to write. False when there was and it wasn't
// saved; the change is kept then like any failed save (`edit` may be
// called again later, so it holds copies of what it needs).
using Edit = std::function<bool(Values&)>;
bool change(const std::string& path, const Edit& edit);

// The name of write's temporary file for `path` without its last six
// characters, which are random letters and digits: "data/.rekord.dat.".
std::string temporaryPrefix(const std::string& path);

// A save cut short by a crash or a kill leaves its temporary file behind.
// Those of the record and statistics files that are older than ten minutes
// are removed; a younger one may belong to another copy of the game saving
// right now, and stays. Nothing else is touched. Returns how many went.
int removeStaleTemporaries();
int removeStaleTemporaries(std::filesystem::file_time_type now);
constexpr int staleAfterSeconds = WholeFile::staleAfterSeconds;

} // namespace ResultFile
