#include "app/StillLayer.hpp"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>

#include <algorithm>

StillLayer::~StillLayer() = default;

void StillLayer::invalidate()
{
    stale = true;
}

void StillLayer::release()
{
    if (size == sf::Vector2u())
        return;
    picture = sf::Texture();
    size = {};
    stale = true;
}

sf::Image StillLayer::paintedOver(sf::RenderTarget& target, const Painting& paint, sf::Color background)
{
    target.clear(background);
    paint(target);
    if (auto* window = dynamic_cast<sf::RenderWindow*>(&target)) {
        // The frame not yet shown, read from the window's own buffer.
        sf::Texture copy;
        if (!copy.create(window->getSize().x, window->getSize().y))
            return {};
        copy.update(*window);
        // The copy bound textures behind the target's back.
        target.resetGLStates();
        return copy.copyToImage();
    }
    if (auto* texture = dynamic_cast<sf::RenderTexture*>(&target)) {
        texture->display();
        return texture->getTexture().copyToImage();
    }
    return {};
}

bool StillLayer::prepare(sf::RenderTarget& target, const Painting& paint)
{
    const sf::View& view = target.getView();
    const sf::IntRect port = target.getViewport(view);
    const sf::Vector2u pixels(
        static_cast<unsigned>(std::max(port.width, 1)), static_cast<unsigned>(std::max(port.height, 1)));
    if (pixels != size)
        stale = true;
    if (stale) {
        ++painted;
        const sf::Image overBlack = paintedOver(target, paint, sf::Color::Black);
        const sf::Image overWhite = paintedOver(target, paint, sf::Color::White);
        const sf::Vector2u whole = target.getSize();
        target.clear(sf::Color::Black);
        if (overBlack.getSize() != whole || overWhite.getSize() != whole || !picture.create(pixels.x, pixels.y)) {
            size = {};
            return false;
        }
        sf::Image layer;
        layer.create(pixels.x, pixels.y, sf::Color::Transparent);
        for (unsigned y = 0; y < pixels.y; ++y)
            for (unsigned x = 0; x < pixels.x; ++x) {
                const unsigned wx = static_cast<unsigned>(port.left) + x;
                const unsigned wy = static_cast<unsigned>(port.top) + y;
                if (wx >= whole.x || wy >= whole.y)
                    continue;
                const sf::Color added = overBlack.getPixel(wx, wy);
                const sf::Color white = overWhite.getPixel(wx, wy);
                // What shows of the white is what lets the backdrop through.
                const int through = (white.r - added.r + white.g - added.g + white.b - added.b + 1) / 3;
                layer.setPixel(
                    x, y, sf::Color(added.r, added.g, added.b, static_cast<sf::Uint8>(255 - std::clamp(through, 0, 255))));
            }
        picture.update(layer);
        size = pixels;
        stale = false;
    }
    return true;
}

void StillLayer::draw(sf::RenderTarget& target) const
{
    // Each draw's colour went in weighed by its own cover and what lay below
    // by the rest; the picture holds the first part, summed, and the cover
    // in its alpha, so the target keeps what is left.
    const sf::View& view = target.getView();
    const sf::BlendMode over(sf::BlendMode::One, sf::BlendMode::OneMinusSrcAlpha);
    sf::Sprite sprite(picture);
    sprite.setScale(view.getSize().x / static_cast<float>(size.x), view.getSize().y / static_cast<float>(size.y));
    sprite.setPosition(view.getCenter() - view.getSize() / 2.f);
    target.draw(sprite, sf::RenderStates(over));
}
