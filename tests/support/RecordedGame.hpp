#pragma once

#include "files/Replay.hpp"
#include "gameplay/Engine.hpp"
#include "support/Events.hpp"

#include <cstdlib>

// A game recorded through the engine's pieces, as the frame loop plays it.
namespace RecordedGame {

// The seconds of a clock's frame: whole microseconds, jittering around 1/60.
inline float clockFrame(int i)
{
    return static_cast<float>((16667 + (i * 7919) % 400 - 200) / 1000000.0);
}

// A game played through the engine's pieces, as the frame loop plays it:
// keys pressed and let go, the pointer steering, a pause, a focus loss and
// the key that leaves, over `frames` frames of a clock's seconds, at the
// game's `speed` in percent.
inline Replay played(int mode, int frames, bool toTheEnd = false, int speed = 100)
{
    Engine engine;
    engine.board.speed = speed;
    // The same numbers every run: the pipe seeded the runtime from the clock.
    engine.pipe.seed = 20261216u + static_cast<unsigned>(mode);
    std::srand(engine.pipe.seed);
    engine.start(mode);
    float wobble = 0.f;
    for (int i = 0; i < frames && (!toTheEnd || engine.board.lives > 0 || i % 300 != 0); ++i) {
        const int beat = i % 240;
        if (beat == 10)
            engine.handleEvent(Events::press(sf::Keyboard::Left));
        if (beat == 50)
            engine.handleEvent(Events::release(sf::Keyboard::Left));
        if (beat == 90)
            engine.handleEvent(Events::press(sf::Keyboard::Right));
        if (beat == 130)
            engine.handleEvent(Events::release(sf::Keyboard::Right));
        if (beat == 150)
            engine.handleEvent(Events::press(sf::Keyboard::S));
        if (beat >= 170 && beat < 200)
            engine.handleEvent(Events::mouseMoved({60 + 8 * (beat - 170), 500}));
        if (i == 700 || i == 760)
            engine.handleEvent(Events::press(sf::Keyboard::P));
        if (i == 900)
            engine.handleEvent(Events::plain(sf::Event::LostFocus));
        if (i == 960)
            engine.handleEvent(Events::press(sf::Keyboard::P));
        engine.step(clockFrame(i), wobble);
        wobble = wobble > 0.025f ? 0.f : wobble + clockFrame(i);
    }
    engine.handleEvent(Events::release(sf::Keyboard::Escape));
    engine.finishRecording(1734390000);
    engine.board.historyPath.clear();
    engine.board.storesNothing = true;
    return engine.recording;
}

} // namespace RecordedGame
