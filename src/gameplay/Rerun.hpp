#pragma once

#include "files/Replay.hpp"
#include "gameplay/Engine.hpp"

#include <cstddef>
#include <string>

// A recorded game played again through the rules of an Engine made for it:
// frame by frame, with the recorded inputs and seconds and the recorded
// game's random numbers. What each frame counts is checked against what the
// recorded game counted; the first difference is kept. The engine records
// nothing and stores nothing.
class Rerun
{
public:
    Rerun(Engine& engine, const Replay& replay);
    virtual ~Rerun();

    // Plays the next frame; false once every frame has been played (the
    // inputs after the last then too, and the result checked).
    bool next();
    bool over() const { return frame > replay.frames.size(); }
    // Plays every frame that is left.
    void toTheEnd();
    // The recorded frame's seconds that `next` plays now (0 at the end).
    float nextSeconds() const;

    // True while every frame counted what the recorded game counted.
    bool matches() const { return difference.empty(); }
    // The first frame that differed (counted from 0; the number of frames
    // for a difference in the result), and what differed.
    std::size_t differingFrame = 0;
    std::string difference;

    // Sounds nothing, whatever the recording muted or not.
    bool silent = false;
    // Frames played so far.
    std::size_t frame = 0;

private:
    void differs(const std::string& what);
    Engine& engine;
    const Replay& replay;
};
