#pragma once

#include "app/Page.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>

// A page shown over the main menu on a dark veil: any click, Enter, Space or
// Backspace closes it; Escape or a close request ends the program, unless the
// left button is held, which only closes the sheet.
class Sheet : public Page
{
public:
    // self: the screen of this sheet.
    explicit Sheet(ScreenState self);

    Answer handleEvent(const sf::Event& event, bool leftButtonDown) override;
    void listPieces(PieceList& pieces, float scale) const override;

    sf::RectangleShape overlay;
    // One line saying how to get back to the menu.
    sf::Text backLine;

protected:
    // Sets the line in the sheet's font, its top at `top` (at the foot unless
    // the sheet has something there); a sheet without it shows none.
    void setUpBackLine(const sf::Font& font, float top = footTop);
    static constexpr float footTop = 570.f;

    // What the sheet shows on its veil.
    virtual void listContent(PieceList& pieces, float scale) const = 0;

private:
    ScreenState self;
};
