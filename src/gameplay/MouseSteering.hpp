#pragma once

#include <optional>
#include <utility>

// The mouse as a paddle: what the pointer over the board asks of the bucket.
// In "Realistic" the bucket glides toward the pointer's x at a held key's
// speed and stops there; in "Mixed" and "Arcade" it takes the lane under the
// pointer. The last hand used has the bucket: a moving key takes it back, the
// pointer moving again gives it to the mouse. Positions are the scene's
// (400 x 600), whatever the window's size.
class MouseSteering
{
public:
    // One frame's glide: the way the bucket goes (a Player::Direction) and,
    // when it gets there within the frame, where it stops.
    struct Glide {
        int direction;
        std::optional<float> arriveAt;
    };

    virtual ~MouseSteering();

    // The pointer over the board at (x, y). True when this hands the bucket
    // to the mouse or moves its target: a pointer resting where it was
    // changes nothing, so a key that took the bucket keeps it.
    bool pointerAt(float x, float y);
    // The pointer left the board or the window, or the game let go of
    // everything (a pause, the focus lost): the bucket stops, and only a new
    // move of the pointer steers it again.
    void pointerGone();
    // A key or a pad moved the bucket: it is theirs until the pointer moves.
    void keyMoved();

    // The mouse has the bucket and the pointer is over the board.
    bool steering() const { return mouseHas && target.has_value(); }
    // The lane (1 to 3) under the pointer; each lane reaches halfway to the
    // next one, and a border belongs to the lane right of it.
    static int laneAt(float x);
    // Toward the pointer from the bucket's x, for a frame of `seconds`, the
    // bucket stepping `speed` pixels per 1/60 s as it does under a held key:
    // never more than a step, and stopped once there.
    Glide glide(float bucketX, float seconds, float speed) const;

    // The pointer's x as the bucket can follow it, between the walls.
    std::optional<float> target;
    bool mouseHas = false;

private:
    // Where the pointer was last seen over the board.
    std::optional<std::pair<float, float>> last;
};
