#include "app/CommandLine.hpp"
#include "app/FatalError.hpp"
#include "app/Game.hpp"
#include "app/Headless.hpp"
#include "app/LostDisplay.hpp"
#include "app/Monitors.hpp"
#include "files/BestTable.hpp"
#include "files/Catalogue.hpp"
#include "files/History.hpp"
#include "files/Media.hpp"
#include "files/Replay.hpp"
#include "files/ReplayShelf.hpp"
#include "files/ResultFile.hpp"
#include "files/Settings.hpp"
#include "gameplay/SoundDevice.hpp"
#include "gameplay/Wording.hpp"
#include "system/Platform.hpp"
#include "system/WholeFile.hpp"

#include <clocale>
#include <filesystem>
#include <iostream>
#include <optional>
#include <utility>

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
    // Started from a console on Windows, what the program says goes there.
    Platform::useParentConsole();
    // The arguments first: a file they name is where the player started us.
    const CommandLine commandLine(argc, argv);
    // Media from beside the program, the player's files from their own folder
    // (Windows; elsewhere the launcher has chosen the working folder), so that
    // --history reads the same history the game writes.
    Platform::settleFolders(
        {ResultFile::recordPath, ResultFile::statisticsPath, Settings::path, History::path, BestTable::path});
    // Read once: the options sheet keeps them from here on. The player's
    // language comes before anything is shown or said: --help and the error
    // stream speak it too. Without a catalogue every text is English.
    const Settings settings = Settings::read();
    OptionsSheet::speak(settings);
    // Verifying recorded games shows and sounds nothing: it runs anywhere,
    // with no display and no sound device.
    if (commandLine.verifies())
        Headless::begin();
    if (!commandLine.play())
        return commandLine.answer(std::cout, std::cerr);
    // A recorded game to watch or to race is read before any window opens.
    std::optional<Replay> toWatch;
    std::optional<Replay> toRace;
    for (const auto& [file, into] : {std::pair{commandLine.watchFile(), &toWatch}, {commandLine.raceFile(), &toRace}}) {
        if (file.empty())
            continue;
        std::string problem;
        *into = Replay::read(file, problem);
        if (!*into) {
            std::cerr << Wording::fill(_("drizzlet: cannot play %s: %s\n"), {file, problem});
            return CommandLine::refused;
        }
    }
    // SFML ends the process when it finds no display: say so first, in one line.
    if (!Monitors::displayReachable()) {
        std::cerr << Monitors::noDisplay();
        return 1;
    }
    std::setlocale(LC_ALL, "polish");
    // Log-out, shutdown, a closed terminal or Ctrl+C end a game as leaving it
    // does, and a display that goes away still leaves the game stored.
    Platform::catchEndOfSession();
    LostDisplay::watch();
    // Images, the font and the sound are loaded afresh for every game. Large
    // blocks straight from the system go back to it when freed, instead of
    // leaving holes in the heap that a long session would keep.
    Platform::keepLargeBlocksOffTheHeap();
    // Saves cut short by a crash leave temporary files in data/.
    ResultFile::removeStaleTemporaries();
    const std::filesystem::file_time_type now = std::filesystem::file_time_type::clock::now();
    WholeFile::removeStaleTemporaries({Settings::path, History::path, BestTable::path}, now);
    WholeFile::removeStaleTemporariesIn(ReplayShelf::folder, now);
    // Without a sound device the game plays in silence, and says so once.
    if (!SoundDevice::open())
        std::cerr << _("drizzlet: no sound device; the game plays in silence\n");
    Game game(settings);
    // Without its font the menu can't be shown: say so and fail.
    if (game.state == ScreenState::Exit) {
        std::cerr << Wording::fill(_("drizzlet: cannot load %s; nothing to show without it\n"), {Media::font});
        FatalError::tell(Wording::fill(_("Drizzlet cannot start: the font %s is missing.\n\n"
                                         "The error log is in %s.\n"
                                         "Unpacking or installing the game again brings the file back."),
            {fullPath(Media::font), fullPath(Platform::errorLogPath())}));
        return 1;
    }
    if (toWatch) {
        game.watchReplay(*toWatch);
        return 0;
    }
    if (toRace)
        game.startRace(*toRace);
    else if (const int mode = commandLine.todayMode())
        game.startToday(mode);
    game.run();
    // The last chance for results kept since a save failed (the folder was
    // locked by another copy, or full, a moment ago).
    WholeFile::retryUnsaved();
    return 0;
}
