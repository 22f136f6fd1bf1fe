#pragma once

#include "gameplay/Kapanie.hpp"
#include "gameplay/Plansza.hpp"
#include "gameplay/Player.hpp"
#include "gameplay/SoundBank.hpp"

#include <SFML/Graphics.hpp>

class Gamepad;
class Screen;

// One game: the bucket, the board and the pipe, and the frame loop that plays
// them until the player leaves.
class Engine
{
public:
    Engine();
    virtual ~Engine();

    // Plays one game in the window; returns when the player has left it.
    void run(sf::RenderWindow& window, int mode);

    // What run does, piece by piece, so a test can drive a game without a clock.
    void start(int mode);
    // True when the event leaves the game (at the end of the frame).
    bool handleEvent(const sf::Event& event);
    // The update phase of one frame; nothing moves once the lives are gone or
    // while the game is paused. A frame counts at most maxFrameSeconds, so a
    // stalled machine costs the player no more than that.
    void step(float frameSeconds, float wobbleSeconds);
    void togglePause();
    void render(sf::RenderTarget& target) const;

    void checkCatches();

    static constexpr float maxFrameSeconds = 0.1f;

    // While true nothing in the game moves or counts; P resumes.
    bool paused = false;
    // The window's own keys and the pads, when the game runs in the program's window.
    Screen* screen = nullptr;
    Gamepad* gamepad = nullptr;

    Player bucket;
    Plansza board;
    Kapanie pipe;
    // The game's sounds besides the drip: misses, lives, the end, pause.
    SoundBank sounds{SoundBank::Ambience::Left};
};
