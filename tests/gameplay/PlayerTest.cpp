/*
 * Drives the bucket through moves, stops and lanes and reads back the place and tilt of its sprite
 * and catch line, which have to turn and glide together. update takes two times: the frame time
 * scales the glide, and the wobble time decides whether the tilt goes on by one step. A new
 * direction shows on the bucket with the next update, while setLane places both parts at once.
 */
#include "gameplay/Player.hpp"
#include "support/ScratchDir.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float frame = 1.f / 60.f;
constexpr float wobbleDue = 0.03f;   // past the 0.025 s wobble step
constexpr float wobbleEarly = 0.02f; // not yet

struct PlayerTest : ::testing::Test {
    // Must stay above bucket: members are built in order, and Player loads its image from the
    // scratch folder.
    ScratchDir dir;
    Player bucket;

    void placeAt(float x)
    {
        bucket.bucketSprite.setPosition(x, 500.f);
        bucket.catchLine.setPosition(x, 510.f);
    }
};

} // namespace

TEST_F(PlayerTest, StartsStoppedAndUprightInTheMiddle)
{
    EXPECT_EQ(bucket.getDirection(), Player::Stopped);
    EXPECT_EQ(bucket.bucketSprite.getPosition(), sf::Vector2f(162.f, 500.f));
    EXPECT_EQ(bucket.bucketSprite.getTextureRect(), sf::IntRect(0, 0, 64, 64));
    const sf::FloatRect line = bucket.catchLine.getGlobalBounds();
    // The box runs from 137 to 187, so its middle is the bucket's x of 162.
    EXPECT_FLOAT_EQ(line.left, 137.f);
    EXPECT_FLOAT_EQ(line.top, 510.f);
    EXPECT_FLOAT_EQ(line.width, 50.f);
    EXPECT_FLOAT_EQ(line.height, 1.f);
}

TEST_F(PlayerTest, GlidesWithTheFrameTimeAndTestsTheBoundsBeforeTheStep)
{
    struct Case {
        float startX;
        bool left;
        float seconds;
        float afterOne;
        float afterTwo;
    };
    // Speed 5 means pixels per 1/60 s. The bound is tested before the step, so 34 still passes and
    // lands on 29, where the next step is refused: the bucket may end up to one step beyond the
    // bound.
    const Case cases[] = {
        {34.f, true, frame, 29.f, 29.f}, // one step past the left bound, then no further
        {290.f, false, frame, 295.f, 295.f},
        {162.f, false, 2 * frame, 172.f, 182.f}, // a frame of 1/30 s moves 10 pixels
    };
    for (const Case& c : cases) {
        placeAt(c.startX);
        c.left ? bucket.moveLeft() : bucket.moveRight();
        bucket.update(c.seconds, wobbleEarly);
        EXPECT_NEAR(bucket.bucketSprite.getPosition().x, c.afterOne, 1e-3f) << c.startX;
        bucket.update(c.seconds, wobbleEarly);
        EXPECT_NEAR(bucket.bucketSprite.getPosition().x, c.afterTwo, 1e-3f) << c.startX;
        EXPECT_NEAR(bucket.catchLine.getPosition().x, c.afterTwo, 1e-3f) << "the line moves with the bucket";
    }
}

