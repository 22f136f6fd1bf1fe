#pragma once

// The game mode chosen in the menu (a plain int in Game::selectedMode,
// Engine::run and Plansza::mode). Each mode's results sit at mode - 1 in the
// record and statistics files.
namespace GameMode {
enum : int { Realistic = 1, Mixed = 2, Arcade = 3 };
}
