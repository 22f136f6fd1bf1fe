#include "app/Game.hpp"

#include "files/Error_log.hpp"
#include "files/Platform.hpp"
#include "files/ResultFile.hpp"
#include "gameplay/Engine.hpp"
#include "gameplay/Playfield.hpp"

#include <SFML/Config.hpp>

#include <algorithm>

Game::Game() : overlay(sf::Vector2f(0.f, 0.f))
{
    windowPtr = &window;
    screen.open(window);
    const std::string credits = creditsString();
    selectedMode = GameMode::Realistic;
    state = ScreenState::Exit;
    if (!loadOrLog(font, "data/Arial.ttf"))
        return;
    state = ScreenState::Menu;

    overlay.setFillColor(sf::Color(0, 0, 0, 220));
    overlay.setSize(sf::Vector2f(400.f, 600.f));
    creditsText.setFont(font);
    creditsText.setCharacterSize(20);
    creditsText.setPosition(120.f, 100.f);
    creditsText.setFillColor(sf::Color::White);
    creditsText.setString(credits);

    const char* labels[] = {"Play", "Statistics", "Credits", "Exit"};
    const char* names[] = {"Realistic", "Mixed", "Arcade"};
    for (int i = 0; i < 4; ++i)
        itemLabels[i] = labels[i];
    for (int k = 0; k < 3; ++k)
        modeNames[k] = names[k];

    dropTexture.loadFromFile("data/kropelka.png");
    dimDropTexture.loadFromFile("data/kropelkadark.png");
    const sf::Vector2u size = layoutSize();
    for (int k = 0; k < 3; ++k) {
        modeButtons[k].setTexture(dimDropTexture);
        modeButtons[k].setOrigin(8.f, 0.f);
        modeButtons[k].setPosition(static_cast<float>(size.x / 2 + 40 * (k - 1)), static_cast<float>(size.y / 4));
    }
    modeButtons[selectedMode - 1].setTexture(dropTexture);
    modeLabel.setFont(font);
    modeLabel.setCharacterSize(25);
    modeLabel.setString(modeNames[selectedMode - 1]);
    centre(modeLabel, static_cast<float>(size.y / 5));

    Plansza::setUpMutedSign(mutedText, font);
}

Game::~Game() = default;

std::string Game::creditsString()
{
#if defined(__clang__)
    const std::string compiler = "Clang " + std::to_string(__clang_major__) + "." + std::to_string(__clang_minor__)
                                 + "." + std::to_string(__clang_patchlevel__);
#elif defined(__GNUC__)
    const std::string compiler = "GCC " + std::to_string(__GNUC__) + "." + std::to_string(__GNUC_MINOR__) + "."
                                 + std::to_string(__GNUC_PATCHLEVEL__);
#else
    const std::string compiler = "a C++17 compiler";
#endif
    const std::string sfml = "SFML " + std::to_string(SFML_VERSION_MAJOR) + "." + std::to_string(SFML_VERSION_MINOR)
                             + "." + std::to_string(SFML_VERSION_PATCH);
    return "Drizzlet team\nno web page yet\nTools:\n" + compiler + "\n" + sfml + "\n";
}

void Game::run()
{
    for (;;) {
        if (state == ScreenState::Menu)
            showMenu();
        else if (state == ScreenState::Play)
            play();
        else
            return;
    }
}

void Game::play()
{
    {
        Engine engine;
        engine.screen = &screen;
        engine.gamepad = &gamepad;
        engine.pipe.muted = muted;
        engine.run(*windowPtr, selectedMode);
        muted = engine.pipe.muted;
        state = ScreenState::Menu;
    }
    // Every game loads and frees its own images, font and sound; hand the
    // freed heap back, or a long session keeps the high-water mark of it.
    Platform::returnFreedMemory();
}

sf::Vector2u Game::layoutSize() const
{
    const sf::Vector2f size = windowPtr->getView().getSize();
    return sf::Vector2u(static_cast<unsigned>(size.x), static_cast<unsigned>(size.y));
}

void Game::centre(sf::Text& text, float y) const
{
    const float half = static_cast<float>(layoutSize().x / 2);
    text.setPosition(half - 0.5f * text.getGlobalBounds().width, y);
}

sf::Text Game::makeTitle() const
{
    sf::Text title("Drizzlet", font, 50);
    title.setStyle(sf::Text::Bold);
    centre(title, 20.f);
    return title;
}

