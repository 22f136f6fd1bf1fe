/*
 * Two stateless lookups: an event gives the sound and drawing that answer it, and a sound gives
 * the path of its audio file. The second takes what the first returns, so a new sound needs a case
 * in both.
 */
#include "gameplay/Feedback.hpp"

Feedback::Cue Feedback::cueFor(Event event)
{
    switch (event) {
    case Event::Catch:
        return {Sound::Drip, Drawing::Splash};
    case Event::Miss:
        return {Sound::Miss, Drawing::FloorBurst};
    case Event::LifeLost:
        return {Sound::LifeLost, Drawing::LifeFade};
    case Event::GameOver:
        return {Sound::GameOver, Drawing::GameOverMark};
    case Event::NewRecord:
        return {Sound::NewRecord, Drawing::RecordMark};
    case Event::Pause:
        return {Sound::Pause, Drawing::PauseVeil};
    case Event::Resume:
        return {Sound::Resume, Drawing::None};
    // The menu's own lighting of items is all it shows.
    case Event::MenuMove:
        return {Sound::MenuMove, Drawing::None};
    case Event::MenuChoice:
        return {Sound::MenuChoice, Drawing::None};
    }
    // Reached by a value outside the enumeration. With no default label, a compiler can still warn
    // about an event left without a case.
    return {Sound::None, Drawing::None};
}

const char* Feedback::fileOf(Sound sound)
{
    switch (sound) {
    case Sound::None:
        return nullptr;
    case Sound::Drip:
        return "data/kapanie.ogg";
    case Sound::Miss:
        return "data/pudlo.ogg";
    case Sound::LifeLost:
        return "data/zycie.ogg";
    case Sound::GameOver:
        return "data/koniec.ogg";
    case Sound::NewRecord:
        return "data/nowyrekord.ogg";
    case Sound::Pause:
        return "data/pauza.ogg";
    case Sound::Resume:
        return "data/wznowienie.ogg";
    case Sound::MenuMove:
        return "data/ruch.ogg";
    case Sound::MenuChoice:
        return "data/wybor.ogg";
    }
    // A value with no case gets the same nullptr as Sound::None, so callers have one check to
    // make.
    return nullptr;
}
