/*
 * Runs GameControls on a real window with X key events and made-up pad events, checking what it
 * lets go of and how a wait for events ends.
 */
#include "app/GameControls.hpp"
#include "app/Gamepad.hpp"
#include "app/Screen.hpp"
#include "support/Events.hpp"
#include "support/XEvents.hpp"
#include "system/Platform.hpp"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <utility>

namespace {

using Release = std::pair<sf::Event::EventType, int>;

// Reduces events to pairs of type and key or button, as sf::Event has no comparison. Sorting
// leaves the order of the releases open, but duplicates stay and count.
std::vector<Release> releasesOf(const std::vector<sf::Event>& events)
{
    std::vector<Release> out;
    for (const sf::Event& event : events)
        out.emplace_back(event.type, event.type == sf::Event::MouseButtonReleased
                                         ? static_cast<int>(event.mouseButton.button)
                                         : static_cast<int>(event.key.code));
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

TEST(GameControls, LetGoOfTheKeysAndThePadsHeldAndForgetThem)
{
    sf::RenderWindow window(sf::VideoMode(400, 600), "Drizzlet controls");
    Screen screen;
    Gamepad pad;
    GameControls controls(window, screen, pad);
    controls.inGame = true;

    XEvents::sendKey(window, XK_Right, true);
    XEvents::sendKey(window, XK_a, true);
    XEvents::sendKey(window, XK_a, false);
    XEvents::sendKey(window, XK_d, true);
    int keys = 0;
    sf::Event event;
    // A new window has events of its own, so just the four key events sent above are counted; all
    // must be taken in before the releases are asked for.
    while (keys < 4 && controls.nextEvent(event, true))
        keys += event.type == sf::Event::KeyPressed || event.type == sf::Event::KeyReleased;
    // A pad's stick pushed right and its A button held.
    pad.translate(Events::padMoved(0, sf::Joystick::X, 90.f), true);
    pad.translate(Events::padButton(1, Gamepad::buttonA, true), true);

    // Right is expected twice, once for the key and once for the stick; Enter stands for the pad's
    // A button.
    const std::vector<Release> expected = releasesOf({Events::release(sf::Keyboard::Right),
        Events::release(sf::Keyboard::D), Events::release(sf::Keyboard::Right), Events::release(sf::Keyboard::Enter)});
    EXPECT_EQ(releasesOf(controls.releaseAll()), expected) << "A was let go already";
    EXPECT_TRUE(controls.releaseAll().empty()) << "all of it is forgotten";

    // The stick still pushed is a new press at its next move.
    const std::vector<sf::Event> again = pad.translate(Events::padMoved(0, sf::Joystick::X, 95.f), true);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].type, sf::Event::KeyPressed);
    EXPECT_EQ(again[0].key.code, sf::Keyboard::Right);
}

TEST(GameControls, AWaitForTheNextEventWakesEmptyHandedWhenTheSessionEnds)
{
    sf::RenderWindow window(sf::VideoMode(400, 600), "Drizzlet controls");
    Screen screen;
    Gamepad pad;
    GameControls controls(window, screen, pad);
    // Asked for before the wait begins, so a waiting nextEvent has a reason to return without an
    // event.
    Platform::requestEndOfSession();
    // What the new window says first comes first; then the wait ends with nothing.
    sf::Event event{};
    int events = 0;
    // The limit keeps the test finite if events never stopped coming.
    while (events < 1000 && controls.nextEvent(event, true))
        ++events;
    // The request belongs to the process, not to this window, and would otherwise reach later
    // tests.
    Platform::forgetEndOfSession();
    EXPECT_LT(events, 1000);
    EXPECT_TRUE(window.isOpen());
}
