/*
 * Shows the settings as rows and turns keys, clicks and one switch's presses into changes of a
 * settings object it shares with its owner. Input ends in step(), choose() or handleClick(); a
 * change that took goes through settle(), which applies it, renews the texts, saves and then calls
 * `changed`. layOut() places the fixed texts and ends in refresh(), which fills in the values, the
 * first hint and the bars, while update() colours what is lit. A row's number is also its
 * setting's id, so `lit` both indexes the lines and names the setting to change.
 */
#include "app/OptionsSheet.hpp"

#include "app/Screen.hpp"
#include "app/ScreenState.hpp"
#include "files/Catalogue.hpp"
#include "files/Error_log.hpp"
#include "files/KeyNames.hpp"
#include "files/Language.hpp"
#include "gameplay/SoundDevice.hpp"
#include "gameplay/Wording.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Where the sheet's pieces stand in the 400 x 600 layout.
constexpr float titleY = 26.f;
constexpr float firstRowY = 80.f;
constexpr float hintY = 506.f;
// The rows share the room above the hints, 40 pixels each at most.
constexpr float rowPitch = std::min(40.f, (hintY - 6.f - firstRowY) / OptionsSheet::rowCount);
// The rows' text keeps to its row, drawn smaller as more rows share the room.
constexpr unsigned rowSize = rowPitch >= 26.f ? 20u : static_cast<unsigned>(rowPitch) - 6u;
// With 20 rows, for example, the pitch is 420 / 20 = 21, the text size 21 - 6 = 15, and the text
// starts 2 pixels below its row's top.
constexpr float textDown = (rowPitch - static_cast<float>(rowSize)) / 2.f - 1.f; // from a row's top to its text's top
constexpr float labelX = 24.f;
constexpr float labelWidth = 176.f;
constexpr float lessX = 208.f;
constexpr float moreRight = 382.f;
constexpr float valueMiddle = 295.f;
constexpr float valueWidth = 150.f;
constexpr float barX = 230.f;
// Ninety pixels for 0 to 100, so one volume step of 10 is 9 pixels of bar.
constexpr float barWidth = 90.f;
constexpr float barHeight = 12.f;
constexpr float numberRight = 362.f;
constexpr unsigned smallSize = 14;
constexpr float notSavedY = 556.f;

const sf::Color litColour = sf::Color::Cyan;
const sf::Color arrowColour(150, 170, 190);
const sf::Color hintColour(170, 180, 190);
const sf::Color notSavedColour(255, 150, 110);
const sf::Color choosingColour(255, 230, 120);

// A text too wide for its place is drawn smaller, down to this size.
constexpr unsigned smallestSize = 10;

void place(sf::Text& text, const sf::Font& font, unsigned size, const std::string& string)
{
    Wording::setUp(text, font, size, Wording::fromUtf8(string));
}

// A generous target for a pointer: the arrows are small.
sf::FloatRect around(const sf::Text& text)
{
    // An arrow of 12 x 14 gets a target of 28 x 34. That may be taller than a row, but
    // handleClick() only sees clicks that already fell inside the lit row.
    const sf::FloatRect bounds = text.getGlobalBounds();
    return {bounds.left - 8.f, bounds.top - 10.f, bounds.width + 16.f, bounds.height + 20.f};
}

// The words come from the catalogue installed at the time of the call, so labels must be asked for
// again after a change of language; settle() does so through layOut().
const char* label(int row)
{
    switch (row) {
    case Settings::Volume:
        return _("Volume");
    case Settings::Ambience:
        return _("Ambience");
    case Settings::Fullscreen:
        return _("Full screen at start");
    case Settings::Language:
        return _("Language");
    case Settings::Mouse:
        return _("Mouse in games");
    case Settings::Hints:
        return _("Hints in first games");
    case Settings::BackgroundFps:
        return _("Menu in background");
    case Settings::Name:
        return _("Name for best games");
    case Settings::Speed:
        return _("Game speed");
    case Settings::OneSwitch:
        return _("One switch");
    case Settings::Flashes:
        return _("Flashes");
    case Settings::Ghost:
        return _("Ghost in races");
    case Settings::Panning:
        return _("Stereo by lane");
    case Settings::Speech:
        return _("Spoken menus");
    case Settings::Left:
        return _("Left");
    case Settings::Down:
        return _("Down");
    case Settings::Right:
        return _("Right");
    case Settings::Pause:
        return _("Pause");
    case Settings::Mute:
        return _("Mute");
    default:
        return _("Defaults");
    }
}

} // namespace

