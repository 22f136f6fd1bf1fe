// What opening the history page costs: the statistics sheet entered (the
// record and statistics files and data/history.dat read, both pages laid
// out), turned to the history, and drawn into an sf::RenderTexture.
//
//   HistoryPageOpen/lines:L/scale:S
//       all of it, from a history of L lines, drawn at S device pixels a
//       scene pixel (1: the 400 x 600 window; 3: a 1200 x 1800 one, where
//       every text is made at three times its size), and the pixels waited
//       for (glFinish).
//   HistoryPageEnter/lines:L   the reading and the laying out alone
//   HistoryPageDraw/lines:L/scale:S   the drawing alone, the page laid out
//   BareFrame/scale:S   a frame of the sheet's veil alone: what any sheet's
//       frame costs the renderer, page or none
//
// CPU time is the game's thread's: reading, laying out and handing the
// drawing to OpenGL. Under Xvfb the pixels are filled by Mesa's software
// renderer in threads of its own, which the real time waits for; with
// LP_NUM_THREADS=0 it fills them in the game's thread, and the CPU time then
// counts them too.

// Needs an X display for the render texture: run it under
//   ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 640x800x24 -noreset" build/drizzlet_bench_page

#include "SampleHistory.hpp"
#include "app/Screen.hpp"
#include "app/StatisticsSheet.hpp"
#include "files/History.hpp"
#include "support/Events.hpp"
#include "support/ScratchDir.hpp"

#include <SFML/OpenGL.hpp>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

namespace {

// A scratch data/ with the font, the result files and a history; a sheet in
// it; a render texture of the scene's size times `scale` showing the scene.
struct Page {
    ScratchDir dir;
    sf::Font font;
    std::unique_ptr<StatisticsSheet> sheet;
    sf::RenderTexture canvas;

    Page(benchmark::State& state)
    {
        const int lines = static_cast<int>(state.range(0));
        const auto scale = static_cast<unsigned>(state.range(1));
        dir.write(History::path, sampleHistoryText(lines));
        dir.write("data/rekord.dat", "41 38 35 ");
        dir.write("data/statistics.dat", "6100 5800 5200 ");
        if (!font.loadFromFile("data/Arial.ttf")
            || !canvas.create(Screen::sceneWidth * scale, Screen::sceneHeight * scale))
            state.SkipWithError("no font or no render texture");
        canvas.setView(sf::View(sf::FloatRect(0.f, 0.f, Screen::sceneWidth, Screen::sceneHeight)));
        sheet = std::make_unique<StatisticsSheet>(font);
    }

    void open()
    {
        sheet->enter();
        sheet->handleEvent(Events::press(sf::Keyboard::Right), false);
    }
    void draw()
    {
        canvas.clear(sf::Color::Black);
        sheet->draw(canvas);
        canvas.display();
        glFinish();
    }
    // Every mode's games were read and the page is the history.
    bool whole(benchmark::State& state) const
    {
        int games = 0;
        for (const HistoryPanel::ModeBlock& mode : sheet->history.modes)
            games += mode.summary.games;
        if (sheet->historyShown && games == state.range(0))
            return true;
        state.SkipWithError("the history was not read whole or not shown");
        return false;
    }
};

void HistoryPageOpen(benchmark::State& state)
{
    Page page(state);
    // The first drawing at a size makes its glyphs; every later one finds them.
    page.open();
    page.draw();
    for (auto _ : state) {
        page.open();
        page.draw();
    }
    page.whole(state);
}

void HistoryPageEnter(benchmark::State& state)
{
    Page page(state);
    for (auto _ : state)
        page.open();
    page.whole(state);
}

void HistoryPageDraw(benchmark::State& state)
{
    Page page(state);
    page.open();
    page.draw();
    for (auto _ : state)
        page.draw();
    page.whole(state);
}

void BareFrame(benchmark::State& state)
{
    const auto scale = static_cast<unsigned>(state.range(0));
    sf::RenderTexture canvas;
    if (!canvas.create(Screen::sceneWidth * scale, Screen::sceneHeight * scale)) {
        state.SkipWithError("no render texture");
        return;
    }
    canvas.setView(sf::View(sf::FloatRect(0.f, 0.f, Screen::sceneWidth, Screen::sceneHeight)));
    const StatisticsSheet sheet{sf::Font()};
    for (auto _ : state) {
        canvas.clear(sf::Color::Black);
        canvas.draw(sheet.overlay);
        canvas.display();
        glFinish();
    }
}

} // namespace

BENCHMARK(HistoryPageOpen)
    ->ArgNames({"lines", "scale"})
    ->Args({3000, 1})
    ->Args({3000, 3})
    ->Args({300, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(HistoryPageEnter)->ArgNames({"lines", "scale"})->Args({3000, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK(HistoryPageDraw)
    ->ArgNames({"lines", "scale"})
    ->Args({3000, 1})
    ->Args({3000, 3})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BareFrame)->ArgName("scale")->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!std::getenv("DISPLAY")) {
        std::cerr
            << "drizzlet_bench_page: a render texture needs an X display; run it under\n"
               "  ALSOFT_DRIVERS=null xvfb-run -a -s \"-screen 0 640x800x24 -noreset\" build/drizzlet_bench_page\n";
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
