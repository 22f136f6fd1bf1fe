#pragma once

#include "gameplay/Kapanie.hpp"
#include "gameplay/KeyBindings.hpp"
#include "gameplay/Plansza.hpp"
#include "gameplay/Player.hpp"
#include "gameplay/SoundBank.hpp"

#include <SFML/Graphics.hpp>

#include <memory>

class Controls;

// One game: the bucket, the board and the pipe, and the frame loop that plays
// them until the player leaves.
class Engine
{
    // The bank of a game made without the program's; made before `sounds`,
    // which refers to one or the other.
    std::unique_ptr<SoundBank> ownSounds;

public:
    // A game with a sound bank of its own, loaded with it.
    Engine();
    // A game that plays its sounds through the program's bank, so that
    // starting it loads no sound but the drip.
    explicit Engine(SoundBank& sounds);
    virtual ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Plays one game with the window and controllers behind `controls`;
    // returns when the player has left it.
    void run(Controls& controls, int mode);

    // What run does, piece by piece, so a test can drive a game without a clock.
    void start(int mode);
    // True when the event leaves the game (at the end of the frame).
    bool handleEvent(const sf::Event& event);
    // The events of one frame; true when one of them leaves the game, or the
    // session is ending (Platform::endOfSession). At rest it first sleeps
    // until there is one.
    bool processEvents(Controls& controls);
    // Lets go of everything the player held: the bucket stops and moves again
    // only on a new press.
    void releaseAll(Controls& controls);
    // The update phase of one frame; nothing moves once the lives are gone or
    // while the game is paused. A frame counts at most maxFrameSeconds, so a
    // stalled machine costs the player no more than that.
    void step(float frameSeconds, float wobbleSeconds);
    void togglePause();
    void render(sf::RenderTarget& target) const;
    // Paused or over: nothing moves, so nothing need be drawn until something happens.
    bool atRest() const;

    void checkCatches();

    static constexpr float maxFrameSeconds = 0.1f;

    KeyBindings bindings;
    // While true nothing in the game moves or counts; P resumes.
    bool paused = false;
    // The picture on show is out of date.
    bool redraw = true;
    // Set when the player, at GAME OVER, asks for another game of the same mode.
    bool again = false;

    Player bucket;
    Plansza board;
    Kapanie pipe;
    // The game's sounds besides the drip: misses, lives, the end, pause.
    SoundBank& sounds;

private:
    // Set by handleEvent when what it saw lets go of everything held: a pause
    // (P, Pause, the focus lost) or a pad unplugged.
    bool lettingGo = false;
};
