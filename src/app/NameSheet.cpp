/*
 * Lets the player name the games in waiting one after another, front first. enter() calls begin(),
 * which proposes the stored name and lays out the texts and cells; handleEvent() then turns text,
 * keys and clicks into edits of name and cursor, which layOutName() carries over to what is drawn.
 * keep() renames the game in BestTable, takes it off waiting, and either calls begin() for the
 * next one or leads on to the statistics. Games belong in waiting before enter() is called, since
 * begin() reads its front.
 */
#include "app/NameSheet.hpp"

#include "app/Screen.hpp"
#include "files/BestTable.hpp"
#include "files/Catalogue.hpp"
#include "gameplay/GameMode.hpp"
#include "gameplay/Wording.hpp"

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cmath>

namespace {

const sf::Color hintColour(170, 180, 190);
const sf::Color cellColour(255, 255, 255, 24);
const sf::Color cellLit(120, 220, 255, 90);
const sf::Color refusalColour(255, 150, 110);
const sf::Color placeColour(255, 215, 64);
constexpr unsigned smallestSize = 10;

// The name without the blanks at its ends.
sf::String trimmed(const sf::String& text)
{
    // Both ends are found before anything is cut: in "  BOB " begin stops at 2 and end at 5, so
    // three characters are kept. With blanks alone begin meets end and the result is empty, which
    // keep() takes as no name.
    std::size_t begin = 0;
    std::size_t end = text.getSize();
    while (begin < end && text[begin] == ' ')
        ++begin;
    while (end > begin && text[end - 1] == ' ')
        --end;
    return text.substring(begin, end - begin);
}

NameSheet::Cell cellOf(sf::Uint32 letter, NameSheet::Cell::Kind kind)
{
    NameSheet::Cell cell;
    cell.letter = letter;
    cell.kind = kind;
    return cell;
}

} // namespace

// The window, font and settings are held by reference, so all three must outlive the sheet. Its
// texts stay empty until enter() lays them out.
NameSheet::NameSheet(const sf::RenderWindow& window, const sf::Font& font, Settings& settings, std::string settingsPath)
    : Sheet(ScreenState::Name), window(window), font(font), settings(settings), settingsPath(std::move(settingsPath))
{}

