// The chairman's office: a LIFESTYLE frame (all 64 items, scrolled to the middle) and a
// STOCKS frame (about fifty tickers, every one held) on a late-game career.

#include <benchmark/benchmark.h>

#include "late_game.h"
#include "screen_game.h"
#include "screens/chairman/screen.h"
#include "screens/registry.h"
#include "shell/game.h"

using namespace kestavo;

namespace {

std::unique_ptr<Game> chairman_on(std::string_view tab, int scroll,
                                  bench::Frames frames = bench::Frames::Full) {
    auto g = bench::screen_game(bench::late_game(), "chairman", frames);
    auto* screen = dynamic_cast<ChairmanScreen*>(g->current_screen());
    screen->select_tab(tab);
    screen->scroll().offset = scroll;
    g->redraw_all();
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

// Nobody touching anything: only the news ticker moves.
void BM_ChairmanStocksIdleFrame(benchmark::State& st) {
    auto g = chairman_on("STOCKS", 0, bench::Frames::Idle);
    for (auto _ : st) g->frame(16);
}
BENCHMARK(BM_ChairmanStocksIdleFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The mouse swept across the screen: a frame draws only where a hover changed, or nothing.
void BM_ChairmanStocksMouseSweep(benchmark::State& st) {
    auto g = chairman_on("STOCKS", 0, bench::Frames::Idle);
    bench::run_sweep(st, *g);
}
BENCHMARK(BM_ChairmanStocksMouseSweep)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
