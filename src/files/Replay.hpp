#pragma once

#include "files/Tuning.hpp"
#include "system/RuntimeRand.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One game as it was played, so it can be played again exactly: the game's
// rules are a function of the seed of its random numbers, the seconds each
// frame stepped and what the player did between the frames. What the game
// counted (the catches and misses of every frame, where the bucket stood
// every checkpointEvery frames and the result at the end) is kept beside it,
// so a game played again proves whether the rules still reach the same.
//
// The file: "DRZR", the format's version as one byte, then a stream of bits
// (the lowest bit of each byte first): the header, every frame's seconds,
// the player's inputs and what was counted, each in a section of its own,
// and a check sum of all the bytes before it. A frame's seconds are kept as
// the clock's whole microseconds, against a running mean of the frames
// before, in a code whose length follows how much they vary: 7 to 12 bits a
// frame from a quiet machine to a busy one, so ten minutes at 60 frames a
// second take 35 to 70 KiB. The bucket's swing, which steps every other
// frame, costs only the frames where it does not.
class Replay
{
public:
    // Format 2 keeps the game's speed; a format 1 file reads as a game at 100 %.
    // Format 3 adds the day of a game of today's rain and the rain a race was
    // given; older files read as games with neither.
    static constexpr int formatVersion = 3;
    static constexpr int oldestVersion = 1;
    // A file larger than this is not one of ours.
    static constexpr std::size_t maxBytes = 8 << 20;
    static constexpr int checkpointEvery = 64;

    // What the player or the window did, as the rules took it.
    enum class Input : std::uint8_t {
        LeftPress,
        LeftRelease,
        DownPress,
        RightPress,
        RightRelease,
        Pause,
        Mute,
        FocusLost,
        PointerMoved, // to (x, y) in the scene
        PointerLeft,
        PadUnplugged,
        LetGo, // everything held let go (a pause, a pad unplugged, a new window)
        Leave,
    };
    static constexpr int inputKinds = static_cast<int>(Input::Leave) + 1;

    struct Event {
        Input input = Input::Leave;
        int x = 0;
        int y = 0;
        bool operator==(const Event& other) const;
    };

    struct Frame {
        // What was handled since the frame before stepped.
        std::vector<Event> events;
        float seconds = 0.f;
        // The bucket's swing clock had run past its step.
        bool wobble = false;
        int catches = 0;
        int misses = 0;
        // Where the bucket stood after the frame; kept for every
        // checkpointEvery-th frame (the first is frame 0).
        float bucketX = 0.f;
        bool operator==(const Frame& other) const;
    };

    // One drop as the pipe released it: its extra growth (the random part,
    // before the divisor; 0 in Arcade, whose extra follows the interval),
    // whether it is a dung drop, and its drip point (0-2).
    struct Drop {
        int bonus = 0;
        bool dung = false;
        int lane = 0;
        bool operator==(const Drop& other) const;
    };

    // What the game reached when it was left.
    struct Outcome {
        int score = 0;
        int lives = 0;
        // Seconds, as the board counted them.
        float playTime = 0.f;
        int catches = 0;
        int misses = 0;
        bool operator==(const Outcome& other) const;
    };

    std::string gameVersion;
    int mode = 1;
    Tuning tuning;
    bool mouseSteers = true;
    // The game's pace in percent (50 to 100): its rules took each frame's seconds times this.
    int speed = 100;
    RuntimeRand::Kind generator = RuntimeRand::native();
    std::uint32_t seed = 0;
    // Unix seconds when the game was left.
    std::int64_t when = 0;
    // A game of today's rain: the day (UTC, counted from 1970-01-01) whose
    // rain it was; noDay for any other game.
    static constexpr std::int64_t noDay = -1;
    std::int64_t day = noDay;
    // A race over another game's rain: the drops released, each as the
    // raced game released it, so the race plays again without that game.
    bool raced = false;
    std::vector<Drop> rain;
    std::vector<Frame> frames;
    // Handled after the last frame stepped (the key that left the game).
    std::vector<Event> lastEvents;
    Outcome outcome;

    static bool isCheckpoint(std::size_t frame) { return frame % checkpointEvery == 0; }

    std::string encode() const;
    // The check sum kept at the end of a file, of its first `length` bytes.
    static std::uint32_t checkSum(const std::string& bytes, std::size_t length);
    // The replay the bytes hold, or nothing with one line saying why in
    // `problem` (not ours, another format's version, damaged).
    static std::optional<Replay> decode(const std::string& bytes, std::string& problem);

    // The file, through WholeFile (whole or not at all, in the player's folder).
    bool write(const std::string& path) const;
    // Encoded bytes to a file, the same way (into its folder, made if missing).
    static bool save(const std::string& path, const std::string& bytes);
    static std::optional<Replay> read(const std::string& path, std::string& problem);

    virtual ~Replay();
};
