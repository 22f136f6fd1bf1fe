#pragma once

#include <SFML/Graphics/Text.hpp>
#include <SFML/System/String.hpp>

#include <initializer_list>
#include <string>

// How a text reaches the screen: in the player's language, and decoded as the
// UTF-8 the catalogue holds (a plain std::string would turn every Polish
// letter into two wrong ones).
namespace Wording {

// A text marked N_("...") in a table, translated where it is shown.
sf::String translated(const char* english);
// Any UTF-8 text: a literal as fromUtf8(_("...")), or one already
// translated and filled in.
sf::String fromUtf8(const std::string& utf8);
// A shown text's words back as UTF-8.
std::string toUtf8(const sf::String& text);
// The format with each "%s" replaced by the next of `values`, in order:
// a translation may move words about, never the numbers' own digits.
std::string fill(const std::string& format, std::initializer_list<std::string> values);
// A text too wide for its place drawn smaller, a size at a time, until it
// fits or reaches `smallest`.
void fitWidth(sf::Text& text, float width, unsigned smallest);
// A text given its font, size and words at once.
void setUp(sf::Text& text, const sf::Font& font, unsigned size, const sf::String& words);
// A number with at least two digits: 7 as "07".
std::string twoDigits(long long value);
// Seconds played as whole minutes and seconds, each at least two digits:
// 75 as "01:15", an hour and a half as "90:00".
std::string playTime(float seconds);

} // namespace Wording
