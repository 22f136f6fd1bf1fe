/*
 * Plays a recording through an engine again and notes the first place where the game turns out
 * differently. The constructor gives the engine the recorded settings and starts it; each next()
 * then applies one frame's inputs, steps the rules by the recorded time and compares the result.
 * One further call after the last frame applies the closing inputs and compares the final outcome.
 */
#include "gameplay/Rerun.hpp"

#include <cstring>

namespace {

// No rounding is allowed for: the two floats have to match to the last bit, so even 0 and -0 count
// as different.
bool sameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

std::string counted(int catches, int misses)
{
    return "caught " + std::to_string(catches) + ", missed " + std::to_string(misses);
}

} // namespace

Rerun::Rerun(Engine& engine, const Replay& replay) : engine(engine), replay(replay)
{
    engine.recordingOn = false;
    engine.board.storesNothing = true;
    engine.mouseSteers = replay.mouseSteers;
    engine.board.speed = replay.speed;
    engine.pipe.apply(replay.tuning);
    engine.pipe.drawFrom(replay.generator, replay.seed);
    // A race's drops were given by the game it raced.
    if (replay.raced)
        engine.pipe.rainFrom(replay.rain);
    // Started last, when the tuning, the seed and any given rain are already in place.
    engine.start(replay.mode);
}

Rerun::~Rerun() = default;

float Rerun::nextSeconds() const
{
    // Past the last frame the wait is 0, so a caller counting time goes straight on to the closing
    // step.
    return frame < replay.frames.size() ? replay.frames[frame].seconds : 0.f;
}

bool Rerun::next()
{
    // `frame` ends one past the frame count. With 3 frames, three calls return true, the fourth
    // checks the end and returns false, and later calls do nothing.
    if (frame > replay.frames.size())
        return false;
    if (frame == replay.frames.size()) {
        for (const Replay::Event& input : replay.lastEvents)
            engine.apply(input);
        const Replay::Outcome now = engine.outcome();
        if (!(now == replay.outcome))
            differs("the end: recorded score " + std::to_string(replay.outcome.score) + ", lives "
                    + std::to_string(replay.outcome.lives) + ", "
                    + counted(replay.outcome.catches, replay.outcome.misses) + "; played again score "
                    + std::to_string(now.score) + ", lives " + std::to_string(now.lives) + ", "
                    + counted(now.catches, now.misses));
        ++frame;
        return false;
    }
    const Replay::Frame& recorded = replay.frames[frame];
    // Mute is the watcher's own switch, not part of the game.
    for (const Replay::Event& input : recorded.events)
        if (input.input != Replay::Input::Mute)
            engine.apply(input);
    if (silent)
        engine.sounds.setMuted(true);
    // The engine keeps running totals but a frame holds only its own catches and misses, so the
    // totals from before are taken off: 12 before and 13 after make 1.
    const Replay::Outcome before = engine.outcome();
    // The recorded flag stands in for the wobble clock: 1 s is well past Playfield::wobbleStep and
    // 0 is short of it.
    engine.stepRules(recorded.seconds, recorded.wobble ? 1.f : 0.f);
    const int caught = engine.board.catches - before.catches;
    const int missed = engine.board.misses - before.misses;
    if (caught != recorded.catches || missed != recorded.misses)
        differs("recorded " + counted(recorded.catches, recorded.misses) + ", played again " + counted(caught, missed));
    else if (Replay::isCheckpoint(frame) && !sameBits(engine.bucket.bucketSprite.getPosition().x, recorded.bucketX))
        differs("the bucket stood at x " + std::to_string(recorded.bucketX) + ", played again at x "
                + std::to_string(engine.bucket.bucketSprite.getPosition().x));
    ++frame;
    return true;
}

void Rerun::toTheEnd()
{
    while (next()) {}
}

void Rerun::differs(const std::string& what)
{
    // Only the first difference is kept, since later ones may merely follow from it.
    if (!difference.empty())
        return;
    // next() has not moved on yet, so this is the index of the frame at fault, or the frame count
    // for the end.
    differingFrame = frame;
    difference = what;
}
