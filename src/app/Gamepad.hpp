#pragma once

#include "gameplay/KeyBindings.hpp"

#include <SFML/Window/Event.hpp>
#include <SFML/Window/Joystick.hpp>

#include <array>
#include <vector>

// Any connected gamepad, turned into the keys the menus and games already
// understand: the D-pad and the left stick are the arrow keys, button 0
// (A / Cross) is Enter and button 1 (B / Circle) Backspace; in the menus
// button 3 (Y / Triangle) is O, which opens and closes the options. In a
// game, Start (button 7) is P and Back/Select
// (button 6) a pressed and released Escape.
class Gamepad
{
public:
    // A stick direction presses at 30 % of the stick's travel and lets go only
    // below 20 %, so a worn stick resting near either edge never chatters. The
    // D-pad is on, off or diagonal (about 71 %): one edge is enough for it.
    static constexpr float stickPressAt = 30.f;
    static constexpr float stickReleaseBelow = 20.f;
    static constexpr float dPadPressAt = 30.f;
    static constexpr unsigned buttonA = 0;
    static constexpr unsigned buttonB = 1;
    static constexpr unsigned buttonX = 2;  // V in the menus (watch on the history page), G at GAME OVER (race)
    static constexpr unsigned buttonLB = 4; // G in the menus: race on the history page
    static constexpr unsigned buttonY = 3;
    static constexpr unsigned buttonBack = 6;
    static constexpr unsigned buttonStart = 7;

    virtual ~Gamepad();

    // The keys a game is played with: in a game the pad's left, down, right
    // and Start press the first key bound to those actions, so that a pad
    // plays on whatever keys the player chose.
    KeyBindings gameBindings;

    // The key events a joystick event stands for (none for other events, nor
    // for a pad number SFML never gives). A pad that is unplugged lets go of
    // every direction it held.
    std::vector<sf::Event> translate(const sf::Event& event, bool inGame);
    // Forgets every direction and button held on any pad and returns the key
    // releases they stood for, so nothing held before goes on acting after.
    std::vector<sf::Event> releaseAll();

private:
    // Which way an axis points at this position, given the way it held before.
    static int wayOf(sf::Joystick::Axis axis, float position, int was);
    static void key(std::vector<sf::Event>& out, sf::Event::EventType type, sf::Keyboard::Key code);
    static sf::Keyboard::Key keyFor(sf::Joystick::Axis axis, int way);

    signed char held[sf::Joystick::Count][sf::Joystick::AxisCount] = {};
    // The keys a pad's buttons hold down now, each with its count of buttons.
    int keysHeld[sf::Keyboard::KeyCount] = {};
};
