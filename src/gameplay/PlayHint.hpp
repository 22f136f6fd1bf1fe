#pragma once

#include "gameplay/KeyBindings.hpp"

#include <SFML/Graphics.hpp>

#include <string>

// How to play a mode, shown over the board for the first few seconds of a
// player's first games of it: the keys the player bound and the mouse. It
// lies under the drops and the bucket, low on the board, and fades away; it
// changes nothing the game counts.
class PlayHint : public sf::Drawable
{
public:
    static constexpr float showSeconds = 4.f;
    static constexpr float fadeSeconds = 1.f; // the last of showSeconds
    // A player's first games of a mode teach it.
    static constexpr int teachingGames = 3;
    // Where the two lines stand: a band across the board above the bucket,
    // left of the side panel (drawn over it).
    static constexpr float bandTop = 408.f;
    static constexpr float bandHeight = 64.f;
    static constexpr float widest = 315.f;
    // The most letters the keys of both groups may have between them.
    static constexpr std::size_t secondKeysRoom = 20;

    virtual ~PlayHint();

    // The two lines for a mode, in the player's language (UTF-8, apart by a
    // newline): the moving keys and the mouse, then pause and the way out.
    static std::string text(int mode, const KeyBindings& bindings, bool mouse);
    // The same for a game played with one switch (the first key of Right, a
    // pad's A or a click): what the switch does in the mode, and the pause.
    static std::string switchText(int mode, const KeyBindings& bindings);
    // How a key reads on the hint: an arrow key as its arrow, any other by its name.
    static std::string keyLabel(sf::Keyboard::Key key);

    // Starts showing `text` (as text() makes it) with the font given.
    void show(const sf::Font& font, const std::string& text);
    void hide();
    // Moves the fade on; the hint goes once its time is up.
    void update(float dt);
    bool shown() const { return secondsLeft > 0.f; }
    // 255 while it stands, falling to 0 over its last second.
    sf::Uint8 opacity() const;

    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

    sf::Text lines[2];
    sf::RectangleShape band;
    float secondsLeft = 0.f;
};
