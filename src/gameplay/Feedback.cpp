#include "gameplay/Feedback.hpp"

#include "files/Media.hpp"

#include <cstddef>
#include <iterator>

namespace {

// One row an event, in the order of Feedback::Event.
constexpr Feedback::Cue cues[] = {
    {Feedback::Sound::Drip, Feedback::Drawing::None}, // the pipe splashes a caught drop itself
    {Feedback::Sound::Miss, Feedback::Drawing::FloorBurst},
    {Feedback::Sound::LifeLost, Feedback::Drawing::LifeFade},
    {Feedback::Sound::GameOver, Feedback::Drawing::GameOverMark},
    {Feedback::Sound::NewRecord, Feedback::Drawing::RecordMark},
    {Feedback::Sound::Pause, Feedback::Drawing::None}, // the board's overlay veils the paused scene
    {Feedback::Sound::Resume, Feedback::Drawing::None},
    // The menu's own lighting of items is all it shows.
    {Feedback::Sound::MenuMove, Feedback::Drawing::None},
    {Feedback::Sound::MenuChoice, Feedback::Drawing::None},
};

// One file a sound, in the order of Feedback::Sound.
constexpr const char* files[] = {nullptr, Media::sounds.drip, Media::sounds.miss, Media::sounds.lifeLost,
    Media::sounds.gameOver, Media::sounds.newRecord, Media::sounds.pause, Media::sounds.resume, Media::sounds.menuMove,
    Media::sounds.menuChoice, Media::sounds.nozzle, Media::sounds.bucketMove};

} // namespace

Feedback::Cue Feedback::cueFor(Event event)
{
    const auto at = static_cast<std::size_t>(event);
    return at < std::size(cues) ? cues[at] : Cue{Sound::None, Drawing::None};
}

const char* Feedback::fileOf(Sound sound)
{
    const auto at = static_cast<std::size_t>(sound);
    return at < std::size(files) ? files[at] : nullptr;
}
