#pragma once

#include <string>

// A fresh working directory holding a copy of the game's data/ folder. The
// test runs inside it; the previous working directory comes back afterwards.
class ScratchDir
{
public:
    enum class Media { Copied, None };

    explicit ScratchDir(Media media = Media::Copied);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    void write(const std::string& relativePath, const std::string& content) const;
    std::string read(const std::string& relativePath) const;
    bool exists(const std::string& relativePath) const;
    void remove(const std::string& relativePath) const;
    const std::string& path() const { return root; }

    // Whether a file of data/ is one a game leaves there (packaging/player-files):
    // the player's files are no part of a fixture, whatever the checkout has played.
    static bool leftByAGame(const std::string& file);

private:
    std::string root;
    std::string previous;
};
