#pragma once

#include "app/Page.hpp"
#include "gameplay/GameMode.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <optional>

// The title, the four items ("Play", "Statistics", "Credits", "Exit") and the
// mode choice: three drops, the chosen one lit, its name above them. Items
// are chosen by a click, or walked with the arrows (or W and S) and chosen
// with Enter or Space; Left and Right (or A and D) change the mode. The
// "OPTIONS" caption in the side panel's lower box is one more item, a step
// below "Exit", and O opens it too; "TODAY (T)" under it, a step further, plays
// the mode's game of today's rain, and T does too.
class MainMenu : public Page
{
public:
    static constexpr int itemCount = 4;
    // Where the keys stand on the options caption.
    static constexpr int optionsItem = itemCount;
    static constexpr int todayItem = itemCount + 1;
    // Where one switch stands on the mode, a step past today's caption:
    // choosing it takes the next mode.
    static constexpr int modeItem = todayItem + 1;
    // Where the items and the mode drops stand in the 400 x 600 layout: the
    // items' tops a pitch apart, the drops' tops a quarter of the way down,
    // their middles a pitch apart about the middle.
    static constexpr float firstItemTop = 230.f;
    static constexpr float itemPitch = 80.f;
    static constexpr unsigned itemSize = 45;
    static constexpr float modeDropTop = 150.f;
    static constexpr float modeDropPitch = 40.f;

    // The window maps the pointer's pixels to the layout.
    MainMenu(const sf::RenderWindow& window, const sf::Font& font);

    // Lays out the title, the items and the mode label afresh.
    void enter() override;
    Answer handleEvent(const sf::Event& event, bool leftButtonDown) override;
    // Lights the item the pointer or the keys last came to.
    void update(float dt, sf::Vector2f mouse) override;
    void listPieces(PieceList& pieces, float scale) const override;
    // One switch walks the items, the caption and the mode, round and round.
    Answer switchStep() override;
    Answer switchChoice() override;
    // The title and the mode; the item lit.
    std::string spokenLines() const override;
    std::string spokenLit() const override;

    // A click that closes a sheet over the menu still chooses the mode under
    // it. The mode chosen now.
    int takeModeClick(const sf::Event& event);
    void selectMode(int mode);

    sf::Text title;
    sf::Text items[itemCount];
    sf::Sprite modeButtons[3];
    sf::Text modeLabel;
    sf::Text optionsCaption;
    // A dark inset behind the caption, like the panel's painted boxes.
    sf::RectangleShape optionsBox;
    sf::Text todayCaption;
    sf::RectangleShape todayBox;
    sf::Texture dropTexture;
    sf::Texture dimDropTexture;
    int selectedMode = GameMode::Realistic;
    // The item lit, which Enter, Space and a pad's A open (optionsItem for
    // the caption): the last one the pointer came to or the keys moved to;
    // -1 until either did.
    int highlighted = -1;

private:
    // Lights the item under the pointer; off the items, puts out what the pointer lit.
    void pointAt(sf::Vector2f pointer);
    // The pointer, not a key, lit the item that is lit.
    bool pointerLit = false;
    // Where the pointer was at the last update; nowhere before the first.
    std::optional<sf::Vector2f> lastPointer;
    ScreenState handleKey(sf::Keyboard::Key key);
    // Where the left button was pressed, in the layout; nowhere for other events.
    bool pressedOn(const sf::Event& event, const sf::FloatRect& bounds) const;
    // Where a click or the pointer takes the options caption: wider than its letters.
    sf::FloatRect captionArea() const;
    sf::FloatRect todayArea() const;
    // What choosing an item does, by click, Enter or a pad's button.
    static ScreenState screenOf(int item);

    const sf::RenderWindow& window;
    const sf::Font& font;
};
