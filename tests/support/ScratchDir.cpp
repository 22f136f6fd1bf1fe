/*
 * Gives a test a working directory of its own under the system's temporary folder, with the game's
 * data copied in unless Media::None is asked for. The constructor remembers the old directory,
 * fills the new one and moves into it; the destructor moves back and deletes it. The file helpers
 * build their paths from root, so they still work if a test changes directory.
 */
#include "support/ScratchDir.hpp"

#include "system/WholeFile.hpp"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// A name against a pattern of the list, where "*" stands for any run of characters.
bool matches(const char* name, const char* pattern)
{
    // The star either ends here or takes one more character and stays: "a*c" matches "abbc" after
    // taking both b's.
    if (*pattern == '*')
        return matches(name, pattern + 1) || (*name != '\0' && matches(name + 1, pattern));
    if (*pattern == '\0')
        return *name == '\0';
    return *name == *pattern && matches(name + 1, pattern + 1);
}

} // namespace

bool ScratchDir::leftByAGame(const std::string& file)
{
    std::ifstream list(DRIZZLET_PLAYER_FILES);
    for (std::string line; std::getline(list, line);) {
        if (line.rfind("data/", 0) != 0)
            continue;
        std::string pattern = line.substr(5);
        // Folder entries end in a slash in the list, but the names compared have none:
        // "data/saves/" becomes "saves".
        if (!pattern.empty() && pattern.back() == '/')
            pattern.pop_back();
        if (matches(file.c_str(), pattern.c_str()))
            return true;
    }
    return false;
}

ScratchDir::ScratchDir(Media media)
{
    previous = fs::current_path().string();
    std::random_device seed;
    std::mt19937 pick(seed());
    for (int attempt = 0; root.empty(); ++attempt) {
        const fs::path candidate = fs::temp_directory_path() / ("drizzlet-test-" + std::to_string(pick()));
        // False means the name is already taken, so another is drawn; after 101 taken names the
        // constructor throws.
        if (fs::create_directory(candidate))
            root = candidate.string();
        else if (attempt == 100)
            throw std::runtime_error("cannot make a scratch directory");
    }
    fs::create_directory(fs::path(root) / "data");
    if (media == Media::Copied)
        for (const auto& entry : fs::directory_iterator(DRIZZLET_DATA_DIR)) {
            const std::string file = entry.path().filename().string();
            if (leftByAGame(file))
                continue;
            fs::copy(entry.path(), fs::path(root) / "data" / file, fs::copy_options::recursive);
        }
    // Moving comes last, so a relative source path is still resolved from the old directory.
    fs::current_path(root);
}

ScratchDir::~ScratchDir()
{
    // Results a test left unsaved belong to its folder, which goes now.
    WholeFile::forgetUnsaved();
    // A destructor must not throw, so errors are dropped. The directory is left before it is
    // deleted, as Windows won't remove a current one, and owner rights are added back in case a
    // test took them away.
    std::error_code ignored;
    fs::current_path(previous, ignored);
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::permissions(fs::path(root) / "data", fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root, ignored);
}

void ScratchDir::write(const std::string& relativePath, const std::string& content) const
{
    // Into a folder of its own if it names one.
    fs::create_directories((fs::path(root) / relativePath).parent_path());
    std::ofstream file(fs::path(root) / relativePath, std::ios::binary | std::ios::trunc);
    file << content;
}

std::string ScratchDir::read(const std::string& relativePath) const
{
    // A file that can't be opened reads as an empty string, just like an empty file; exists tells
    // them apart.
    std::ifstream file(fs::path(root) / relativePath, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

bool ScratchDir::exists(const std::string& relativePath) const
{
    return fs::exists(fs::path(root) / relativePath);
}

void ScratchDir::remove(const std::string& relativePath) const
{
    fs::remove_all(fs::path(root) / relativePath);
}