int OptionsSheet::backgroundStep(int fps, int way)
{
    // The rates the sheet offers, slowest first; the full rate last.
    constexpr int rates[] = {5, 10, 15, 20, 30, 0};
    constexpr int count = static_cast<int>(sizeof rates / sizeof rates[0]);
    // A rate the player wrote in the file counts as the first offered above or at it.
    int at = count - 1;
    // Zero, the full rate, and rates above 30 match nothing here and stay at the last entry. A
    // rate of 12 stands at 15, so a step from it goes to 10 or to 20.
    for (int i = 0; i < count - 1; ++i)
        if (fps != 0 && fps <= rates[i]) {
            at = i;
            break;
        }
    // The ends hold rather than wrap: 5 stepped slower stays 5 and 0 stepped faster stays 0, which
    // step() then takes for no change.
    return rates[std::clamp(at + way, 0, count - 1)];
}

// The window, font, settings and sounds are kept as references and must outlive the sheet; the
// path is its own. Texts are not laid out here but in enter().
OptionsSheet::OptionsSheet(
    const sf::RenderWindow& window, const sf::Font& font, Settings& settings, SoundBank& sounds, std::string path)
    : Sheet(ScreenState::Options), window(window), font(font), settings(settings), sounds(sounds), path(std::move(path))
{
    // Bar 0 belongs to row 0 and bar 1 to row 1, so the two volume settings have to stay the first
    // two ids. Positions are set once, as rows never move; refresh() changes the sizes alone.
    for (std::size_t bar = 0; bar < barFrames.size(); ++bar) {
        barFrames[bar].setSize({barWidth, barHeight});
        barFrames[bar].setFillColor(sf::Color(255, 255, 255, 30));
        barFrames[bar].setOutlineColor(arrowColour);
        barFrames[bar].setOutlineThickness(1.f);
        barFrames[bar].setPosition(
            barX, firstRowY + rowPitch * static_cast<float>(bar) + std::round((rowPitch - barHeight) / 2.f));
        barFills[bar].setPosition(barFrames[bar].getPosition());
    }
    litBand.setFillColor(sf::Color(255, 255, 255, 28));
    litBand.setSize({376.f, rowPitch - 4.f});
}

// This swaps the catalogue but touches no text on screen. An sf::Text keeps the string it was
// given, so whoever calls this with a sheet open must lay it out again.
void OptionsSheet::speak(const Settings& settings)
{
    Catalogue catalogue;
    // English, or a catalogue that won't read, speaks the code's own texts.
    catalogue.read(Language::cataloguePath(settings.language()));
    Catalogue::install(std::move(catalogue));
}

void OptionsSheet::enter()
{
    // Loaded when the sheet is first wanted, so that a missing drip is
    // logged as the game logs it, when it is to be heard. Without it the
    // volume still changes; only its sample is silent.
    sounds.loadSample();
    // These are reset before layOut(), since its refresh() reads lit and choosingKey to pick the
    // value texts and the first hint. `unsaved` is left alone, so the notice of a failed save is
    // still there when the sheet opens again.
    lit = 0;
    choosingKey = false;
    backLit = false;
    layOut();
}

void OptionsSheet::layOut()
{
    place(title, font, 30, _("Options"));
    centre(title, titleY);
    for (int row = 0; row < rowCount; ++row) {
        Line& line = lines[static_cast<std::size_t>(row)];
        const float top = firstRowY + rowPitch * static_cast<float>(row);
        line.area = {12.f, top, 376.f, rowPitch};
        place(line.label, font, rowSize, label(row));
        // Fitting may make the text smaller, so it comes before anything that measures or places
        // it by its width.
        Wording::fitWidth(line.label, labelWidth, smallestSize);
        line.label.setPosition(labelX, top + textDown);
        // A row that doesn't step gets empty arrows rather than none, so a row that had them in no
        // case keeps old ones and the drawing needs no special case.
        place(line.less, font, rowSize, steps(row) ? "\xE2\x97\x84" : "");
        place(line.more, font, rowSize, steps(row) ? "\xE2\x96\xBA" : "");
        line.less.setPosition(lessX, top + textDown);
        line.more.setPosition(moreRight - line.more.getLocalBounds().width, top + textDown);
    }
    place(hints[1], font, smallSize, _("Escape, Backspace or O: back to the menu"));
    Wording::fitWidth(hints[1], 380.f, smallestSize);
    centre(hints[1], hintY + 20.f);
    place(notSaved, font, smallSize, _("Could not save: these settings last until the game closes."));
    Wording::fitWidth(notSaved, 380.f, smallestSize);
    centre(notSaved, notSavedY);
    // The values, the first hint and the bars are still missing at this point; refresh() sets
    // them, in the language just used above.
    refresh();
}

