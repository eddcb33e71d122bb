// The WORLD tab: one city picture rendered from nothing, and a steady frame (draw + downscale +
// present) with the picture cached and the city's 36 listings, pins and rows.

#include <benchmark/benchmark.h>

#include "art/city.h"
#include "art/picture_cache.h"
#include "late_game.h"
#include "screen_game.h"
#include "screens/registry.h"
#include "shell/canvas.h"
#include "shell/game.h"

using namespace kestavo;

namespace {

void BM_CityPicture(benchmark::State& st) {
    apply_theme("dark");
    const Color accent(34, 116, 212);
    for (auto _ : st) {
        art::clear_picture_caches();
        benchmark::DoNotOptimize(art::city_picture("newyork", accent, false, SS));
    }
}
BENCHMARK(BM_CityPicture)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

std::unique_ptr<Game> world_game(bench::Frames frames) {
    GameState state = bench::late_game();
    state.city = "newyork";
    return bench::screen_game(std::move(state), "world", frames);
}

void BM_WorldFrame(benchmark::State& st) {
    auto g = world_game(bench::Frames::Full);
    for (auto _ : st) g->frame(16);
}
BENCHMARK(BM_WorldFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Nobody touching anything: only the news ticker moves.
void BM_WorldIdleFrame(benchmark::State& st) {
    auto g = world_game(bench::Frames::Idle);
    for (auto _ : st) g->frame(16);
}
BENCHMARK(BM_WorldIdleFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The mouse swept across the screen: a frame draws only where a hover changed, or nothing.
void BM_WorldMouseSweep(benchmark::State& st) {
    auto g = world_game(bench::Frames::Idle);
    bench::run_sweep(st, *g);
}
BENCHMARK(BM_WorldMouseSweep)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
