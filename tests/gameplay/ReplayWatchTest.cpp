/*
 * Plays recorded games back through a watch, feeding it key events and steps of a sixtieth of a
 * second. The events change speed, pause, mute or leave, and the steps move the replay's frame
 * counter, from which the tests read speed and pauses. At the end the replayed game is compared
 * with what was recorded.
 */
#include "gameplay/ReplayWatch.hpp"
#include "gameplay/GameMode.hpp"
#include "support/Events.hpp"
#include "support/RecordedGame.hpp"
#include "support/ScratchDir.hpp"

#include <gtest/gtest.h>

using Events::plain;
using Events::press;
using Events::release;

// The sound bank is handed to the watch and read back by the tests. GoogleTest builds a new
// fixture for each test, so a mute set in one does not reach the next.
class ReplayWatchTest : public ::testing::Test
{
protected:
    ScratchDir scratch;
    SoundBank sounds{SoundBank::Ambience::Left};
};

// The watched game moves with the watcher's seconds, faster at x2 and x4,
// not at all while the watcher pauses, and reaches the recorded end.
TEST_F(ReplayWatchTest, GoesAtTheChosenSpeedAndReachesTheRecordedEnd)
{
    const Replay game = RecordedGame::played(GameMode::Mixed, 600);
    sounds.setMuted(true);
    ReplayWatch watch(game, sounds);
    for (int i = 0; i < 30; ++i)
        watch.advance(1.f / 60.f);
    // The count so far is the baseline for the next stretch: 30 steps are half a second, so about
    // 30 frames at normal speed and 30 * 4 = 120 at x4.
    const std::size_t atOne = watch.rerun.frame;
    EXPECT_NEAR(static_cast<double>(atOne), 30.0, 2.0);

    watch.handleEvent(press(sf::Keyboard::Right));
    watch.handleEvent(press(sf::Keyboard::Right));
    // Two presses already reach x4 by way of x2; the third shows that the speed stops there, and
    // one press of Left then brings it to x2.
    watch.handleEvent(press(sf::Keyboard::Right));
    EXPECT_EQ(watch.speed, ReplayWatch::fastest);
    for (int i = 0; i < 30; ++i)
        watch.advance(1.f / 60.f);
    EXPECT_NEAR(static_cast<double>(watch.rerun.frame - atOne), 120.0, 3.0);

    watch.handleEvent(press(sf::Keyboard::Left));
    EXPECT_EQ(watch.speed, 2);
    watch.handleEvent(press(sf::Keyboard::P));
    const std::size_t pausedAt = watch.rerun.frame;
    for (int i = 0; i < 30; ++i)
        watch.advance(1.f / 60.f);
    EXPECT_EQ(watch.rerun.frame, pausedAt);
    // The second press resumes; while paused, the loop below would never reach the end.
    watch.handleEvent(press(sf::Keyboard::P));

    // The cap of 1800 steps, 30 seconds of watching, turns a replay that gets stuck into a failed
    // assertion instead of an endless loop.
    for (int i = 0; i < 60 * 30 && !watch.rerun.over(); ++i)
        watch.advance(1.f / 60.f);
    ASSERT_TRUE(watch.rerun.over());
    EXPECT_TRUE(watch.rerun.matches()) << watch.rerun.difference;
    EXPECT_EQ(watch.engine.board.score, game.outcome.score);
}

// A pause in the recorded game shows as a pause before the game goes on.
TEST_F(ReplayWatchTest, ThePlayersPauseShows)
{
    const Replay game = RecordedGame::played(GameMode::Mixed, 800);
    sounds.setMuted(true);
    ReplayWatch watch(game, sounds);
    while (!watch.engine.paused && !watch.rerun.over())
        watch.advance(1.f / 60.f);
    ASSERT_TRUE(watch.engine.paused) << "the recorded game pauses at frame 700";
    const std::size_t pausedAt = watch.rerun.frame;
    float shown = 0.f;
    // The frame counter stands still while the pause is shown, so the time added until it moves is
    // the pause's length. Ten seconds bound the wait.
    while (watch.rerun.frame == pausedAt && shown < 10.f) {
        watch.advance(1.f / 60.f);
        shown += 1.f / 60.f;
    }
    // The step that entered the pause is not counted in the sum, hence the small allowance of
    // three steps.
    EXPECT_GE(shown, ReplayWatch::pauseShownSeconds - 0.05f);
    EXPECT_LT(shown, ReplayWatch::pauseShownSeconds + 0.5f);
}

TEST_F(ReplayWatchTest, EscapeReleasedGoesBackAndACloseRequestCloses)
{
    const Replay game = RecordedGame::played(GameMode::Realistic, 60);
    ReplayWatch watch(game, sounds);
    EXPECT_EQ(watch.handleEvent(press(sf::Keyboard::Escape)), ReplayWatch::Answer::Stay);
    // Only the release leaves, so the press before it has to answer Stay.
    EXPECT_EQ(watch.handleEvent(release(sf::Keyboard::Escape)), ReplayWatch::Answer::Back);
    EXPECT_EQ(watch.handleEvent(plain(sf::Event::Closed)), ReplayWatch::Answer::Closed);
    EXPECT_EQ(watch.handleEvent(press(sf::Keyboard::M)), ReplayWatch::Answer::Stay);
    EXPECT_TRUE(sounds.muted());
}

// The watcher's keys are the player's own: a rebound mute mutes the replay,
// and the key it was taken from does nothing there any more.
TEST_F(ReplayWatchTest, ThePlayersReboundMuteMutesTheReplay)
{
    const Replay game = RecordedGame::played(GameMode::Mixed, 60);
    KeyBindings keys;
    keys.bind(KeyBindings::Mute, {sf::Keyboard::N});
    ReplayWatch watch(game, sounds, keys);
    // The key toggles the mute, so the checks below mean something only from an unmuted start.
    ASSERT_FALSE(sounds.muted());
    watch.handleEvent(press(sf::Keyboard::M));
    EXPECT_FALSE(sounds.muted());
    watch.handleEvent(press(sf::Keyboard::N));
    EXPECT_TRUE(sounds.muted());
}
