#pragma once

// What the player hears and sees when something happens in a game or in the
// menu. Every reaction here is laid over the game's rules: none of them
// changes what the game counts.
namespace Feedback {

enum class Event { Catch, Miss, LifeLost, GameOver, NewRecord, Pause, Resume, MenuMove, MenuChoice };

// The drip belongs to the pipe, under its own switch in data/config.dat;
// every other sound is the sound bank's. A drop's sounds (the drip, a miss,
// the life it costs, a drop leaving its nozzle) and the bucket's move are
// heard where they happen, left to right; the others come from the middle.
enum class Sound {
    None,
    Drip,
    Miss,
    LifeLost,
    GameOver,
    NewRecord,
    Pause,
    Resume,
    MenuMove,
    MenuChoice,
    Nozzle,
    BucketMove
};

enum class Drawing {
    None,
    FloorBurst,   // a missed drop bursts on the floor in the floor's colours
    LifeFade,     // the lost life's drop flashes and fades from the panel
    GameOverMark, // the last life fades and the board flashes red
    RecordMark,   // the last life fades and the board flashes gold
};

struct Cue {
    Sound sound;
    Drawing drawing;
};

// The game ends with one of GameOver or NewRecord, never both: a beaten
// record is cheered, not mourned.
Cue cueFor(Event event);
// The file a sound is loaded from, or nullptr for Sound::None.
const char* fileOf(Sound sound);

} // namespace Feedback
