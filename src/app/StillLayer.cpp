#include "app/StillLayer.hpp"

#include <SFML/Graphics/Sprite.hpp>

#include <algorithm>

StillLayer::~StillLayer() = default;

void StillLayer::invalidate()
{
    stale = true;
}

void StillLayer::show(sf::RenderTarget& target, const Painting& paint)
{
    const sf::View& view = target.getView();
    const sf::IntRect port = target.getViewport(view);
    const sf::Vector2u pixels(
        static_cast<unsigned>(std::max(port.width, 1)), static_cast<unsigned>(std::max(port.height, 1)));
    if (pixels != size && !unavailable) {
        unavailable = !texture.create(pixels.x, pixels.y);
        size = pixels;
        stale = true;
    }
    if (unavailable) {
        paint(target);
        ++painted;
        return;
    }
    if (stale) {
        // The scene's view over the whole texture: one texel for each pixel
        // of the target's viewport, so every text is made at the same size.
        texture.setView(sf::View(view.getCenter(), view.getSize()));
        texture.clear(sf::Color::Transparent);
        paint(texture);
        texture.display();
        stale = false;
        ++painted;
    }
    // Drawn over the target, each draw's colour went in weighed by its own
    // cover and what lay below by the rest; the texture holds the first part,
    // summed, and the cover in its alpha, so the target keeps what is left.
    const sf::BlendMode over(sf::BlendMode::One, sf::BlendMode::OneMinusSrcAlpha);
    sf::Sprite sprite(texture.getTexture());
    sprite.setScale(view.getSize().x / static_cast<float>(pixels.x), view.getSize().y / static_cast<float>(pixels.y));
    sprite.setPosition(view.getCenter() - view.getSize() / 2.f);
    target.draw(sprite, sf::RenderStates(over));
}