TEST_F(PlayerTest, WobblesBetweenSixAndMinusSixOnlyWhenTheWobbleClockIsDue)
{
    bucket.moveLeft();
    const float expected[] = {1, 2, 3, 4, 5, 6, 5, 4, 3, 2, 1, 0, -1, -2, -3, -4, -5, -6, -5, -4};
    for (float wobble : expected) {
        // The early update must leave the tilt alone, so the pair moves it by one. The bucket
        // reaches the left bound within these 40 updates, and the wobble goes on there.
        bucket.update(frame, wobbleEarly);
        bucket.update(frame, wobbleDue);
        EXPECT_FLOAT_EQ(bucket.wobble, wobble);
        // The angle is twice the wobble, and SFML turns negatives round: -1 gives 358. fmod brings
        // the 360 of wobble 0 back to 0.
        EXPECT_NEAR(bucket.bucketSprite.getRotation(), std::fmod(2.f * wobble + 360.f, 360.f), 1e-3f);
        EXPECT_FLOAT_EQ(bucket.catchLine.getRotation(), bucket.bucketSprite.getRotation());
        // At full tilt the catch line's box is about 11 pixels high.
        if (std::abs(wobble) == 6.f) {
            EXPECT_GT(bucket.catchLine.getGlobalBounds().height, 10.f);
        }
    }
}

TEST_F(PlayerTest, StoppingSetsTheBucketUprightAndTheWobbleResumesWhereItWasHeaded)
{
    bucket.moveRight();
    for (int i = 0; i < 8; ++i) // 1..6, then down to 4
        bucket.update(frame, wobbleDue);
    ASSERT_TRUE(bucket.wobbleDown);
    bucket.stop();
    EXPECT_FLOAT_EQ(bucket.wobble, 0.f);
    EXPECT_NE(bucket.bucketSprite.getRotation(), 0.f) << "upright only on the next update";
    bucket.update(frame, wobbleDue);
    EXPECT_FLOAT_EQ(bucket.bucketSprite.getRotation(), 0.f);
    EXPECT_FLOAT_EQ(bucket.catchLine.getRotation(), 0.f);
    const float x = bucket.bucketSprite.getPosition().x;
    bucket.update(frame, wobbleDue);
    EXPECT_FLOAT_EQ(bucket.bucketSprite.getPosition().x, x) << "a stopped bucket does not move";

    // stop leaves wobbleDown as it was, so the wobble goes on from 0 to -1. With the flag reset it
    // would climb to 1.
    bucket.moveLeft();
    bucket.update(frame, wobbleDue);
    EXPECT_FLOAT_EQ(bucket.wobble, -1.f);
}

TEST_F(PlayerTest, LanesPlaceBucketAndLineAtOnceAndOtherLanesChangeNothing)
{
    struct Case {
        int lane;
        sf::Vector2f bucketAt;
        sf::Vector2f lineAt;
    };
    // The rows run in order on one bucket, so 0 and 4 expect the place of lane 3. The line's x is
    // 10, 20 or 25 pixels less than the bucket's, depending on the lane.
    const Case cases[] = {
        {1, {50.f, 500.f}, {40.f, 510.f}},
        {2, {160.f, 500.f}, {140.f, 510.f}},
        {3, {270.f, 500.f}, {245.f, 510.f}},
        {0, {270.f, 500.f}, {245.f, 510.f}},
        {4, {270.f, 500.f}, {245.f, 510.f}},
    };
    for (const Case& c : cases) {
        bucket.setLane(c.lane);
        EXPECT_EQ(bucket.bucketSprite.getPosition(), c.bucketAt) << c.lane;
        EXPECT_EQ(bucket.catchLine.getPosition(), c.lineAt) << c.lane;
    }
    EXPECT_EQ(bucket.getDirection(), Player::Stopped);
}

TEST(PlayerWithoutImage, HasAnEmptyCatchLineAtTheCorner)
{
    ScratchDir dir;
    // The image has to go before the Player is built, which rules out the fixture here.
    dir.remove("data/wiadro.png");
    Player bucket;
    EXPECT_EQ(bucket.catchLine.getGlobalBounds(), sf::FloatRect(0.f, 0.f, 0.f, 0.f));
    EXPECT_EQ(bucket.bucketSprite.getPosition(), sf::Vector2f(0.f, 0.f));
    EXPECT_EQ(bucket.getDirection(), Player::Stopped);
    EXPECT_FLOAT_EQ(bucket.speed, 5.f);
    EXPECT_FALSE(dir.exists("error_log.txt"));
}
