#include "app/Screen.hpp"

#include "gameplay/Playfield.hpp"

#include <algorithm>

Screen::~Screen() = default;

sf::FloatRect Screen::viewport(sf::Vector2u windowSize)
{
    if (windowSize.x == 0 || windowSize.y == 0)
        return {0.f, 0.f, 1.f, 1.f};
    const float width = static_cast<float>(windowSize.x);
    const float height = static_cast<float>(windowSize.y);
    const float scale = std::min(width / static_cast<float>(sceneWidth), height / static_cast<float>(sceneHeight));
    const float shownWidth = scale * static_cast<float>(sceneWidth) / width;
    const float shownHeight = scale * static_cast<float>(sceneHeight) / height;
    return {(1.f - shownWidth) / 2.f, (1.f - shownHeight) / 2.f, shownWidth, shownHeight};
}

unsigned Screen::startScale(sf::Vector2u desktopSize)
{
    // In whole numbers: 0.85 x size / scene is 85 x size / (100 x scene), rounded down.
    const unsigned byHeight = 85u * desktopSize.y / (100u * sceneHeight);
    const unsigned byWidth = 85u * desktopSize.x / (100u * sceneWidth);
    return std::max(1u, std::min(byHeight, byWidth));
}

void Screen::open(sf::RenderWindow& window)
{
    // An icon that won't load is not worth a word: the window keeps its default one.
    if (!icon.loadFromFile("data/kropelka.png"))
        icon = sf::Image();
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    const unsigned scale = startScale({desktop.width, desktop.height});
    windowedSize = {scale * sceneWidth, scale * sceneHeight};
    create(window, sf::VideoMode(windowedSize.x, windowedSize.y, 32), sf::Style::Default);
}

bool Screen::handleEvent(sf::RenderWindow& window, const sf::Event& event)
{
    if (event.type == sf::Event::Resized) {
        fit(window);
        return false; // the loops may still want to know
    }
    if (event.type != sf::Event::KeyPressed)
        return false;
    if (event.key.code == sf::Keyboard::F11 || (event.key.code == sf::Keyboard::Enter && event.key.alt)) {
        toggleFullscreen(window);
        return true;
    }
    return false;
}

void Screen::toggleFullscreen(sf::RenderWindow& window)
{
    if (fullscreen) {
        fullscreen = false;
        create(window, sf::VideoMode(windowedSize.x, windowedSize.y, 32), sf::Style::Default);
        window.setPosition(windowedPosition);
    } else {
        windowedSize = window.getSize();
        windowedPosition = window.getPosition();
        fullscreen = true;
        create(window, sf::VideoMode::getDesktopMode(), sf::Style::Fullscreen);
    }
}

void Screen::fit(sf::RenderWindow& window)
{
    sf::View view(sf::FloatRect(0.f, 0.f, static_cast<float>(sceneWidth), static_cast<float>(sceneHeight)));
    view.setViewport(viewport(window.getSize()));
    window.setView(view);
}

void Screen::create(sf::RenderWindow& window, sf::VideoMode mode, sf::Uint32 style)
{
    // Creating the window again forgets its icon, its frame limit and its view.
    window.create(mode, "Drizzlet", style, sf::ContextSettings());
    if (icon.getSize().x > 0)
        window.setIcon(icon.getSize().x, icon.getSize().y, icon.getPixelsPtr());
    window.setFramerateLimit(Playfield::framesPerSecond);
    fit(window);
    window.requestFocus();
}
