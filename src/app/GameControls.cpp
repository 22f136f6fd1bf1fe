#include "app/GameControls.hpp"

#include "app/Gamepad.hpp"
#include "app/Screen.hpp"

GameControls::GameControls(sf::RenderWindow& window, Screen& screen, Gamepad& gamepad, bool inGame)
    : window(window), screen(screen), gamepad(gamepad), inGame(inGame)
{}

bool GameControls::nextEvent(sf::Event& event, bool wait)
{
    while (pending.empty()) {
        sf::Event raw;
        if (wait ? !window.waitEvent(raw) : !window.pollEvent(raw)) {
            if (!wait)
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
        note(raw);
        for (const sf::Event& key : gamepad.translate(raw, inGame))
            pending.push_back(key);
        pending.push_back(raw);
    }
    event = pending.front();
    pending.pop_front();
    return true;
}

void GameControls::note(const sf::Event& event)
{
    if ((event.type == sf::Event::KeyPressed || event.type == sf::Event::KeyReleased) && event.key.code >= 0
        && event.key.code < sf::Keyboard::KeyCount)
        keysHeld[static_cast<std::size_t>(event.key.code)] = event.type == sf::Event::KeyPressed;
    if ((event.type == sf::Event::MouseButtonPressed || event.type == sf::Event::MouseButtonReleased)
        && event.mouseButton.button < sf::Mouse::ButtonCount)
        buttonsHeld[static_cast<std::size_t>(event.mouseButton.button)] = event.type == sf::Event::MouseButtonPressed;
}

std::vector<sf::Event> GameControls::releaseAll()
{
    std::vector<sf::Event> releases;
    for (std::size_t code = 0; code < keysHeld.size(); ++code)
        if (keysHeld[code]) {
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

sf::RenderTarget& GameControls::view()
{
    return window;
}

void GameControls::display()
{
    window.display();
}
