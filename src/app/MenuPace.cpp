/*
 * Picks the menus' pace and its frame limit; both functions test backgroundFps alike, so zero, a
 * negative value or one not below Playfield::framesPerSecond never slows the drawing.
 */
#include "app/MenuPace.hpp"

#include "gameplay/Playfield.hpp"

MenuPace::Pace MenuPace::of(bool seen, bool focused, int backgroundFps)
{
    if (!seen)
        return Pace::Rest;
    if (!focused && backgroundFps > 0 && backgroundFps < static_cast<int>(Playfield::framesPerSecond))
        return Pace::Background;
    return Pace::Full;
}

unsigned MenuPace::frameLimit(Pace pace, int backgroundFps)
{
    if (pace == Pace::Background && backgroundFps > 0 && backgroundFps < static_cast<int>(Playfield::framesPerSecond))
        return static_cast<unsigned>(backgroundFps);
    return Playfield::framesPerSecond;
}
