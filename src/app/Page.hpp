#pragma once

#include "app/PieceList.hpp"
#include "app/ScreenState.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Window/Event.hpp>

#include <string>

// One screen of the menus: the main menu or a sheet shown over it. Game shows
// one at a time, plays what handleEvent answers and switches to the screen it
// names.
class Page
{
public:
    // What a page answers to an event: the screen to show next, and what the
    // player hears of it.
    struct Answer {
        enum class Cue { None, Move, Choice };
        ScreenState next;
        // Move: the keys' highlight or the mode moved; Choice: something was
        // chosen that leads elsewhere (but not out of the program).
        Cue cue = Cue::None;
        // The mode chosen with it (a GameMode): the one a game is played in,
        // or whose record game is watched; 0 when none was.
        int mode = 0;
    };

    virtual ~Page();

    // Each time the page comes on screen.
    virtual void enter();
    // One event; leftButtonDown is the left button's state now, which Escape
    // and a close request on a sheet heed.
    virtual Answer handleEvent(const sf::Event& event, bool leftButtonDown) = 0;
    // Played with one switch: its short press moves the highlight on, round
    // from the last to the first, and its long one chooses what is lit.
    // Down and Enter, unless a page walks otherwise.
    virtual Answer switchStep();
    virtual Answer switchChoice();
    // True while the page takes every key as it comes (a key being bound):
    // the mute key is then a key like any other.
    virtual bool takesEveryKey() const;
    // One frame; the pointer is in the layout's 400 x 600 coordinates.
    virtual void update(float dt, sf::Vector2f mouse);
    // Draws what listPieces lists, piece by piece.
    void draw(sf::RenderTarget& target) const;
    // Every piece of the page, in the order it is drawn, at this many device
    // pixels per scene pixel.
    virtual void listPieces(PieceList& pieces, float scale) const = 0;

    // What the page says aloud when the menus are spoken, in UTF-8 ("" says
    // nothing): its title and lines as it opens, and the item lit now with
    // its value, said again whenever that changes.
    virtual std::string spokenLines() const;
    virtual std::string spokenLit() const;
    // A text's words as they are shown, in UTF-8.
    static std::string wordsOf(const sf::Text& text);

protected:
    // Puts a text's middle at the middle of the layout's width, its top at y.
    static void centre(sf::Text& text, float y);
    // The answer of a page `self` that leads to `next`: a choice when it
    // leads elsewhere but out, else a move if something `moved`.
    static Answer answer(ScreenState self, ScreenState next, bool moved = false);
};
