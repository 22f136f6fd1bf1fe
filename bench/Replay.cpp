// Replays: a 10-minute game recorded and played again through the rules.
// Prints the recording's size, what recording costs a frame (a frame stepped
// with its recording against the same frame without), and how much faster
// than real time a recorded game is verified. Needs a display (the rules
// measure the images the game loads) and runs in a scratch copy of data/.

#include "gameplay/GameMode.hpp"
#include "gameplay/Race.hpp"
#include "gameplay/Rerun.hpp"
#include "support/ScratchDir.hpp"

#include <SFML/Window/Event.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

sf::Event key(sf::Event::EventType type, sf::Keyboard::Key code)
{
    sf::Event event{};
    event.type = type;
    event.key.code = code;
    return event;
}

// Ten minutes of Mixed at 60 frames a second, a lane key every 0.75 s (or
// the pointer moving every frame); the lives never run out, so every frame
// plays the whole of the rules. In a race neither game's run out.
double playTenMinutes(Engine& engine, bool record, bool pointer = false, Race* race = nullptr)
{
    engine.recordingOn = record;
    engine.start(GameMode::Mixed);
    const sf::Keyboard::Key lanes[] = {sf::Keyboard::Left, sf::Keyboard::Down, sf::Keyboard::Right};
    double stepping = 0;
    for (int i = 0; i < 36000; ++i) {
        if (pointer) {
            sf::Event moved{};
            moved.type = sf::Event::MouseMoved;
            moved.mouseMove.x = 160 + static_cast<int>(140.0 * std::sin(i / 50.0));
            moved.mouseMove.y = 480 + (i / 7) % 5;
            engine.handleEvent(moved);
        } else if (i % 45 == 0) {
            engine.handleEvent(key(sf::Event::KeyPressed, lanes[(i / 45) % 3]));
        }
        engine.board.lives = 3;
        if (race)
            race->recordedGame().board.lives = 3;
        const auto start = Clock::now();
        engine.step(static_cast<float>((16667 + (i * 7919) % 300 - 150) / 1000000.0), (i % 2) ? 0.03f : 0.01f);
        stepping += secondsSince(start);
    }
    return stepping;
}

} // namespace

int main()
{
    ScratchDir scratch;
    double bare = 0;
    {
        Engine engine;
        bare = playTenMinutes(engine, false);
        engine.board.storesNothing = true;
    }
    Replay game;
    double recorded = 0;
    {
        Engine engine;
        recorded = playTenMinutes(engine, true);
        engine.finishRecording(0);
        engine.board.storesNothing = true;
        game = engine.recording;
    }
    const std::string bytes = game.encode();
    // The board of the game played again has lives kept up as in the game.
    double verifying = 0;
    {
        std::string problem;
        const std::optional<Replay> back = Replay::decode(bytes, problem);
        Engine engine;
        const auto start = Clock::now();
        Rerun rerun(engine, *back);
        rerun.silent = true;
        while (rerun.frame < back->frames.size()) {
            engine.board.lives = 3;
            rerun.next();
        }
        verifying = secondsSince(start);
    }
    std::size_t steered = 0;
    {
        Engine engine;
        playTenMinutes(engine, true, true);
        engine.finishRecording(0);
        engine.board.storesNothing = true;
        steered = engine.recording.encode().size();
    }
    // A race of it: started from its file (read, checked, the recorded game
    // made ready beside the live one), then raced for ten minutes.
    double raceStart = 0;
    double raced = 0;
    {
        const std::string path = "data/replays/bench-race.replay";
        Replay::save(path, bytes);
        Engine engine;
        const auto start = Clock::now();
        std::string problem;
        const std::optional<Replay> file = Replay::read(path, problem);
        Race race(*file);
        race.prepare(engine);
        raceStart = secondsSince(start);
        raced = playTenMinutes(engine, true, false, &race);
        engine.board.storesNothing = true;
    }
    const double frames = static_cast<double>(game.frames.size());
    std::printf("replay of a 10-minute game: %zu frames, %zu bytes (%.1f KiB; goal <= 64 KiB)\n", game.frames.size(),
        bytes.size(), static_cast<double>(bytes.size()) / 1024.0);
    std::printf("the same steered by the pointer, a move every frame: %zu bytes (%.1f KiB)\n", steered,
        static_cast<double>(steered) / 1024.0);
    std::printf("recording: %.3f us a frame (a frame's rules %.2f us without it, %.2f us with it; goal < 2 us)\n",
        (recorded - bare) / frames * 1e6, bare / frames * 1e6, recorded / frames * 1e6);
    std::printf("verifying: %.3f s for 600 s of play, %.0fx real time (goal >= 1000x)\n", verifying, 600.0 / verifying);
    std::printf("a race of it: started in %.1f ms (read, checked, the recorded game made ready; goal < 50 ms); "
                "a frame's rules %.2f us with the recorded game beside them, against %.2f us\n",
        raceStart * 1e3, raced / frames * 1e6, recorded / frames * 1e6);
    return 0;
}
