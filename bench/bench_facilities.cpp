// The FACILITIES frame (draw + downscale + present) with every building at level 5 and the
// signature crowned: the steady frame, and a frame whose site plan is drawn afresh.

#include <benchmark/benchmark.h>

#include "art/picture_cache.h"
#include "late_game.h"
#include "record/new_career.h"
#include "rules/facilities.h"
#include "screen_game.h"
#include "screens/career_frame.h"
#include "screens/registry.h"
#include "shell/game.h"

using namespace kestavo;

namespace {

GameState crowned_campus() {
    GameState s = *new_career("Vega Racing", "Ann Lee", "Balanced", "bronze", 3, "star");
    for (const racing::Facility& f : racing::FACILITIES)
        s.facilities[std::string(f.key)] = racing::MAX_FACILITY_LEVEL;
    s.signature =
        Signature{.key = "skylounge", .name = "Apex Lounge", .level = racing::MAX_FACILITY_LEVEL};
    s.popularity = 71.5;
    return s;
}

std::unique_ptr<Game> make_game() {
    return bench::screen_game(crowned_campus(), "facilities");
}

void BM_FacilitiesFrame(benchmark::State& st) {
    auto g = make_game();
    for (auto _ : st) g->frame(16);
}
BENCHMARK(BM_FacilitiesFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The campus of the long-career player's season-50 career.
void BM_FacilitiesFrameLateGame(benchmark::State& st) {
    auto g = bench::screen_game(bench::late_game(), "facilities");
    for (auto _ : st) g->frame(16);
}
BENCHMARK(BM_FacilitiesFrameLateGame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The frame after an upgrade or a theme switch, when the plan's picture is not kept yet.
void BM_FacilitiesFrameFreshPlan(benchmark::State& st) {
    auto g = make_game();
    for (auto _ : st) {
        art::clear_picture_caches();
        g->frame(16);
    }
}
BENCHMARK(BM_FacilitiesFrameFreshPlan)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
