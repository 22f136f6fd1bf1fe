#pragma once

#include "files/Catalogue.hpp"

// The game mode chosen in the menu (a plain int in MainMenu::selectedMode,
// Engine::run, Kapanie::update and Plansza::mode). Each mode's results sit at
// mode - 1 in the record and statistics files.
namespace GameMode {
enum : int { Realistic = 1, Mixed = 2, Arcade = 3 };
}

namespace GameMode {
// The name the player reads for a mode: "Realistic", "Mixed" or "Arcade", in
// English; shown through _().
inline const char* name(int mode)
{
    const char* const names[] = {N_("Realistic"), N_("Mixed"), N_("Arcade")};
    return mode >= Realistic && mode <= Arcade ? names[mode - 1] : "";
}
} // namespace GameMode
