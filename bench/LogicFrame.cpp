// What one frame of a game costs without drawing it: Engine::step, that is
// the catch check and the updates of the bucket, the pipe (drops and splash
// particles) and the board, for a frame of 1/60 s.
//
//   LogicFrame/D/P       D drops and P particles on the board. The population
//                        stays the same across iterations: the bucket's catch
//                        line is moved off the board, drops fall slowly at
//                        mid-height and don't speed up, particles drift in the
//                        middle with no gravity, and the pipe releases nothing.
//                        Every 512 frames (untimed) they go back where they
//                        started, long before any could reach a wall or the floor.
//   LogicFrameChurn/D/P/L  as above, but L particles of the P leave through the
//                        floor in the timed frame (they are put back, untimed,
//                        before the next one): the cost of splashes ending.
//
// The engine loads its media from data/, so the program runs in a scratch
// directory holding a copy of the checkout's data/, under an X display
// (xvfb-run) with ALSOFT_DRIVERS=null. Counters: `entities` = D + P and
// `per_entity` = time of one frame divided by the entities (seconds).

#include "gameplay/Engine.hpp"
#include "support/ScratchDir.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr float frameSeconds = 1.f / 60.f;
constexpr float wobbleSeconds = 0.03f; // past the bucket's 0.025 s: it swings every frame
constexpr int framesBetweenResets = 512;

// One engine for every benchmark: it is built once, in the scratch directory.
Engine* engine = nullptr;

struct Population {
    std::vector<Kropla> drops;
    std::vector<Particle> particles;
};

// Drops across the board at mid-height falling 30 px/s with no growth, and
// particles drifting at most 10 px/s each way from the middle: in 512 frames
// (8.5 s) none gets near the catch line, a side wall or the floor.
Population makePopulation(const Engine& game, int drops, int particles)
{
    std::mt19937 random(20240601u);
    auto between = [&random](
                       float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); };
    Population population;
    population.drops.reserve(static_cast<std::size_t>(drops));
    for (int i = 0; i < drops; ++i) {
        Kropla drop = game.pipe.dropTemplate;
        drop.sprite.setTexture(game.pipe.dropTexture);
        drop.setMotion(0.f, 0.f, 30.f);
        drop.sprite.setPosition(between(10.f, 300.f), between(150.f, 300.f));
        population.drops.push_back(drop);
    }
    population.particles.reserve(static_cast<std::size_t>(particles));
    for (int i = 0; i < particles; ++i) {
        Particle particle = game.pipe.particleTemplate;
        particle.sprite.setPosition(between(100.f, 220.f), between(150.f, 450.f));
        particle.speedX = between(-1.f, 1.f);
        particle.speedY = between(-1.f, 1.f);
        population.particles.push_back(particle);
    }
    return population;
}

// A game in Realistic with three lives, the bucket swinging against the right
// wall with its catch line far off the board, and a pipe that releases nothing.
void prepare(Engine& game, const Population& population)
{
    game.start(1);
    game.board.lives = 3;
    game.board.score = 0;
    game.board.missCounter = 0;
    game.board.playTime = 0.f;
    game.bucket.bucketSprite.setPosition(300.f, 500.f);
    game.bucket.direction = Player::Right;
    game.bucket.catchLine.setPosition(-100.f, 510.f);
    game.pipe.spawnTimer = -1e9f; // a frame's 1/60 s is lost in it: it never reaches the interval
    game.pipe.growthRate = 0.f;   // particles feel no gravity
    game.pipe.drops = population.drops;
    game.pipe.particles = population.particles;
}

// Nothing was caught, missed or lost, and the population is what it was.
bool unchanged(benchmark::State& state, const Engine& game, const Population& population)
{
    std::string fault;
    if (game.pipe.drops.size() != population.drops.size())
        fault = "drops went from " + std::to_string(population.drops.size()) + " to "
                + std::to_string(game.pipe.drops.size());
    else if (game.pipe.particles.size() != population.particles.size())
        fault = "particles went from " + std::to_string(population.particles.size()) + " to "
                + std::to_string(game.pipe.particles.size());
    else if (game.board.score != 0 || game.board.lives != 3)
        fault = "a drop was caught or missed";
    if (fault.empty())
        return true;
    state.SkipWithError(fault.c_str());
    return false;
}

