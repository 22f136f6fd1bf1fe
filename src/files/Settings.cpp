/*
 * Turns the settings text into checked values and back, with the rows table deciding each
 * setting's default, range and form. Parsing first collects the raw values and then applies them
 * to an object already filled with defaults, so a refused value leaves its default in place.
 * Numbers and choice indices share one array, while key pairs and texts have their own, all
 * indexed by Id. Key changes after loading go through setText, which refuses keys that other
 * actions hold, or bindKey, which swaps them.
 */
#include "files/Settings.hpp"

#include "files/BestTable.hpp"
#include "files/Catalogue.hpp"
#include "files/KeyNames.hpp"
#include "files/Language.hpp"
#include "system/WholeFile.hpp"

#include <algorithm>
#include <optional>
#include <vector>

Settings::~Settings() = default;

// Indexed by Id, so the entries must stand in the enum's order. Keys and Text rows leave low and
// high at 0, as only numbers and choices use them. In the language row the leading :: is needed
// because inside the class the plain name is the enumerator.
const std::array<Settings::Row, Settings::Count> Settings::rows = {{
    {"volume", "100", Kind::Number, 0, 100, {}, N_("0-100, percent, every sound of the game")},
    {"ambience", "60", Kind::Number, 0, 100, {}, N_("0-100, percent, the ambient sounds")},
    {"fullscreen", "0", Kind::Number, 0, 1, {}, N_("1 opens the game in full screen")},
    {"language", "auto", Kind::Choice, 0, static_cast<int>(::Language::settingChoices().size()) - 1,
        ::Language::settingChoices(), N_("auto follows the system; or one of %s")},
    {"mouse", "1", Kind::Number, 0, 1, {}, N_("1 lets the mouse move the bucket")},
    {"hints", "1", Kind::Number, 0, 1, {}, N_("1 shows how to play in a mode's first games")},
    {"background_fps", "15", Kind::Number, 0, 60, {},
        N_("0-60, frames a second of the menu while another window has the focus; 0: the full rate")},
    {"name", "", Kind::Text, 0, 0, {}, N_("the name a new best game is offered, the last one given")},
    {"speed", "100", Kind::Number, 50, 100, {},
        N_("50-100, percent, the game's pace (slower below 100; such a game sets no record)")},
    {"one_switch", "0", Kind::Number, 0, 1, {},
        N_("1 plays with one switch: the first right key, pad A or a click steps the bucket on and walks the menus")},
    {"flashes", "1", Kind::Number, 0, 1, {}, N_("0 stops the board's flashes (sounds and fades stay)")},
    {"ghost", "40", Kind::Number, 0, 100, {}, N_("0-100, percent, how opaque a race's ghost is; 0 hides it")},
    {"panning", "1", Kind::Number, 0, 1, {},
        N_("1 places the sounds of drops and the bucket left to right by lane; 0 plays all in the middle")},
    {"speech", "0", Kind::Number, 0, 1, {},
        N_("1 speaks the menus and the end of a game aloud (speech-dispatcher; on Windows the system's voice)")},
    {"left", "Left A", Kind::Keys, 0, 0, {}, N_("keys that move the bucket left")},
    {"down", "Down S", Kind::Keys, 0, 0, {}, N_("keys for the middle lane")},
    {"right", "Right D", Kind::Keys, 0, 0, {}, N_("keys that move the bucket right")},
    {"pause", "P Pause", Kind::Keys, 0, 0, {}, N_("keys that pause a game")},
    {"mute", "M", Kind::Keys, 0, 0, {}, N_("keys that mute the sound")},
}};

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string trimmed(const std::string& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

// Runs of blanks count as one separator, and blanks at either end add no empty word, so " Left  A
// " gives "Left" and "A".
std::vector<std::string> words(const std::string& text)
{
    std::vector<std::string> found;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && isBlank(text[at]))
            ++at;
        const std::size_t start = at;
        while (at < text.size() && !isBlank(text[at]))
            ++at;
        if (at > start)
            found.push_back(text.substr(start, at - start));
    }
    return found;
}

