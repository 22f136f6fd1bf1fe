/*
 * Runs the blocking loops of Game (run, showMenu and play) from start to finish by queueing X
 * events on its window before the loop is entered, so a test needs no second thread. Each test
 * makes its ScratchDir before its Game, then checks the state the loop left and the files under
 * data/. An ending has to be queued or raised first: nothing else here would stop a loop.
 */
#include "app/Game.hpp"
#include "files/History.hpp"
#include "support/ScratchDir.hpp"
#include "support/XEvents.hpp"
#include "system/Platform.hpp"

#include <gtest/gtest.h>

#include <X11/keysym.h>

// The real loops, run with real X events queued before they start: each
// loop ends on its own when it meets them.

TEST(GameLoop, ACloseRequestInTheMenuEndsTheProgram)
{
    ScratchDir dir;
    Game game;
    XEvents::requestClose(game.window);
    game.run();
    EXPECT_EQ(game.state, ScreenState::Exit);
    EXPECT_TRUE(game.window.isOpen()) << "the window closes with the Game, not before";
}

TEST(GameLoop, EscapeInTheMenuEndsTheProgram)
{
    ScratchDir dir;
    Game game;
    XEvents::sendKey(game.window, XK_Escape, true);
    game.showMenu();
    EXPECT_EQ(game.state, ScreenState::Exit);
}

TEST(GameLoop, AGameLeftByACloseRequestReturnsToTheMenuAndIsCounted)
{
    ScratchDir dir;
    Game game;
    game.selectedMode = GameMode::Mixed;
    // A Game starts in Menu, so Play is set by hand: the Menu seen afterwards must then come from
    // play() itself.
    game.state = ScreenState::Play;
    XEvents::requestClose(game.window);
    game.play();
    EXPECT_EQ(game.state, ScreenState::Menu);
    EXPECT_TRUE(game.window.isOpen());
    EXPECT_EQ(dir.read("data/statistics.dat"), "0 0 0 ") << "a game left at once adds its 0";
    EXPECT_FALSE(dir.exists("data/rekord.dat")) << "0 beats no record";
    EXPECT_EQ(game.selectedMode, GameMode::Mixed) << "the mode played stays selected";
}

TEST(GameLoop, AGameIsLeftWhenEscapeIsReleased)
{
    ScratchDir dir;
    Game game;
    XEvents::sendKey(game.window, XK_Escape, true);
    XEvents::sendKey(game.window, XK_Right, true);
    XEvents::sendKey(game.window, XK_Escape, false);
    game.play();
    EXPECT_EQ(game.state, ScreenState::Menu);
    EXPECT_EQ(dir.read("data/statistics.dat"), "0 0 0 ");
}

TEST(GameLoop, TheRainPlaysOnThroughAGameAndMInTheGameSilencesItForTheSession)
{
    ScratchDir dir;
    Game game;
    game.sounds.loadAmbience(); // as the menu does once its first frame is shown
    ASSERT_TRUE(game.sounds.ambiencePlaying());
    XEvents::requestClose(game.window);
    game.play();
    EXPECT_TRUE(game.sounds.ambiencePlaying()) << "the rain outlives the game";

    // The same Game plays again with the rain still on, so M has something to silence.
    XEvents::sendKey(game.window, XK_m, true);
    XEvents::sendKey(game.window, XK_Escape, true);
    XEvents::sendKey(game.window, XK_Escape, false);
    game.play();
    EXPECT_TRUE(game.sounds.muted());
    EXPECT_FALSE(game.sounds.ambiencePlaying()) << "muted in the game, the menu is silent too";
}

TEST(GameLoop, TheEndOfTheSessionEndsAGameAsLeavingDoesAndThenTheProgram)
{
    // Raised from the start, in a game and in the menu alike: the loop ends
    // at its first frame.
    struct Ending {
        // The request goes through Platform, not through the Game, so it would outlast this pass.
        // Withdrawing it in the destructor keeps it from the next pass and from later tests.
        Ending() { Platform::requestEndOfSession(); }
        ~Ending() { Platform::forgetEndOfSession(); }
    };
    for (const bool inGame : {true, false}) {
        ScratchDir dir;
        Game game;
        // Made after the Game, so the request is raised on a finished window and withdrawn before
        // that window goes.
        const Ending ending;
        if (inGame) {
            game.selectedMode = GameMode::Arcade;
            game.state = ScreenState::Play;
        }
        game.run();
        EXPECT_EQ(game.state, ScreenState::Exit) << inGame;
        EXPECT_TRUE(game.window.isOpen());
        // inGame is itself the expected value: a game cut short is still counted and recorded,
        // while ending from the menu writes neither.
        EXPECT_EQ(dir.exists("data/statistics.dat"), inGame);
        EXPECT_EQ(History::read().size(), inGame ? 1u : 0u);
    }
}