sf::String NameSheet::capitals()
{
    // TRANSLATORS: the capitals a pad's Up and Down run through when a name
    // is entered, in your alphabet's order, with every letter of your language.
    return Wording::fromUtf8(_("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
}

sf::String NameSheet::smallLetters()
{
    // TRANSLATORS: the same letters as small letters, in the same order.
    return Wording::fromUtf8(_("abcdefghijklmnopqrstuvwxyz"));
}

bool NameSheet::shows(const sf::Font& font, sf::Uint32 character)
{
    if (character == ' ')
        return true;
    // Control characters (below 0x20, and 0x7F to 0x9F) and values past the end of Unicode are
    // turned away before the font is asked for a glyph.
    if (character < 0x20 || (character >= 0x7F && character < 0xA0) || character > 0x10FFFF)
        return false;
    // SFML has no word for a glyph the font lacks: it gives the font's own
    // "missing" glyph then, the one a code point no font holds gets.
    constexpr unsigned size = 24;
    const sf::Glyph& glyph = font.getGlyph(character, size, false);
    // A glyph without area would put an invisible character in the name, so a blank other than the
    // plain space, such as the no-break space 0xA0, is refused here.
    if (glyph.bounds.width <= 0.f || glyph.bounds.height <= 0.f)
        return false;
    const sf::Glyph& missing = font.getGlyph(0x10FFFF, size, false);
    // Different measures already prove that this isn't the missing glyph, which spares the texture
    // copy below. Equal measures prove nothing, as a real letter may happen to have the same box.
    if (glyph.advance != missing.advance || glyph.bounds != missing.bounds
        || glyph.textureRect.width != missing.textureRect.width
        || glyph.textureRect.height != missing.textureRect.height)
        return true;
    // The copy has to follow both getGlyph() calls, because they are what draws the two glyphs
    // into the font's texture for this size. It is costly, so it is left for the glyphs that
    // measurements can't tell apart.
    const sf::Image page = font.getTexture(size).copyToImage();
    for (int y = 0; y < glyph.textureRect.height; ++y)
        for (int x = 0; x < glyph.textureRect.width; ++x) {
            const auto at = [&](const sf::IntRect& rect) {
                return page.getPixel(static_cast<unsigned>(rect.left + x), static_cast<unsigned>(rect.top + y));
            };
            if (at(glyph.textureRect) != at(missing.textureRect))
                return true;
        }
    return false;
}

void NameSheet::enter()
{
    cursor = 0;
    litCell = -1;
    begin();
}

// Runs for each game, from enter() and again from keep(), so it also resets what the game before
// left behind: the name, the cursor, the refusal and the held Backspace.
void NameSheet::begin()
{
    // The last name given, unless the font can't show it (a name written in
    // the settings by hand).
    name = Wording::fromUtf8(settings.name());
    for (sf::Uint32 c : name)
        if (!shows(font, c))
            name.clear();
    cursor = name.getSize();
    emptiedByHeldKey = false;
    refusal.setString("");

    Wording::setUp(title, font, 30, Wording::fromUtf8(_("New best game!")));
    centre(title, 40.f);
    // front() of an empty vector is undefined, so with nothing waiting the line is made from a
    // blank Entry.
    const Entry entry = waiting.empty() ? Entry{} : waiting.front();
    // TRANSLATORS: the mode, the place in its table (1-10) and the score.
    Wording::setUp(placeLine, font, 18,
        Wording::fromUtf8(Wording::fill(_("%s: place %s, score %s"),
            {_(GameMode::name(entry.mode)), std::to_string(entry.place), std::to_string(entry.score)})));
    placeLine.setFillColor(placeColour);
    Wording::fitWidth(placeLine, 380.f, smallestSize);
    centre(placeLine, 88.f);

    field.setSize({320.f, 48.f});
    field.setPosition(40.f, fieldTop);
    field.setFillColor(sf::Color(255, 255, 255, 30));
    field.setOutlineColor(sf::Color(150, 170, 190));
    field.setOutlineThickness(1.f);
    Wording::setUp(nameText, font, 28, "");
    cursorMark.setFillColor(sf::Color::Cyan);
    Wording::setUp(refusal, font, 14, "");
    refusal.setFillColor(refusalColour);

    // The alphabet, a space, delete and OK, eight to a row.
    cells.clear();
    const sf::String letters = capitals();
    // A letter the font lacks gets no cell, so the grid offers nothing that type() would refuse.
    for (sf::Uint32 c : letters)
        if (shows(font, c))
            cells.push_back(cellOf(c, Cell::Kind::Letter));
    cells.push_back(cellOf(' ', Cell::Kind::Letter));
    cells.push_back(cellOf(0, Cell::Kind::Delete));
    cells.push_back(cellOf(0, Cell::Kind::Ok));
    const float left = (static_cast<float>(Screen::sceneWidth) - columns * cellWidth) / 2.f;
    // Cells fill row by row: with 26 letters the space has index 26, so it stands in column 2 of
    // row 3, at y = 226 + 3 * 36 = 334. Six rows end at 442; a seventh would run to 478, past
    // hintTop, so an alphabet of more than 45 letters needs another layout.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        Cell& cell = cells[i];
        const float x = left + cellWidth * static_cast<float>(i % columns);
        const float y = gridTop + cellHeight * static_cast<float>(i / columns);
        cell.box.setSize({cellWidth - 4.f, cellHeight - 4.f});
        cell.box.setPosition(x + 2.f, y + 2.f);
        cell.box.setFillColor(cellColour);
        sf::String label;
        if (cell.kind == Cell::Kind::Delete)
            label = sf::String(L"\u2190");
        else if (cell.kind == Cell::Kind::Ok)
            label = Wording::fromUtf8(_("OK"));
        else if (cell.letter == ' ')
            // TRANSLATORS: the key on the name sheet that types a space; a short word.
            label = Wording::fromUtf8(_("space"));
        else
            label = sf::String(cell.letter);
        Wording::setUp(cell.label, font, 20, label);
        Wording::fitWidth(cell.label, cellWidth - 8.f, smallestSize);
        const sf::FloatRect bounds = cell.label.getLocalBounds();
        // Letters stand on one line; a word in a smaller size stands in the middle.
        const float down =
            cell.label.getCharacterSize() < 20 ? std::round((cellHeight - bounds.height) / 2.f - bounds.top) : 6.f;
        cell.label.setPosition(std::round(x + cellWidth / 2.f - bounds.left - bounds.width / 2.f), y + down);
    }

    const std::string lines[3] = {_("Type a name; Enter keeps it, Escape: no name"),
        _("Pad: Up/Down a letter, Left/Right move, A keeps, B deletes"), _("Mouse: click the letters, then OK")};
    for (int i = 0; i < 3; ++i) {
        Wording::setUp(hints[i], font, 14, Wording::fromUtf8(lines[i]));
        hints[i].setFillColor(hintColour);
        Wording::fitWidth(hints[i], 384.f, smallestSize);
        centre(hints[i], hintTop + 22.f * static_cast<float>(i));
    }
    // Comes last because it measures field and nameText, which are set up above.
    layOutName();
}

void NameSheet::layOutName()
{
    nameText.setString(name);
    const sf::FloatRect box = field.getGlobalBounds();
    nameText.setPosition(box.left + 12.f, box.top + 6.f);
    // The cursor underlines the character it stands on, or the room after the last.
    const sf::Vector2f at = nameText.findCharacterPos(cursor);
    float width = 16.f;
    // Under a character the mark reaches to where the next one starts, but is at least 6 wide so
    // that it can be seen under a narrow letter.
    if (cursor < name.getSize())
        width = std::max(6.f, nameText.findCharacterPos(cursor + 1).x - at.x);
    cursorMark.setSize({width, 3.f});
    cursorMark.setPosition(at.x, box.top + box.height - 8.f);
}

void NameSheet::refuse(const std::string& why)
{
    // Set up afresh at size 14 for each message, since fitWidth() may have made an earlier, longer
    // one smaller.
    Wording::setUp(refusal, font, 14, Wording::fromUtf8(why));
    Wording::fitWidth(refusal, 384.f, smallestSize);
    centre(refusal, fieldTop + 56.f);
}

void NameSheet::type(sf::Uint32 character)
{
    if (!shows(font, character)) {
        refuse(_("The game's font can't show that character: it can't be in a name"));
        return;
    }
    // The limit counts characters, not UTF-8 bytes: sf::String holds one element per code point,
    // so an accented letter takes one place.
    if (name.getSize() >= static_cast<std::size_t>(BestTable::longestName)) {
        refuse(_("A name has 12 characters at most"));
        return;
    }
    refusal.setString("");
    // The character goes in before the one under the cursor, and the cursor moves past it: X typed
    // at cursor 1 of "AB" gives "AXB" with the cursor at 2.
    name.insert(cursor, sf::String(character));
    ++cursor;
    layOutName();
}

void NameSheet::erase()
{
    refusal.setString("");
    if (name.isEmpty())
        return;
    // Past the last character there is nothing under the cursor, so the last one goes. Elsewhere
    // the character under the cursor goes and the cursor stays: "ANNA" at cursor 1 becomes "ANA",
    // still at 1.
    if (cursor >= name.getSize()) {
        name.erase(name.getSize() - 1);
        cursor = name.getSize();
    } else {
        name.erase(cursor);
    }
    layOutName();
}

void NameSheet::turnLetter(int way)
{
    const sf::String upper = capitals();
    const sf::String lower = smallLetters();
    // The space closes the ring: after the last letter, before the first.
    const std::size_t ring = upper.getSize() + 1;
    const bool atEnd = cursor >= name.getSize();
    // Turning a letter at the end appends one, which a full name has no room for.
    if (atEnd && name.getSize() >= static_cast<std::size_t>(BestTable::longestName))
        return;
    const sf::Uint32 was = atEnd ? sf::Uint32(' ') : name[cursor];
    // The space has the index just after the last capital. A character in neither alphabet, such
    // as a digit, keeps this index and is turned as if it were a space.
    std::size_t index = upper.getSize();
    bool small = false;
    if (const std::size_t found = upper.find(sf::String(was)); found != sf::String::InvalidPos)
        index = found;
    else if (const std::size_t foundSmall = lower.find(sf::String(was)); foundSmall != sf::String::InvalidPos) {
        index = foundSmall;
        small = true;
    }
    sf::Uint32 next = ' ';
    // A letter the font can't show is passed over.
    for (std::size_t tries = 0; tries < ring; ++tries) {
        // Adding ring - 1 steps back without going below zero in an unsigned type. With 26 letters
        // the ring is 27: Up from the space gives (26 + 27 + 1) % 27 = 0, the first letter, and
        // Down from there gives (0 + 27 + 26) % 27 = 26, the space again.
        index = (index + ring + static_cast<std::size_t>(way > 0 ? 1 : ring - 1)) % ring;
        next = index == upper.getSize()           ? sf::Uint32(' ')
               : small && index < lower.getSize() ? lower[index]
                                                  : upper[index];
        if (shows(font, next))
            break;
    }
    refusal.setString("");
    // The cursor isn't moved after appending, so it now stands on the new letter and the next Up
    // or Down turns that one instead of adding another.
    if (atEnd)
        name += sf::String(next);
    else
        name[cursor] = next;
    layOutName();
}

ScreenState NameSheet::keep(bool withName)
{
    // Copied, not referenced, because the front of waiting is erased below while the entry's mode
    // is still needed.
    const Entry entry = waiting.empty() ? Entry{} : waiting.front();
    const sf::String given = withName ? trimmed(name) : sf::String();
    std::string stored = given.isEmpty() ? std::string(BestTable::noName) : Wording::toUtf8(given);
    // Text that BestTable doesn't accept as a name falls back to the dash, so the rename below is
    // never given it.
    if (!BestTable::isName(stored))
        stored = BestTable::noName;
    if (!waiting.empty()) {
        // The game is in the table as the dash already: only a name changes it.
        if (stored != BestTable::noName)
            BestTable::rename(entry.mode, entry.when, entry.replay, stored);
        // Has to come before begin(), which takes the new front as the game on show.
        waiting.erase(waiting.begin());
    }
    namedMode = entry.mode;
    storedName = stored;
    // The dash is never stored as the player's name, and the file is written only when the name
    // differs and setText() returns true. begin() reads the setting back, so a name given to one
    // game is proposed for the next.
    if (stored != BestTable::noName && stored != settings.name() && settings.setText(Settings::Name, stored))
        settings.write(settingsPath);
    if (waiting.empty())
        return ScreenState::Statistics;
    begin();
    return ScreenState::Name;
}

Page::Answer NameSheet::handleEvent(const sf::Event& event, bool)
{
    const ScreenState self = ScreenState::Name;
    ScreenState next = self;
    bool moved = false;
    if (event.type == sf::Event::Closed) {
        // What was typed is kept for the game on show, as if Enter had been
        // pressed; the games after it keep the dash they stand under.
        if (!waiting.empty())
            keep(true);
        waiting.clear();
        return answer(self, ScreenState::Exit);
    }
    if (event.type == sf::Event::TextEntered) {
        const sf::Uint32 c = event.text.unicode;
        // Enter, Backspace, Tab and Escape come as keys too.
        if (c >= 0x20 && c != 0x7F)
            type(c);
    } else if (event.type == sf::Event::KeyReleased && event.key.code == sf::Keyboard::BackSpace) {
        emptiedByHeldKey = false;
    } else if (event.type == sf::Event::KeyPressed) {
        using K = sf::Keyboard;
        switch (event.key.code) {
        case K::Enter:
            next = keep(true);
            break;
        case K::Escape:
            next = keep(false);
            break;
        case K::BackSpace:
            // An empty name ends the entry only on a fresh press. Without the flag, holding the
            // key to clear "BOB" would run on after the third repeat and leave the game nameless;
            // letting go clears the flag.
            if (name.isEmpty() && !emptiedByHeldKey) {
                next = keep(false);
            } else if (!name.isEmpty()) {
                erase();
                emptiedByHeldKey = name.isEmpty();
            }
            break;
        case K::Delete:
            // At the end erase() would take the last character, as Backspace does, so Delete has
            // to stop here.
            if (cursor < name.getSize())
                erase();
            break;
        case K::Left:
            cursor = cursor > 0 ? cursor - 1 : 0;
            moved = true;
            break;
        case K::Right:
            // The cursor may pass the last character only while there is room for another: a name
            // of 3 lets it reach 3, but a full name of 12 stops it at 11, on the last letter.
            cursor = std::min(cursor + 1, std::min(name.getSize(), std::size_t(BestTable::longestName - 1)));
            moved = true;
            break;
        case K::Home:
            cursor = 0;
            break;
        case K::End:
            cursor = name.getSize();
            break;
        case K::Up:
            turnLetter(+1);
            moved = true;
            break;
        case K::Down:
            turnLetter(-1);
            moved = true;
            break;
        // Letter keys end up here unused, as their characters come as TextEntered; taking both
        // would write each letter twice.
        default:
            break;
        }
        layOutName();
    } else if (event.type == sf::Event::MouseButtonPressed && event.mouseButton.button == sf::Mouse::Left) {
        // The event gives window pixels, while the cells and the field are laid out in scene
        // coordinates.
        const sf::Vector2f at = window.mapPixelToCoords({event.mouseButton.x, event.mouseButton.y});
        for (const Cell& cell : cells)
            if (cell.box.getGlobalBounds().contains(at)) {
                if (cell.kind == Cell::Kind::Ok)
                    next = keep(true);
                else if (cell.kind == Cell::Kind::Delete)
                    erase();
                else
                    type(cell.letter);
                // Needed for more than speed: keep() may call begin(), which rebuilds cells, and
                // the loop must not go on over the old ones.
                break;
            }
        if (field.getGlobalBounds().contains(at))
            for (std::size_t i = 0; i <= name.getSize(); ++i)
                if (nameText.findCharacterPos(i).x <= at.x)
                    cursor = i;
        layOutName();
    }
    return answer(self, next, moved);
}

void NameSheet::update(float, sf::Vector2f mouse)
{
    litCell = -1;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // mouse is compared as it comes, so the caller passes it in scene coordinates. Boxes stand
        // 4 apart, so one at most is lit, and between them litCell stays -1.
        const bool lit = cells[i].box.getGlobalBounds().contains(mouse);
        if (lit)
            litCell = static_cast<int>(i);
        cells[i].box.setFillColor(lit ? cellLit : cellColour);
    }
}

void NameSheet::listContent(PieceList& pieces, float) const
{
    // The order is the drawing order: the field goes before the name and each box before its
    // label, or they would cover the text.
    for (const sf::Text* text : {&title, &placeLine})
        pieces.add(*text);
    pieces.add(field);
    pieces.add(nameText);
    pieces.add(cursorMark);
    pieces.add(refusal);
    for (const Cell& cell : cells) {
        pieces.add(cell.box);
        pieces.add(cell.label);
    }
    for (const sf::Text& hint : hints)
        pieces.add(hint);
}

std::string NameSheet::spokenLines() const
{
    return wordsOf(title) + " " + wordsOf(placeLine) + ". " + wordsOf(hints[0]);
}
