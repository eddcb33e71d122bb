// The career frame: an HQ frame (draw + downscale + present) and the time button's
// ADVANCE WEEK action on a late-game career.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "career/new_career.h"
#include "late_game.h"
#include "screens/base.h"
#include "screens/registry.h"
#include "shell/game.h"

using namespace kestavo;

namespace {

std::unique_ptr<Game> make_game(GameState state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    const auto dir = std::filesystem::temp_directory_path() / "kestavo-bench-career";
    std::filesystem::create_directories(dir);
    setenv("KESTAVO_SAVE_DIR", dir.c_str(), 1);
    apply_theme("dark");
    auto g = std::make_unique<Game>(GameOptions{.window_size = Size{1574, 984}, .hidden = true, .vsync = false});
    g->state = std::make_shared<GameState>(std::move(state));
    g->change_screen(make_screen("hq", *g), true);
    for (int i = 0; i < 10; ++i) g->frame(16);
    return g;
}

void BM_HQFrame(benchmark::State& st) {
    auto g = make_game(*new_career("Vega Racing", "Ann Lee", "Balanced", "bronze", 3, "star"));
    for (auto _ : st) g->frame(16);
}
BENCHMARK(BM_HQFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_HQFrameLateGame(benchmark::State& st) {
    auto g = make_game(bench::late_game());
    for (auto _ : st) g->frame(16);
}
BENCHMARK(BM_HQFrameLateGame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The button's whole action: the tick, the driver market churn, the toast and the wire.
void BM_AdvanceWeekAction(benchmark::State& st) {
    GameState start = bench::late_game();
    for (auto& race : start.calendar) race.week += 10000;  // every press is a plain week
    auto g = make_game(start);
    auto* frame = dynamic_cast<CareerScreen*>(g->current_screen());
    int64_t n = 0;
    for (auto _ : st) {
        if (++n % 50 == 0) {
            st.PauseTiming();
            *g->state = start;
            st.ResumeTiming();
        }
        frame->time_action();
    }
}
BENCHMARK(BM_AdvanceWeekAction)->Unit(benchmark::kMicrosecond);

}  // namespace
