#pragma once

// Which screen the program shows (a plain int in Game::state, and what a
// Page answers to an event). Watch: the history page asks to watch a
// mode's record game, and shows again afterwards.
namespace ScreenState {
enum : int { Menu = 0, Play = 1, Statistics = 2, Credits = 3, Exit = 4, Options = 5, Watch = 6 };
}
