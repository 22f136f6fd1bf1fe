#include "gameplay/Engine.hpp"
#include "files/History.hpp"
#include "files/ResultFile.hpp"
#include "gameplay/Controls.hpp"
#include "gameplay/GameMode.hpp"
#include "gameplay/Playfield.hpp"
#include "gameplay/Rerun.hpp"
#include "support/DiscardResults.hpp"
#include "support/Events.hpp"
#include "support/ScratchDir.hpp"
#include "system/LastSave.hpp"
#include "system/Platform.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <utility>

using Events::press;
using Events::release;

namespace {

// The window and controllers of a game, made up: events are queued by the
// test, what is held is what the test says, and frames are drawn nowhere.
struct FakeControls : Controls {
    // Handed out from the front, in the order the test put them in.
    std::deque<sf::Event> queue;
    // The releases that releaseAll will hand over: keys the game believes are down.
    std::vector<sf::Event> held;
    int releases = 0;
    int waits = 0;
    int frames = 0;
    bool renewed = false;
    // Set with each event handed out; it makes the next look that doesn't wait come back with
    // nothing, which ends that frame.
    bool frameOver = false;
    sf::RenderTexture canvas;
    // Called at every look for an event, before it.
    std::function<void()> onLook;

    FakeControls() { canvas.create(40, 60); }

    // One event a frame: a poll after an event finds nothing more. Waiting
    // on an empty queue finds the window gone, which is a close request,
    // unless the session ends: that wakes the wait with nothing.
    bool nextEvent(sf::Event& event, bool wait) override
    {
        // Runs before anything is decided, so a test can end the session or add events in time for
        // this very look.
        if (onLook)
            onLook();
        // Adds 1 for a look that may sleep and 0 for a plain poll.
        waits += wait;
        // Has to come before the made-up close request below, or the end of the session would look
        // like a closed window.
        if (wait && queue.empty() && Platform::endOfSession())
            return false;
        // Reads and clears the flag in one go, so it holds back a single poll. With two events
        // queued, the polls give the first event, nothing, the second event, nothing.
        if (!wait && std::exchange(frameOver, false))
            return false;
        if (queue.empty() && !wait)
            return false;
        // The queue can be empty here only for a waiting look. The close request keeps a test from
        // hanging once its events run out.
        event = queue.empty() ? Events::plain(sf::Event::Closed) : queue.front();
        if (!queue.empty())
            queue.pop_front();
        frameOver = true;
        return true;
    }
    std::vector<sf::Event> releaseAll() override
    {
        ++releases;
        std::vector<sf::Event> out;
        // The swap leaves held empty, so a second call has nothing more to hand over and a test
        // can see that the first took place.
        out.swap(held);
        return out;
    }
    // True once for each time the test sets it, as with exposed() below.
    bool windowRenewed() override { return std::exchange(renewed, false); }
    bool uncovered = false;
    bool exposed() override { return std::exchange(uncovered, false); }
    sf::RenderTarget& view() override { return canvas; }
    void display() override { ++frames; }
    void showPointer(bool shown) override { pointer.push_back(shown); }
    std::vector<bool> pointer; // what the game said of the pointer, in order
};

struct EngineTest : ::testing::Test {
    // Declared first, so the folder is there before the engine is made and goes only after it.
    ScratchDir dir;
    std::unique_ptr<Engine> engine;
    // Declared after the engine, so it is destroyed while the board it was made with still exists.
    std::optional<DiscardResults> discard;

    EngineTest() { newGame(); }

    // A fresh engine in place of the last one; neither stores its results.
    void newGame()
    {
        // Has to go before the engine is replaced, since it was made with the old engine's board.
        discard.reset();
        engine = std::make_unique<Engine>();
        discard.emplace(engine->board);
    }

    // A drop whose image's top-left corner is at (x, y); it has not moved yet.
    Kropla& dropAt(float x, float y)
    {
        Kropla drop = engine->pipe.dropTemplate;
        // An sf::Sprite keeps only a pointer to its texture; the pipe's own one lives as long as
        // the drops in it.
        drop.sprite.setTexture(engine->pipe.dropTexture);
        drop.sprite.setPosition(x, y);
        engine->pipe.drops.push_back(drop);
        // A reference into a vector: use it before the next dropAt, which may move the drops
        // elsewhere in memory.
        return engine->pipe.drops.back();
    }
};

} // namespace

TEST_F(EngineTest, EscapeLeavesOnReleaseAndACloseRequestLeavesToo)
{
    engine->start(GameMode::Realistic);
    // The answer says whether the game is to be left. It only tells the caller, so the same engine
    // can be asked again in the lines below.
    EXPECT_FALSE(engine->handleEvent(press(sf::Keyboard::Escape)));
    EXPECT_TRUE(engine->handleEvent(release(sf::Keyboard::Escape)));
    EXPECT_TRUE(engine->handleEvent(Events::plain(sf::Event::Closed)));
    EXPECT_FALSE(engine->handleEvent(Events::plain(sf::Event::MouseButtonPressed)));
}

TEST_F(EngineTest, RealisticKeysRollFromOneDirectionToTheOther)
{
    engine->start(GameMode::Realistic);
    struct Step {
        sf::Event event;
        int direction;
    };
    // The steps build on each other. With Right still held, Left takes over at once; letting go of
    // Right then changes nothing, because the bucket no longer goes that way. Only the release of
    // the key in charge stops it.
    const Step steps[] = {
        {press(sf::Keyboard::Right), Player::Right},
        {press(sf::Keyboard::Left), Player::Left},
        {release(sf::Keyboard::Right), Player::Left},
        {release(sf::Keyboard::Left), Player::Stopped},
        {press(sf::Keyboard::A), Player::Left},
        {press(sf::Keyboard::D), Player::Right},
        {release(sf::Keyboard::A), Player::Right},
        {release(sf::Keyboard::D), Player::Stopped},
        {press(sf::Keyboard::Down), Player::Stopped},
        {press(sf::Keyboard::S), Player::Stopped},
        {press(sf::Keyboard::Up), Player::Stopped},
    };
    int i = 0;
    for (const Step& step : steps) {
        EXPECT_FALSE(engine->handleEvent(step.event));
        EXPECT_EQ(engine->bucket.getDirection(), step.direction) << "step " << i++;
    }
    // Events set only the direction here; the position changes in step, which this test never
    // calls. 162 is where the bucket starts.
    EXPECT_EQ(engine->bucket.bucketSprite.getPosition().x, 162.f) << "keys alone move nothing";
}

TEST_F(EngineTest, LaneKeysJumpAtOnceInMixedAndArcadeAndReleasesDoNothing)
{
    for (int mode : {GameMode::Mixed, GameMode::Arcade}) {
        engine->start(mode);
        struct Step {
            sf::Event event;
            float bucketX;
        };
        // The three lanes put the bucket at 50, 160 and 270. W belongs to no lane, so the last
        // step stays at 270.
        const Step steps[] = {
            {press(sf::Keyboard::Left), 50.f},
            {press(sf::Keyboard::Down), 160.f},
            {press(sf::Keyboard::Right), 270.f},
            {release(sf::Keyboard::Right), 270.f},
            {press(sf::Keyboard::A), 50.f},
            {press(sf::Keyboard::S), 160.f},
            {press(sf::Keyboard::D), 270.f},
            {press(sf::Keyboard::W), 270.f},
        };
        for (const Step& step : steps) {
            engine->handleEvent(step.event);
            EXPECT_FLOAT_EQ(engine->bucket.bucketSprite.getPosition().x, step.bucketX);
        }
        // A jump sets the position itself and leaves no direction behind, which is why a release
        // has nothing to stop.
        EXPECT_EQ(engine->bucket.getDirection(), Player::Stopped);
    }
}

TEST_F(EngineTest, ADropOnlyTouchingTheCatchLineIsNotCaughtButOneOverlappingIs)
{
    engine->start(GameMode::Realistic);
    // The upright line spans x 137..187 and y 510..511; a drop is 16 x 20.
    dropAt(100.f, 491.f); // left of the line, bottom edge on y 511: no overlap in x
    dropAt(121.f, 490.f); // right edge on x 137, bottom on 510: touches a corner only
    dropAt(150.f, 490.f); // bottom edge on the line's top edge: touches only
    dropAt(150.f, 511.f); // top edge on the line's bottom edge: touches only
    engine->checkCatches();
    // None of the four is caught, and none counts as missed either, as they are all still well
    // above y 620.
    EXPECT_EQ(engine->pipe.drops.size(), 4u);
    EXPECT_EQ(engine->board.score, 0);

    // The bottom edge is at 490.5 + 20 = 510.5, half a pixel into the line, and that is enough.
    dropAt(150.f, 490.5f);
    // Starts above zero so that the catch can be seen to take one off: 2 becomes 1.
    engine->board.missCounter = 2;
    engine->checkCatches();
    EXPECT_EQ(engine->pipe.drops.size(), 4u);
    EXPECT_EQ(engine->board.score, 1);
    EXPECT_EQ(engine->board.missCounter, 1);
    EXPECT_FALSE(engine->pipe.particles.empty());
}

