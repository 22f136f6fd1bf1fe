#include "gameplay/KeyBindings.hpp"

#include "files/Settings.hpp"

#include <gtest/gtest.h>

namespace {

using K = sf::Keyboard;
const KeyBindings::Action actions[] = {
    KeyBindings::Left, KeyBindings::Down, KeyBindings::Right, KeyBindings::Pause, KeyBindings::Mute};

} // namespace

// A player with no settings file plays with the keys a game, a menu and a
// replay being watched take with no settings at all: one set of default keys.
TEST(KeyBindings, TheDefaultKeysAreTheDefaultSettingsKeys)
{
    const KeyBindings fromNothing;
    const KeyBindings fromSettings = KeyBindings::of(Settings::parse(""));
    for (const KeyBindings::Action action : actions)
        EXPECT_EQ(fromSettings.keysOf(action), fromNothing.keysOf(action)) << "action " << action;
}

// The keys the game is played with out of the box.
TEST(KeyBindings, TheDefaultsAreTheArrowsWasdPAndM)
{
    const KeyBindings keys;
    EXPECT_EQ(keys.keysOf(KeyBindings::Left), (std::vector<K::Key>{K::Left, K::A}));
    EXPECT_EQ(keys.keysOf(KeyBindings::Down), (std::vector<K::Key>{K::Down, K::S}));
    EXPECT_EQ(keys.keysOf(KeyBindings::Right), (std::vector<K::Key>{K::Right, K::D}));
    EXPECT_EQ(keys.keysOf(KeyBindings::Pause), (std::vector<K::Key>{K::P, K::Pause}));
    EXPECT_EQ(keys.keysOf(KeyBindings::Mute), (std::vector<K::Key>{K::M}));
    EXPECT_EQ(keys.actionOf(K::Escape), KeyBindings::None);
}
