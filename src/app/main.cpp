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

int main(int argc, char* argv[])
{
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
        return 1;
    }
    game.run();
    return 0;
}