TEST_F(EngineTest, ADropIsMissedOnlyBelow620AndEveryDropIsTestedOnce)
{
    engine->start(GameMode::Realistic);
    // Half a pixel past the limit already counts as a miss, while the drop at exactly 620 stays in
    // play.
    dropAt(50.f, 620.5f);
    // It spans y 495..515 and so overlaps the line. When the drop before it is removed, this one
    // slides into the freed index, and a loop that moved on regardless would skip it.
    dropAt(155.f, 495.f); // caught, right after a removal at its index
    dropAt(265.f, 621.f);
    dropAt(265.f, 620.f); // not yet
    engine->checkCatches();
    ASSERT_EQ(engine->pipe.drops.size(), 1u);
    EXPECT_FLOAT_EQ(engine->pipe.drops[0].sprite.getPosition().y, 620.f);
    // Each miss takes a point and the catch gives one: 0 - 2 + 1 = -1.
    EXPECT_EQ(engine->board.score, -1);
    EXPECT_EQ(engine->board.missCounter, 1) << "two misses, then one catch";

    engine->board.missCounter = 0;
    dropAt(155.f, 495.f);
    engine->checkCatches();
    EXPECT_EQ(engine->board.missCounter, 0) << "a catch never takes the counter below zero";
}

TEST_F(EngineTest, AFastDropCannotPassThroughTheBucketBetweenFrames)
{
    engine->start(GameMode::Realistic);
    // The bottom edge is at 480 + 20 = 500, ten pixels above the line.
    Kropla& drop = dropAt(150.f, 480.f); // just above the line
    drop.setMotion(0.f, 0.f, 3000.f);
    drop.update(1.f / 60.f); // 50 pixels: from above the line to below it
    // Makes sure that the drop really is past the line. At 3000 pixels a second a frame moves it
    // from 480 to 530, so its end position alone overlaps nothing, and the catch has to come from
    // the way it fell.
    ASSERT_GT(drop.sprite.getGlobalBounds().top, 511.f);
    engine->checkCatches();
    EXPECT_TRUE(engine->pipe.drops.empty());
    EXPECT_EQ(engine->board.score, 1);
}

TEST_F(EngineTest, AGameOfArcadeWithoutInputEndsAndThenStandsStill)
{
    engine->start(GameMode::Arcade);
    engine->bucket.catchLine.setPosition(-100.f, 510.f); // out of every drop's way
    int frames = 0;
    while (engine->board.lives > 0 && frames < 60 * 60) {
        engine->step(1.f / 60.f, 0.f);
        ++frames;
    }
    ASSERT_EQ(engine->board.lives, 0) << "three missed drops end an arcade game";
    EXPECT_EQ(engine->board.score, -3);
    EXPECT_FALSE(engine->pipe.drops.empty());

    const std::vector<Kropla> frozen = engine->pipe.drops;
    const std::string time = engine->board.timeText.getString();
    for (int i = 0; i < 30; ++i)
        engine->step(1.f / 60.f, 0.03f);
    ASSERT_EQ(engine->pipe.drops.size(), frozen.size());
    for (std::size_t i = 0; i < frozen.size(); ++i)
        EXPECT_EQ(engine->pipe.drops[i].sprite.getPosition(), frozen[i].sprite.getPosition());
    EXPECT_EQ(engine->board.timeText.getString(), time);

    engine->handleEvent(press(sf::Keyboard::Left));
    EXPECT_FLOAT_EQ(engine->bucket.bucketSprite.getPosition().x, 50.f) << "lanes still work after game over";

    EXPECT_EQ(engine->board.misses, 3);
    EXPECT_EQ(engine->board.catches, 0);
    EXPECT_TRUE(engine->board.raised.empty()) << "every event raised was heard";
    for (int i = 0; i < 60; ++i)
        engine->step(1.f / 60.f, 0.f);
    EXPECT_EQ(engine->board.overlay.markLeft, 0.f) << "the mark played out over the frozen scene";
}

TEST_F(EngineTest, TheBucketCatchesDropsUnderItsLane)
{
    engine->start(GameMode::Mixed);
    engine->pipe.spawnInterval = 0.5f;
    for (int lane : {1, 2, 3}) {
        engine->handleEvent(press(lane == 1   ? sf::Keyboard::Left
                                  : lane == 2 ? sf::Keyboard::Down
                                              : sf::Keyboard::Right));
        const int before = engine->board.score;
        // Each drop starts high up, over the bucket's place in that lane: 50, 155 and 265 against
        // 50, 160 and 270.
        dropAt(lane == 1 ? 50.f : lane == 2 ? 155.f : 265.f, 35.f);
        // From -1000 the timer needs over a thousand seconds to reach the interval, and the loop
        // below lasts at most 600 frames, ten seconds. The score can therefore change only through
        // this one drop.
        engine->pipe.spawnTimer = -1000.f; // nothing else falls meanwhile
        for (int frame = 0; frame < 600 && !engine->pipe.drops.empty(); ++frame)
            engine->step(1.f / 60.f, 0.f);
        EXPECT_EQ(engine->board.score, before + 1) << "lane " << lane;
    }
}

namespace {

// What a frame can move or count, to tell whether one moved anything.
struct Snapshot {
    std::vector<sf::Vector2f> drops;
    std::size_t particles;
    float spawnTimer;
    float playTime;
    float bucketX;
    float bucketAngle;

    explicit Snapshot(const Engine& engine)
        : particles(engine.pipe.particles.size()), spawnTimer(engine.pipe.spawnTimer), playTime(engine.board.playTime),
          bucketX(engine.bucket.bucketSprite.getPosition().x), bucketAngle(engine.bucket.bucketSprite.getRotation())
    {
        // Keeps positions and not the drops themselves, so the snapshot stays as it was when the
        // engine moves on or is replaced.
        for (const Kropla& drop : engine.pipe.drops)
            drops.push_back(drop.sprite.getPosition());
    }
    bool operator==(const Snapshot& other) const
    {
        // The floats are compared exactly on purpose: the slightest movement has to show.
        return drops == other.drops && particles == other.particles && spawnTimer == other.spawnTimer
               && playTime == other.playTime && bucketX == other.bucketX && bucketAngle == other.bucketAngle;
    }
};

} // namespace

TEST_F(EngineTest, PausedNothingMovesOrCountsAndPTogglesOnlyWhileLivesRemain)
{
    engine->start(GameMode::Realistic);
    dropAt(60.f, 100.f);
    // Gives the scene particles, so that their standing still can be tested as well.
    engine->pipe.splash({200.f, 500.f}, 100.f);
    engine->handleEvent(press(sf::Keyboard::Right));
    // One frame of normal play first, so the pause has a moving bucket and a running clock to
    // stop.
    engine->step(1.f / 60.f, 0.03f);

    struct Case {
        sf::Event event;
        bool paused;
    };
    const sf::Event lostFocus = Events::plain(sf::Event::LostFocus);
    const sf::Event gainedFocus = Events::plain(sf::Event::GainedFocus);
    // Each case starts from the state the one before left. Losing the focus only ever pauses,
    // unlike P, which toggles, and the last case leaves the game paused for the checks below.
    const Case cases[] = {
        {press(sf::Keyboard::P), true},
        {press(sf::Keyboard::P), false},
        {press(sf::Keyboard::Pause), true},
        {press(sf::Keyboard::Pause), false},
        {release(sf::Keyboard::P), false},
        {lostFocus, true},
        {gainedFocus, true}, // the player resumes with P, not the window manager
        {press(sf::Keyboard::Left), true},
        {press(sf::Keyboard::P), false},
        {lostFocus, true},
    };
    int i = 0;
    for (const Case& c : cases) {
        EXPECT_FALSE(engine->handleEvent(c.event));
        EXPECT_EQ(engine->paused, c.paused) << "step " << i++;
    }

    // The reference for the two seconds of frames that follow; it is used again after the resume,
    // where it must no longer match.
    const Snapshot before(*engine);
    for (int frame = 0; frame < 120; ++frame)
        engine->step(1.f / 60.f, 0.03f);
    EXPECT_TRUE(Snapshot(*engine) == before) << "drops, particles, spawns, time and bucket all wait";
    EXPECT_EQ(engine->bucket.getDirection(), Player::Stopped) << "a key pressed while paused does nothing";

    EXPECT_TRUE(engine->handleEvent(release(sf::Keyboard::Escape))) << "a paused game can be left";

    engine->handleEvent(press(sf::Keyboard::P));
    engine->step(1.f / 60.f, 0.03f);
    EXPECT_FALSE(Snapshot(*engine) == before) << "resumed, the game moves again";

    // The game is running at this point, so if either P or the loss of focus got through, paused
    // would be true.
    engine->board.lives = 0;
    engine->handleEvent(press(sf::Keyboard::P));
    engine->handleEvent(lostFocus);
    EXPECT_FALSE(engine->paused) << "the frozen GAME OVER scene is not paused";
}

