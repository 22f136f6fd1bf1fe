#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Window/Event.hpp>

#include <vector>

// What a game needs of the window it is shown in and the controllers it is
// played with. The game asks; the application answers with the keyboard, the
// pads and the screen.
class Controls
{
public:
    virtual ~Controls();

    // The next event for the game; false when none is pending. A pad's buttons
    // and stick come as the keys they stand for, followed by the pad's own
    // event. What concerns the window alone (its size, the switch to the whole
    // screen) is dealt with first and not passed on. With wait set it sleeps
    // until something happens, and may still be false when that concerned
    // the window alone or the session is ending (Platform::endOfSession). A
    // window that is gone is a close request.
    virtual bool nextEvent(sf::Event& event, bool wait) = 0;
    // The releases of everything held now (keys, mouse buttons, a pad's
    // buttons and stick directions), which the game would otherwise never get
    // if they happen elsewhere; all of it is forgotten.
    virtual std::vector<sf::Event> releaseAll() = 0;
    // True once after the window was made anew (the switch between a window
    // and the whole screen): whatever was held went with the old one, and the
    // new one shows nothing yet.
    virtual bool windowRenewed() = 0;
    // True once after the window was uncovered or shown again (restored from
    // a minimised state): a picture at rest must be drawn whole once more.
    // Where the system doesn't tell, never.
    virtual bool exposed();
    // Where a frame is drawn, and its showing.
    virtual sf::RenderTarget& view() = 0;
    virtual void display() = 0;
    // Shows or hides the pointer over the window; hidden while it steers the
    // bucket. Controls with no pointer ignore it.
    virtual void showPointer(bool shown);
};
