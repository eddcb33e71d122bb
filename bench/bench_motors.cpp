// The SALES tab: a whole frame (draw + downscale + present) with the car sprites cached, for a
// new division and a late-game one with six lines, and the first draw of six cars from cold.

#include <benchmark/benchmark.h>

#include "art/road_car.h"
#include "late_game.h"
#include "record/new_career.h"
#include "rules/motors.h"
#include "screen_game.h"
#include "screens/registry.h"
#include "shell/canvas.h"
#include "shell/game.h"

using namespace kestavo;

namespace {

std::unique_ptr<Game> make_game(GameState state, bench::Frames frames = bench::Frames::Full) {
    return bench::screen_game(std::move(state), "sales", frames);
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

// Nobody touching anything: only the news ticker moves.
void BM_SalesIdleFrameLateGame(benchmark::State& st) {
    auto g = make_game(bench::late_game(), bench::Frames::Idle);
    for (auto _ : st) g->frame(16);
}
BENCHMARK(BM_SalesIdleFrameLateGame)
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