TEST_F(EngineTest, AStalledFrameCountsAtMostATenthOfASecond)
{
    // Two games from the same start: one frame of 5 s against one of 0.1 s.
    auto play = [&](float frame) {
        // Each run gets its own engine, as the frames can be compared only if both games start
        // alike.
        newGame();
        engine->start(GameMode::Mixed);
        std::srand(7); // the same splash in both, whatever second each game began in
        dropAt(60.f, 100.f).setMotion(10.f, 0.f, 50.f);
        engine->pipe.splash({200.f, 300.f}, 100.f);
        // Both games begin with the same spawn timer, which Snapshot compares too.
        engine->pipe.spawnTimer = 0.f;
        engine->step(frame, 0.f);
        return Snapshot(*engine);
    };
    const Snapshot tenth = play(0.1f);
    // 5 s has to count as 0.1 s: at 50 pixels a second that is about 5 pixels of fall instead of
    // 250.
    const Snapshot stall = play(5.f);
    EXPECT_TRUE(stall == tenth);
    EXPECT_FLOAT_EQ(stall.playTime, 0.1f);
    // The engine is now the one of the last play, the stalled game, so lives and score are its
    // own.
    EXPECT_EQ(engine->board.lives, 3);
    EXPECT_EQ(engine->board.score, 0) << "the drop did not fall out of the board";

    const Snapshot normal = play(0.016f);
    EXPECT_FLOAT_EQ(normal.playTime, 0.016f) << "ordinary frames count in full";
    // Less time means less fall: a smaller y is higher on the screen. The cap must not stretch
    // short frames to a tenth.
    EXPECT_LT(normal.drops[0].y, tenth.drops[0].y);
}

TEST_F(EngineTest, MTogglesTheDripForTheGameAndShowsIt)
{
    engine->start(GameMode::Mixed);
    EXPECT_FALSE(engine->sounds.muted());
    engine->handleEvent(press(sf::Keyboard::M));
    EXPECT_TRUE(engine->sounds.muted());
    dropAt(155.f, 495.f);
    engine->handleEvent(press(sf::Keyboard::Down));
    engine->checkCatches();
    EXPECT_EQ(engine->board.score, 1);
    EXPECT_NE(engine->pipe.dripSound.getStatus(), sf::Sound::Playing) << "muted, a catch is silent";
    engine->handleEvent(press(sf::Keyboard::M));
    EXPECT_FALSE(engine->sounds.muted());
    dropAt(155.f, 495.f);
    engine->checkCatches();
    EXPECT_EQ(engine->pipe.dripSound.getStatus(), sf::Sound::Playing) << "and unmuted it drips again";
}

TEST_F(EngineTest, APictureAtRestIsDrawnAgainWhenTheWindowIsUncoveredOrRestored)
{
    for (const bool uncovered : {false, true}) {
        newGame();
        FakeControls controls;
        engine->start(GameMode::Realistic);
        engine->handleEvent(press(sf::Keyboard::P));
        ASSERT_TRUE(engine->atRest());
        // Cleared by hand, as no frame is drawn here; left set, it would hide whether
        // processEvents asks for a new picture.
        engine->redraw = false; // the paused picture is up
        // The pointer passing over the window changes nothing; the window shown again does.
        controls.queue.push_back(Events::mouseMoved({5, 5}));
        controls.uncovered = uncovered;
        EXPECT_FALSE(engine->processEvents(controls)) << uncovered;
        // A single waiting look: the pointer's event ended the sleep, though it gives nothing to
        // draw.
        EXPECT_EQ(controls.waits, 1) << uncovered << ": it slept until something happened";
        // The pointer moves in both rounds, so only the uncovered window can make the difference.
        EXPECT_EQ(engine->redraw, uncovered);
        EXPECT_FALSE(controls.uncovered) << "told once";
    }
}

TEST_F(EngineTest, EverythingHeldIsLetGoOnPauseFocusLossNewWindowUnplugAndStart)
{
    struct Case {
        const char* name;
        std::vector<sf::Event> events;
        bool renewed;
        bool pauses;
    };
    // Each case is an occasion on which a key's release may have passed the game by. Only the
    // first three pause as well, so letting go can't depend on the pause.
    const Case cases[] = {
        {"P", {press(sf::Keyboard::P)}, false, true},
        {"Pause", {press(sf::Keyboard::Pause)}, false, true},
        {"focus lost", {Events::plain(sf::Event::LostFocus)}, false, true},
        {"window made anew", {}, true, false},
        {"pad unplugged", {Events::padConnection(0, false)}, false, false},
        {"game start", {}, false, false},
    };
    for (const Case& c : cases) {
        newGame();
        FakeControls controls;
        engine->start(GameMode::Realistic);
        engine->handleEvent(press(sf::Keyboard::Right));
        ASSERT_EQ(engine->bucket.getDirection(), Player::Right);
        // Right was let go in another window: the game never saw it.
        controls.held = {release(sf::Keyboard::Right), release(sf::Keyboard::Enter)};
        controls.queue.assign(c.events.begin(), c.events.end());
        controls.renewed = c.renewed;
        // The start lets go inside run, so this case needs the whole loop, and the queued Escape
        // makes it return. The others need only one round of events.
        if (std::string(c.name) == "game start") {
            controls.queue.push_back(release(sf::Keyboard::Escape));
            engine->run(controls, GameMode::Realistic);
        } else {
            EXPECT_FALSE(engine->processEvents(controls)) << c.name;
        }
        // Exactly once for each occasion; a second call would mean that it was handled twice.
        EXPECT_EQ(controls.releases, 1) << c.name;
        EXPECT_TRUE(controls.held.empty()) << c.name;
        EXPECT_EQ(engine->bucket.getDirection(), Player::Stopped) << c.name;
        EXPECT_EQ(engine->paused, c.pauses) << c.name;

        // The cases that paused are resumed first, or the standing still below would prove nothing
        // about the held key.
        if (engine->paused)
            engine->handleEvent(press(sf::Keyboard::P));
        const float x = engine->bucket.bucketSprite.getPosition().x;
        for (int frame = 0; frame < 20; ++frame)
            engine->step(1.f / 60.f, 0.f);
        EXPECT_FLOAT_EQ(engine->bucket.bucketSprite.getPosition().x, x) << c.name << ": still after the resume";
        // Letting go must not leave the key blocked: the next press works as usual.
        engine->handleEvent(press(sf::Keyboard::Right));
        engine->step(1.f / 60.f, 0.f);
        EXPECT_GT(engine->bucket.bucketSprite.getPosition().x, x) << c.name << ": a new press moves it";
    }
}

TEST_F(EngineTest, APausedGameSleepsUntilAnEventAndDrawsOnlyWhatChanged)
{
    FakeControls controls;
    // Only P is taken by a plain poll. After the last of these the queue is empty, and the fake's
    // close request ends run.
    controls.queue = {press(sf::Keyboard::P), Events::mouseMoved({5, 5}), Events::padMoved(0, sf::Joystick::Z, 50.f),
        Events::plain(sf::Event::GainedFocus)};
    engine->run(controls, GameMode::Mixed);
    // The frame of P, the one of the focus, and the one of the close request
    // that ends the game; the pointer and a trigger wake it but draw nothing.
    EXPECT_EQ(controls.frames, 3);
    // Once paused, each look sleeps: one each for the pointer, the trigger, the focus and the
    // close request.
    EXPECT_EQ(controls.waits, 4);
    EXPECT_FLOAT_EQ(engine->board.playTime, 0.f) << "no time passed while paused";
}

TEST_F(EngineTest, TheKeysOfAnActionCanBeRebound)
{
    engine->start(GameMode::Mixed);
    // Binding replaces the action's keys instead of adding to them, so the arrow key is left
    // without a lane.
    engine->bindings.bind(KeyBindings::Left, {sf::Keyboard::J});
    engine->bindings.bind(KeyBindings::Pause, {sf::Keyboard::A});
    engine->handleEvent(press(sf::Keyboard::J));
    EXPECT_FLOAT_EQ(engine->bucket.bucketSprite.getPosition().x, 50.f);
    // Moves the bucket to the middle first, so that a Left key that still worked would show as 50.
    engine->handleEvent(press(sf::Keyboard::Down));
    engine->handleEvent(press(sf::Keyboard::Left));
    EXPECT_FLOAT_EQ(engine->bucket.bucketSprite.getPosition().x, 160.f) << "Left no longer moves it";
    engine->handleEvent(press(sf::Keyboard::A));
    EXPECT_TRUE(engine->paused) << "A now pauses, and no longer moves";
    EXPECT_EQ(engine->bindings.actionOf(sf::Keyboard::Escape), KeyBindings::None) << "Escape can't be bound away";
}

