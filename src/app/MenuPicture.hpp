#pragma once

#include "app/PieceList.hpp"
#include "app/QuadBatch.hpp"
#include "backdrop/KeptPicture.hpp"
#include "backdrop/TloMenu.hpp"

#include <SFML/Graphics/RenderTarget.hpp>

#include <functional>

// The menus drawn from a picture kept of everything in them that stands
// still: that picture whole, then only the drops' places drawn anew, piece by
// piece. The picture is made again when the pieces over the drops are listed
// otherwise, when the backdrop drew its still part anew, or when the target's
// pixel size changed.
class MenuPicture
{
public:
    // Lists what stands over the backdrop's drops but its pipe, in the order
    // it is drawn, at this many device pixels per scene pixel.
    using OverDrops = std::function<void(PieceList& pieces, float scale)>;

    // False when no picture could be kept: then nothing was drawn.
    bool draw(sf::RenderTarget& target, const TloMenu& backdrop, const OverDrops& overDrops);
    // Something in the menus may look different now: its pieces are listed
    // again at the next draw.
    void lookAgain() { changed = true; }

private:
    bool changed = true;
    QuadBatch listed;
    // The whole frame without its drops, and what stands over the drops
    // alone, each pixel's colour weighed by its cover.
    KeptPicture frame;
    KeptPicture over;
};