// Digits only, and few enough of them that no int overflows.
std::optional<int> wholeNumber(const std::string& text)
{
    // The longest text accepted, "999999999", still fits a 32-bit int. A sign is refused like any
    // other non-digit, and leading zeros are harmless: "007" gives 7.
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// One or two known key names, a key named twice counted once.
std::optional<Settings::Keys> keyList(const std::string& text)
{
    const std::vector<std::string> names = words(text);
    if (names.empty() || names.size() > 2)
        return std::nullopt;
    Settings::Keys keys{KeyNames::none, KeyNames::none};
    for (std::size_t i = 0; i < names.size(); ++i) {
        keys[i] = KeyNames::code(names[i]);
        if (keys[i] == KeyNames::none)
            return std::nullopt;
    }
    // "Left Left" becomes Left alone, so the second slot never repeats the first.
    if (keys[1] == keys[0])
        keys[1] = KeyNames::none;
    return keys;
}

// The keys of `wanted` that no action in `taken` has, the first one first.
Settings::Keys without(const Settings::Keys& wanted, const std::vector<int>& taken)
{
    Settings::Keys left{KeyNames::none, KeyNames::none};
    std::size_t kept = 0;
    // Keys that remain move up to the front, so callers need only look at the first slot to see
    // whether any key is left.
    for (int key : wanted)
        if (key != KeyNames::none && std::find(taken.begin(), taken.end(), key) == taken.end())
            left[kept++] = key;
    return left;
}

} // namespace

Settings::Settings()
{
    // Key rows are filled directly, since setText would compare them with actions that have no
    // keys yet. Each key default must itself be a valid key list, because the result of keyList is
    // dereferenced unchecked.
    for (int id = 0; id < Count; ++id) {
        const Row& row = rows[static_cast<std::size_t>(id)];
        if (row.kind == Kind::Keys)
            actionKeys[static_cast<std::size_t>(id)] = *keyList(row.defaultValue);
        else
            setText(id, row.defaultValue);
    }
}

Settings Settings::parse(const std::string& input)
{
    // The value each name was last given in the file.
    std::array<std::optional<std::string>, Count> given;
    std::string text = input;
    // Some editors put a UTF-8 byte order mark first; left in, it would become part of the first
    // line's name and that setting would not be recognised.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        // The comment goes before the line is split, so a "#" ends a value wherever it stands, and
        // an "=" inside a comment is never seen.
        const std::size_t comment = line.find('#');
        if (comment != std::string::npos)
            line.erase(comment);
        // A Windows line ending leaves a carriage return that trimmed would keep, and "50"
        // followed by one is no number.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string name = trimmed(line.substr(0, equals));
        // A later line replaces an earlier one even if its value is bad: "volume = 50" followed by
        // "volume = loud" ends at the default 100, not at 50.
        for (std::size_t id = 0; id < given.size(); ++id)
            if (name == rows[id].name)
                given[id] = trimmed(line.substr(equals + 1));
    }

    Settings settings;
    for (int id = 0; id < firstAction; ++id)
        if (given[static_cast<std::size_t>(id)])
            settings.setText(id, *given[static_cast<std::size_t>(id)]);

    // A key named by two actions stays with the first of them; an action left
    // without a key by that takes what is still free of its defaults.
    std::vector<int> taken;
    // setText won't do here, as it would also check against the defaults of actions not yet
    // handled. With "left = D" alone in the file, Left takes D, and Right, coming later, keeps
    // only the Right key of its default "Right D".
    for (int id = firstAction; id < Count; ++id) {
        const Row& row = rows[static_cast<std::size_t>(id)];
        const Keys defaults = *keyList(row.defaultValue);
        std::optional<Keys> wanted;
        if (given[static_cast<std::size_t>(id)])
            wanted = keyList(*given[static_cast<std::size_t>(id)]);
        Keys keys = without(wanted.value_or(defaults), taken);
        // The defaults may be gone as well: with "pause = M" the mute action finds its only
        // default taken and ends without a key.
        if (keys[0] == KeyNames::none)
            keys = without(defaults, taken);
        settings.actionKeys[static_cast<std::size_t>(id)] = keys;
        for (int key : keys)
            if (key != KeyNames::none)
                taken.push_back(key);
    }
    return settings;
}

Settings Settings::read(const std::string& path)
{
    return parse(WholeFile::read(path, maxBytes));
}

std::string Settings::format() const
{
    std::string text = "# Drizzlet's settings, one \"name = value\" a line (drizzlet --help tells them).\n";
    // The rows come out in a form parse accepts, and the heading line is skipped there because it
    // starts with "#". An action without keys is written with nothing after the "=".
    for (int id = 0; id < Count; ++id)
        text += std::string(rows[static_cast<std::size_t>(id)].name) + " = " + this->text(id) + "\n";
    return text;
}

bool Settings::write(const std::string& path) const
{
    return WholeFile::write(path, format());
}

// The id must be a valid row, as it isn't checked here. Key rows leave the switch and have their
// names joined by blanks below.
std::string Settings::text(int id) const
{
    const Row& row = rows[static_cast<std::size_t>(id)];
    switch (row.kind) {
    case Kind::Number:
        return std::to_string(number(id));
    case Kind::Choice:
        return row.choices[static_cast<std::size_t>(number(id))];
    case Kind::Text:
        return texts[static_cast<std::size_t>(id)];
    case Kind::Keys:
        break;
    }
    std::string names;
    for (int key : keys(id)) {
        if (key == KeyNames::none)
            continue;
        if (!names.empty())
            names += ' ';
        names += KeyNames::name(key);
    }
    return names;
}

