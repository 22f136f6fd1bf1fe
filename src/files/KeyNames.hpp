#pragma once

#include <array>
#include <string>

// The names of the keyboard's keys as SFML 2.5 names its sf::Keyboard::Key
// enumerators, in their order: a key's code is its place in the table, so the
// settings file can name keys without the file layer knowing SFML, and the
// game turns a code into a key with a plain cast.
namespace KeyNames {

constexpr int count = 101; // sf::Keyboard::KeyCount
constexpr int none = -1;   // sf::Keyboard::Unknown

extern const std::array<const char*, count> names;

// The code of a key name; the old names SFML still takes (Return, Dash,
// BackSpace, BackSlash, SemiColon) give the key's code too. `none` for
// anything else: the names are matched exactly, case and all.
int code(const std::string& name);
// The name of a code, or nullptr when it names no key.
const char* name(int code);

} // namespace KeyNames
