#pragma once

#include "app/Sheet.hpp"
#include "files/Settings.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Text.hpp>

#include <cstdint>
#include <string>
#include <vector>

// "New best game!": the sheet over the menu that asks a name for each game
// that made the table of best games, once the player has left it. The name
// starts as the last one given. Typing writes at the cursor (any layout, any
// letter the game's font can show; one it can't is refused and said so);
// Up and Down (a pad's too) turn the letter under the cursor through the
// alphabet of the player's language and a space, Left and Right move the
// cursor, Enter (pad A) keeps the name, Backspace (pad B) deletes, Escape
// keeps the game without a name, and so does Backspace on an empty name. The
// mouse clicks the letters on the sheet, the delete key and OK. The game is
// in the table already, as "—", from the moment it was left: the sheet only
// names it.
class NameSheet : public Sheet
{
public:
    // A game to be named: its line in the table, and its place when it was left.
    struct Entry {
        int mode = 0;
        std::int64_t when = 0;
        std::string replay;
        int score = 0;
        int place = 0;
    };

    // The window maps the pointer's pixels to the layout; a name given is
    // kept in `settings`, saved to `settingsPath`.
    NameSheet(const sf::RenderWindow& window, const sf::Font& font, Settings& settings,
        std::string settingsPath = Settings::path);

    // Starts on the first waiting game.
    void enter() override;
    // Statistics once the last game is named (the table shows next), Exit
    // after a close request.
    Answer handleEvent(const sf::Event& event, bool leftButtonDown) override;
    // Every key is the name's: M types an M here, it doesn't mute.
    bool takesEveryKey() const override { return true; }
    // "New best game!", its place and score, and the line that says how to name it.
    std::string spokenLines() const override;
    void update(float dt, sf::Vector2f mouse) override;

    // Whether the font has a glyph for the character that draws something
    // (a blank for a space): a name holds no character it can't show.
    static bool shows(const sf::Font& font, sf::Uint32 character);
    // The letters Up and Down run through, capitals and small letters in the
    // same order, from the catalogue: the player's language's alphabet.
    static sf::String capitals();
    static sf::String smallLetters();

    // The games still to be named, the one on show first.
    std::vector<Entry> waiting;
    // The name being entered, and the cursor: the character it stands on,
    // or the name's length at its end.
    sf::String name;
    std::size_t cursor = 0;
    // The mode and place of the game named last, which the table lights.
    int namedMode = 0;
    // The name as stored for the last game named (UTF-8).
    std::string storedName;

    // The cells the mouse clicks: letters, a space, delete and OK.
    struct Cell {
        sf::RectangleShape box;
        sf::Text label;
        sf::Uint32 letter = 0; // 0 for delete and OK
        enum class Kind { Letter, Delete, Ok } kind = Kind::Letter;
    };
    std::vector<Cell> cells;
    int litCell = -1;

    sf::Text title;
    sf::Text placeLine;
    sf::RectangleShape field;
    sf::Text nameText;
    sf::RectangleShape cursorMark;
    // Why the last character was refused; empty when none was.
    sf::Text refusal;
    sf::Text hints[3];

    static constexpr float fieldTop = 130.f;
    static constexpr float gridTop = 226.f;
    static constexpr float cellWidth = 44.f;
    static constexpr float cellHeight = 36.f;
    static constexpr int columns = 8;
    static constexpr float hintTop = 470.f;

protected:
    void listContent(PieceList& pieces, float scale) const override;

private:
    void begin();
    void layOutName();
    void type(sf::Uint32 character);
    void erase();
    // Up (+1) or Down (-1) on the letter under the cursor.
    void turnLetter(int way);
    // Stores the name (the dash for none) and goes on to the next game;
    // the screen next.
    ScreenState keep(bool withName);
    void refuse(const std::string& why);

    const sf::RenderWindow& window;
    const sf::Font& font;
    Settings& settings;
    std::string settingsPath;
    // Backspace emptied the name and is still held: its repeats delete no game's name.
    bool emptiedByHeldKey = false;
};