void OptionsSheet::refresh()
{
    for (int row = 0; row < rowCount; ++row) {
        Line& line = lines[static_cast<std::size_t>(row)];
        const float top = firstRowY + rowPitch * static_cast<float>(row);
        std::string value;
        // The order of the cases matters. The prompt for a key goes before the row's own value, a
        // missing sound device before a volume's number, and the zero of ghost, background rate
        // and language before their general forms. What falls through to the end is a key row: its
        // keys' names joined by commas, leaving out keys without a name.
        if (row == defaultsRow)
            value = "";
        else if (choosingKey && row == lit)
            value = _("press a key");
        else if (isBar(row) && !SoundDevice::present())
            value = _("no sound device");
        else if (isBar(row))
            value = std::to_string(settings.number(row));
        else if (isSwitch(row))
            value = settings.number(row) != 0 ? _("On") : _("Off");
        else if (row == Settings::Ghost && settings.ghost() == 0)
            value = _("hidden");
        else if (row == Settings::Ghost)
            value = std::to_string(settings.ghost()) + " %";
        else if (row == Settings::BackgroundFps && settings.backgroundFps() == 0)
            value = _("full rate");
        else if (row == Settings::BackgroundFps)
            // TRANSLATORS: frames a second, as in "20 fps".
            value = Wording::fill(_("%s fps"), {std::to_string(settings.backgroundFps())});
        else if (row == Settings::Name)
            // TRANSLATORS: the options' name row before a best game was named.
            value = settings.name().empty() ? _("none") : settings.name();
        else if (row == Settings::Speed)
            value = std::to_string(settings.speed()) + " %";
        else if (row == Settings::Language && settings.number(row) == 0)
            value = _("System");
        else if (row == Settings::Language)
            // Each language by its own name, which the catalogue spoken now,
            // the chosen one's, gives.
            //
            // TRANSLATORS: the name of this catalogue's language in that
            // language, as the options show it: "Polski".
            value = _("English");
        else {
            for (int key : settings.keys(row))
                if (const char* name = KeyNames::name(key))
                    value += (value.empty() ? "" : ", ") + std::string(name);
        }
        place(line.value, font, rowSize, value);
        // Between the arrows, clear of them.
        const float width = row >= Settings::firstAction            ? 380.f - lessX
                            : isBar(row) && !SoundDevice::present() ? valueWidth - 24.f
                                                                    : valueWidth;
        // The width lies half on each side of valueMiddle: 150 covers 220 to 370, between the
        // arrows. Rows from firstAction on have no arrows and get 172, from 209 to 381.
        Wording::fitWidth(line.value, width, smallestSize);
        // A text's visible part may begin a little right of its origin, so bounds.left is taken
        // off as well. A number 40 wide with left 2 is put at 362 - 40 - 2 = 320 and its digits
        // end exactly at 362.
        const sf::FloatRect bounds = line.value.getLocalBounds();
        if (isBar(row) && SoundDevice::present())
            line.value.setPosition(numberRight - bounds.width - bounds.left, top + textDown);
        else
            line.value.setPosition(std::round(valueMiddle - bounds.width / 2.f - bounds.left), top + textDown);
    }
    // While a key is awaited, the first hint says what to do.
    const char* first = choosingKey ? _("Press the new key; Escape keeps the old ones")
                                    : _("Up, Down: row   Left, Right: change   Enter: set a key");
    place(hints[0], font, smallSize, first);
    Wording::fitWidth(hints[0], 380.f, smallestSize);
    centre(hints[0], hintY);
    // Without a sound device the volumes' rows say so where their bars stand.
    for (int bar = 0; bar < 2; ++bar) {
        // The bar's index serves as the setting's id. A volume of 70 gives a share of 0.7 and a
        // fill 63 pixels long.
        const float share = SoundDevice::present() ? static_cast<float>(settings.number(bar)) / 100.f : 0.f;
        barFills[static_cast<std::size_t>(bar)].setSize({barWidth * share, barHeight});
        // Size and outline are set either way at each refresh, so the frames follow what the sound
        // device's state is now.
        barFrames[static_cast<std::size_t>(bar)].setSize(
            SoundDevice::present() ? sf::Vector2f(barWidth, barHeight) : sf::Vector2f());
        barFrames[static_cast<std::size_t>(bar)].setOutlineThickness(SoundDevice::present() ? 1.f : 0.f);
    }
}

