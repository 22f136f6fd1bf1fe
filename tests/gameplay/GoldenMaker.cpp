// Plays the golden games the real program can't be made to play under a
// test's X server (scripts/record-golden runs it beside the games it plays on
// the real program): a pad pulled out while its stick holds the bucket going
// (the X server has no pad), and minutes of Arcade, on into the game's late
// speeds, played by a player who sees every drop (a player reading the
// screenshots can't keep up there). They are played through the engine's
// pieces as the frame loop plays them, with a clock's frames, and stored as
// the game stores a replay. Prints each game's line for golden.txt.
//
//     drizzlet_golden_maker OUT_FOLDER
//
// Run it in a folder holding the game's data/ (scripts/record-golden does).

#include "gameplay/Engine.hpp"
#include "gameplay/GameMode.hpp"
#include "gameplay/Playfield.hpp"
#include "support/Events.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

// A clock's frames: whole microseconds around 1/60 s, a slower one now and then.
float frameSeconds(int i)
{
    const int jitter = (i * 7919) % 900 - 450;
    return static_cast<float>((16667 + jitter + (i % 97 == 0 ? 9000 : 0)) / 1000000.0);
}

// The lane (1-3) of a drop, from the drip point it fell from.
int laneOf(const Engine& engine, const Kropla& drop)
{
    int best = 1;
    for (int lane = 1; lane <= 3; ++lane)
        if (std::abs(engine.pipe.dripPoints[lane - 1].x - drop.sprite.getPosition().x)
            < std::abs(engine.pipe.dripPoints[best - 1].x - drop.sprite.getPosition().x))
            best = lane;
    return best;
}

// The lowest drop still above the bucket, nullptr when none is.
const Kropla* nextDrop(const Engine& engine)
{
    const Kropla* lowest = nullptr;
    const float line = engine.bucket.catchLine.getGlobalBounds().top;
    for (const Kropla& drop : engine.pipe.drops)
        if (drop.sprite.getPosition().y < line
            && (!lowest || drop.sprite.getPosition().y > lowest->sprite.getPosition().y))
            lowest = &drop;
    return lowest;
}

using Turn = std::function<void(Engine&, int frame)>;

// Plays `frames` frames (fewer once the game is over and `turn` has had a
// second more), then the Escape that leaves; writes the replay.
Replay::Outcome play(const std::string& file, int mode, std::uint32_t seed, int frames, const Turn& turn)
{
    Engine engine;
    engine.pipe.seed = seed;
    std::srand(seed);
    engine.start(mode);
    float wobble = 0.f;
    int overFor = 0;
    for (int i = 0; i < frames && overFor < 60; ++i) {
        turn(engine, i);
        engine.step(frameSeconds(i), wobble);
        wobble = wobble > Playfield::wobbleStep ? 0.f : wobble + frameSeconds(i);
        overFor += engine.board.lives <= 0;
    }
    engine.handleEvent(Events::release(sf::Keyboard::Escape));
    engine.finishRecording(1767225600);
    engine.board.historyPath.clear();
    engine.board.storesNothing = true;
    if (!engine.recording.write(file))
        std::fprintf(stderr, "could not write %s\n", file.c_str());
    return engine.recording.outcome;
}

void line(const char* name, const Replay::Outcome& outcome)
{
    std::printf("%s %d %d %d %d %d shipped\n", name, outcome.score, outcome.lives, static_cast<int>(outcome.playTime),
        outcome.catches, outcome.misses);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: drizzlet_golden_maker OUT_FOLDER\n");
        return 2;
    }
    const std::string out = argv[1];
    using K = sf::Keyboard;

    // Realistic: the player holds the key towards the next drop; every few
    // seconds the pad is pulled out while a key holds the bucket going (the
    // bucket stops where it is and nothing stays held, the key must be
    // pressed anew), and the pointer passes over the board and out of the
    // window.
    K::Key held = K::Unknown;
    line("realistic-pad-unplugged",
        play(out + "/realistic-pad-unplugged.replay", GameMode::Realistic, 20270201u, 60 * 40,
            [&](Engine& engine, int i) {
                const int beat = i % 300;
                if (beat == 150 && held != K::Unknown) {
                    engine.handleEvent(Events::plain(sf::Event::JoystickDisconnected));
                    held = K::Unknown;
                }
                if (beat >= 250 && beat < 270)
                    engine.handleEvent(Events::mouseMoved({40 + 12 * (beat - 250), 480}));
                if (beat == 270)
                    engine.handleEvent(Events::plain(sf::Event::MouseLeft));
                if (beat > 150 && beat < 170)
                    return;
                const Kropla* next = nextDrop(engine);
                const sf::FloatRect bucket = engine.bucket.bucketSprite.getGlobalBounds();
                const float middle = bucket.left + bucket.width / 2.f;
                K::Key want = K::Unknown;
                if (next) {
                    const sf::FloatRect drop = next->sprite.getGlobalBounds();
                    const float x = drop.left + drop.width / 2.f;
                    want = x < middle - 8.f ? K::Left : x > middle + 8.f ? K::Right : K::Unknown;
                }
                if (want == held)
                    return;
                if (held != K::Unknown)
                    engine.handleEvent(Events::release(held));
                if (want != K::Unknown)
                    engine.handleEvent(Events::press(want));
                held = want;
            }));

    // Arcade for minutes: every drop caught but two on purpose, until a
    // third is let go after three minutes and the game is over.
    int lane = 2;
    line("arcade-minutes",
        play(out + "/arcade-minutes.replay", GameMode::Arcade, 20270202u, 60 * 240, [&](Engine& engine, int) {
            const Kropla* next = nextDrop(engine);
            const float seconds = engine.board.playTime;
            const bool letGo =
                (seconds > 30.f && seconds < 30.6f) || (seconds > 100.f && seconds < 100.6f) || seconds > 185.f;
            if (!next || letGo)
                return;
            const int want = laneOf(engine, *next);
            if (want == lane)
                return;
            const K::Key key = want == 1 ? K::Left : want == 2 ? K::Down : K::Right;
            engine.handleEvent(Events::press(key));
            engine.handleEvent(Events::release(key));
            lane = want;
        }));
    return 0;
}
