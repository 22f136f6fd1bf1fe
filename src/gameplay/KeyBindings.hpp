#pragma once

#include <SFML/Window/Keyboard.hpp>

class Settings;

#include <array>
#include <vector>

// The keys of each thing the player does in a game, as a table the game reads
// and an options sheet may rewrite. Escape is no action: it always leaves.
class KeyBindings
{
public:
    enum Action : int { None = -1, Left = 0, Down, Right, Pause, Mute, ActionCount };

    // The settings' default keys: Left or A, Down or S, Right or D, P or Pause, M.
    KeyBindings();
    virtual ~KeyBindings();

    // The keys the player's settings give each action.
    static KeyBindings of(const Settings& settings);

    // The action a key stands for; None for a key of no action and for Escape.
    Action actionOf(sf::Keyboard::Key key) const;
    const std::vector<sf::Keyboard::Key>& keysOf(Action action) const;
    // Gives the action these keys, taking each away from any other action.
    void bind(Action action, const std::vector<sf::Keyboard::Key>& keys);

private:
    explicit KeyBindings(const Settings& settings);
    std::array<std::vector<sf::Keyboard::Key>, ActionCount> keys;
};