TEST_F(EngineTest, AtGameOverEnterOrSpaceLeaveForAnotherGameOfTheSameMode)
{
    struct Case {
        const char* name;
        bool over;
        sf::Event event;
        bool leaves;
        bool again;
    };
    const Case cases[] = {
        {"Enter in play", false, press(sf::Keyboard::Enter), false, false},
        {"Space in play", false, press(sf::Keyboard::Space), false, false},
        {"Enter over", true, press(sf::Keyboard::Enter), true, true},
        {"Space over", true, press(sf::Keyboard::Space), true, true},
        {"Enter let go over", true, release(sf::Keyboard::Enter), false, false},
        {"Escape let go over", true, release(sf::Keyboard::Escape), true, false},
        {"close request over", true, Events::plain(sf::Event::Closed), true, false},
        {"P over", true, press(sf::Keyboard::P), false, false},
    };
    for (const Case& c : cases) {
        newGame();
        engine->start(GameMode::Mixed);
        if (c.over)
            engine->board.lives = 0;
        EXPECT_EQ(engine->handleEvent(c.event), c.leaves) << c.name;
        EXPECT_EQ(engine->again, c.again) << c.name;
    }

    // The player's own mute key stays the mute key over the end as well.
    newGame();
    engine->start(GameMode::Arcade);
    engine->board.lives = 0;
    engine->bindings.bind(KeyBindings::Mute, {sf::Keyboard::Space});
    EXPECT_FALSE(engine->handleEvent(press(sf::Keyboard::Space)));
    EXPECT_TRUE(engine->sounds.muted());
    EXPECT_FALSE(engine->again);

    // The whole loop: the frozen end waits for the key, then the game returns.
    newGame();
    FakeControls controls;
    engine->board.lives = 0;
    controls.queue = {press(sf::Keyboard::Left), press(sf::Keyboard::Enter)};
    engine->run(controls, GameMode::Arcade);
    EXPECT_TRUE(engine->again);
    EXPECT_TRUE(controls.queue.empty());
}

// At GAME OVER a click on "R: watch this game" watches it and one on "G:
// race this game" races it, as their keys do; a click elsewhere or in play
// does neither, and with one switch a click is the switch (another game).
TEST_F(EngineTest, AtGameOverAClickOnAHintDoesWhatItsKeyDoes)
{
    struct Case {
        const char* name;
        bool over;
        bool oneSwitch;
        const sf::Text Engine::*hint;
        bool leaves;
        bool watched;
        bool raced;
    };
    const Case cases[] = {
        {"watch over", true, false, &Engine::watchHint, false, true, false},
        {"race over", true, false, &Engine::raceHint, true, false, true},
        {"watch in play", false, false, &Engine::watchHint, false, false, false},
        {"race in play", false, false, &Engine::raceHint, false, false, false},
        {"race with one switch", true, true, &Engine::raceHint, true, false, false},
        {"beside the hints", true, false, nullptr, false, false, false},
    };
    for (const Case& c : cases) {
        newGame();
        bool watched = false;
        engine->watch = [&](const Replay&) { return watched = true; };
        engine->raceable = true;
        engine->oneSwitch = c.oneSwitch;
        engine->start(GameMode::Mixed);
        if (c.over)
            engine->board.lives = 0;
        const sf::Vector2f at =
            c.hint ? Events::middleOf((*engine.*c.hint).getGlobalBounds()) : sf::Vector2f(150.f, 300.f);
        const sf::Event click =
            Events::mouseButton(sf::Event::MouseButtonPressed, {static_cast<int>(at.x), static_cast<int>(at.y)});
        if (c.watched) {
            // Watching is asked for by the event and done by the frame loop.
            FakeControls controls;
            controls.queue = {click, Events::plain(sf::Event::Closed)};
            engine->run(controls, GameMode::Mixed);
        } else {
            EXPECT_EQ(engine->handleEvent(click), c.leaves) << c.name;
        }
        EXPECT_EQ(engine->raceAgain, c.raced) << c.name;
        EXPECT_EQ(watched, c.watched) << c.name;
    }
}

TEST_F(EngineTest, APauseSoundsTheSameWhateverCausedIt)
{
    using Sound = Feedback::Sound;
    const std::pair<const char*, sf::Event> causes[] = {
        {"P", press(sf::Keyboard::P)},
        {"Pause", press(sf::Keyboard::Pause)},
        {"focus lost", Events::plain(sf::Event::LostFocus)},
    };
    for (const auto& [name, event] : causes) {
        newGame();
        engine->start(GameMode::Realistic);
        engine->handleEvent(event);
        ASSERT_TRUE(engine->paused) << name;
        EXPECT_EQ(engine->sounds.started(Sound::Pause), 1) << name;
        // The second loss of focus finds the game paused already, so it neither sounds nor toggles
        // anything.
        engine->handleEvent(Events::plain(sf::Event::LostFocus));
        EXPECT_EQ(engine->sounds.started(Sound::Pause), 1) << name << ": a paused game loses no more focus";
        engine->handleEvent(press(sf::Keyboard::P));
        EXPECT_EQ(engine->sounds.started(Sound::Resume), 1) << name;
    }
}

TEST_F(EngineTest, AGameHeardThroughTheProgramsBankMutesItsRainToo)
{
    // Declared before the game that plays through it, so it outlives that game.
    SoundBank bank;
    bank.startAmbience();
    ASSERT_TRUE(bank.ambiencePlaying());
    Engine game(bank);
    // Made after the game and destroyed before it, in the same order as in the fixture.
    DiscardResults keep(game.board);
    game.start(GameMode::Arcade);
    game.bucket.catchLine.setPosition(-100.f, 510.f); // out of every drop's way
    Kropla drop = game.pipe.dropTemplate;
    // Already below 620, so the first step counts it as missed. In an arcade game that one miss
    // also costs a life, hence the two sounds.
    drop.sprite.setPosition(60.f, 621.f);
    game.pipe.drops.push_back(drop);
    game.step(1.f / 60.f, 0.f);
    EXPECT_EQ(bank.started(Feedback::Sound::Miss), 1) << "the game's miss is heard through the program's bank";
    EXPECT_EQ(bank.started(Feedback::Sound::LifeLost), 1);

    game.handleEvent(press(sf::Keyboard::M));
    game.step(1.f / 60.f, 0.f);
    EXPECT_FALSE(bank.ambiencePlaying()) << "M in a game silences the rain";
    game.handleEvent(press(sf::Keyboard::M));
    game.step(1.f / 60.f, 0.f);
    EXPECT_TRUE(bank.ambiencePlaying());
}

TEST_F(EngineTest, ThePointerPicksTheLaneUnderItUntilAKeyTakesTheBucketBack)
{
    using Events::mouseMoved;
    for (int mode : {GameMode::Mixed, GameMode::Arcade}) {
        newGame();
        engine->start(mode);
        struct Step {
            const char* what;
            sf::Event event;
            float bucketX;
        };
        // Positions carry over from step to step. The lanes meet between x 104 and 105, and x 215
        // is already in the right one. After Left, the pointer is reported once more at (215,
        // 100), where it already was; that is no movement, so the key keeps the bucket. A place
        // over the side panel picks no lane either.
        const Step steps[] = {
            {"over the right lane", mouseMoved({300, 400}), 270.f},
            {"over the left lane's right end", mouseMoved({104, 400}), 50.f},
            {"on the middle lane's left border", mouseMoved({105, 400}), 160.f},
            {"a click does nothing", Events::mouseButton(sf::Event::MouseButtonPressed, {300, 400}), 160.f},
            {"over the right lane again", mouseMoved({215, 100}), 270.f},
            {"Left takes the bucket", press(sf::Keyboard::Left), 50.f},
            {"the pointer resting where it was leaves it there", mouseMoved({215, 100}), 50.f},
            {"over the side panel nothing changes", mouseMoved({360, 100}), 50.f},
            {"back over the board the mouse has it", mouseMoved({300, 100}), 270.f},
            {"S takes it back", press(sf::Keyboard::S), 160.f},
        };
        for (const Step& step : steps) {
            EXPECT_FALSE(engine->handleEvent(step.event)) << step.what;
            EXPECT_FLOAT_EQ(engine->bucket.bucketSprite.getPosition().x, step.bucketX) << step.what;
        }
    }
}

