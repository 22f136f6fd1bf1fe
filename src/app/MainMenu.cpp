/*
 * Runs the main menu: events, keys and a single switch all end in the same two values, highlighted
 * and selectedMode, and in a screen to go to, where ScreenState::Menu means staying. enter lays
 * the texts out and can be called again, keeping the highlight and the mode. update follows the
 * pointer and colours the texts from highlighted, so the handlers never colour anything
 * themselves. The numbers of highlighted run from the items through the two captions to the mode,
 * and screenOf turns them into screens.
 */
#include "app/MainMenu.hpp"

#include "app/Screen.hpp"
#include "app/ScreenState.hpp"
#include "files/Catalogue.hpp"
#include "files/Media.hpp"
#include "gameplay/Playfield.hpp"
#include "gameplay/Wording.hpp"

#include <algorithm>
#include <cmath>

MainMenu::MainMenu(const sf::RenderWindow& window, const sf::Font& font) : window(window), font(font)
{
    // Missing drop images leave the buttons blank; the menu works without them.
    dropTexture.loadFromFile(Media::images.drop);
    dimDropTexture.loadFromFile(Media::images.dimDrop);
    for (int k = 0; k < 3; ++k) {
        // The images are loaded before this because a sprite takes its rectangle from the size of
        // the first texture it is given; the swaps in selectMode keep that rectangle. The sprites
        // only point to the textures, which is why those are members too.
        modeButtons[k].setTexture(k == selectedMode - 1 ? dropTexture : dimDropTexture);
        modeButtons[k].setOrigin(8.f, 0.f);
        // The origin lies 8 pixels into the drop, so x is where that point stands: 160, 200 and
        // 240 on a scene 400 wide.
        modeButtons[k].setPosition(
            static_cast<float>(Screen::sceneWidth / 2) + modeDropPitch * static_cast<float>(k - 1), modeDropTop);
    }
}

void MainMenu::enter()
{
    title = sf::Text("Drizzlet", font, 50);
    title.setStyle(sf::Text::Bold);
    centre(title, 20.f);
    // The title is the game's name in every language.
    const char* labels[itemCount] = {N_("Play"), N_("Statistics"), N_("Credits"), N_("Exit")};
    // The labels are looked up on each enter and centred afterwards, since their width changes
    // with the words.
    for (int i = 0; i < itemCount; ++i) {
        items[i].setFont(font);
        items[i].setCharacterSize(itemSize);
        items[i].setString(Wording::translated(labels[i]));
        centre(items[i], firstItemTop + itemPitch * static_cast<float>(i));
    }
    modeLabel.setFont(font);
    modeLabel.setCharacterSize(25);
    // Choosing the same mode again sets the label's words and centres it, which needs the font and
    // size set just before.
    selectMode(selectedMode);
    // Spaced like the panel's painted captions, on an inset like theirs in
    // the middle of its empty lower box, level with "Exit".
    optionsBox.setSize({62.f, 32.f});
    optionsBox.setPosition(Playfield::panelX + 7.f, 482.f);
    optionsBox.setFillColor(sf::Color(16, 20, 26));
    optionsBox.setOutlineColor(sf::Color(58, 66, 80));
    optionsBox.setOutlineThickness(1.f);
    // Copied once the first inset is fully styled, so the two look alike; the copy stands at 530.
    todayBox = optionsBox;
    todayBox.move(0.f, 48.f);
    // The text is fitted before it is measured, as its bounds change with the size. Taking off
    // bounds.left and bounds.top centres the visible letters, which don't start at the text's own
    // origin, and rounding puts them on whole pixels so that small letters stay sharp.
    auto caption = [this](sf::Text& text, const sf::RectangleShape& inset, const std::string& words) {
        text.setFont(font);
        text.setCharacterSize(12);
        text.setLetterSpacing(1.3f);
        text.setString(Wording::fromUtf8(words));
        Wording::fitWidth(text, 56.f, 8);
        const sf::FloatRect bounds = text.getLocalBounds();
        const sf::FloatRect box = inset.getGlobalBounds();
        text.setPosition(std::round(box.left + (box.width - bounds.width) / 2.f - bounds.left),
            std::round(box.top + (box.height - bounds.height) / 2.f - bounds.top));
    };
    caption(optionsCaption, optionsBox, _("OPTIONS"));
    // TRANSLATORS: the menu's caption that plays today's rain; T is its key.
    caption(todayCaption, todayBox, _("TODAY (T)"));
}

