// Frame pipeline costs: canvas fill + downscale + present, and a busy drawing frame.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "shell/draw.h"
#include "shell/game.h"
#include "shell/resample.h"
#include "shell/text.h"

using namespace kestavo;

namespace {

struct Empty : Screen {
    using Screen::Screen;
};

// The video driver is chosen before the Game is built, because SDL reads the variable when its
// video starts. Vsync is off so that a frame's time is not spent waiting for a display. The game
// comes back with an Empty screen already in place.
std::unique_ptr<Game> make_game(Size window) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto g =
        std::make_unique<Game>(GameOptions{.window_size = window, .hidden = true, .vsync = false});
    g->change_screen(std::make_unique<Empty>(*g), true);
    return g;
}

// The whole empty frame: fill with BG, downscale into the window, present.
void BM_EmptyFrame(benchmark::State& state) {
    // The two arguments of each run are the window's width and height.
    auto g = make_game({static_cast<int>(state.range(0)), static_cast<int>(state.range(1))});
    for (auto _ : state) g->frame(16);
}
BENCHMARK(BM_EmptyFrame)
    ->Args({1574, 984})
    ->Args({640, 400})
    ->Args({2560, 1600})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_Downscale(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    std::vector<uint32_t> src(2560 * 1600, 0xff336699u), dst(1574 * 984);
    // Every seventh pixel is white, so the source is not one flat colour. As 2560 leaves 5 over
    // when divided by 7, the pattern shifts between rows: row 0 starts at column 0, row 1 at
    // column 2.
    for (size_t i = 0; i < src.size(); i += 7) src[i] = 0xffffffffu;
    // Built once outside the loop, so only run() is timed. Both axes shrink by about 1.63.
    AreaResampler rs(2560, 1600, 1574, 984);
    for (auto _ : state) {
        rs.run(src.data(), 2560, dst.data(), 1574, threads);
        benchmark::DoNotOptimize(dst.data());
    }
}
BENCHMARK(BM_Downscale)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A deliberately busy screen: many rounded rectangles, polygons, circles, thick lines and small
// blits.
struct Busy : Screen {
    using Screen::Screen;
    SurfacePtr chip;
    void on_enter() override {
        // Made once on entry, so draw() pays for the blits and not for making the surface.
        chip = Surface::make(60, 14);
        chip->fill(Color(200, 180, 90, 220));
    }
    void draw(Surface& s) override {
        const Palette& p = pal();
        for (int i = 0; i < 150; ++i) {
            // Fifteen columns by ten rows: i = 149 is column 14, row 9, which puts the panel at x
            // 1168, y 686.
            Rect r{20 + (i % 15) * 82, 20 + (i / 15) * 74, 74, 62};
            draw::rect(s, p.BG_PANEL, r, 0, 6);
            draw::rect(s, p.BORDER, r, 1, 6);
        }
        for (int i = 0; i < 40; ++i)
            draw::polygon(
                s, p.ACCENT,
                {PointF(30 + i * 30, 700), PointF(45 + i * 30, 680), PointF(60 + i * 30, 700)});
        for (int i = 0; i < 40; ++i) draw::circle(s, p.GOLD, PointF(40 + i * 30, 740), 9);
        for (int k = 0; k < 20; ++k) {
            std::vector<PointF> zig;
            // Odd points sit 20 lower than even ones, which makes the zigzag; x runs from 40 to
            // 1140.
            for (int i = 0; i < 12; ++i) zig.emplace_back(40 + i * 100, 60 + k * 35 + (i % 2) * 20);
            draw::lines(s, p.GREEN, false, zig, 3);
        }
        // Twenty columns by ten rows, the last chip landing at x 1198, y 660.
        for (int i = 0; i < 200; ++i) s.blit(*chip, PointF(20 + (i % 20) * 62, 30 + (i / 20) * 70));
    }
};

void BM_BusyFrame(benchmark::State& state) {
    auto g = make_game({1574, 984});
    g->change_screen(std::make_unique<Busy>(*g), true);
    for (auto _ : state) g->frame(16);
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
