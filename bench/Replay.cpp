// Replays: a 10-minute game recorded and played again through the rules.
// Prints the recording's size, what recording costs a frame (a frame stepped
// with its recording against the same frame without), and how much faster
// than real time a recorded game is verified, on the one core the rules run
// on (scripts/bench pins it to one). Given the game's program, it also times
// that program verifying the same game, from its start to its exit. Needs a
// display (the rules measure the images the game loads) and runs in a
// scratch copy of data/.

#include "gameplay/GameMode.hpp"
#include "gameplay/MouseSteering.hpp"
#include "gameplay/Race.hpp"
#include "gameplay/Rerun.hpp"
#include "support/ScratchDir.hpp"

#include <SFML/Window/Event.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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

// Ten minutes of Mixed at 60 frames a second, played by a player who goes
// for the lowest drop (or steers with the pointer every frame), so that the
// lives last and every frame plays the whole of the rules. The game is a real
// one: what it records verifies.
double playTenMinutes(Engine& engine, bool record, bool pointer = false)
{
    engine.recordingOn = record;
    engine.pipe.drawFrom(RuntimeRand::Kind::Glibc, 20270103u);
    engine.start(GameMode::Mixed);
    const sf::Keyboard::Key lanes[] = {sf::Keyboard::Left, sf::Keyboard::Down, sf::Keyboard::Right};
    double stepping = 0;
    int lane = 0;
    for (int i = 0; i < 36000; ++i) {
        float lowest = -1.f;
        int wanted = lane;
        for (const Kropla& drop : engine.pipe.drops)
            if (drop.sprite.getPosition().y > lowest && drop.sprite.getPosition().y < 520.f) {
                lowest = drop.sprite.getPosition().y;
                wanted = MouseSteering::laneAt(drop.sprite.getPosition().x + 8.f);
            }
        if (pointer) {
            sf::Event moved{};
            moved.type = sf::Event::MouseMoved;
            moved.mouseMove.x = 160 + static_cast<int>(140.0 * std::sin(i / 50.0));
            moved.mouseMove.y = 480 + (i / 7) % 5;
            engine.handleEvent(moved);
        } else if (wanted != lane && wanted >= 1 && wanted <= 3) {
            lane = wanted;
            engine.handleEvent(key(sf::Event::KeyPressed, lanes[lane - 1]));
        }
        const auto start = Clock::now();
        engine.step(static_cast<float>((16667 + (i * 7919) % 300 - 150) / 1000000.0), (i % 2) ? 0.03f : 0.01f);
        stepping += secondsSince(start);
    }
    return stepping;
}

} // namespace

int main(int argc, char* argv[])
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
    double verifying = 0;
    {
        std::string problem;
        const std::optional<Replay> back = Replay::decode(bytes, problem);
        Engine engine;
        const auto start = Clock::now();
        Rerun rerun(engine, *back);
        rerun.silent = true;
        rerun.toTheEnd();
        verifying = secondsSince(start);
        if (!rerun.matches()) {
            std::printf("the 10-minute game played again differs at frame %zu: %s\n", rerun.differingFrame,
                rerun.difference.c_str());
            return 1;
        }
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
        const std::string path = scratch.path() + "/race.replay";
        Replay::save(path, bytes);
        Engine engine;
        const auto start = Clock::now();
        std::string problem;
        const std::optional<Replay> file = Replay::read(path, problem);
        Race race(*file);
        race.prepare(engine);
        raceStart = secondsSince(start);
        raced = playTenMinutes(engine, true);
        engine.board.storesNothing = true;
    }
    const double frames = static_cast<double>(game.frames.size());
    std::printf("the game: %d caught, %d missed, %d lives left after %.0f s\n", game.outcome.catches,
        game.outcome.misses, game.outcome.lives, static_cast<double>(game.outcome.playTime));
    std::printf("replay of a 10-minute game: %zu frames, %zu bytes (%.1f KiB; goal <= 64 KiB)\n", game.frames.size(),
        bytes.size(), static_cast<double>(bytes.size()) / 1024.0);
    std::printf("the same steered by the pointer, a move every frame: %zu bytes (%.1f KiB)\n", steered,
        static_cast<double>(steered) / 1024.0);
    std::printf("recording: %.3f us a frame (a frame's rules %.2f us without it, %.2f us with it; goal < 2 us)\n",
        (recorded - bare) / frames * 1e6, bare / frames * 1e6, recorded / frames * 1e6);
    std::printf("a race of it: started in %.1f ms (read, checked, the recorded game made ready; goal < 50 ms); "
                "a frame's rules %.2f us with the recorded game beside them, against %.2f us\n",
        raceStart * 1e3, raced / frames * 1e6, recorded / frames * 1e6);
    std::printf(
        "verifying: %.3f s for 600 s of play, %.0fx real time (goal >= 10000x)\n", verifying, 600.0 / verifying);
    if (argc < 2)
        return 0;
    // The game's own process, start to exit, median of five.
    const std::string file = scratch.path() + "/ten-minutes.replay";
    if (!Replay::save(file, bytes))
        return 1;
    const std::string command =
        std::string("env -u DISPLAY '") + argv[1] + "' --verify-replay '" + file + "' > /dev/null";
    std::vector<double> runs;
    for (int i = 0; i < 5; ++i) {
        const auto start = Clock::now();
        if (std::system(command.c_str()) != 0) {
            std::printf("drizzlet --verify-replay failed on the 10-minute game\n");
            return 1;
        }
        runs.push_back(secondsSince(start));
    }
    std::sort(runs.begin(), runs.end());
    std::printf(
        "drizzlet --verify-replay of it, start to exit, no display: %.3f s, median of 5 (goal < 0.2 s)\n", runs[2]);
    return 0;
}
