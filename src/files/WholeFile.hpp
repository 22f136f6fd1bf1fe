#pragma once

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <string>

// A small file of the player's, written whole: the content goes to a
// temporary file beside it, which is flushed to disk and renamed over the old
// one, so a crash leaves either the old file or the new one, never a mix.
class WholeFile
{
public:
    // False when nothing was saved (the old file, if any, is untouched).
    static bool write(const std::string& path, const std::string& content);

    // The file's bytes, or "" when it is missing, unreadable or larger than
    // maxBytes (a file that big is not one of ours).
    static std::string read(const std::string& path, std::size_t maxBytes);

    // The name of write's temporary file for `path` without its last six
    // characters, which are random letters and digits: "data/.rekord.dat.".
    static std::string temporaryPrefix(const std::string& path);

    // A save cut short by a crash or a kill leaves its temporary file behind.
    // Those of the given files that are older than ten minutes are removed; a
    // younger one may belong to another copy of the game saving right now, and
    // stays. Nothing else is touched. Returns how many went.
    static int removeStaleTemporaries(std::initializer_list<const char*> paths, std::filesystem::file_time_type now);
    static constexpr int staleAfterSeconds = 600;

    virtual ~WholeFile();
};