Page::Answer OptionsSheet::handleEvent(const sf::Event& event, bool leftButtonDown)
{
    // No `moved` is passed, so a key or the mouse gives a cue only when it leads back to the menu.
    // The one switch's methods ask for the move cue themselves.
    return answer(ScreenState::Options, handle(event, leftButtonDown));
}

ScreenState OptionsSheet::handle(const sf::Event& event, bool leftButtonDown)
{
    const ScreenState self = ScreenState::Options;
    if (event.type == sf::Event::Closed) {
        // An earlier save failed, so the file gets one more try before the sheet is left.
        if (unsaved)
            save();
        return leftButtonDown ? ScreenState::Menu : ScreenState::Exit;
    }
    if (event.type == sf::Event::KeyPressed) {
        if (!choosingKey)
            return handleKey(event.key.code);
        const sf::Keyboard::Key key = event.key.code;
        // Cleared before settle() or refresh(), which would otherwise still show the prompt in
        // place of the row's keys.
        choosingKey = false;
        // Escape keeps the keys; so does Backspace, a pad's B, which no pad player means as a key.
        if (key != sf::Keyboard::Escape && key != sf::Keyboard::BackSpace && key != sf::Keyboard::Unknown) {
            settings.bindKey(lit, static_cast<int>(key));
            settle(lit);
        } else {
            refresh();
        }
        return self;
    }
    // While a key is awaited the pointer must not move `lit`, because the key is bound to the row
    // that is lit when it arrives.
    if (event.type == sf::Event::MouseMoved && !choosingKey) {
        // Events carry window pixels, while the rows' areas are in layout coordinates; the
        // window's current view converts between them.
        const sf::Vector2f pointer = window.mapPixelToCoords({event.mouseMove.x, event.mouseMove.y});
        for (int row = 0; row < rowCount; ++row)
            if (lines[static_cast<std::size_t>(row)].area.contains(pointer)) {
                lit = row;
                backLit = false;
            }
    }
    if (event.type == sf::Event::MouseButtonPressed && event.mouseButton.button == sf::Mouse::Left) {
        const sf::Vector2f at = window.mapPixelToCoords({event.mouseButton.x, event.mouseButton.y});
        if (choosingKey) {
            // A click while a key is awaited only gives up the waiting.
            choosingKey = false;
            refresh();
            return self;
        }
        for (int row = 0; row < rowCount; ++row)
            if (lines[static_cast<std::size_t>(row)].area.contains(at)) {
                // handleClick() works on the lit row, so the clicked one is lit first.
                lit = row;
                handleClick(at);
                return self;
            }
        // Like the other sheets, a click beside everything closes it.
        return ScreenState::Menu;
    }
    return self;
}

// Goes through the rows from 0 to defaultsRow, then the way back, then row 0 again. On the way
// back `lit` stays at defaultsRow and backLit alone tells the two stops apart.
Page::Answer OptionsSheet::switchStep()
{
    if (backLit)
        lit = 0;
    else if (lit == defaultsRow)
        backLit = true;
    else
        ++lit;
    // Row 0 is reached here only from the way back, so this is where that stop ends.
    if (lit == 0)
        backLit = false;
    return answer(ScreenState::Options, ScreenState::Options, true);
}