TEST_F(EngineTest, InRealisticTheBucketGlidesToThePointerAtAKeysPaceAndStopsThere)
{
    using Events::mouseMoved;
    engine->start(GameMode::Realistic);
    // Puts the first new drop far beyond the few frames played here.
    engine->pipe.spawnInterval = 1e9f; // no drop to catch or miss
    const float frame = 1.f / 60.f;
    auto x = [&] { return engine->bucket.bucketSprite.getPosition().x; };
    engine->handleEvent(mouseMoved({200, 300}));
    engine->step(frame, 0.03f);
    // Five pixels a frame, from 162 to 167, however far away the pointer is.
    EXPECT_FLOAT_EQ(x(), 167.f) << "a key's step, no more";
    EXPECT_NE(engine->bucket.bucketSprite.getRotation(), 0.f) << "swinging as it goes";
    engine->handleEvent(release(sf::Keyboard::Left));
    engine->step(frame, 0.03f);
    EXPECT_FLOAT_EQ(x(), 172.f) << "a key let go elsewhere doesn't stop the mouse's glide";
    // More frames than needed: from 172, five steps reach 197 and a shorter sixth ends at 200. The
    // rest show that the bucket doesn't overshoot or swing back.
    for (int i = 0; i < 20; ++i)
        engine->step(frame, 0.03f);
    EXPECT_FLOAT_EQ(x(), 200.f);
    EXPECT_EQ(engine->bucket.getDirection(), Player::Stopped);
    EXPECT_EQ(engine->bucket.bucketSprite.getRotation(), 0.f) << "upright once there";
    EXPECT_FLOAT_EQ(engine->bucket.catchLine.getPosition().x, 200.f) << "the catch line goes along";

    // A key takes the bucket: the pointer resting where it is pulls no more.
    engine->handleEvent(press(sf::Keyboard::Left));
    // Four steps of five pixels: 200 - 20 = 180.
    for (int i = 0; i < 4; ++i)
        engine->step(frame, 0.03f);
    EXPECT_FLOAT_EQ(x(), 180.f);
    engine->handleEvent(release(sf::Keyboard::Left));
    engine->step(frame, 0.03f);
    // The pointer still rests at 200; were it still steering, the bucket would have moved back to
    // 185.
    EXPECT_FLOAT_EQ(x(), 180.f) << "let go, the key's bucket stays";

    // The pointer leaving the window stops the bucket where it is.
    engine->handleEvent(mouseMoved({20, 300}));
    engine->step(frame, 0.03f);
    EXPECT_FLOAT_EQ(x(), 175.f);
    engine->handleEvent(Events::plain(sf::Event::MouseLeft));
    engine->step(frame, 0.03f);
    EXPECT_FLOAT_EQ(x(), 175.f);
    EXPECT_EQ(engine->bucket.getDirection(), Player::Stopped);

    // So does the pointer going over the side panel, and a pause; after the
    // pause only a new move steers.
    engine->handleEvent(mouseMoved({20, 300}));
    engine->step(frame, 0.03f);
    // The frame before took the bucket from 175 to 170. From the panel's x of 340 on, the old
    // target of 20 must no longer pull.
    engine->handleEvent(mouseMoved({340, 300}));
    engine->step(frame, 0.03f);
    EXPECT_FLOAT_EQ(x(), 170.f);
    engine->handleEvent(mouseMoved({20, 300}));
    // Pause and resume with no frame between them: with the target kept, the next step would reach
    // 165.
    engine->handleEvent(press(sf::Keyboard::P));
    engine->handleEvent(press(sf::Keyboard::P));
    engine->step(frame, 0.03f);
    EXPECT_FLOAT_EQ(x(), 170.f) << "the pause let go of the pointer too";
}

TEST_F(EngineTest, WithTheMouseSwitchedOffThePointerMovesNothing)
{
    // One mode glides to the pointer and the other jumps to its lane, so the switch has to be
    // tested in both.
    for (int mode : {GameMode::Realistic, GameMode::Mixed}) {
        newGame();
        engine->mouseSteers = false;
        engine->start(mode);
        engine->pipe.spawnInterval = 1e9f;
        engine->handleEvent(Events::mouseMoved({300, 300}));
        // Half a second of frames gives a glide time to show; a jump would show at once.
        for (int i = 0; i < 30; ++i)
            engine->step(1.f / 60.f, 0.03f);
        EXPECT_FLOAT_EQ(engine->bucket.bucketSprite.getPosition().x, 162.f) << mode;
    }
}

TEST_F(EngineTest, ThePointerHidesOverTheBoardWhileItSteersAndShowsOtherwise)
{
    FakeControls controls;
    engine->start(GameMode::Mixed);
    // The canvas is 40 x 60 pixels showing the 400 x 600 scene: a pixel is ten.
    controls.canvas.setView(sf::View(sf::FloatRect(0.f, 0.f, 400.f, 600.f)));
    struct Step {
        const char* what;
        sf::Event event;
        // All that the game has said so far, not just the latest word, so saying the same thing
        // twice would fail as well.
        std::vector<bool> told;
        float bucketX;
    };
    // Window pixels times ten give the scene: 28 is x 280 in the right lane, 35 is 350 over the
    // panel, 2 is 20 in the left lane and 12 is 120 in the middle. The list grows only when the
    // pointer has to change between shown and hidden.
    const Step steps[] = {
        {"a key first: the pointer shows", press(sf::Keyboard::Down), {true}, 160.f},
        {"over the right lane, in window pixels", Events::mouseMoved({28, 30}), {true, false}, 270.f},
        {"over the side panel", Events::mouseMoved({35, 30}), {true, false, true}, 270.f},
        {"over the left lane", Events::mouseMoved({2, 30}), {true, false, true, false}, 50.f},
        {"a key takes it", press(sf::Keyboard::Right), {true, false, true, false, true}, 270.f},
        {"moved again", Events::mouseMoved({12, 30}), {true, false, true, false, true, false}, 160.f},
        {"paused", press(sf::Keyboard::P), {true, false, true, false, true, false, true}, 160.f},
    };
    for (const Step& step : steps) {
        controls.queue.push_back(step.event);
        // Goes through processEvents because the fake's view is needed to turn pixels into scene
        // places, and the fake's pointer calls are what is being checked.
        engine->processEvents(controls);
        EXPECT_EQ(controls.pointer, step.told) << step.what;
        EXPECT_FLOAT_EQ(engine->bucket.bucketSprite.getPosition().x, step.bucketX) << step.what;
    }
}

namespace {

// The end of the session, forgotten again after the test.
struct SessionEnding {
    // The request is global to Platform. Clearing it in a destructor also covers a test that a
    // failed assertion ends early.
    ~SessionEnding() { Platform::forgetEndOfSession(); }
};

} // namespace

TEST_F(EngineTest, TheEndOfTheSessionLeavesTheGameAtTheFrameItComesEvenPausedOrOver)
{
    const SessionEnding ending;
    FakeControls controls;
    // The two states in which the engine sleeps between events: paused and game over.
    for (const bool over : {false, true}) {
        newGame();
        engine->start(GameMode::Mixed);
        if (over)
            engine->board.lives = 0;
        else
            engine->togglePause();
        engine->redraw = false;
        ASSERT_TRUE(engine->atRest());
        // The round before has requested the end, which would make the first processEvents below
        // leave too early.
        Platform::forgetEndOfSession();
        controls.queue = {press(sf::Keyboard::Left)};
        // The counterpart: with no end requested, the same engine takes an event and stays.
        EXPECT_FALSE(engine->processEvents(controls));
        Platform::requestEndOfSession();
        // Cleared again after the event, so the engine is at rest and its next look is a waiting
        // one.
        engine->redraw = false;
        controls.waits = 0;
        // The fake wakes the wait without any event, so the engine has to ask about the session
        // itself to know that it must leave.
        EXPECT_TRUE(engine->processEvents(controls)) << over;
        EXPECT_EQ(controls.waits, 1) << "it waited, and woke";
    }
}

