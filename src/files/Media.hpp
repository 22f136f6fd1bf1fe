#pragma once

// Every image, font and sound the game loads, by the path it is loaded from:
// data/ beside the program. The game's code, and tools/make_media that makes
// the images and sounds, take each name from here.
namespace Media {

constexpr const char* font = "data/Arial.ttf";

struct Images {
    const char *board, *panel, *drop, *dimDrop, *pipe, *dung, *bucket;
};
// The board, the side panel, a water drop and the dimmed one of a mode not
// chosen in the menu, the pipe, the dung that falls now and then, the bucket.
constexpr Images images{"data/tlo.png", "data/menu.png", "data/kropelka.png", "data/kropelkadark.png", "data/rura.png",
    "data/kupa.png", "data/wiadro.png"};

struct Sounds {
    const char *drip, *miss, *lifeLost, *gameOver, *newRecord, *pause, *resume, *menuMove, *menuChoice, *rain, *nozzle,
        *bucketMove;
};
// The last two are heard where they happen: a drop leaving its nozzle, the
// bucket reaching another lane.
constexpr Sounds sounds{"data/kapanie.ogg", "data/pudlo.ogg", "data/zycie.ogg", "data/koniec.ogg",
    "data/nowyrekord.ogg", "data/pauza.ogg", "data/wznowienie.ogg", "data/ruch.ogg", "data/wybor.ogg",
    "data/deszcz.ogg", "data/oderwanie.ogg", "data/przesuw.ogg"};

} // namespace Media
