#pragma once

#include "app/Sheet.hpp"
#include "files/Settings.hpp"
#include "gameplay/SoundBank.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Text.hpp>

#include <array>
#include <functional>
#include <string>

// The player's settings over the main menu, a row for each in the settings
// file's order and one that puts them all back. Up and Down (or W and S) light
// a row, Left and Right change its value, Enter sets a key or toggles; the
// mouse lights a row and clicks its value or its arrows. Enter on the name
// forgets it. Escape, Backspace or
// O close the sheet; every change is saved at once and applied at once.
class OptionsSheet : public Sheet
{
public:
    // The settings' rows, then Defaults.
    static constexpr int defaultsRow = Settings::Count;
    static constexpr int rowCount = Settings::Count + 1;
    static constexpr int volumeStep = 10;
    static constexpr int speedStep = 10;

    // The window maps the pointer's pixels to the layout; the sheet changes
    // `settings` and saves them to `path`, and sets the volume of `sounds`,
    // whose sample step is heard at every change of it.
    OptionsSheet(const sf::RenderWindow& window, const sf::Font& font, Settings& settings, SoundBank& sounds,
        std::string path = Settings::path);

    // Lights the first row and lays the sheet out.
    void enter() override;
    Answer handleEvent(const sf::Event& event, bool leftButtonDown) override;
    bool takesEveryKey() const override { return choosingKey; }
    // One switch walks the rows and then the way back, round and round; its
    // long press toggles a switch, takes the next language, a number's next
    // step (from the top round to the bottom), puts everything back on
    // Defaults, or closes the sheet. Keys it leaves to a keyboard.
    Answer switchStep() override;
    Answer switchChoice() override;
    void update(float dt, sf::Vector2f mouse) override;
    // The title; the lit row's name and value.
    std::string spokenLines() const override;
    std::string spokenLit() const override;
    // Lays every text out again, in the language now installed.
    void layOut();

    // The background rate one step slower (way -1) or faster (+1) than `fps`
    // among those offered (5 to 30 frames a second, then the full rate, 0).
    static int backgroundStep(int fps, int way);

    // Makes the player's language the one every _() speaks.
    static void speak(const Settings& settings);

    // Called after each change that took, with the row's setting (a
    // Settings::Id, or defaultsRow when everything went back): the sheet
    // applies the volume and the language itself; the owner does the rest.
    std::function<void(int)> changed;

    // The row the keys and the pointer point at.
    int lit = 0;
    // Waiting for the key that becomes the lit action's first key.
    bool choosingKey = false;
    // One switch stands on the way back, past the last row.
    bool backLit = false;
    // The last save failed: the choices hold until the game closes.
    bool unsaved = false;

    struct Line {
        sf::Text label;
        sf::Text value;
        sf::Text less; // the arrows of a row that steps, else empty
        sf::Text more;
        sf::FloatRect area; // the whole row, where the pointer lights it
    };
    sf::Text title;
    std::array<Line, rowCount> lines;
    // The volume rows' bars: the whole length, and the share set.
    std::array<sf::RectangleShape, 2> barFrames;
    std::array<sf::RectangleShape, 2> barFills;
    sf::RectangleShape litBand;
    std::array<sf::Text, 2> hints;
    sf::Text notSaved;

protected:
    void listContent(PieceList& pieces, float scale) const override;

private:
    // What a key does outside the choosing of a key; the screen to show next.
    ScreenState handleKey(sf::Keyboard::Key key);
    ScreenState handle(const sf::Event& event, bool leftButtonDown);
    void handleClick(sf::Vector2f at);
    // Steps the row's value by `way` (-1 or +1): a volume by 10, a switch or
    // a choice in turn.
    void step(int row, int way);
    // Enter or Space on a row.
    void choose(int row);
    void settle(int id);
    void save();
    // The values' texts and the bars after a change.
    void refresh();
    bool isBar(int row) const { return row == Settings::Volume || row == Settings::Ambience; }
    bool steps(int row) const { return row < Settings::firstAction && row != Settings::Name; }
    // A row that is on or off.
    static bool isSwitch(int row)
    {
        return row == Settings::Fullscreen || row == Settings::Mouse || row == Settings::Hints
               || row == Settings::OneSwitch || row == Settings::Flashes || row == Settings::Panning
               || row == Settings::Speech;
    }

    const sf::RenderWindow& window;
    const sf::Font& font;
    Settings& settings;
    SoundBank& sounds;
    std::string path;
};
