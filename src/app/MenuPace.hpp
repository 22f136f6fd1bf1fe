#pragma once

// How fast the menus draw, from what the system says of their window: at the
// full rate while the player looks at them, slower while another window has
// the focus, and not at all while nobody can see them (the rain goes on).
namespace MenuPace {

enum class Pace { Full, Background, Rest };

// Unseen (minimised, not viewable, wholly covered) the menus rest; without
// the focus they draw at backgroundFps, or at the full rate when that is
// 0 or no slower.
Pace of(bool seen, bool focused, int backgroundFps);
// The frame limit of a pace that draws: the full rate, or backgroundFps
// in the background.
unsigned frameLimit(Pace pace, int backgroundFps);

} // namespace MenuPace
