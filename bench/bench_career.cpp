// The career frame: an HQ frame (draw + downscale + present) and the time button's
// ADVANCE WEEK action on a late-game career.

#include <benchmark/benchmark.h>

#include "late_game.h"
#include "record/new_career.h"
#include "screen_game.h"
#include "screens/career_frame.h"
#include "screens/registry.h"
#include "shell/game.h"

using namespace kestavo;

namespace {

std::unique_ptr<Game> make_game(GameState state, bench::Frames frames = bench::Frames::Full) {
    return bench::screen_game(std::move(state), "hq", frames);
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
BENCHMARK(BM_HQFrameLateGame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The HQ left open with nobody touching anything for ten seconds: only the news ticker
// moves, so each frame redraws, downscales and shows that band alone.
void BM_HQIdleFrame(benchmark::State& st) {
    auto g = make_game(bench::late_game(), bench::Frames::Idle);
    for (auto _ : st) g->frame(16);
}
BENCHMARK(BM_HQIdleFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The mouse swept across the HQ: a frame draws only where a hover changed, or nothing.
void BM_HQMouseSweep(benchmark::State& st) {
    auto g = make_game(bench::late_game(), bench::Frames::Idle);
    bench::run_sweep(st, *g);
}
BENCHMARK(BM_HQMouseSweep)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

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
