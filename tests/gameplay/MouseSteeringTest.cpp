#include "gameplay/MouseSteering.hpp"
#include "gameplay/Player.hpp"
#include "gameplay/Playfield.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

constexpr float frame = 1.f / 60.f;
constexpr float speed = 5.f; // a held key's step per 1/60 s

// Glides a bucket from x toward the steering's target for `frames` frames of
// `seconds`, as the game does: a step a frame, stopped where it arrives.
float glideFor(const MouseSteering& steering, float x, int frames, float seconds = frame)
{
    for (int i = 0; i < frames; ++i) {
        const MouseSteering::Glide glide = steering.glide(x, seconds, speed);
        if (glide.arriveAt)
            x = *glide.arriveAt;
        else if (glide.direction == Player::Left)
            x -= speed * seconds * 60.f;
        else if (glide.direction == Player::Right)
            x += speed * seconds * 60.f;
    }
    return x;
}

} // namespace

TEST(MouseSteering, GlidesTowardThePointerAStepAFrameAndStopsWhereItIs)
{
    struct Case {
        float bucketX, pointerX, seconds;
        int direction;
        std::optional<float> arriveAt;
    };
    const Case cases[] = {
        {162.f, 200.f, frame, Player::Right, std::nullopt}, // 38 away: a step of 5
        {162.f, 100.f, frame, Player::Left, std::nullopt},
        {162.f, 166.f, frame, Player::Stopped, 166.f}, // nearer than a step: there at once, no overshoot
        {162.f, 158.f, frame, Player::Stopped, 158.f},
        {162.f, 167.f, frame, Player::Stopped, 167.f},       // exactly a step
        {162.f, 167.5f, frame, Player::Right, std::nullopt}, // half a pixel more than a step
        {162.f, 162.f, frame, Player::Stopped, 162.f},       // there: stays, upright
        {162.f, 175.f, 3 * frame, Player::Stopped, 175.f},   // a slow frame is a longer step, as for a key
        {162.f, 178.f, 3 * frame, Player::Right, std::nullopt},
        {162.f, 0.f, frame, Player::Left, std::nullopt},
        {36.f, 0.f, frame, Player::Stopped, Playfield::glideMinX}, // left of the wall: the wall
        {290.f, 324.f, frame, Player::Stopped, Playfield::glideMaxX},
        {Playfield::glideMaxX, 324.f, frame, Player::Stopped, Playfield::glideMaxX},
    };
    for (const Case& c : cases) {
        MouseSteering steering;
        ASSERT_TRUE(steering.pointerAt(c.pointerX, 300.f));
        const MouseSteering::Glide glide = steering.glide(c.bucketX, c.seconds, speed);
        EXPECT_EQ(glide.direction, c.direction) << c.bucketX << " toward " << c.pointerX;
        EXPECT_EQ(glide.arriveAt, c.arriveAt) << c.bucketX << " toward " << c.pointerX;
    }
}

TEST(MouseSteering, NeverOutrunsAHeldKeyAndRestsWithoutJitterOnceThere)
{
    MouseSteering steering;
    steering.pointerAt(Playfield::panelX - 1.f, 300.f);
    // From the start to the right wall, 131 pixels: 27 frames of 5 at the
    // key's own pace, not one fewer.
    const float start = Playfield::bucketStartX;
    EXPECT_LT(glideFor(steering, start, 26), Playfield::glideMaxX);
    EXPECT_FLOAT_EQ(glideFor(steering, start, 27), Playfield::glideMaxX);
    // Held there for a second more, it never leaves the spot.
    float x = glideFor(steering, start, 27);
    for (int i = 0; i < 60; ++i) {
        const float next = glideFor(steering, x, 1);
        EXPECT_FLOAT_EQ(next, x) << "frame " << i;
        x = next;
    }
    // Then to the left wall, on an uneven frame time.
    steering.pointerAt(0.f, 300.f);
    EXPECT_FLOAT_EQ(glideFor(steering, x, 400, 0.007f), Playfield::glideMinX);
}

TEST(MouseSteering, TheLaneUnderThePointerChangesHalfwayBetweenLanes)
{
    // The lanes' middles are 50, 160 and 270: the borders at 105 and 215.
    const std::pair<float, int> cases[] = {{0.f, 1}, {104.9f, 1}, {105.f, 2}, {160.f, 2}, {214.9f, 2}, {215.f, 3},
        {324.f, 3}, {Playfield::lanes[0].bucketX, 1}, {Playfield::lanes[2].bucketX, 3}};
    for (auto [x, lane] : cases)
        EXPECT_EQ(MouseSteering::laneAt(x), lane) << x;
}

TEST(MouseSteering, TheLastHandUsedHasTheBucket)
{
    MouseSteering steering;
    struct Step {
        const char* what;
        int act; // 0 pointer at x, 1 a key moved, 2 pointer gone
        float x, y;
        bool moved;  // pointerAt's answer
        bool steers; // afterwards
    };
    const Step steps[] = {
        {"no pointer yet", 1, 0.f, 0.f, false, false},
        {"the pointer moves over the board", 0, 200.f, 300.f, true, true},
        {"it moves again", 0, 220.f, 300.f, true, true},
        {"a key takes the bucket", 1, 0.f, 0.f, false, false},
        {"the pointer resting there gives nothing back", 0, 220.f, 300.f, false, false},
        {"moving up and down gives it back", 0, 220.f, 200.f, true, true},
        {"a key again", 1, 0.f, 0.f, false, false},
        {"moving sideways gives it back", 0, 100.f, 200.f, true, true},
        {"the pointer leaves the board", 2, 0.f, 0.f, false, false},
        {"back where it left, it steers again", 0, 100.f, 200.f, true, true},
    };
    for (const Step& step : steps) {
        bool moved = false;
        if (step.act == 0)
            moved = steering.pointerAt(step.x, step.y);
        else if (step.act == 1)
            steering.keyMoved();
        else
            steering.pointerGone();
        EXPECT_EQ(moved, step.moved) << step.what;
        EXPECT_EQ(steering.steering(), step.steers) << step.what;
    }
    steering.keyMoved();
    EXPECT_EQ(steering.glide(100.f, frame, speed).direction, Player::Stopped) << "the keys' bucket is left alone";
    EXPECT_FALSE(steering.glide(100.f, frame, speed).arriveAt);
}
