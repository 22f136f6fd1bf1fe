#include "app/CommandLine.hpp"
#include "app/Game.hpp"
#include "files/History.hpp"
#include "files/Platform.hpp"
#include "files/ResultFile.hpp"
#include "files/Settings.hpp"
#include "files/WholeFile.hpp"

#include <clocale>
#include <filesystem>
#include <iostream>

namespace {

// A path as the player can find it: whole, in the system's own writing.
std::string fullPath(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(Platform::fileSystemPath(path), error);
    return Platform::shownPath(error ? path : full.u8string());
}

} // namespace

int main(int argc, char* argv[])
{
    // Media from beside the program, the player's files from their own folder
    // (Windows; elsewhere the launcher has chosen the working folder), so that
    // --history reads the same history the game writes.
    Platform::settleFolders({ResultFile::recordPath, ResultFile::statisticsPath, Settings::path, History::path});
    const CommandLine commandLine(argc, argv);
    if (!commandLine.play())
        return commandLine.answer(std::cout, std::cerr);
    std::setlocale(LC_ALL, "polish");
    // Images, the font and the sound are loaded afresh for every game. Large
    // blocks straight from the system go back to it when freed, instead of
    // leaving holes in the heap that a long session would keep.
    Platform::keepLargeBlocksOffTheHeap();
    // Saves cut short by a crash leave temporary files in data/.
    ResultFile::removeStaleTemporaries();
    WholeFile::removeStaleTemporaries({Settings::path, History::path}, std::filesystem::file_time_type::clock::now());
    Game game;
    // Without its font the menu can't be shown: say so and fail.
    if (game.state == ScreenState::Exit) {
        std::cerr << "drizzlet: cannot load data/Arial.ttf; nothing to show without it\n";
        Platform::tellFatalError("Drizzlet cannot start: the font " + fullPath("data/Arial.ttf")
                                 + " is missing.\n\nThe error log is in " + fullPath(Platform::errorLogPath())
                                 + ".\nUnpacking or installing the game again brings the file back.");
        return 1;
    }
    game.run();
    return 0;
}