// A long press that chooses. Key rows do nothing, since binding needs a keyboard, yet still answer
// with the move cue.
Page::Answer OptionsSheet::switchChoice()
{
    if (backLit) {
        backLit = false;
        if (unsaved)
            save();
        return answer(ScreenState::Options, ScreenState::Menu);
    }
    if (steps(lit) && !isSwitch(lit) && lit != Settings::Language) {
        // A number's next step, and from its top back to its bottom.
        const int was = settings.number(lit);
        step(lit, +1);
        // An unchanged number after a step up means the row was at its top, so it goes to its
        // lowest value. step() settled nothing in that case; settle() is called here, and only if
        // the number really differs.
        if (settings.number(lit) == was) {
            settings.setNumber(lit, Settings::rows[static_cast<std::size_t>(lit)].low);
            if (settings.number(lit) != was)
                settle(lit);
        }
    } else if (!Settings::isAction(lit)) {
        choose(lit);
    }
    return answer(ScreenState::Options, ScreenState::Options, true);
}

ScreenState OptionsSheet::handleKey(sf::Keyboard::Key key)
{
    using K = sf::Keyboard;
    // Any key leaves the one switch's stop on the way back, and the highlight returns to the row
    // in `lit`.
    backLit = false;
    if (key == K::Escape || key == K::BackSpace || key == K::O) {
        if (unsaved)
            save();
        return ScreenState::Menu;
    }
    // Up and Down stop at the first and last row, unlike switchStep(), which goes round.
    if (key == K::Up || key == K::W)
        lit = std::max(0, lit - 1);
    else if (key == K::Down || key == K::S)
        lit = std::min(rowCount - 1, lit + 1);
    else if (key == K::Left || key == K::A)
        step(lit, -1);
    else if (key == K::Right || key == K::D)
        step(lit, +1);
    else if (key == K::Enter || key == K::Space)
        choose(lit);
    return ScreenState::Options;
}

// The bar is tried before the arrows, whose targets reach 8 pixels past their glyphs. After those,
// a row with arrows is chosen by a click on its value, and a row without them by a click anywhere
// on it.
void OptionsSheet::handleClick(sf::Vector2f at)
{
    const Line& line = lines[static_cast<std::size_t>(lit)];
    if (isBar(lit) && at.x >= barX && at.x <= barX + barWidth) {
        // A click on the bar sets the volume there, to the nearest step.
        const int share = static_cast<int>(std::lround((at.x - barX) / barWidth * (100.f / volumeStep))) * volumeStep;
        if (share != settings.number(lit)) {
            settings.setNumber(lit, share);
            settle(lit);
        }
    } else if (steps(lit) && around(line.less).contains(at))
        step(lit, -1);
    else if (steps(lit) && around(line.more).contains(at))
        step(lit, +1);
    else if (!isBar(lit) && (lit == defaultsRow || line.value.getGlobalBounds().contains(at) || !steps(lit)))
        choose(lit);
}

void OptionsSheet::step(int row, int way)
{
    // The name, the key rows and Defaults have no value to step, so Left and Right pass over them.
    if (!steps(row))
        return;
    const int was = settings.number(row);
    // Speed goes to a multiple of 10 by whole division: from 95 up is (9 + 1) * 10 = 100 and down
    // is 94 / 10 * 10 = 90, while from 100 down is 99 / 10 * 10 = 90. A switch flips whichever way
    // it is stepped.
    if (isBar(row))
        settings.setNumber(row, was + way * volumeStep);
    else if (isSwitch(row))
        settings.setNumber(row, was == 0 ? 1 : 0);
    else if (row == Settings::BackgroundFps)
        settings.setNumber(row, backgroundStep(was, way));
    else if (row == Settings::Speed)
        // A speed the player wrote between the steps goes to the next step that way.
        settings.setNumber(row, way > 0 ? (was / speedStep + 1) * speedStep : (was - 1) / speedStep * speedStep);
    else if (row == Settings::Ghost)
        settings.setNumber(row, was + way * volumeStep);
    else {
        const Settings::Row& choices = Settings::rows[static_cast<std::size_t>(row)];
        const int count = choices.high - choices.low + 1;
        // Goes round at both ends. With choices 0 to 2, up from 2 gives (2 + 1 + 3) % 3 = 0 and
        // down from 0 gives (0 - 1 + 3) % 3 = 2; adding count keeps the remainder from going
        // negative.
        settings.setNumber(row, choices.low + (was - choices.low + way + count) % count);
    }
    // The number is read back rather than assumed, so a step that changed nothing neither saves
    // nor plays the sample.
    if (settings.number(row) != was)
        settle(row);
}

