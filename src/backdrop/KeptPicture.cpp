/*
 * Keeps a drawn scene in a texture and lays it back pixel for pixel. A canvas goes through
 * prepare(), is drawn into, then handed to holdPicture(), which copies its pixels and places the
 * sprite over the scene its view shows. A size of zero marks that nothing is kept, so keptFor() is
 * the question to ask before drawing.
 */
#include "backdrop/KeptPicture.hpp"

bool KeptPicture::prepare(sf::RenderTexture& canvas, const sf::RenderTarget& target)
{
    const sf::IntRect port = target.getViewport(target.getView());
    if (port.width <= 0 || port.height <= 0
        || !canvas.create(static_cast<unsigned>(port.width), static_cast<unsigned>(port.height)))
        return false;
    sf::View view = target.getView();
    // The canvas is already only as big as the viewport. With a viewport 0.8 wide on a 1000 pixel
    // target it is 800 wide, and keeping the 0.8 would squeeze the scene into 640.
    view.setViewport({0.f, 0.f, 1.f, 1.f});
    canvas.setView(view);
    return true;
}

bool KeptPicture::holdPicture(const sf::RenderTexture& canvas)
{
    // Kept in a texture of its own: the canvas and its context may go now.
    if (!texture.loadFromImage(canvas.getTexture().copyToImage())) {
        forget();
        return false;
    }
    size = sf::Vector2i(canvas.getSize());
    // The true resets the sprite's rectangle, which would otherwise keep the size of an earlier
    // picture.
    sprite.setTexture(texture, true);
    // Over the scene the view shows, one pixel of the picture on each pixel of the target.
    const sf::View& view = canvas.getView();
    const sf::Vector2f scene = view.getSize();
    sprite.setPosition(view.getCenter() - scene / 2.f);
    // A scene 800 units wide held in 1600 pixels gets a scale of 0.5.
    sprite.setScale(scene.x / static_cast<float>(size.x), scene.y / static_cast<float>(size.y));
    return true;
}

void KeptPicture::forget()
{
    // Only the size is reset; the texture stays until the next picture replaces it.
    size = {};
}

bool KeptPicture::keptFor(const sf::RenderTarget& target) const
{
    const sf::IntRect port = target.getViewport(target.getView());
    // Only pixel sizes are compared: a moved view or changed content needs forget() or a new
    // picture.
    return size.x > 0 && size == sf::Vector2i(port.width, port.height);
}

void KeptPicture::draw(sf::RenderTarget& target, const sf::BlendMode& blending) const
{
    target.draw(sprite, sf::RenderStates(blending));
}

void KeptPicture::drawInside(
    sf::RenderTarget& target, const std::vector<sf::FloatRect>& areas, const sf::BlendMode& blending) const
{
    // The kept pixels under each rectangle, one for one.
    const sf::Vector2f origin = sprite.getPosition();
    const sf::Vector2f scale = sprite.getScale();
    parts.clear();
    for (const sf::FloatRect& area : areas) {
        const float left = area.left, top = area.top, right = area.left + area.width, bottom = area.top + area.height;
        auto corner = [&](float x, float y) {
            // Undoes the sprite's placement to find the texture pixel: with origin 0 and scale
            // 0.5, scene x 100 reads pixel 200.
            return sf::Vertex({x, y}, sf::Color::White, {(x - origin.x) / scale.x, (y - origin.y) / scale.y});
        };
        // Two triangles for each rectangle; where areas overlap, the picture is blended once for
        // each.
        for (const sf::Vertex& vertex : {corner(left, top), corner(right, top), corner(left, bottom),
                 corner(left, bottom), corner(right, top), corner(right, bottom)})
            parts.append(vertex);
    }
    if (parts.getVertexCount() > 0)
        target.draw(parts, sf::RenderStates(blending, sf::Transform(), &texture, nullptr));
}
