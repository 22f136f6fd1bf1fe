#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

// The player's settings in data/settings.txt: UTF-8 text, one "name = value"
// a line, "#" starting a comment. The file is the player's to edit, so reading
// forgives everything: a missing file, an unknown name, a bad value or a
// damaged line leaves that setting at its default, and a file over 64 KiB is
// not ours and is ignored whole. One table of rows drives the reader, the
// writer, --help and the options sheet alike.
class Settings
{
public:
    static constexpr const char* path = "data/settings.txt";
    static constexpr std::size_t maxBytes = 64 * 1024;

    // The rows, in the order the file is written and the sheet shows them.
    // The five actions come last, in the order that settles a key named twice.
    enum Id {
        Volume,
        Ambience,
        Fullscreen,
        Language,
        Mouse,
        Hints,
        BackgroundFps,
        Name,
        Speed,
        OneSwitch,
        Flashes,
        Ghost,
        Panning,
        Speech,
        Left,
        Down,
        Right,
        Pause,
        Mute,
        Count
    };
    static constexpr int firstAction = Left;
    static bool isAction(int id) { return id >= firstAction && id < Count; }

    enum class Kind {
        Number, // a whole number from low to high
        Choice, // one of the words in choices; held as its index
        Keys,   // one or two key names (KeyNames), apart by a blank
        Text    // a best game's name (BestTable::isName), or nothing
    };
    struct Row {
        const char* name;
        const char* defaultValue; // as the file writes it
        Kind kind;
        int low;
        int high;
        std::vector<std::string> choices;
        const char* meaning; // a few words for --help, in English (shown through _())
    };
    static const std::array<Row, Count> rows;

    // An action's key codes (KeyNames), the second KeyNames::none when it has one.
    using Keys = std::array<int, 2>;

    Settings(); // every setting at its default
    virtual ~Settings();

    static Settings parse(const std::string& text);
    static Settings read(const std::string& path = Settings::path);
    // Every row, in order, as "name = value" lines.
    std::string format() const;
    // Written whole (temporary file, replace, folder flush); false when
    // nothing was saved and the old file, if any, stays.
    bool write(const std::string& path = Settings::path) const;

    // A row's value as the file writes it: "100", "auto", "Left A".
    std::string text(int id) const;
    // Takes a value written as the file writes it; false (nothing changed)
    // when it is not one the row takes. Keys that another action has stay
    // with it: this action takes the rest, and false when none is left.
    bool setText(int id, const std::string& value);

    // A Number row's value, or a Choice row's index into its choices.
    int number(int id) const { return numbers[static_cast<std::size_t>(id)]; }
    // Held within the row's range: below low gives low, above high gives high.
    void setNumber(int id, int value);
    Keys keys(int id) const { return actionKeys[static_cast<std::size_t>(id)]; }
    // Makes `key` the action's first key. If another action had it, that
    // action gets this one's old first key in its place (a swap), so no key
    // is ever lost or doubled.
    void bindKey(int action, int key);
    // The action a key belongs to, or -1.
    int actionOf(int key) const;

    int volume() const { return number(Volume); }
    int ambience() const { return number(Ambience); }
    bool fullscreen() const { return number(Fullscreen) != 0; }
    bool mouse() const { return number(Mouse) != 0; }
    bool hints() const { return number(Hints) != 0; }
    // Frames a second of the menus while another window has the focus; 0 for the full rate.
    int backgroundFps() const { return number(BackgroundFps); }
    // The name last given to a best game, "" before the first.
    const std::string& name() const { return texts[Name]; }
    // The game's pace in percent: the rules take each frame's seconds times this.
    int speed() const { return number(Speed); }
    // One key, one pad button or a click steps the bucket and walks the menus.
    bool oneSwitch() const { return number(OneSwitch) != 0; }
    // Off: nothing on the board flashes; events keep their sounds and fades.
    bool flashes() const { return number(Flashes) != 0; }
    // How opaque a race's ghost is, in percent; 0 hides it.
    int ghost() const { return number(Ghost); }
    // The sounds of drops and the bucket placed left to right by their lane.
    bool panning() const { return number(Panning) != 0; }
    // The menus and the end of a game spoken aloud.
    bool speech() const { return number(Speech) != 0; }
    // "auto", "en" or a language of po/LINGUAS.
    const char* language() const;

    bool operator==(const Settings& other) const;
    bool operator!=(const Settings& other) const { return !(*this == other); }

private:
    std::array<int, Count> numbers{};
    std::array<Keys, Count> actionKeys{};
    std::array<std::string, Count> texts{};
};
