#include "app/Screen.hpp"

#include "app/Monitors.hpp"
#include "app/SessionMessages.hpp"
#include "files/Media.hpp"
#include "gameplay/Playfield.hpp"

#include <algorithm>

namespace {

sf::Vector2u desktopSize()
{
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    return {desktop.width, desktop.height};
}

long long overlap(const sf::IntRect& a, const sf::IntRect& b)
{
    sf::IntRect common;
    return a.intersects(b, common) ? static_cast<long long>(common.width) * common.height : 0;
}

// Along one side: a start that keeps [start, start + length) within
// [from, from + room), the nearer edge first when it can't.
int keptWithin(int from, int room, int wanted, int length)
{
    return std::max(from, std::min(wanted, from + room - length));
}

} // namespace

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

sf::IntRect Screen::monitorHolding(const std::vector<sf::IntRect>& monitors, sf::IntRect window, sf::Vector2u desktop)
{
    if (monitors.empty())
        return {0, 0, static_cast<int>(desktop.x), static_cast<int>(desktop.y)};
    const sf::IntRect* best = &monitors.front();
    for (const sf::IntRect& monitor : monitors)
        if (overlap(monitor, window) > overlap(*best, window))
            best = &monitor;
    return *best;
}

sf::Vector2i Screen::keptOn(sf::IntRect monitor, sf::Vector2i wanted, sf::Vector2u size)
{
    return {keptWithin(monitor.left, monitor.width, wanted.x, static_cast<int>(size.x)),
        keptWithin(monitor.top, monitor.height, wanted.y, static_cast<int>(size.y))};
}

Screen::Placement Screen::place(const std::vector<sf::IntRect>& monitors, sf::Vector2i point, sf::Vector2u desktop)
{
    const sf::IntRect monitor = monitorHolding(monitors, {point.x, point.y, 1, 1}, desktop);
    const unsigned scale = startScale({static_cast<unsigned>(monitor.width), static_cast<unsigned>(monitor.height)});
    const sf::Vector2u size{scale * sceneWidth, scale * sceneHeight};
    const sf::Vector2i centred{monitor.left + (monitor.width - static_cast<int>(size.x)) / 2,
        monitor.top + (monitor.height - static_cast<int>(size.y)) / 2};
    return {monitor, scale, keptOn(monitor, centred, size)};
}

sf::IntRect Screen::monitorOf(const sf::Window& window, bool workArea)
{
    const sf::Vector2i position = window.getPosition();
    const sf::Vector2u size = window.getSize();
    return monitorHolding(Monitors::list(workArea),
        {position.x, position.y, static_cast<int>(size.x), static_cast<int>(size.y)}, desktopSize());
}

void Screen::open(sf::RenderWindow& window, bool wholeScreen)
{
    // An icon that won't load is not worth a word: the window keeps its default one.
    if (!icon.loadFromFile(Media::images.drop))
        icon = sf::Image();
    const Placement placement = place(Monitors::list(true), sf::Mouse::getPosition(), desktopSize());
    windowedSize = {placement.scale * sceneWidth, placement.scale * sceneHeight};
    if (wholeScreen) {
        // Straight over the whole of the monitor the window would open on,
        // with no window made and unmade first; F11 gives that window.
        windowedPosition = placement.position;
        const sf::IntRect where{placement.position.x, placement.position.y, static_cast<int>(windowedSize.x),
            static_cast<int>(windowedSize.y)};
        cover(window, monitorHolding(Monitors::list(false), where, desktopSize()));
        return;
    }
    create(window, sf::VideoMode(windowedSize.x, windowedSize.y, 32), sf::Style::Default);
    window.setPosition(placement.position);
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
        const sf::IntRect monitor = monitorOf(window, true);
        fullscreen = false;
        create(window, sf::VideoMode(windowedSize.x, windowedSize.y, 32), sf::Style::Default);
        window.setPosition(keptOn(monitor, windowedPosition, windowedSize));
    } else {
        const sf::IntRect monitor = monitorOf(window, false);
        windowedSize = window.getSize();
        windowedPosition = window.getPosition();
        cover(window, monitor);
    }
}

void Screen::cover(sf::RenderWindow& window, sf::IntRect monitor)
{
    fullscreen = true;
    // SFML's own fullscreen changes the primary monitor's video mode and
    // stands there; a bare window over the monitor that holds the game
    // shows it there at the monitor's own resolution.
    create(window, sf::VideoMode(static_cast<unsigned>(monitor.width), static_cast<unsigned>(monitor.height), 32),
        sf::Style::None);
    window.setPosition({monitor.left, monitor.top});
    Monitors::coverMonitor(window.getSystemHandle());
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
    SessionMessages::follow(window.getSystemHandle());
    if (icon.getSize().x > 0)
        window.setIcon(icon.getSize().x, icon.getSize().y, icon.getPixelsPtr());
    window.setFramerateLimit(Playfield::framesPerSecond);
    fit(window);
    window.requestFocus();
}
