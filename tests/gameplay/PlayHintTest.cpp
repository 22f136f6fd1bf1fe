/*
 * Checks the key hint a game shows, first as words and then as drawn lines. The text tests build
 * strings from a mode and a set of key bindings and compare them byte for byte, so arrows and the
 * middle dot are spelled as UTF-8 escapes. The last test hands such a string to a hint, advances
 * it by elapsed seconds and reads back its opacity and the placement of its lines.
 */
#include "gameplay/PlayHint.hpp"
#include "gameplay/GameMode.hpp"
#include "support/ScratchDir.hpp"

#include <gtest/gtest.h>

TEST(PlayHint, TellsEachModesKeysAsThePlayerBoundThem)
{
    using K = sf::Keyboard;
    KeyBindings defaults;
    KeyBindings rebound;
    rebound.bind(KeyBindings::Left, {K::J});
    // Space comes first in the pair, so the hint names Space and leaves out P, while Right keeps
    // its default arrow.
    rebound.bind(KeyBindings::Pause, {K::Space, K::P});
    KeyBindings longNames;
    longNames.bind(KeyBindings::Left, {K::Numpad4, K::LBracket});
    longNames.bind(KeyBindings::Right, {K::Numpad6, K::RBracket});
    struct Case {
        int mode;
        const KeyBindings& bindings;
        bool mouse;
        const char* text;
    };
    const Case cases[] = {
        {GameMode::Realistic, defaults, true,
            "\xE2\x97\x84 \xE2\x96\xBA or A D, or the mouse: move\nP: pause \xC2\xB7 release Esc: leave"},
        {GameMode::Mixed, defaults, true,
            "\xE2\x97\x84 \xE2\x96\xBC \xE2\x96\xBA or A S D, or the mouse: move\nP: pause \xC2\xB7 release Esc: "
            "leave"},
        {GameMode::Arcade, defaults, false,
            "\xE2\x97\x84 \xE2\x96\xBC \xE2\x96\xBA or A S D: move\nP: pause \xC2\xB7 release Esc: leave"},
        // An action with one key leaves the second keys out.
        {GameMode::Realistic, rebound, true,
            "J \xE2\x96\xBA, or the mouse: move\nSpace: pause \xC2\xB7 release Esc: leave"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayHint::text(c.mode, c.bindings, c.mouse), c.text) << c.mode;
}

// With one switch the hint names the switch's key and what it does in the mode.
TEST(PlayHint, TellsWhatTheOneSwitchDoesInEachMode)
{
    KeyBindings keys;
    keys.bind(KeyBindings::Right, {sf::Keyboard::L, sf::Keyboard::D});
    EXPECT_EQ(PlayHint::switchText(GameMode::Mixed, keys),
        "L, pad A or a click: next lane\nP: pause \xC2\xB7 release Esc: leave");
    // The arrow takes three bytes and the rest of the phrase 29, so 32 bytes end right after
    // "lane".
    EXPECT_EQ(PlayHint::switchText(GameMode::Arcade, KeyBindings()).substr(0, 32),
        "\xE2\x96\xBA, pad A or a click: next lane");
    // 27 bytes reach past the line break to the P, which proves that "turn" ends its line.
    EXPECT_EQ(PlayHint::switchText(GameMode::Realistic, keys).substr(0, 27), "L, pad A or a click: turn\nP");
}

TEST(PlayHint, StandsThenFadesAwayOverItsLastSecond)
{
    ScratchDir dir;
    PlayHint hint;
    sf::Font font;
    ASSERT_TRUE(font.loadFromFile("data/Arial.ttf"));
    hint.show(font, PlayHint::text(GameMode::Mixed, KeyBindings(), true));
    // Each first number is the time added since the step before, so the totals are 0, 2.9, 3.5,
    // 3.9 and 4 seconds. The hint stands for three seconds; at 3.5 half of the last second is
    // left, and 0.5 * 255 gives about 128.
    const std::pair<float, int> steps[] = {{0.f, 255}, {2.9f, 255}, {0.6f, 128}, {0.4f, 26}, {0.1f, 0}};
    for (auto [dt, opacity] : steps) {
        hint.update(dt);
        // The tolerance of 1 allows for either rounding of 127.5 and 25.5.
        EXPECT_NEAR(hint.opacity(), opacity, 1) << dt;
        EXPECT_EQ(hint.lines[0].getFillColor().a, hint.opacity());
    }
    EXPECT_FALSE(hint.shown());
    // Both lines lie in the band above the bucket, left of the side panel.
    hint.show(font, PlayHint::text(GameMode::Mixed, KeyBindings(), true));
    for (const sf::Text& line : hint.lines) {
        const sf::FloatRect bounds = line.getGlobalBounds();
        EXPECT_GE(bounds.top, PlayHint::bandTop);
        EXPECT_LE(bounds.top + bounds.height, PlayHint::bandTop + PlayHint::bandHeight);
        EXPECT_GE(bounds.left, 0.f);
        EXPECT_LE(bounds.left + bounds.width, 325.f);
    }
}
