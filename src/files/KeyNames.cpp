/*
 * Translates between key names and key codes through one ordered table, where a name's index is
 * its code: "A" is 0, "Enter" is 58. Reordering or inserting names would change what the codes
 * mean.
 */
#include "files/KeyNames.hpp"

#include <utility>

// sf::Keyboard::Key from A = 0 to Pause = KeyCount - 1.

const std::array<const char*, KeyNames::count> KeyNames::names = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K",
    "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "Num0", "Num1", "Num2", "Num3", "Num4",
    "Num5", "Num6", "Num7", "Num8", "Num9", "Escape", "LControl", "LShift", "LAlt", "LSystem", "RControl", "RShift",
    "RAlt", "RSystem", "Menu", "LBracket", "RBracket", "Semicolon", "Comma", "Period", "Quote", "Slash", "Backslash",
    "Tilde", "Equal", "Hyphen", "Space", "Enter", "Backspace", "Tab", "PageUp", "PageDown", "End", "Home", "Insert",
    "Delete", "Add", "Subtract", "Multiply", "Divide", "Left", "Right", "Up", "Down", "Numpad0", "Numpad1", "Numpad2",
    "Numpad3", "Numpad4", "Numpad5", "Numpad6", "Numpad7", "Numpad8", "Numpad9", "F1", "F2", "F3", "F4", "F5", "F6",
    "F7", "F8", "F9", "F10", "F11", "F12", "F13", "F14", "F15", "Pause"};

int KeyNames::code(const std::string& name)
{
    for (int i = 0; i < count; ++i)
        if (name == names[static_cast<std::size_t>(i)])
            return i;
    // Consulted only after the table has failed, so a current name always wins.
    static const std::pair<const char*, const char*> oldNames[] = {
        {"Return", "Enter"},
        {"Dash", "Hyphen"},
        {"BackSpace", "Backspace"},
        {"BackSlash", "Backslash"},
        {"SemiColon", "Semicolon"},
    };
    // The lookup recurses once at most, since each replacement is in the table: "Dash" becomes
    // "Hyphen", which is 56.
    for (const auto& [old, current] : oldNames)
        if (name == old)
            return code(current);
    return none;
}

const char* KeyNames::name(int code)
{
    // Also turns away none (-1), which the cast below would make a huge index.
    if (code < 0 || code >= count)
        return nullptr;
    return names[static_cast<std::size_t>(code)];
}