ScreenState MainMenu::screenOf(int item)
{
    // In the order of the labels in enter: an item moved there has to move here as well. Whatever
    // is neither an item nor a caption, such as -1 or modeItem, gives Menu and so opens nothing.
    const ScreenState screens[itemCount] = {
        ScreenState::Play, ScreenState::Statistics, ScreenState::Credits, ScreenState::Exit};
    if (item == optionsItem)
        return ScreenState::Options;
    if (item == todayItem)
        return ScreenState::Today;
    return item >= 0 && item < itemCount ? screens[item] : ScreenState::Menu;
}

bool MainMenu::pressedOn(const sf::Event& event, const sf::FloatRect& bounds) const
{
    // The type is tested first because sf::Event is a union: mouseButton holds something
    // meaningful only for a mouse button event.
    if (event.type != sf::Event::MouseButtonPressed || event.mouseButton.button != sf::Mouse::Left)
        return false;
    return bounds.contains(window.mapPixelToCoords({event.mouseButton.x, event.mouseButton.y}));
}

Page::Answer MainMenu::handleEvent(const sf::Event& event, bool)
{
    // Kept from before the event, so that the end of the method can tell whether it changed
    // anything.
    const int wasHighlighted = highlighted;
    const int wasMode = selectedMode;
    ScreenState next = ScreenState::Menu;
    if (event.type == sf::Event::Closed
        || (event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::Escape)) {
        next = ScreenState::Exit;
    } else if (event.type == sf::Event::KeyPressed) {
        next = handleKey(event.key.code);
    } else if (event.type == sf::Event::MouseMoved) {
        pointAt(window.mapPixelToCoords({event.mouseMove.x, event.mouseMove.y}));
    } else {
        for (int i = 0; i < itemCount; ++i)
            if (pressedOn(event, items[i].getGlobalBounds())) {
                next = screenOf(i);
                break;
            }
        if (pressedOn(event, captionArea()))
            next = ScreenState::Options;
        if (pressedOn(event, todayArea()))
            next = ScreenState::Today;
    }
    // Offered every event, but only a left press on a drop has an effect. It has to come before
    // the comparison below, or a mode chosen by click would not count as a change.
    takeModeClick(event);
    // Heard: the mode changed, or the keys' or a pad's highlight moved; not
    // the pointer passing over the items.
    const bool moved =
        selectedMode != wasMode || (event.type == sf::Event::KeyPressed && highlighted != wasHighlighted);
    Answer said = answer(ScreenState::Menu, next, moved);
    said.mode = selectedMode;
    return said;
}

ScreenState MainMenu::handleKey(sf::Keyboard::Key key)
{
    // Any key takes the highlight over from the pointer, so that moving the pointer across empty
    // space no longer puts it out.
    pointerLit = false;
    // From -1 both directions start at the first item. After that the walk stops at either end, 0
    // and todayItem, and doesn't wrap. If the switch has left the highlight on modeItem (6), Up
    // and Down both lead back to 5.
    if (key == sf::Keyboard::Up || key == sf::Keyboard::W)
        highlighted = highlighted < 0 ? 0 : std::max(0, highlighted - 1);
    else if (key == sf::Keyboard::Down || key == sf::Keyboard::S)
        highlighted = highlighted < 0 ? 0 : std::min(todayItem, highlighted + 1);
    else if ((key == sf::Keyboard::Enter || key == sf::Keyboard::Space) && highlighted >= 0)
        return screenOf(highlighted);
    // Nothing pointed at yet: the first Enter only shows where the keys start.
    else if (key == sf::Keyboard::Enter || key == sf::Keyboard::Space)
        highlighted = 0;
    else if (key == sf::Keyboard::O)
        return ScreenState::Options;
    else if (key == sf::Keyboard::T)
        return ScreenState::Today;
    else if ((key == sf::Keyboard::Left || key == sf::Keyboard::A) && selectedMode > GameMode::Realistic)
        selectMode(selectedMode - 1);
    else if ((key == sf::Keyboard::Right || key == sf::Keyboard::D) && selectedMode < GameMode::Arcade)
        selectMode(selectedMode + 1);
    return ScreenState::Menu;
}

Page::Answer MainMenu::switchStep()
{
    pointerLit = false;
    // Seven places, 0 to 6, and unlike the arrow keys it wraps: from modeItem, (6 + 1) % 7 is 0.
    // One switch has no way to go back.
    highlighted = highlighted < 0 ? 0 : (highlighted + 1) % (modeItem + 1);
    Answer said = answer(ScreenState::Menu, ScreenState::Menu, true);
    said.mode = selectedMode;
    return said;
}

