#include "app/Game.hpp"

#include "files/Error_log.hpp"
#include "files/Platform.hpp"
#include "gameplay/Engine.hpp"
#include "gameplay/Playfield.hpp"

#include <algorithm>

Game::Game() : menu(window, font), statistics(font), credits(font)
{
    screen.open(window);
    if (!loadOrLog(font, "data/Arial.ttf"))
        return;
    Plansza::setUpMutedSign(mutedText, font);
    switchTo(ScreenState::Menu);
}

Game::~Game() = default;

void Game::run()
{
    for (;;) {
        if (state == ScreenState::Play)
            play();
        else if (page())
            showMenu();
        else
            return;
    }
}

void Game::play()
{
    {
        controls.inGame = true;
        Engine engine;
        engine.pipe.muted = muted;
        engine.run(controls, menu.selectedMode);
        muted = engine.pipe.muted;
    }
    controls.inGame = false;
    switchTo(ScreenState::Menu);
    // Every game loads and frees its own images, font and sound; hand the
    // freed heap back, or a long session keeps the high-water mark of it.
    Platform::returnFreedMemory();
}

Page* Game::page()
{
    return const_cast<Page*>(static_cast<const Game&>(*this).page());
}

const Page* Game::page() const
{
    if (state == ScreenState::Menu)
        return &menu;
    if (state == ScreenState::Statistics)
        return &statistics;
    if (state == ScreenState::Credits)
        return &credits;
    return nullptr;
}

void Game::switchTo(int next)
{
    if (next == state)
        return;
    state = next;
    if (Page* shown = page())
        shown->enter();
}

sf::Vector2f Game::mousePosition() const
{
    return window.mapPixelToCoords(sf::Mouse::getPosition(window));
}

void Game::showMenu()
{
    controls.inGame = false;
    // Entered anew after a game: the title and the items are laid out again.
    menu.enter();
    sf::Clock menuClock;
    while (page()) {
        const sf::Vector2f mouse = mousePosition();
        sf::Event event;
        while (page() && controls.nextEvent(event, false))
            handleEvent(event, sf::Mouse::isButtonPressed(sf::Mouse::Left));
        menuFrame(menuClock.restart().asSeconds(), mouse);
        drawMenu(window);
        window.display();
    }
}

void Game::handleEvent(const sf::Event& event, bool leftButtonDown)
{
    Page* shown = page();
    if (!shown)
        return;
    if (event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::M) {
        muted = !muted;
        return;
    }
    const int next = shown->handleEvent(event, leftButtonDown);
    // A click that closes a sheet still chooses the mode button under it.
    if (shown != &menu)
        menu.takeModeClick(event);
    switchTo(next);
}

void Game::menuFrame(float dt, sf::Vector2f mouse)
{
    // The items are lit even under a sheet.
    menu.update(dt, mouse);
    if (Page* shown = page(); shown && shown != &menu)
        shown->update(dt, mouse);
    backdrop.update(std::min(dt, Engine::maxFrameSeconds));
}

void Game::drawMenu(sf::RenderTarget& target) const
{
    target.clear(sf::Color(0, 0, 0, 255));
    target.draw(backdrop, sf::RenderStates::Default);
    menu.draw(target);
    if (muted)
        target.draw(mutedText, sf::RenderStates::Default);
    if (const Page* shown = page(); shown && shown != &menu)
        shown->draw(target);
}
