/*
 * Gives menu pages their default behaviour: silent, without per-frame work, and with one switch
 * played as Down and Enter through the page's own handleEvent(). draw() passes the listed pieces
 * straight to a PieceDrawer at the target's pixel scale.
 */
#include "app/Page.hpp"

#include "app/PieceDrawer.hpp"
#include "app/PixelText.hpp"
#include "app/Screen.hpp"
#include "gameplay/Wording.hpp"

Page::~Page() = default;

void Page::enter() {}

void Page::update(float, sf::Vector2f) {}

std::string Page::spokenLines() const
{
    return "";
}

std::string Page::spokenLit() const
{
    return "";
}

std::string Page::wordsOf(const sf::Text& text)
{
    return Wording::toUtf8(text.getString());
}

void Page::draw(sf::RenderTarget& target) const
{
    PieceDrawer drawer(target);
    listPieces(drawer, PixelText::pixelScale(target));
}

namespace {

sf::Event pressed(sf::Keyboard::Key key)
{
    sf::Event event{};
    event.type = sf::Event::KeyPressed;
    event.key.code = key;
    return event;
}

} // namespace

Page::Answer Page::switchStep()
{
    return handleEvent(pressed(sf::Keyboard::Down), false);
}

Page::Answer Page::switchChoice()
{
    return handleEvent(pressed(sf::Keyboard::Enter), false);
}

bool Page::takesEveryKey() const
{
    return false;
}

Page::Answer Page::answer(ScreenState self, ScreenState next, bool moved)
{
    // Leaving the program gives no choice cue, though it leads elsewhere.
    if (next != self && next != ScreenState::Exit)
        return {next, Answer::Cue::Choice};
    return {next, moved ? Answer::Cue::Move : Answer::Cue::None};
}

void Page::centre(sf::Text& text, float y)
{
    // The width is measured now, so set the string and size first: 120 wide in a 400 layout starts
    // at 140.
    const float half = static_cast<float>(Screen::sceneWidth / 2);
    text.setPosition(half - 0.5f * text.getGlobalBounds().width, y);
}