void reportEntities(benchmark::State& state, double entities)
{
    state.counters["entities"] = entities;
    state.counters["per_entity"] =
        benchmark::Counter(entities, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void LogicFrame(benchmark::State& state)
{
    const int drops = static_cast<int>(state.range(0));
    const int particles = static_cast<int>(state.range(1));
    Engine& game = *engine;
    const Population population = makePopulation(game, drops, particles);
    prepare(game, population);

    int frame = 0;
    for (auto _ : state) {
        if (++frame == framesBetweenResets) {
            state.PauseTiming();
            if (!unchanged(state, game, population))
                break;
            game.pipe.drops = population.drops;
            game.pipe.particles = population.particles;
            frame = 0;
            state.ResumeTiming();
        }
        game.step(frameSeconds, wobbleSeconds);
    }
    if (!unchanged(state, game, population))
        return;
    // The frames did move things: the clock and, when there is one, a drop.
    if (game.board.playTime <= 0.f
        || (drops > 0 && frame > 0
            && !(game.pipe.drops[0].sprite.getPosition().y > population.drops[0].sprite.getPosition().y))) {
        state.SkipWithError("the frames moved nothing");
        return;
    }
    reportEntities(state, drops + particles);
}

void LogicFrameChurn(benchmark::State& state)
{
    const int drops = static_cast<int>(state.range(0));
    const int particles = static_cast<int>(state.range(1));
    const int leaving = static_cast<int>(state.range(2));
    Engine& game = *engine;
    Population population = makePopulation(game, drops, particles);
    // Every (P / L)-th particle sits on the floor line, moving down: gone this frame.
    const int stride = leaving > 0 ? particles / leaving : particles + 1;
    for (int i = 0; i < leaving; ++i) {
        Particle& particle = population.particles[static_cast<std::size_t>(i * stride)];
        particle.sprite.setPosition(particle.sprite.getPosition().x, 599.95f);
        particle.speedY = 1.f;
    }
    prepare(game, population);

    for (auto _ : state) {
        state.PauseTiming();
        game.pipe.drops = population.drops;
        game.pipe.particles = population.particles;
        state.ResumeTiming();
        game.step(frameSeconds, wobbleSeconds);
    }
    const std::size_t expected = static_cast<std::size_t>(particles - leaving);
    if (game.pipe.particles.size() != expected || game.pipe.drops.size() != population.drops.size()) {
        state.SkipWithError(("expected " + std::to_string(expected) + " particles to stay, "
                             + std::to_string(game.pipe.particles.size()) + " did")
                                .c_str());
        return;
    }
    reportEntities(state, drops + particles);
}

} // namespace

// A typical frame, a heavy one, and sizes between them in proportion.
BENCHMARK(LogicFrame)
    ->ArgNames({"drops", "particles"})
    ->Args({5, 20})
    ->Args({30, 300})
    ->Args({75, 750})
    ->Args({150, 1500})
    ->Args({300, 3000})
    ->Unit(benchmark::kMicrosecond);

// The heavy frame while splashes end: about as many particles leave each
// frame as a board this full loses (they live about a second).
BENCHMARK(LogicFrameChurn)
    ->ArgNames({"drops", "particles", "leaving"})
    ->Args({300, 3000, 50})
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!std::getenv("DISPLAY")) {
        std::cerr << "drizzlet_bench: the engine needs an X display to load its images; run it under\n"
                     "  ALSOFT_DRIVERS=null xvfb-run -a -s \"-screen 0 640x800x24 -noreset\" build/drizzlet_bench\n";
        return 1;
    }
    {
        const ScratchDir scratch;
        Engine game;
        engine = &game;
        benchmark::RunSpecifiedBenchmarks();
        engine = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
