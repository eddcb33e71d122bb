// The chairman's office: a LIFESTYLE frame (all 64 items, scrolled to the middle) and a
// STOCKS frame (about fifty tickers, every one held) on a late-game career.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "late_game.h"
#include "screens/chairman/screen.h"
#include "screens/registry.h"
#include "shell/game.h"

using namespace kestavo;

namespace {

std::unique_ptr<Game> chairman_on(std::string_view tab, int scroll) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    const auto dir = std::filesystem::temp_directory_path() / "kestavo-bench-chairman";
    std::filesystem::create_directories(dir);
    setenv("KESTAVO_SAVE_DIR", dir.c_str(), 1);
    apply_theme("dark");
    auto g = std::make_unique<Game>(
        GameOptions{.window_size = Size{1574, 984}, .hidden = true, .vsync = false});
    g->state = std::make_shared<GameState>(bench::late_game());
    g->change_screen(make_screen("chairman", *g), true);
    g->frame(16);
    auto* screen = dynamic_cast<ChairmanScreen*>(g->current_screen());
    screen->select_tab(tab);
    screen->scroll() = scroll;
    for (int i = 0; i < 10; ++i) g->frame(16);
    return g;
}

void BM_ChairmanLifestyleFrame(benchmark::State& st) {
    auto g = chairman_on("LIFESTYLE", 2400);
    for (auto _ : st) g->frame(16);
}
BENCHMARK(BM_ChairmanLifestyleFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_ChairmanStocksFrame(benchmark::State& st) {
    auto g = chairman_on("STOCKS", 0);
    for (auto _ : st) g->frame(16);
}
BENCHMARK(BM_ChairmanStocksFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
