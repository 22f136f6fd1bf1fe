// The file layer names keys without SFML; here, where SFML is at hand, its
// table is held against sf::Keyboard's own enumerators.
#include "files/KeyNames.hpp"

#include <SFML/Window/Keyboard.hpp>

#include <gtest/gtest.h>

#include <string>

TEST(KeyNames, FollowSfmlsKeyboardEnumeratorsOneForOne)
{
    EXPECT_EQ(KeyNames::count, static_cast<int>(sf::Keyboard::KeyCount));
    EXPECT_EQ(KeyNames::none, static_cast<int>(sf::Keyboard::Unknown));
    const std::pair<sf::Keyboard::Key, const char*> keys[] = {
        {sf::Keyboard::A, "A"},
        {sf::Keyboard::Z, "Z"},
        {sf::Keyboard::Num0, "Num0"},
        {sf::Keyboard::Escape, "Escape"},
        {sf::Keyboard::LShift, "LShift"},
        {sf::Keyboard::Space, "Space"},
        {sf::Keyboard::Enter, "Enter"},
        {sf::Keyboard::Return, "Return"},
        {sf::Keyboard::Left, "Left"},
        {sf::Keyboard::Down, "Down"},
        {sf::Keyboard::Numpad9, "Numpad9"},
        {sf::Keyboard::F15, "F15"},
        {sf::Keyboard::Pause, "Pause"},
    };
    for (const auto& [key, name] : keys)
        EXPECT_EQ(KeyNames::code(name), static_cast<int>(key)) << name;
}
