// The WORLD tab: one city picture rendered from nothing, and a steady frame (draw + downscale +
// present) with the picture cached and the city's 36 listings, pins and rows.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "art/city.h"
#include "art/picture_cache.h"
#include "late_game.h"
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

void BM_WorldFrame(benchmark::State& st) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    const auto dir = std::filesystem::temp_directory_path() / "kestavo-bench-world";
    std::filesystem::create_directories(dir);
    setenv("KESTAVO_SAVE_DIR", dir.c_str(), 1);
    apply_theme("dark");
    Game g(GameOptions{.window_size = Size{1574, 984}, .hidden = true, .vsync = false});
    g.state = std::make_shared<GameState>(bench::late_game());
    g.state->city = "newyork";
    g.change_screen(make_screen("world_map", g), true);
    for (int i = 0; i < 10; ++i) g.frame(16);
    for (auto _ : st) g.frame(16);
}
BENCHMARK(BM_WorldFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
