/*
 * Converts text between UTF-8 and SFML's strings, fills in and formats values, and shrinks texts
 * to fit; no function here keeps state between calls.
 */
#include "gameplay/Wording.hpp"

#include "files/Catalogue.hpp"

sf::String Wording::translated(const char* english)
{
    return fromUtf8(_(english));
}

sf::String Wording::fromUtf8(const std::string& utf8)
{
    return sf::String::fromUtf8(utf8.begin(), utf8.end());
}

std::string Wording::toUtf8(const sf::String& text)
{
    const std::basic_string<sf::Uint8> bytes = text.toUtf8();
    return std::string(bytes.begin(), bytes.end());
}

void Wording::setUp(sf::Text& text, const sf::Font& font, unsigned size, const sf::String& words)
{
    text.setFont(font);
    text.setCharacterSize(size);
    text.setString(words);
}

void Wording::fitWidth(sf::Text& text, float width, unsigned smallest)
{
    // Measured again after each step, as the bounds change with the size; at `smallest` the text
    // may still be too wide.
    while (text.getCharacterSize() > smallest && text.getLocalBounds().width > width)
        text.setCharacterSize(text.getCharacterSize() - 1);
}

std::string Wording::twoDigits(long long value)
{
    return (value >= 0 && value < 10 ? "0" : "") + std::to_string(value);
}

std::string Wording::fill(const std::string& format, std::initializer_list<std::string> values)
{
    std::string filled;
    auto next = values.begin();
    for (std::size_t at = 0; at < format.size(); ++at) {
        // With the values used up, a further "%s" is copied as it stands: "%s/%s" filled with only
        // "3" gives "3/%s".
        if (format.compare(at, 2, "%s") == 0 && next != values.end()) {
            filled += *next++;
            ++at;
        } else {
            filled += format[at];
        }
    }
    return filled;
}

std::string Wording::playTime(float seconds)
{
    // The cast drops the fraction, so 59.9 seconds show as "00:59".
    const int whole = static_cast<int>(seconds);
    return twoDigits(whole / 60) + ":" + twoDigits(whole % 60);
}