bool Settings::setText(int id, const std::string& value)
{
    if (id < 0 || id >= Count)
        return false;
    const Row& row = rows[static_cast<std::size_t>(id)];
    switch (row.kind) {
    case Kind::Number: {
        const std::optional<int> n = wholeNumber(value);
        // Out of range is refused here rather than clamped as in setNumber: "150" for the volume
        // returns false and the old value stays.
        if (!n || *n < row.low || *n > row.high)
            return false;
        numbers[static_cast<std::size_t>(id)] = *n;
        return true;
    }
    case Kind::Choice:
        for (int i = row.low; i <= row.high; ++i)
            if (value == row.choices[static_cast<std::size_t>(i)]) {
                numbers[static_cast<std::size_t>(id)] = i;
                return true;
            }
        return false;
    case Kind::Text:
        // "#" would start a comment when the file is read back.
        if (!value.empty() && (!BestTable::isName(value) || value.find('#') != std::string::npos))
            return false;
        texts[static_cast<std::size_t>(id)] = value;
        return true;
    case Kind::Keys:
        break;
    }
    const std::optional<Keys> wanted = keyList(value);
    if (!wanted)
        return false;
    // Only the other actions' keys count as taken, so an action may be given its own keys again.
    // On the defaults, "D A" for Left gives it A alone, since D belongs to Right, and still
    // returns true.
    std::vector<int> taken;
    for (int other = firstAction; other < Count; ++other)
        if (other != id)
            for (int key : keys(other))
                taken.push_back(key);
    const Keys free = without(*wanted, taken);
    if (free[0] == KeyNames::none)
        return false;
    actionKeys[static_cast<std::size_t>(id)] = free;
    return true;
}

void Settings::setNumber(int id, int value)
{
    // The range check must come first, as the tests after it index the table. Clamping a choice
    // keeps its index inside the row's choices, which text and language rely on.
    if (id < 0 || id >= Count || rows[static_cast<std::size_t>(id)].kind == Kind::Keys
        || rows[static_cast<std::size_t>(id)].kind == Kind::Text)
        return;
    const Row& row = rows[static_cast<std::size_t>(id)];
    numbers[static_cast<std::size_t>(id)] = std::clamp(value, row.low, row.high);
}

int Settings::actionOf(int key) const
{
    // An unused second slot holds KeyNames::none, so without this test asking for it would return
    // an action that has just one key.
    if (key == KeyNames::none)
        return -1;
    for (int id = firstAction; id < Count; ++id)
        for (int held : keys(id))
            if (held == key)
                return id;
    return -1;
}

void Settings::bindKey(int action, int key)
{
    // A key without a name is refused because text could not write it to the file.
    if (!isAction(action) || KeyNames::name(key) == nullptr)
        return;
    Keys& mine = actionKeys[static_cast<std::size_t>(action)];
    if (mine[0] == key)
        return;
    // Copied before anything changes, since `mine` refers to the stored pair that is overwritten
    // below.
    const int oldFirst = mine[0];
    const int owner = actionOf(key);
    if (owner == action) {
        // Its own second key becomes its first.
        mine = {key, oldFirst};
        return;
    }
    // The other action gets the old key in the same slot. On the defaults, binding D to Left gives
    // Right the pair Right and Left, and Left the pair D and A. A key nobody held, say X, makes
    // the pair X and Left instead, and A is no longer bound.
    if (owner >= 0)
        for (int& held : actionKeys[static_cast<std::size_t>(owner)])
            if (held == key)
                held = oldFirst;
    // The old first key went to the other action, or stays here as the second.
    mine = {key, owner >= 0 ? mine[1] : oldFirst};
}

// The pointer leads into the static table, so it outlives this object and later changes of the
// setting.
const char* Settings::language() const
{
    return rows[Language].choices[static_cast<std::size_t>(number(Language))].c_str();
}

bool Settings::operator==(const Settings& other) const
{
    // Key pairs compare in order, so "Left A" differs from "A Left". Text rows compare equal in
    // this loop, their numbers staying 0, which is why the texts are compared separately
    // afterwards.
    for (int id = 0; id < Count; ++id)
        if (rows[static_cast<std::size_t>(id)].kind == Kind::Keys ? keys(id) != other.keys(id)
                                                                  : number(id) != other.number(id))
            return false;
    if (texts != other.texts)
        return false;
    return true;
}
