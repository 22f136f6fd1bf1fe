#include "gameplay/KeyBindings.hpp"

#include "files/KeyNames.hpp"
#include "files/Settings.hpp"

#include <algorithm>

// The default keys are the settings' defaults: written once, in their table.
KeyBindings::KeyBindings() : KeyBindings(Settings()) {}

KeyBindings::~KeyBindings() = default;

static_assert(Settings::Mute - Settings::firstAction == KeyBindings::Mute
                  && Settings::Left - Settings::firstAction == KeyBindings::Left,
    "the settings name the actions in the bindings' order");

KeyBindings::KeyBindings(const Settings& settings)
{
    // The settings name the actions in this table's order, and a key's code
    // there is its place among SFML's keys.
    for (int action = 0; action < ActionCount; ++action) {
        std::vector<sf::Keyboard::Key> bound;
        for (int code : settings.keys(Settings::firstAction + action))
            if (code != KeyNames::none)
                bound.push_back(static_cast<sf::Keyboard::Key>(code));
        bind(static_cast<Action>(action), bound);
    }
}

KeyBindings KeyBindings::of(const Settings& settings)
{
    return KeyBindings(settings);
}

KeyBindings::Action KeyBindings::actionOf(sf::Keyboard::Key key) const
{
    // The way out of a game can't be bound away.
    if (key == sf::Keyboard::Escape)
        return None;
    for (int action = 0; action < ActionCount; ++action) {
        const std::vector<sf::Keyboard::Key>& bound = keys[static_cast<std::size_t>(action)];
        if (std::find(bound.begin(), bound.end(), key) != bound.end())
            return static_cast<Action>(action);
    }
    return None;
}

const std::vector<sf::Keyboard::Key>& KeyBindings::keysOf(Action action) const
{
    // Static because a reference to it is returned and must outlive the call.
    static const std::vector<sf::Keyboard::Key> none;
    if (action < 0 || action >= ActionCount)
        return none;
    return keys[static_cast<std::size_t>(action)];
}

void KeyBindings::bind(Action action, const std::vector<sf::Keyboard::Key>& newKeys)
{
    if (action < 0 || action >= ActionCount)
        return;
    // newKeys must be a list outside this table, because the loop removes its keys from the
    // table's own lists before the final copy.
    for (std::vector<sf::Keyboard::Key>& bound : keys)
        bound.erase(
            std::remove_if(bound.begin(), bound.end(),
                [&](sf::Keyboard::Key key) { return std::find(newKeys.begin(), newKeys.end(), key) != newKeys.end(); }),
            bound.end());
    keys[static_cast<std::size_t>(action)] = newKeys;
}
