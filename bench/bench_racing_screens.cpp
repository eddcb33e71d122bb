// Frame time of the race weekend's running page and of each season view at 1574x984:
// draw + downscale + present under the dummy driver.

#include <benchmark/benchmark.h>

#include "base/random.h"
#include "late_game.h"
#include "record/new_career.h"
#include "rules/cars.h"
#include "rules/drivers.h"
#include "rules/league.h"
#include "rules/ledger.h"
#include "rules/normalise.h"
#include "rules/play.h"
#include "screen_game.h"
#include "screens/race_weekend.h"
#include "screens/season.h"
#include "shell/game.h"

using namespace kestavo;

namespace {

// Three seasons in, with a full archive and a race due.
std::shared_ptr<GameState> seasoned_career() {
    rng::seed(2026);
    auto st = std::make_shared<GameState>(
        *new_career("Vega Motorsport", "Ada", "Balanced", "bronze", 3, "shield"));
    economy::normalise(*st);
    racing::build_car(*st);
    racing::build_car(*st);
    racing::hire_driver(*st, 0);
    racing::hire_driver(*st, 0);
    while (st->season < 4 || !racing::race_due(*st)) economy::play(*st, 1);
    return st;
}

// The season views and a race of the long-career player's season-50 career: fifty seasons of
// archive, records and Hall of Fame.
std::shared_ptr<GameState> late_career_with_a_race_due() {
    auto st = std::make_shared<GameState>(bench::late_game());
    while (!racing::race_due(*st)) economy::press_time(*st);
    return st;
}

using Career = std::shared_ptr<GameState> (*)();

void BM_RaceRunningFrame(benchmark::State& state, Career career) {
    auto g = bench::bench_game();
    g->state = career();
    g->change_screen(std::make_unique<RaceWeekendScreen>(*g), true);
    auto* w = static_cast<RaceWeekendScreen*>(g->current_screen());
    w->start();
    for (int i = 0; i < 10; ++i) g->frame(16);
    for (auto _ : state) {
        // Hold the replay on the running page, several lines into the feed.
        if (w->revealed + 2 >= w->result->events.size()) w->seek(6 * FEED_LINE_MS);
        g->frame(16);
    }
}
BENCHMARK_CAPTURE(BM_RaceRunningFrame, fourth_season, seasoned_career)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_RaceRunningFrame, late_game, late_career_with_a_race_due)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_SeasonView(benchmark::State& state, Career career) {
    auto g = bench::bench_game();
    g->state = career();
    g->change_screen(std::make_unique<SeasonScreen>(*g), true);
    auto* s = static_cast<SeasonScreen*>(g->current_screen());
    s->view = static_cast<int>(state.range(0));
    for (int i = 0; i < 10; ++i) g->frame(16);
    for (auto _ : state) g->frame(16);
}
BENCHMARK_CAPTURE(BM_SeasonView, fourth_season, seasoned_career)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_SeasonView, late_game, late_career_with_a_race_due)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
