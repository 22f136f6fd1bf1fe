#pragma once

#include "files/Catalogue.hpp"

#include <cctype>
#include <string>

// The game mode chosen in the menu (a plain int in Game::selectedMode,
// Engine::run, Kapanie::update and Plansza::mode). Each mode's results sit at
// mode - 1 in the record and statistics files.
namespace GameMode {

enum : int { Realistic = 1, Mixed = 2, Arcade = 3 };

// Whether `mode` is one of the three: any other int stands for no mode.
constexpr bool known(int mode)
{
    return mode >= Realistic && mode <= Arcade;
}

// The name the player reads for a mode: "Realistic", "Mixed" or "Arcade", in
// English; shown through _().
inline const char* name(int mode)
{
    const char* const names[] = {N_("Realistic"), N_("Mixed"), N_("Arcade")};
    return known(mode) ? names[mode - 1] : "";
}

// The mode in file names, the same in every language: "realistic", "mixed", "arcade".
inline std::string fileName(int mode)
{
    std::string name = GameMode::name(mode);
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

} // namespace GameMode
