#pragma once

#include "app/WindowWatch.hpp"
#include "gameplay/Controls.hpp"

#include <SFML/Graphics/RenderWindow.hpp>

#include <bitset>
#include <deque>

class Gamepad;
class Screen;

// The program's window with its keyboard, mouse and pads, as the game and the
// menus read them: the window's own keys go to the Screen, a pad's input
// comes as keys through the Gamepad, and what is held is remembered so that
// it can be let go.
class GameControls : public Controls
{
public:
    GameControls(sf::RenderWindow& window, Screen& screen, Gamepad& gamepad);

    // A pad's Start and Back are P and Escape only in a game.
    bool inGame = false;

    bool nextEvent(sf::Event& event, bool wait) override;
    std::vector<sf::Event> releaseAll() override;
    bool windowRenewed() override;
    bool exposed() override;
    // Whether anyone can see the window, as far as the system tells.
    bool seen() const { return watch.seen(); }
    // Whether the window has the focus, as its last focus event said; a new
    // window counts as having it.
    bool focused() const { return hasFocus; }
    sf::RenderTarget& view() override;
    void display() override;
    void showPointer(bool shown) override;

private:
    // Notes what the keyboard and the mouse hold after this event; false for
    // the repeat of a key that was let go of while held.
    bool note(const sf::Event& event);

    sf::RenderWindow& window;
    Screen& screen;
    Gamepad& gamepad;
    // A pad's keys wait here behind the event they came from.
    std::deque<sf::Event> pending;
    std::bitset<sf::Keyboard::KeyCount> keysHeld;
    std::bitset<sf::Mouse::ButtonCount> buttonsHeld;
    // Keys let go of while still down: their repeats are no new presses.
    std::bitset<sf::Keyboard::KeyCount> stillDown;
    bool renewed = false;
    bool hasFocus = true;
    WindowWatch watch;
};
