#pragma once

// A run of the program that shows and sounds nothing (--verify-replay): from
// begin on it needs no display, no GL context and no sound device, yet the
// game's own objects are made and play as in a shown game. Their images are
// read from their files for their sizes alone (the rules measure them) and
// their fonts lay text out as ever; nothing is drawn and nothing is heard.
//
// On Linux SFML's graphics would open the display for the first texture made,
// and end the process when there is none: the program takes the place of the
// few SFML functions that reach for the display (the GL resources' start and
// end, a texture's making and its largest size), does as SFML does until
// begin, and without the display afterwards. Elsewhere the game's desktop is
// always there and begin only keeps the sound closed.
namespace Headless {

// Before anything of SFML's is made; once for the run.
void begin();
bool on();

} // namespace Headless