TEST(EngineSessionEnd, AGameEndedFromOutsideIsStoredOnceAsIfLeft)
{
    // Ended by a signal at its third frame; or stored at once first (the
    // display gone) and then ended.
    for (const bool storedFirst : {false, true}) {
        // A new folder for each round, so the history starts empty and its size counts this
        // round's games alone.
        ScratchDir dir;
        const SessionEnding ending;
        {
            // The block ends the engine before the files are read, so whatever is stored at the
            // end of its life is counted too.
            Engine engine;
            FakeControls controls;
            int looks = 0;
            controls.onLook = [&] {
                // The first two looks pass, so the game is well under way when the end comes.
                if (++looks < 3)
                    return;
                // The second condition keeps the storing to one time, should the loop look again
                // after the end was requested.
                if (storedFirst && !Platform::endOfSession()) {
                    EXPECT_TRUE(LastSave::storeEverything());
                    EXPECT_EQ(History::read().size(), 1u) << "stored at once";
                }
                Platform::requestEndOfSession();
            };
            engine.run(controls, GameMode::Arcade);
            EXPECT_GE(looks, 3);
        }
        const History::Games games = History::read();
        // One entry in both rounds: a game stored early must not be added again when it ends.
        ASSERT_EQ(games.size(), 1u) << storedFirst;
        EXPECT_EQ(games[0].mode, GameMode::Arcade);
        EXPECT_EQ(ResultFile::read(ResultFile::statisticsPath), (ResultFile::Values{0, 0, 0}));
        EXPECT_TRUE(dir.exists(ResultFile::statisticsPath));
        // With no game left there is nothing to store; that still counts as success and adds no
        // entry.
        EXPECT_TRUE(LastSave::storeEverything()) << "no game in progress once it is over";
        EXPECT_EQ(History::read().size(), 1u);
    }
}

TEST(EngineHeard, EachSoundOfADropComesFromItsLaneAndTheBucketsFromTheBucket)
{
    ScratchDir dir;
    using Sound = Feedback::Sound;
    // Lane, the key that takes the bucket there, and the side it is heard on.
    struct Lane {
        float dropX;
        sf::Keyboard::Key key;
        int side;
    };
    // From the middle lane it starts in: left, back to the middle, right.
    const Lane lanes[] = {
        {50.f, sf::Keyboard::Left, -1}, {155.f, sf::Keyboard::Down, 0}, {265.f, sf::Keyboard::Right, 1}};
    auto sideOf = [](float pan) { return pan < -0.5f ? -1 : pan > 0.5f ? 1 : std::abs(pan) < 0.1f ? 0 : 9; };
    for (const bool panning : {true, false}) {
        SoundBank bank;
        bank.setPanning(panning);
        Engine game(bank);
        DiscardResults keep(game.board);
        game.start(GameMode::Mixed);
        game.pipe.spawnTimer = -1000.f; // only the drops set here fall
        for (const Lane& lane : lanes) {
            const int side = panning ? lane.side : 0;
            // The bucket goes there: its knock is heard there (not in its first lane).
            const int knocks = bank.started(Sound::BucketMove);
            game.handleEvent(press(lane.key));
            game.step(1.f / 60.f, 0.f);
            EXPECT_EQ(bank.started(Sound::BucketMove), knocks + 1) << lane.dropX;
            EXPECT_EQ(sideOf(bank.lastPan(Sound::BucketMove)), side) << lane.dropX;

            // A drop leaves the nozzle of that lane, and is caught there.
            game.pipe.spawnDrop();
            game.pipe.drops.back().sprite.setPosition(lane.dropX, 35.f);
            game.pipe.releasedAt.back() = lane.dropX + 8.f;
            const int released = bank.started(Sound::Nozzle);
            for (int frame = 0; frame < 600 && !game.pipe.drops.empty(); ++frame)
                game.step(1.f / 60.f, 0.f);
            EXPECT_EQ(bank.started(Sound::Nozzle), released + 1);
            EXPECT_EQ(sideOf(bank.lastPan(Sound::Nozzle)), side) << lane.dropX;
            const sf::Vector3f drip = game.pipe.dripSound.getPosition();
            EXPECT_TRUE(game.pipe.dripSound.isRelativeToListener());
            EXPECT_EQ(sideOf(drip.x), side) << "the catch in lane at " << lane.dropX;
            EXPECT_NEAR(drip.x * drip.x + drip.z * drip.z, 1.f, 1e-4f) << "every place is as loud";
        }
        // A miss, and the life it costs, where the drop fell: out of the bucket's way, in the left lane.
        game.bucket.catchLine.setPosition(-100.f, 510.f);
        for (int i = 0; i < 2; ++i) {
            Kropla drop = game.pipe.dropTemplate;
            drop.sprite.setPosition(50.f, 621.f);
            game.pipe.drops.push_back(drop);
            game.step(1.f / 60.f, 0.f);
        }
        EXPECT_EQ(bank.started(Sound::Miss), 2);
        EXPECT_EQ(bank.started(Sound::LifeLost), 1);
        EXPECT_EQ(sideOf(bank.lastPan(Sound::Miss)), panning ? -1 : 0);
        EXPECT_EQ(sideOf(bank.lastPan(Sound::LifeLost)), panning ? -1 : 0);
    }
}

// At 50 % a frame of the clock is half a frame to the rules: a game left
// alone stepped by 1/30 s frames unfolds exactly as one at 100 % stepped by
// 1/60 s, in as many frames, so it lasts twice the clock's time. The speed
// goes into the recording.
TEST_F(EngineTest, ASlowedGameTakesEachFramesSecondsScaledByItsSpeed)
{
    struct Played {
        int frames = 0;
        double clockSeconds = 0;
        Replay::Outcome outcome;
        std::vector<float> dropsY;
        int recordedSpeed = 0;
    };
    auto play = [&](int speed, float frame) {
        newGame();
        engine->pipe.seed = 424242u;
        std::srand(engine->pipe.seed);
        engine->board.speed = speed;
        engine->start(GameMode::Mixed);
        engine->bucket.catchLine.setPosition(-100.f, 510.f); // out of every drop's way
        Played played;
        while (engine->board.lives > 0 && played.frames < 60 * 600) {
            engine->step(frame, 0.f);
            ++played.frames;
            played.clockSeconds += frame;
            if (played.frames == 300)
                for (const Kropla& drop : engine->pipe.drops)
                    played.dropsY.push_back(drop.sprite.getPosition().y);
        }
        played.outcome = engine->outcome();
        played.recordedSpeed = engine->recording.speed;
        return played;
    };
    const Played full = play(100, 1.f / 60.f);
    const Played half = play(50, 1.f / 30.f);
    ASSERT_EQ(full.outcome.lives, 0) << "a game left alone ends";
    ASSERT_FALSE(full.dropsY.empty());
    EXPECT_EQ(half.frames, full.frames);
    EXPECT_EQ(half.dropsY, full.dropsY) << "the same drops in the same places";
    EXPECT_TRUE(half.outcome == full.outcome) << "the same score, lives, counts and play time";
    EXPECT_DOUBLE_EQ(half.clockSeconds, 2 * full.clockSeconds);
    EXPECT_EQ(full.recordedSpeed, 100);
    EXPECT_EQ(half.recordedSpeed, 50);

    // The same clock's frames at 70 %: the play time is 70 % of them.
    const Played slower = play(70, 1.f / 60.f);
    EXPECT_NEAR(slower.outcome.playTime, 0.7 * slower.clockSeconds, 0.01);
    EXPECT_GT(slower.frames, full.frames);
}

// The bucket's swing slows too: its clock counts the game's seconds.
TEST_F(EngineTest, ASlowedBucketSwingsAtTheGamesPace)
{
    for (const int speed : {100, 50}) {
        newGame();
        engine->board.speed = speed;
        engine->start(GameMode::Realistic);
        engine->handleEvent(press(sf::Keyboard::Right));
        // 0.04 s of the clock: past a swing's step at 100 %, short of it at 50 %.
        engine->step(1.f / 60.f, 0.04f);
        EXPECT_EQ(engine->bucket.wobble, speed == 100 ? 1.f : 0.f) << speed;
        EXPECT_EQ(engine->recording.frames.back().wobble, speed == 100) << speed;
        const float x = engine->bucket.bucketSprite.getPosition().x;
        engine->step(1.f / 60.f, 0.06f);
        EXPECT_EQ(engine->bucket.wobble, speed == 100 ? 2.f : 1.f) << speed;
        EXPECT_FLOAT_EQ(engine->bucket.bucketSprite.getPosition().x - x, engine->bucket.speed * speed / 100.f) << speed;
    }
}