void Game::layoutItems()
{
    for (int i = 0; i < itemCount; ++i) {
        itemTexts[i].setFont(font);
        itemTexts[i].setCharacterSize(45);
        itemTexts[i].setString(itemLabels[i]);
        centre(itemTexts[i], 230.f + 80.f * static_cast<float>(i));
    }
}

sf::Vector2f Game::mousePosition() const
{
    return windowPtr->mapPixelToCoords(sf::Mouse::getPosition(*windowPtr));
}

void Game::showMenu()
{
    windowPtr->setFramerateLimit(Playfield::framesPerSecond);
    const sf::Text title = makeTitle();
    layoutItems();
    sf::Clock menuClock;
    while (state == ScreenState::Menu || state == ScreenState::Statistics || state == ScreenState::Credits) {
        const sf::Vector2f mouse = mousePosition();
        sf::Event event;
        while (windowPtr->pollEvent(event)) {
            if (screen.handleEvent(*windowPtr, event))
                continue;
            const bool leftButtonDown = sf::Mouse::isButtonPressed(sf::Mouse::Left);
            for (const sf::Event& key : gamepad.translate(event, false))
                handleMenuEvent(key, leftButtonDown);
            handleMenuEvent(event, leftButtonDown);
        }
        menuFrame(menuClock.restart().asSeconds(), mouse);
        drawMenu(title);
        windowPtr->display();
    }
}

void Game::handleMenuEvent(const sf::Event& event, bool leftButtonDown)
{
    const bool press = event.type == sf::Event::MouseButtonPressed && event.mouseButton.button == sf::Mouse::Left;
    const sf::Vector2f at =
        press ? windowPtr->mapPixelToCoords({event.mouseButton.x, event.mouseButton.y}) : sf::Vector2f(-1.f, -1.f);
    auto clicked = [&](const sf::FloatRect& bounds) { return press && bounds.contains(at); };
    const bool escape = event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::Escape;
    const bool closing = escape || event.type == sf::Event::Closed;

    if (event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::M) {
        toggleMute();
    } else if (state == ScreenState::Statistics || state == ScreenState::Credits) {
        // Any click closes the sheet, even one that lands on a mode button:
        // that button is still chosen below. Escape or a close request with the
        // button held only closes the sheet too.
        const bool back = event.type == sf::Event::KeyPressed
                          && (event.key.code == sf::Keyboard::Enter || event.key.code == sf::Keyboard::Space
                              || event.key.code == sf::Keyboard::BackSpace);
        if (press || back)
            state = ScreenState::Menu;
        else if (closing)
            state = leftButtonDown ? ScreenState::Menu : ScreenState::Exit;
    } else if (closing) {
        state = ScreenState::Exit;
    } else if (event.type == sf::Event::KeyPressed) {
        handleMenuKey(event.key.code);
    } else if (event.type == sf::Event::MouseMoved && highlighted >= 0) {
        const sf::Vector2f pointer = windowPtr->mapPixelToCoords({event.mouseMove.x, event.mouseMove.y});
        for (int i = 0; i < itemCount; ++i)
            if (itemTexts[i].getGlobalBounds().contains(pointer))
                highlighted = i;
    } else {
        for (int i = 0; i < itemCount; ++i)
            if (clicked(itemTexts[i].getGlobalBounds())) {
                activate(i);
                break;
            }
    }

    for (int k = 0; k < 3; ++k)
        if (clicked(modeButtons[k].getGlobalBounds()))
            selectMode(k + 1);
}

void Game::handleMenuKey(sf::Keyboard::Key key)
{
    if (key == sf::Keyboard::Up || key == sf::Keyboard::W)
        highlighted = highlighted < 0 ? 0 : std::max(0, highlighted - 1);
    else if (key == sf::Keyboard::Down || key == sf::Keyboard::S)
        highlighted = highlighted < 0 ? 0 : std::min(itemCount - 1, highlighted + 1);
    else if ((key == sf::Keyboard::Enter || key == sf::Keyboard::Space) && highlighted >= 0)
        activate(highlighted);
    // Nothing pointed at yet: the first Enter only shows where the keys start.
    else if (key == sf::Keyboard::Enter || key == sf::Keyboard::Space)
        highlighted = 0;
    else if ((key == sf::Keyboard::Left || key == sf::Keyboard::A) && selectedMode > GameMode::Realistic)
        selectMode(selectedMode - 1);
    else if ((key == sf::Keyboard::Right || key == sf::Keyboard::D) && selectedMode < GameMode::Arcade)
        selectMode(selectedMode + 1);
}

