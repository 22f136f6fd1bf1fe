#pragma once

#include "files/Replay.hpp"
#include "gameplay/Controls.hpp"
#include "gameplay/Engine.hpp"
#include "gameplay/Rerun.hpp"
#include "gameplay/SoundBank.hpp"

#include <SFML/Graphics.hpp>

// A recorded game shown on the board as it was played, drops, bucket, swing
// and sounds, with a REPLAY sign in the corner: the player's right and left
// keys make it go faster or slower (x1, x2, x4), the pause key pauses it, the
// mute key mutes, and releasing Escape goes back to where it was opened. A
// pause in the game shows as a pause. Watching stores nothing.
class ReplayWatch
{
public:
    // Sounds through the program's bank, whose mute the player's mute key
    // switches here too, with the player's key bindings.
    ReplayWatch(const Replay& replay, SoundBank& sounds, const KeyBindings& playerKeys = KeyBindings());
    virtual ~ReplayWatch();

    // Shows the game until the player goes back (true) or closes the window
    // or the session ends (false).
    bool run(Controls& controls);

    // The pieces of run, so a test can watch without a clock.
    enum class Answer { Stay, Back, Closed };
    Answer handleEvent(const sf::Event& event);
    // Plays what the recorded game played in these seconds of watching.
    void advance(float seconds);
    void render(sf::RenderTarget& target) const;

    static constexpr int fastest = 4;
    // How long a pause of the recorded game shows (at x1).
    static constexpr float pauseShownSeconds = 1.5f;

    Replay replay;
    KeyBindings bindings;
    Engine engine;
    Rerun rerun;
    int speed = 1;
    bool paused = false;

private:
    void relabel();
    float owed = 0.f;
    float pauseShown = 0.f;
    sf::RectangleShape signBox;
    sf::Text sign;
    sf::Text keys;
};
