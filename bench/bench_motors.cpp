// The SALES tab: a whole frame (draw + downscale + present) with the car sprites cached, for a
// new division and a late-game one with six lines, and the first draw of six cars from cold.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "art/road_car.h"
#include "career/new_career.h"
#include "late_game.h"
#include "screens/registry.h"
#include "shell/canvas.h"
#include "shell/game.h"
#include "sim/motors.h"

using namespace kestavo;

namespace {

std::unique_ptr<Game> make_game(GameState state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    const auto dir = std::filesystem::temp_directory_path() / "kestavo-bench-motors";
    std::filesystem::create_directories(dir);
    setenv("KESTAVO_SAVE_DIR", dir.c_str(), 1);
    apply_theme("dark");
    auto g = std::make_unique<Game>(
        GameOptions{.window_size = Size{1574, 984}, .hidden = true, .vsync = false});
    g->state = std::make_shared<GameState>(std::move(state));
    g->change_screen(make_screen("motors", *g), true);
    for (int i = 0; i < 10; ++i) g->frame(16);
    return g;
}

void BM_SalesFrameNewDivision(benchmark::State& st) {
    auto g = make_game(*new_career("Vega Racing", "Ann Lee", "Balanced", "bronze", 3, "star"));
    for (auto _ : st) g->frame(16);
}
BENCHMARK(BM_SalesFrameNewDivision)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_SalesFrameLateGame(benchmark::State& st) {
    auto g = make_game(bench::late_game());
    for (auto _ : st) g->frame(16);
}
BENCHMARK(BM_SalesFrameLateGame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Six card-sized cars (220 logical pixels on the 2x canvas) drawn with an empty sprite cache.
void BM_SixCarsCold(benchmark::State& st) {
    auto canvas = Canvas::make();
    for (auto _ : st) {
        art::clear_car_cache();
        for (const motors::MotorModel& m : motors::MOTOR_MODELS)
            art::draw_car(*canvas, 346, 260, 220, m.body,
                          Color(m.accent[0], m.accent[1], m.accent[2]));
    }
}
BENCHMARK(BM_SixCarsCold)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