void Game::activate(int item)
{
    const int states[] = {ScreenState::Play, ScreenState::Statistics, ScreenState::Credits, ScreenState::Exit};
    if (item < 0 || item >= itemCount)
        return;
    state = states[item];
    if (state == ScreenState::Statistics)
        loadStatistics();
}

void Game::toggleMute()
{
    muted = !muted;
}

void Game::selectMode(int mode)
{
    modeButtons[selectedMode - 1].setTexture(dimDropTexture);
    selectedMode = mode;
    modeButtons[selectedMode - 1].setTexture(dropTexture);
    modeLabel.setString(modeNames[selectedMode - 1]);
    centre(modeLabel, static_cast<float>(layoutSize().y / 5));
}

void Game::menuFrame(float dt, sf::Vector2f mouse)
{
    // Once the keys point at an item, only that one is lit; the pointer moves it too.
    for (int i = 0; i < itemCount; ++i) {
        const bool lit = highlighted >= 0 ? i == highlighted : itemTexts[i].getGlobalBounds().contains(mouse);
        itemTexts[i].setFillColor(lit ? sf::Color::Cyan : sf::Color::White);
    }
    backdrop.update(std::min(dt, Engine::maxFrameSeconds));
}

void Game::drawMenu(const sf::Text& title)
{
    sf::RenderWindow& target = *windowPtr;
    const sf::RenderStates& plain = sf::RenderStates::Default;
    target.clear(sf::Color(0, 0, 0, 255));
    target.draw(backdrop, plain);
    target.draw(title, plain);
    for (int i = 0; i < itemCount; ++i)
        target.draw(itemTexts[i], plain);
    for (const sf::Sprite& button : modeButtons)
        target.draw(button, plain);
    target.draw(modeLabel, plain);
    if (muted)
        target.draw(mutedText, plain);
    if (state == ScreenState::Credits) {
        target.draw(overlay, plain);
        target.draw(creditsText, plain);
    } else if (state == ScreenState::Statistics) {
        drawStatistics();
    }
}

void Game::loadStatistics()
{
    const ResultFile::UnsignedValues records = ResultFile::readUnsigned(ResultFile::recordPath);
    const ResultFile::UnsignedValues totals = ResultFile::readUnsigned(ResultFile::statisticsPath);
    const sf::Vector2u size = layoutSize();

    for (sf::Text& text : statisticsTexts) {
        text.setFont(font);
        text.setCharacterSize(20);
    }
    statisticsTexts[0].setCharacterSize(30);
    statisticsTexts[0].setString("Statistics");

    const unsigned a = size.y / 11;
    const unsigned fifth = size.x / 5;
    centre(statisticsTexts[0], static_cast<float>(a));
    auto rightEdge = [](const sf::Text& text) {
        const sf::FloatRect bounds = text.getGlobalBounds();
        return bounds.left + bounds.width;
    };
    for (int k = 0; k < 3; ++k) {
        const float y = static_cast<float>(3 * a * static_cast<unsigned>(k + 1));
        sf::Text* row = &statisticsTexts[1 + 5 * k];
        row[0].setString(modeNames[k]);
        centre(row[0], y - static_cast<float>(a));
        row[1].setString("Record: ");
        row[1].setPosition(static_cast<float>(fifth), y);
        row[2].setString(std::to_string(records[static_cast<std::size_t>(k)]));
        row[2].setPosition(rightEdge(row[1]) + 10.f, y);
        row[3].setString("Total: ");
        row[3].setPosition(static_cast<float>(fifth), y + static_cast<float>(a));
        row[4].setString(std::to_string(totals[static_cast<std::size_t>(k)]));
        row[4].setPosition(rightEdge(row[3]) + 10.f, y + static_cast<float>(a));
    }
}

void Game::drawStatistics()
{
    windowPtr->draw(overlay, sf::RenderStates::Default);
    for (const sf::Text& text : statisticsTexts)
        windowPtr->draw(text, sf::RenderStates::Default);
}