// Volumes, speed, background rate and ghost have no case here, so Enter on them does nothing.
void OptionsSheet::choose(int row)
{
    if (isSwitch(row) || row == Settings::Language)
        step(row, +1);
    else if (Settings::isAction(row)) {
        // Nothing is changed or saved yet; handle() binds the next key pressed, or gives up the
        // waiting.
        choosingKey = true;
        refresh();
    } else if (row == Settings::Name && !settings.name().empty()) {
        // The name is given on the sheet of a best game; here it is only forgotten.
        settings.setText(Settings::Name, "");
        settle(Settings::Name);
    } else if (row == defaultsRow && settings != Settings()) {
        // Assigned through the reference, so the owner's object itself goes back to the defaults,
        // keys and name included.
        settings = Settings();
        settle(defaultsRow);
    }
}

void OptionsSheet::settle(int id)
{
    // The volume is set before the sample plays, so that the sample is heard at the new volume.
    // Defaults sets it too, but silently.
    if (id == Settings::Volume || id == defaultsRow)
        sounds.setVolume(settings.volume());
    if (id == Settings::Volume)
        sounds.playSample();
    if (id == Settings::Language || id == defaultsRow) {
        // The new catalogue has to be installed before layOut() asks for the words. layOut()
        // refreshes the values as well, so the other branch isn't needed then.
        speak(settings);
        layOut();
    } else {
        refresh();
    }
    save();
    // Last of all, so the owner finds the change applied, shown and its save tried. Calling an
    // empty std::function would throw, hence the test.
    if (changed)
        changed(id);
}

void OptionsSheet::save()
{
    // A later save that works clears the flag, and with it the notice listContent() adds.
    unsaved = !settings.write(path);
}

// Colours follow `lit`, backLit and choosingKey anew each frame, so code that moves the highlight
// need not recolour anything.
void OptionsSheet::update(float, sf::Vector2f)
{
    for (int row = 0; row < rowCount; ++row) {
        Line& line = lines[static_cast<std::size_t>(row)];
        const bool on = row == lit && !backLit;
        line.label.setFillColor(on ? litColour : sf::Color::White);
        line.value.setFillColor(on && choosingKey ? choosingColour : on ? litColour : sf::Color::White);
        line.less.setFillColor(on ? litColour : arrowColour);
        line.more.setFillColor(on ? litColour : arrowColour);
    }
    for (std::size_t bar = 0; bar < barFills.size(); ++bar)
        barFills[bar].setFillColor(static_cast<int>(bar) == lit && !backLit ? litColour : sf::Color(200, 210, 220));
    for (sf::Text& hint : hints)
        hint.setFillColor(hintColour);
    // The way back is the line that tells it.
    if (backLit)
        hints[1].setFillColor(litColour);
    notSaved.setFillColor(notSavedColour);
    // The band is 4 pixels lower than a row and stands 2 below its top: at a pitch of 21, row 3
    // starts at 143 and its band runs from 145 to 162. On the way back it is centred on the second
    // hint.
    const float bandTop =
        backLit ? hints[1].getGlobalBounds().top + hints[1].getGlobalBounds().height / 2.f - (rowPitch - 4.f) / 2.f
                : firstRowY + rowPitch * static_cast<float>(lit) + 2.f;
    litBand.setPosition(12.f, bandTop);
}

std::string OptionsSheet::spokenLines() const
{
    return wordsOf(title);
}

std::string OptionsSheet::spokenLit() const
{
    const Line& line = lines[static_cast<std::size_t>(lit)];
    // Taken from the text on screen, so the prompt for a key or a missing sound device is spoken
    // as well. Defaults has no value and gives its label alone.
    const std::string value = wordsOf(line.value);
    return value.empty() ? wordsOf(line.label) : wordsOf(line.label) + ", " + value;
}

void OptionsSheet::listContent(PieceList& pieces, float) const
{
    pieces.add(title);
    // Listed before the rows' texts so that it lies beneath them.
    pieces.add(litBand);
    for (const Line& line : lines)
        for (const sf::Text* text : {&line.label, &line.value, &line.less, &line.more})
            pieces.add(*text);
    for (std::size_t bar = 0; bar < barFrames.size(); ++bar) {
        // The frame goes first, so the fill is drawn over it.
        pieces.add(barFrames[bar]);
        pieces.add(barFills[bar]);
    }
    for (const sf::Text& hint : hints)
        pieces.add(hint);
    if (unsaved)
        pieces.add(notSaved);
}
