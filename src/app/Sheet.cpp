/*
 * Gives the sheets over the menu their common parts: a dark veil, a line saying how to get back
 * and the events that close them. A subclass supplies its own pieces through listContent and may
 * take events for itself before passing the rest on to handleEvent here.
 */
#include "app/Sheet.hpp"

#include "app/Screen.hpp"
#include "app/ScreenState.hpp"
#include "files/Catalogue.hpp"

Sheet::Sheet(ScreenState self)
    : overlay(sf::Vector2f(static_cast<float>(Screen::sceneWidth), static_cast<float>(Screen::sceneHeight))), self(self)
{
    // 220 of 255 is about 86 % opaque, so the menu still shows faintly through.
    overlay.setFillColor(sf::Color(0, 0, 0, 220));
}

Page::Answer Sheet::handleEvent(const sf::Event& event, bool leftButtonDown)
{
    const bool press = event.type == sf::Event::MouseButtonPressed && event.mouseButton.button == sf::Mouse::Left;
    const bool back = event.type == sf::Event::KeyPressed
                      && (event.key.code == sf::Keyboard::Enter || event.key.code == sf::Keyboard::Space
                          || event.key.code == sf::Keyboard::BackSpace);
    const bool closing = (event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::Escape)
                         || event.type == sf::Event::Closed;
    // An event that matches nothing below leaves this at self, and the sheet stays.
    ScreenState next = self;
    if (press || back)
        next = ScreenState::Menu;
    else if (closing)
        next = leftButtonDown ? ScreenState::Menu : ScreenState::Exit;
    return answer(self, next);
}

void Sheet::setUpBackLine(const sf::Font& font, float top)
{
    const std::string text = _("Enter, Space or a click: back to the menu");
    backLine.setFont(font);
    backLine.setCharacterSize(16);
    backLine.setFillColor(sf::Color(190, 200, 215));
    backLine.setString(sf::String::fromUtf8(text.begin(), text.end()));
    centre(backLine, top);
}

void Sheet::listPieces(PieceList& pieces, float scale) const
{
    // The veil goes first, to lie beneath the content.
    pieces.add(overlay);
    listContent(pieces, scale);
    pieces.add(backLine);
}
