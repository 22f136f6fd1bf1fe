#pragma once

#include <SFML/Window/WindowHandle.hpp>

// Windows' word that the session ends (log-off, shutdown, the restart for
// updates): Windows ends the program soon after WM_ENDSESSION, so the game's
// window answers it by storing the game in progress and every file kept
// unsaved (LastSave) before it returns. Nothing elsewhere: signals say it
// there (Platform::catchEndOfSession).
namespace SessionMessages {

// The window, made anew or for the first time, answers them from now on.
void follow(sf::WindowHandle window);

} // namespace SessionMessages
