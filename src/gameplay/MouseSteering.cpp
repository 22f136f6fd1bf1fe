/*
 * Turns pointer positions into a target for the bucket. pointerAt sets the target and takes
 * control, keyMoved gives up control but keeps the target, and pointerGone clears the target but
 * leaves mouseHas; steering needs both.
 */
#include "gameplay/MouseSteering.hpp"

#include "gameplay/Player.hpp"
#include "gameplay/Playfield.hpp"

#include <algorithm>
#include <cmath>

MouseSteering::~MouseSteering() = default;

bool MouseSteering::pointerAt(float x, float y)
{
    if (last == std::make_pair(x, y) && target)
        return false;
    last = std::make_pair(x, y);
    // last keeps the unclamped x, so moving beyond a wall still counts as a move.
    target = std::clamp(x, Playfield::glideMinX, Playfield::glideMaxX);
    mouseHas = true;
    return true;
}

void MouseSteering::pointerGone()
{
    target.reset();
    last.reset();
}

void MouseSteering::keyMoved()
{
    mouseHas = false;
}

int MouseSteering::laneAt(float x)
{
    const float leftBorder = (Playfield::lanes[0].bucketX + Playfield::lanes[1].bucketX) / 2.f;
    const float rightBorder = (Playfield::lanes[1].bucketX + Playfield::lanes[2].bucketX) / 2.f;
    return x < leftBorder ? 1 : x < rightBorder ? 2 : 3;
}

MouseSteering::Glide MouseSteering::glide(float bucketX, float seconds, float speed) const
{
    if (!steering())
        return {Player::Stopped, std::nullopt};
    // speed is in pixels per frame: at 60 frames a second, 5 over 0.02 s makes a step of 6.
    const float step = speed * seconds * static_cast<float>(Playfield::framesPerSecond);
    const float way = *target - bucketX;
    // Within a step it stops right there, so it never swings past and back.
    if (std::abs(way) <= step)
        return {Player::Stopped, *target};
    return {way < 0.f ? Player::Left : Player::Right, std::nullopt};
}
