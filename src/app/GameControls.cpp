#include "app/GameControls.hpp"

#include "app/Gamepad.hpp"
#include "app/Screen.hpp"
#include "system/Platform.hpp"

#include <SFML/System/Sleep.hpp>

#include <SFML/System/Sleep.hpp>

GameControls::GameControls(sf::RenderWindow& window, Screen& screen, Gamepad& gamepad)
    : window(window), screen(screen), gamepad(gamepad)
{}

bool GameControls::nextEvent(sf::Event& event, bool wait)
{
    while (pending.empty()) {
        sf::Event raw;
        if (!window.pollEvent(raw)) {
            // What the system says of the window wakes a wait as an event would.
            if (watch.poll(window) && wait)
                return false;
            if (!wait)
                return false;
            // A look every 20 ms: soon enough for a key, a window shown again
            // or the end of the session, and half the looks of SFML's own wait.
            if (window.isOpen() && !Platform::endOfSession()) {
                sf::sleep(sf::milliseconds(20));
                continue;
            }
            if (window.isOpen())
                return false;
            // Nothing more will ever come from a closed window: leave.
            raw = sf::Event{};
            raw.type = sf::Event::Closed;
        }
        const bool fullscreen = screen.fullscreen;
        if (screen.handleEvent(window, raw)) {
            if (screen.fullscreen != fullscreen)
                renewed = true;
            if (wait)
                return false; // woken all the same: the caller looks at the new window
            continue;
        }
        // Making the window anew (fullscreen and back) passes the focus
        // through a loss it is already over by the time it is read.
        if (raw.type == sf::Event::LostFocus && window.hasFocus())
            continue;
        if (raw.type == sf::Event::LostFocus || raw.type == sf::Event::GainedFocus)
            hasFocus = raw.type == sf::Event::GainedFocus;
        if (!note(raw))
            continue;
        for (const sf::Event& key : gamepad.translate(raw, inGame))
            pending.push_back(key);
        pending.push_back(raw);
    }
    event = pending.front();
    pending.pop_front();
    return true;
}

bool GameControls::note(const sf::Event& event)
{
    // A key let go of elsewhere is up by the time the window has the focus again.
    if (event.type == sf::Event::GainedFocus && stillDown.any())
        for (std::size_t code = 0; code < stillDown.size(); ++code)
            if (stillDown[code] && !sf::Keyboard::isKeyPressed(static_cast<sf::Keyboard::Key>(code)))
                stillDown[code] = false;
    if ((event.type == sf::Event::KeyPressed || event.type == sf::Event::KeyReleased) && event.key.code >= 0
        && event.key.code < sf::Keyboard::KeyCount) {
        const std::size_t code = static_cast<std::size_t>(event.key.code);
        if (stillDown[code]) {
            stillDown[code] = event.type == sf::Event::KeyPressed;
            return !stillDown[code];
        }
        keysHeld[code] = event.type == sf::Event::KeyPressed;
    }
    if ((event.type == sf::Event::MouseButtonPressed || event.type == sf::Event::MouseButtonReleased)
        && event.mouseButton.button < sf::Mouse::ButtonCount)
        buttonsHeld[static_cast<std::size_t>(event.mouseButton.button)] = event.type == sf::Event::MouseButtonPressed;
    return true;
}

std::vector<sf::Event> GameControls::releaseAll()
{
    std::vector<sf::Event> releases;
    for (std::size_t code = 0; code < keysHeld.size(); ++code)
        if (keysHeld[code]) {
            // Held on, the key repeats; those repeats must not act as presses.
            if (sf::Keyboard::isKeyPressed(static_cast<sf::Keyboard::Key>(code)))
                stillDown[code] = true;
            sf::Event release{};
            release.type = sf::Event::KeyReleased;
            release.key.code = static_cast<sf::Keyboard::Key>(code);
            releases.push_back(release);
        }
    for (std::size_t button = 0; button < buttonsHeld.size(); ++button)
        if (buttonsHeld[button]) {
            sf::Event release{};
            release.type = sf::Event::MouseButtonReleased;
            release.mouseButton.button = static_cast<sf::Mouse::Button>(button);
            // Let go nowhere in particular: off every item of the menus.
            release.mouseButton.x = -1;
            release.mouseButton.y = -1;
            releases.push_back(release);
        }
    keysHeld.reset();
    buttonsHeld.reset();
    for (const sf::Event& key : gamepad.releaseAll())
        releases.push_back(key);
    return releases;
}

bool GameControls::windowRenewed()
{
    const bool was = renewed;
    renewed = false;
    return was;
}

bool GameControls::exposed()
{
    return watch.takeExposed();
}

sf::RenderTarget& GameControls::view()
{
    return window;
}

void GameControls::display()
{
    window.display();
}

void GameControls::showPointer(bool shown)
{
    window.setMouseCursorVisible(shown);
}
