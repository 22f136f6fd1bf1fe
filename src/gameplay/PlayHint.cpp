/*
 * Builds the two-line controls hint for a mode and shows it for a few seconds over the board.
 * text() and switchText() turn the player's bindings into one string with a newline in it; show()
 * splits that string, lays out the halves and starts a countdown. update() has to be given each
 * frame's time, because the fade, shown() and draw() all follow from what is left in secondsLeft.
 */
#include "gameplay/PlayHint.hpp"

#include "files/Catalogue.hpp"
#include "files/KeyNames.hpp"
#include "gameplay/GameMode.hpp"
#include "gameplay/Playfield.hpp"
#include "gameplay/Wording.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

PlayHint::~PlayHint() = default;

std::string PlayHint::keyLabel(sf::Keyboard::Key key)
{
    switch (key) {
    case sf::Keyboard::Left:
        return "\xE2\x97\x84"; // ◄
    case sf::Keyboard::Right:
        return "\xE2\x96\xBA"; // ►
    case sf::Keyboard::Down:
        return "\xE2\x96\xBC"; // ▼
    case sf::Keyboard::Up:
        return "\xE2\x96\xB2"; // ▲
    default:
        break;
    }
    // A key without a name comes back as null and reads as "?", since a std::string may not be
    // built from a null pointer.
    const char* name = KeyNames::name(static_cast<int>(key));
    return name ? name : "?";
}

std::string PlayHint::text(int mode, const KeyBindings& bindings, bool mouse)
{
    std::vector<KeyBindings::Action> moving{KeyBindings::Left, KeyBindings::Right};
    // Down goes in the middle, so the keys read Left, Down, Right; "Realistic" names only Left and
    // Right.
    if (mode != GameMode::Realistic)
        moving.insert(moving.begin() + 1, KeyBindings::Down);
    // The first keys of the moving actions; their second keys too when every
    // one of them has a second and they are short.
    std::string first, second;
    bool allHaveSecond = true;
    for (KeyBindings::Action action : moving) {
        const std::vector<sf::Keyboard::Key>& keys = bindings.keysOf(action);
        first += (first.empty() ? "" : " ") + (keys.empty() ? std::string("?") : keyLabel(keys[0]));
        // One action without a second key is enough to drop the whole second group, which would
        // otherwise have a gap and no longer match the first.
        if (keys.size() < 2)
            allHaveSecond = false;
        else
            second += (second.empty() ? "" : " ") + keyLabel(keys[1]);
    }
    // Long key names leave the second keys out: one line has room for the keys and the mouse.
    const bool roomForSecond = Wording::fromUtf8(first + second).getSize() <= secondKeysRoom;
    // The room is counted in characters, not UTF-8 bytes, so an arrow takes one place and not
    // three. Three arrows and "A S D" come to 5 + 5 = 10 with their spaces, within 20, and both
    // groups show.
    const std::string keys = allHaveSecond && roomForSecond ? Wording::fill(_("%s or %s"), {first, second}) : first;
    const std::string move =
        mouse ? Wording::fill(_("%s, or the mouse: move"), {keys}) : Wording::fill(_("%s: move"), {keys});
    const std::vector<sf::Keyboard::Key>& pause = bindings.keysOf(KeyBindings::Pause);
    const std::string pauseKey = pause.empty() ? std::string("?") : keyLabel(pause[0]);
    return move + "\n" + Wording::fill(_("%s: pause \xC2\xB7 release Esc: leave"), {pauseKey});
}

std::string PlayHint::switchText(int mode, const KeyBindings& bindings)
{
    const std::vector<sf::Keyboard::Key>& right = bindings.keysOf(KeyBindings::Right);
    const std::string key = right.empty() ? std::string("?") : keyLabel(right[0]);
    const std::string move = mode == GameMode::Realistic ? Wording::fill(_("%s, pad A or a click: turn"), {key})
                                                         : Wording::fill(_("%s, pad A or a click: next lane"), {key});
    const std::vector<sf::Keyboard::Key>& pause = bindings.keysOf(KeyBindings::Pause);
    const std::string pauseKey = pause.empty() ? std::string("?") : keyLabel(pause[0]);
    return move + "\n" + Wording::fill(_("%s: pause \xC2\xB7 release Esc: leave"), {pauseKey});
}

void PlayHint::show(const sf::Font& font, const std::string& text)
{
    // Without a newline the first part takes the whole text and the second line is left empty.
    const std::size_t newline = text.find('\n');
    const std::string parts[2] = {
        text.substr(0, newline), newline == std::string::npos ? std::string() : text.substr(newline + 1)};
    for (int i = 0; i < 2; ++i) {
        sf::Text& line = lines[i];
        line.setFont(font);
        line.setString(Wording::fromUtf8(parts[i]));
        // A long key name makes the line smaller, never wider than the board.
        line.setCharacterSize(18);
        // The size goes back to 18 before this, so a line shrunk for an earlier hint does not stay
        // small. The bounds are read only afterwards, as they depend on the final size.
        Wording::fitWidth(line, widest, 10);
        const sf::FloatRect bounds = line.getLocalBounds();
        line.setPosition(std::round((Playfield::panelX - bounds.width) / 2.f - bounds.left),
            bandTop + 8.f + 26.f * static_cast<float>(i));
    }
    band.setPosition(0.f, bandTop);
    band.setSize({Playfield::panelX, bandHeight});
    secondsLeft = showSeconds;
    // A step of no time uses up none of the countdown but sets the colours to full, replacing
    // those left by an earlier fade.
    update(0.f);
}

void PlayHint::hide()
{
    secondsLeft = 0.f;
}

void PlayHint::update(float dt)
{
    secondsLeft = std::max(0.f, secondsLeft - dt);
    const sf::Uint8 alpha = opacity();
    for (sf::Text& line : lines)
        line.setFillColor(sf::Color(255, 255, 255, alpha));
    // The band stays see-through and fades along with the text: alpha 255 gives it 130, alpha 128
    // gives it 65.
    band.setFillColor(sf::Color(0, 0, 0, static_cast<sf::Uint8>(alpha * 130 / 255)));
}

sf::Uint8 PlayHint::opacity() const
{
    // Above fadeSeconds the share is held at 1, so the hint stands at 255; with 0.5 s left it is
    // 127.5, rounded to 128.
    const float share = std::clamp(secondsLeft / fadeSeconds, 0.f, 1.f);
    return static_cast<sf::Uint8>(std::lround(255.f * share));
}

void PlayHint::draw(sf::RenderTarget& target, sf::RenderStates) const
{
    if (!shown())
        return;
    target.draw(band, sf::RenderStates::Default);
    for (const sf::Text& line : lines)
        target.draw(line, sf::RenderStates::Default);
}