// The door from the window to the rules: each event is at most one input,
// as the keys are bound and as the game stands (over or not).
TEST(EngineDoor, EachEventIsAtMostOneInputAsTheKeysAreBound)
{
    using Input = Replay::Input;
    using K = sf::Keyboard;
    KeyBindings rebound;
    rebound.bind(KeyBindings::Left, {K::J});
    rebound.bind(KeyBindings::Mute, {K::Enter});
    sf::Event moved = Events::plain(sf::Event::MouseMoved);
    moved.mouseMove.x = 120;
    moved.mouseMove.y = 340;
    struct Case {
        const char* what;
        sf::Event event;
        const KeyBindings* keys;
        bool over;
        std::optional<Input> input;
    };
    const KeyBindings defaults;
    const Case cases[] = {
        {"close request", Events::plain(sf::Event::Closed), &defaults, false, Input::Leave},
        {"pad unplugged", Events::plain(sf::Event::JoystickDisconnected), &defaults, false, Input::PadUnplugged},
        {"focus lost", Events::plain(sf::Event::LostFocus), &defaults, false, Input::FocusLost},
        {"pointer left", Events::plain(sf::Event::MouseLeft), &defaults, false, Input::PointerLeft},
        {"pointer moved", moved, &defaults, false, Input::PointerMoved},
        {"focus back", Events::plain(sf::Event::GainedFocus), &defaults, false, std::nullopt},
        {"Escape pressed", press(K::Escape), &defaults, false, std::nullopt},
        {"Escape released", release(K::Escape), &defaults, false, Input::Leave},
        {"Left pressed", press(K::Left), &defaults, false, Input::LeftPress},
        {"A released", release(K::A), &defaults, false, Input::LeftRelease},
        {"S pressed", press(K::S), &defaults, false, Input::DownPress},
        {"Down released", release(K::Down), &defaults, false, std::nullopt},
        {"D pressed", press(K::D), &defaults, false, Input::RightPress},
        {"Right released", release(K::Right), &defaults, false, Input::RightRelease},
        {"Pause pressed", press(K::Pause), &defaults, false, Input::Pause},
        {"P released", release(K::P), &defaults, false, std::nullopt},
        {"M pressed", press(K::M), &defaults, false, Input::Mute},
        {"Enter in play", press(K::Enter), &defaults, false, std::nullopt},
        {"Enter at GAME OVER", press(K::Enter), &defaults, true, Input::Leave},
        {"Space at GAME OVER", press(K::Space), &defaults, true, Input::Leave},
        {"rebound J", press(K::J), &rebound, false, Input::LeftPress},
        {"Left taken from left", press(K::Left), &rebound, false, std::nullopt},
        {"Enter made mute, at GAME OVER", press(K::Enter), &rebound, true, Input::Mute},
    };
    for (const Case& c : cases) {
        const std::optional<Replay::Event> input = Engine::inputOf(c.event, *c.keys, c.over);
        ASSERT_EQ(input.has_value(), c.input.has_value()) << c.what;
        if (input) {
            EXPECT_EQ(input->input, *c.input) << c.what;
        }
    }
    const std::optional<Replay::Event> at = Engine::inputOf(moved, defaults, false);
    ASSERT_TRUE(at);
    EXPECT_EQ(at->x, 120);
    EXPECT_EQ(at->y, 340);
}

// A game played through its events and the same game fed its recorded
// inputs through apply end alike: the recording holds all the rules took.
TEST(EngineDoor, TheRecordedInputsAppliedAgainPlayTheSameGame)
{
    ScratchDir scratch;
    Engine played;
    played.board.storesNothing = true;
    played.pipe.drawFrom(RuntimeRand::Kind::Glibc, 7);
    played.start(GameMode::Mixed);
    Engine again;
    again.recordingOn = false;
    again.board.storesNothing = true;
    again.pipe.drawFrom(RuntimeRand::Kind::Glibc, 7);
    again.start(GameMode::Mixed);
    sf::Event moved = Events::plain(sf::Event::MouseMoved);
    moved.mouseMove.x = 300;
    moved.mouseMove.y = 200;
    const sf::Event events[] = {press(sf::Keyboard::Left), moved, Events::plain(sf::Event::MouseLeft),
        press(sf::Keyboard::D), Events::plain(sf::Event::LostFocus), press(sf::Keyboard::P), press(sf::Keyboard::S)};
    for (int frame = 0; frame < 1200; ++frame) {
        if (frame % 100 == 0)
            played.handleEvent(events[(frame / 100) % std::size(events)]);
        played.step(1.f / 60.f, frame % 2 ? 1.f : 0.f);
        const Replay::Frame& recorded = played.recording.frames.back();
        for (const Replay::Event& input : recorded.events)
            again.apply(input);
        again.stepRules(recorded.seconds, recorded.wobble ? 1.f : 0.f);
        ASSERT_EQ(again.bucket.bucketSprite.getPosition().x, played.bucket.bucketSprite.getPosition().x) << frame;
        ASSERT_EQ(again.paused, played.paused) << frame;
    }
    EXPECT_EQ(again.outcome(), played.outcome());
    EXPECT_GT(played.board.catches + played.board.misses, 3);
}

TEST_F(EngineTest, TheEndOfAGameIsSaidOnceWithTheScoreAndTheSummary)
{
    std::vector<std::string> said;
    engine->speak = [&](const std::string& text) { said.push_back(text); };
    engine->start(GameMode::Arcade);
    engine->bucket.catchLine.setPosition(-100.f, 510.f); // out of every drop's way
    for (int frame = 0; frame < 60 * 120 && engine->board.lives > 0; ++frame)
        engine->step(1.f / 60.f, 0.f);
    ASSERT_EQ(engine->board.lives, 0);
    for (int frame = 0; frame < 60; ++frame)
        engine->step(1.f / 60.f, 0.f);
    ASSERT_EQ(said.size(), 1u) << "said once, at the end";
    const std::string score = "score " + std::to_string(engine->board.score) + ".";
    EXPECT_EQ(said[0].rfind("GAME OVER!", 0), 0u) << said[0];
    EXPECT_NE(said[0].find(score), std::string::npos) << said[0];
    EXPECT_NE(said[0].find(BoardOverlay::summary(engine->board.catches, engine->board.misses, engine->board.playTime)),
        std::string::npos)
        << said[0];
    EXPECT_EQ(said[0].find("NEW RECORD!"), std::string::npos) << "no record beaten";
    EXPECT_EQ(engine->endWords(true).rfind("GAME OVER! NEW RECORD!", 0), 0u);
}

namespace {

// The mean brightness of a picture, 0 to 255, as the eye weighs the colours.
double meanBrightness(const sf::Image& picture)
{
    const sf::Vector2u size = picture.getSize();
    const sf::Uint8* pixel = picture.getPixelsPtr();
    double sum = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(size.x) * size.y; ++i, pixel += 4)
        sum += 0.2126 * pixel[0] + 0.7152 * pixel[1] + 0.0722 * pixel[2];
    return sum / (static_cast<double>(size.x) * size.y);
}

// An Arcade game left alone to its end and two seconds after, at 60 frames
// a second, each frame drawn whole: the frames' mean brightness, and the
// frame in which the last life went.
struct Watched {
    std::vector<double> brightness;
    std::size_t end = 0;
};

Watched watchedToTheEnd(bool flashes)
{
    ScratchDir scratch;
    Engine engine;
    engine.board.storesNothing = true;
    engine.pipe.drawFrom(RuntimeRand::Kind::Glibc, 11);
    engine.showFlashes(flashes);
    engine.start(GameMode::Arcade);
    engine.bucket.catchLine.setPosition(-100.f, 510.f); // every drop missed
    sf::RenderTexture canvas;
    EXPECT_TRUE(canvas.create(static_cast<unsigned>(Playfield::width), static_cast<unsigned>(Playfield::height)));
    Watched watched;
    for (int frame = 0; frame < 60 * 120 && (engine.board.lives > 0 || frame < static_cast<int>(watched.end) + 120);
         ++frame) {
        const bool playing = engine.board.lives > 0;
        engine.step(1.f / 60.f, frame % 2 ? 0.03f : 0.f);
        if (playing && engine.board.lives <= 0)
            watched.end = static_cast<std::size_t>(frame);
        engine.render(canvas);
        canvas.display();
        watched.brightness.push_back(meanBrightness(canvas.getTexture().copyToImage()));
    }
    return watched;
}

} // namespace

// The brightest change from one frame to the next, over frames [from, to).
double brightestChange(const std::vector<double>& brightness, std::size_t from, std::size_t to)
{
    double brightest = 0;
    for (std::size_t i = std::max<std::size_t>(from, 1); i < to && i < brightness.size(); ++i)
        brightest = std::max(brightest, std::abs(brightness[i] - brightness[i - 1]));
    return brightest;
}

// With flashes off, the end of a game comes as a fade: no two frames from a
// second before GAME OVER to two seconds after differ in brightness by more
// than the GAME OVER lines' own fade-in does from one frame to the next
// (give or take the drops' motion), where the mark's veil jumps the board's
// brightness a hundred times as far.
TEST(EngineFlashes, WithFlashesOffNoTwoFramesAroundGameOverDifferMoreThanAFade)
{
    const Watched off = watchedToTheEnd(false);
    const Watched on = watchedToTheEnd(true);
    ASSERT_GT(off.end, 60u);
    ASSERT_EQ(off.brightness.size(), off.end + 120);
    // The lines come in over the mark's time: their whole change shared out
    // among its frames is what a fade changes between two frames.
    const double faded = off.brightness.back() - off.brightness[off.end - 1];
    const double fadeStep = faded / (BoardOverlay::markSeconds * 60.0);
    ASSERT_GT(fadeStep, 0.01) << "the GAME OVER lines brighten the scene as they come";
    const double brightestOff = brightestChange(off.brightness, off.end - 60, off.brightness.size());
    EXPECT_LE(brightestOff, 3 * fadeStep) << "a fade's step is " << fadeStep;
    const double brightestOn = brightestChange(on.brightness, on.end - 60, on.brightness.size());
    EXPECT_GT(brightestOn, 100 * brightestOff) << "the mark flashes the board when flashes are on";
    std::printf("around GAME OVER, the brightest change between two frames: %.3f of 255 with flashes off (a fade's "
                "step %.3f), %.2f with them on\n",
        brightestOff, fadeStep, brightestOn);
}