Page::Answer MainMenu::switchChoice()
{
    if (highlighted != modeItem) {
        // Nothing lit yet: the first choice only shows where the switch starts.
        const ScreenState next = highlighted < 0 ? ScreenState::Menu : screenOf(highlighted);
        highlighted = std::max(highlighted, 0);
        Answer said = answer(ScreenState::Menu, next, true);
        said.mode = selectedMode;
        return said;
    }
    // Steps through the modes in a ring: Arcade % Arcade + 1 is 1, the first mode again. The arrow
    // keys stop at either end instead.
    selectMode(selectedMode % GameMode::Arcade + 1);
    Answer said = answer(ScreenState::Menu, ScreenState::Menu, true);
    said.mode = selectedMode;
    return said;
}

int MainMenu::takeModeClick(const sf::Event& event)
{
    for (int k = 0; k < 3; ++k)
        if (pressedOn(event, modeButtons[k].getGlobalBounds()))
            selectMode(k + 1);
    return selectedMode;
}

void MainMenu::selectMode(int mode)
{
    // The old drop is dimmed before the new one is lit, so choosing the mode already chosen leaves
    // it lit. The mode is used as an index here and must be from 1 to 3.
    modeButtons[selectedMode - 1].setTexture(dimDropTexture);
    selectedMode = mode;
    modeButtons[selectedMode - 1].setTexture(dropTexture);
    modeLabel.setString(Wording::translated(GameMode::name(selectedMode)));
    centre(modeLabel, static_cast<float>(Screen::sceneHeight / 5));
}

void MainMenu::pointAt(sf::Vector2f pointer)
{
    int under = -1;
    for (int i = 0; i < itemCount; ++i)
        if (items[i].getGlobalBounds().contains(pointer))
            under = i;
    if (captionArea().contains(pointer))
        under = optionsItem;
    if (todayArea().contains(pointer))
        under = todayItem;
    // When the pointer is on nothing and the keys set the highlight, neither branch runs and it
    // stays.
    if (under >= 0) {
        highlighted = under;
        pointerLit = true;
    } else if (pointerLit) {
        // Off the items, the pointer puts out what it lit, but not what the keys did.
        highlighted = -1;
        pointerLit = false;
    }
}

void MainMenu::update(float, sf::Vector2f mouse)
{
    // One highlight for the pointer and the keys: the item the pointer comes
    // to (or rests on when the menu shows) is the one Enter opens, until a
    // key moves it on.
    if (!lastPointer || *lastPointer != mouse) {
        // Only a pointer that has moved since the last update counts. Without this test, one
        // resting on an item would take the highlight back on every update, and the keys could not
        // move it away.
        lastPointer = mouse;
        pointAt(mouse);
    }
    for (int i = 0; i < itemCount; ++i)
        items[i].setFillColor(i == highlighted ? sf::Color::Cyan : sf::Color::White);
    optionsCaption.setFillColor(highlighted == optionsItem ? sf::Color::Cyan : sf::Color(200, 210, 225));
    todayCaption.setFillColor(highlighted == todayItem ? sf::Color::Cyan : sf::Color(200, 210, 225));
    modeLabel.setFillColor(highlighted == modeItem ? sf::Color::Cyan : sf::Color::White);
}

void MainMenu::listPieces(PieceList& pieces, float) const
{
    pieces.add(title);
    for (const sf::Text& item : items)
        pieces.add(item);
    for (const sf::Sprite& button : modeButtons)
        pieces.add(button);
    pieces.add(modeLabel);
    // Each inset goes in before its caption, or it would cover the letters.
    pieces.add(optionsBox);
    pieces.add(optionsCaption);
    pieces.add(todayBox);
    pieces.add(todayCaption);
}

std::string MainMenu::spokenLines() const
{
    return wordsOf(title) + ". " + wordsOf(modeLabel);
}

std::string MainMenu::spokenLit() const
{
    if (highlighted == optionsItem)
        return _("Options");
    // The upper bound matters as much as the lower one: highlighted goes up to 6, while items has
    // four entries.
    return highlighted >= 0 && highlighted < itemCount ? wordsOf(items[highlighted]) : "";
}

sf::FloatRect MainMenu::captionArea() const
{
    // The inset and a little around it: the letters alone are a small target.
    const sf::FloatRect box = optionsBox.getGlobalBounds();
    return {box.left - 4.f, box.top - 6.f, box.width + 8.f, box.height + 12.f};
}

sf::FloatRect MainMenu::todayArea() const
{
    // With its outline the inset is 64 by 34, so the area is 72 by 46. The options caption's area
    // ends at 521 and this one starts at 523, so one point can't hit both; a taller margin would
    // make them overlap.
    const sf::FloatRect box = todayBox.getGlobalBounds();
    return {box.left - 4.f, box.top - 6.f, box.width + 8.f, box.height + 12.f};
}
