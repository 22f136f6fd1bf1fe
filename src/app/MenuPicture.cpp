#include "app/MenuPicture.hpp"

#include "app/PieceDrawer.hpp"
#include "app/PixelText.hpp"

#include <utility>

bool MenuPicture::draw(sf::RenderTarget& target, const TloMenu& backdrop, const OverDrops& overDrops)
{
    const bool backdropNew = backdrop.keepStill(target);
    if (changed || backdropNew || !frame.keptFor(target)) {
        changed = false;
        const float scale = PixelText::pixelScale(target);
        auto listOver = [&](PieceList& pieces) {
            pieces.add(backdrop.pipeSprite);
            overDrops(pieces, scale);
        };
        QuadBatch pieces;
        listOver(pieces);
        if (pieces != listed || backdropNew || !frame.keptFor(target)) {
            listed = std::move(pieces);
            frame.forget();
            // Drawn as the target would draw it, at its own pixel size, with no drops.
            sf::RenderTexture canvas;
            if (!KeptPicture::prepare(canvas, target))
                return false;
            auto holdOver = [&](KeptPicture& picture) {
                PieceDrawer drawer(canvas);
                listOver(drawer);
                canvas.display();
                return picture.holdPicture(canvas);
            };
            canvas.clear(sf::Color(0, 0, 0, 255));
            if (!backdrop.drawStill(canvas) || !holdOver(frame))
                return false;
            // The same pieces alone over nothing: blended as always, they
            // leave each pixel's colour already weighed by how much it
            // covers, which is what one draw over the drops needs.
            canvas.clear(sf::Color::Transparent);
            if (!holdOver(over))
                return false;
        }
    }
    if (!frame.keptFor(target))
        return false;
    frame.draw(target, sf::BlendNone);
    // Where the drops are, everything from the backdrop up, as it would be drawn there.
    const std::vector<sf::FloatRect> areas = backdrop.dropAreas();
    if (areas.empty())
        return true;
    backdrop.drawStillInside(target, areas);
    backdrop.drawDrops(target);
    // What stands over the drops, laid on them as its weights say: one draw,
    // whatever the page holds.
    over.drawInside(target, areas, sf::BlendMode(sf::BlendMode::One, sf::BlendMode::OneMinusSrcAlpha));
    return true;
}