// With flashes on, as ever, nothing flashes more than three times a second:
// a change of brightness that stands out from the drops' motion (a level in
// 255, seventeen times what they change) comes at most six times, three
// flashes on and off, in any second of a game from its start to two seconds
// after GAME OVER.
TEST(EngineFlashes, WithFlashesOnNothingFlashesMoreThanThreeTimesASecond)
{
    const Watched on = watchedToTheEnd(true);
    const double motion = brightestChange(on.brightness, 0, on.end - 60);
    ASSERT_LT(motion, 0.5) << "falling drops and bursts change the picture little";
    std::vector<std::size_t> changes;
    for (std::size_t i = 1; i < on.brightness.size(); ++i)
        if (std::abs(on.brightness[i] - on.brightness[i - 1]) >= 1.0)
            changes.push_back(i);
    ASSERT_FALSE(changes.empty()) << "the end's mark is seen";
    for (std::size_t first = 0; first < changes.size(); ++first) {
        std::size_t inASecond = 0;
        for (std::size_t next = first; next < changes.size() && changes[next] < changes[first] + 60; ++next)
            ++inASecond;
        EXPECT_LE(inASecond, 6u) << "from frame " << changes[first];
    }
    std::printf("the brightest change between two frames of a game: %.2f of 255, %zu changes past a level\n",
        brightestChange(on.brightness, 0, on.brightness.size()), changes.size());
}

// One switch in the lane modes: its key, a pad's A (Enter) or a click each
// take the bucket a lane on: from where it starts, between the lanes, to the
// middle, then right, round to the left and back to the middle; letting go and a key's repeat
// do nothing, and the other keys still do theirs.
TEST_F(EngineTest, OneSwitchStepsTheBucketALaneOnRoundFromTheRightToTheLeft)
{
    using K = sf::Keyboard;
    const sf::Event click = Events::mouseButton(sf::Event::MouseButtonPressed, {100, 100});
    const sf::Event unclick = Events::mouseButton(sf::Event::MouseButtonReleased, {100, 100});
    struct Way {
        const char* name;
        sf::Event press, release;
    };
    const Way ways[] = {
        {"the first Right key", press(K::Right), release(K::Right)},
        {"a pad's A", press(K::Enter), release(K::Enter)},
        {"a click", click, unclick},
    };
    for (const Way& way : ways) {
        for (const int mode : {GameMode::Mixed, GameMode::Arcade}) {
            newGame();
            engine->oneSwitch = true;
            engine->start(mode);
            std::vector<float> stood{engine->bucket.bucketSprite.getPosition().x};
            for (int i = 0; i < 4; ++i) {
                engine->handleEvent(way.press);
                engine->handleEvent(way.press); // a key's repeat
                engine->handleEvent(way.release);
                stood.push_back(engine->bucket.bucketSprite.getPosition().x);
            }
            const std::vector<float> lanes{Playfield::bucketStartX, Playfield::lanes[1].bucketX,
                Playfield::lanes[2].bucketX, Playfield::lanes[0].bucketX, Playfield::lanes[1].bucketX};
            EXPECT_EQ(stood, lanes) << way.name << ", mode " << mode;
        }
    }
    // D, Right's second key, is no switch: it takes the right lane as ever.
    newGame();
    engine->oneSwitch = true;
    engine->start(GameMode::Mixed);
    engine->handleEvent(press(K::A));
    EXPECT_FLOAT_EQ(engine->bucket.bucketSprite.getPosition().x, Playfield::lanes[0].bucketX);
    engine->handleEvent(press(K::D));
    EXPECT_FLOAT_EQ(engine->bucket.bucketSprite.getPosition().x, Playfield::lanes[2].bucketX);
    // Without one switch a click does nothing.
    newGame();
    engine->start(GameMode::Mixed);
    engine->handleEvent(click);
    EXPECT_FLOAT_EQ(engine->bucket.bucketSprite.getPosition().x, Playfield::bucketStartX);
}

// In Realistic the switch turns the glide: the first press sets off to the
// right, each next one turns it about, and letting go never stops it.
TEST_F(EngineTest, OneSwitchTurnsTheBucketsGlideInRealistic)
{
    engine->oneSwitch = true;
    engine->start(GameMode::Realistic);
    const std::vector<float> xs = [&] {
        std::vector<float> at;
        for (int turn = 0; turn < 3; ++turn) {
            engine->handleEvent(press(sf::Keyboard::Right));
            engine->handleEvent(release(sf::Keyboard::Right));
            const float from = engine->bucket.bucketSprite.getPosition().x;
            for (int i = 0; i < 10; ++i)
                engine->step(1.f / 60.f, 0.f);
            at.push_back(engine->bucket.bucketSprite.getPosition().x - from);
        }
        return at;
    }();
    const float tenSteps = 10 * engine->bucket.speed;
    EXPECT_NEAR(xs[0], tenSteps, 0.01f) << "off to the right, and let go it goes on";
    EXPECT_NEAR(xs[1], -tenSteps, 0.01f);
    EXPECT_NEAR(xs[2], tenSteps, 0.01f);
}

// Paused, the switch resumes the game; at GAME OVER it plays again, once the
// scene stands still, and not in its first moments.
TEST_F(EngineTest, OneSwitchResumesAPauseAndAtRestPlaysAgain)
{
    engine->oneSwitch = true;
    engine->start(GameMode::Arcade);
    engine->handleEvent(Events::plain(sf::Event::LostFocus));
    ASSERT_TRUE(engine->paused);
    engine->handleEvent(press(sf::Keyboard::Right));
    engine->handleEvent(release(sf::Keyboard::Right));
    EXPECT_FALSE(engine->paused);
    EXPECT_FLOAT_EQ(engine->bucket.bucketSprite.getPosition().x, Playfield::bucketStartX) << "it only resumed";

    engine->bucket.catchLine.setPosition(-100.f, 510.f);
    int frames = 0;
    while (engine->board.lives > 0 && frames++ < 60 * 120)
        engine->step(1.f / 60.f, 0.f);
    ASSERT_EQ(engine->board.lives, 0);
    EXPECT_FALSE(engine->handleEvent(press(sf::Keyboard::Right))) << "the scene is still coming";
    engine->handleEvent(release(sf::Keyboard::Right));
    EXPECT_FALSE(engine->again);
    while (!engine->atRest())
        engine->step(1.f / 60.f, 0.f);
    EXPECT_TRUE(engine->handleEvent(press(sf::Keyboard::Right)));
    EXPECT_TRUE(engine->again);
}

// The switch's steps are recorded as the lanes they took, so a game played
// with one switch plays again as it was played.
TEST_F(EngineTest, AOneSwitchGameIsRecordedAsTheLanesItTookAndPlaysAgain)
{
    ScratchDir scratch;
    engine->oneSwitch = true;
    engine->pipe.drawFrom(RuntimeRand::Kind::Glibc, 5);
    engine->start(GameMode::Mixed);
    for (int frame = 0; frame < 1200; ++frame) {
        if (frame % 40 == 0)
            engine->handleEvent(press(sf::Keyboard::Right));
        if (frame % 40 == 5)
            engine->handleEvent(release(sf::Keyboard::Right));
        engine->step(1.f / 60.f, 0.f);
    }
    engine->handleEvent(release(sf::Keyboard::Escape));
    engine->finishRecording(1767225600);
    ASSERT_GT(engine->recording.outcome.catches, 0);
    std::set<Replay::Input> inputs;
    for (const Replay::Frame& frame : engine->recording.frames)
        for (const Replay::Event& input : frame.events)
            inputs.insert(input.input);
    EXPECT_EQ(inputs,
        (std::set<Replay::Input>{Replay::Input::DownPress, Replay::Input::RightPress, Replay::Input::LeftPress}))
        << "the lanes pressed, and nothing of the switch let go";
    Engine again;
    Rerun rerun(again, engine->recording);
    rerun.silent = true;
    rerun.toTheEnd();
    EXPECT_TRUE(rerun.matches()) << rerun.difference;
}
