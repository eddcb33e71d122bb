// The garage at 1574x984 (draw + downscale + present): two cars, then with the chassis
// workshop open; and one race car drawn without its picture cache.

#include <benchmark/benchmark.h>

#include "art/race_car.h"
#include "late_game.h"
#include "record/new_career.h"
#include "rules/cars.h"
#include "rules/drivers.h"
#include "screen_game.h"
#include "screens/cars.h"
#include "screens/registry.h"
#include "shell/game.h"

using namespace kestavo;

namespace {

std::unique_ptr<Game> garage_game() {
    GameState st = *new_career("Vega Motorsport", "Ada", "Balanced", "bronze", 3, "star");
    racing::build_car(st);
    racing::build_car(st);
    racing::refresh_market(st);
    racing::hire_driver(st, 0);
    st.cars[0].wear = 62.5;
    st.cars[1].wear = 100.0;
    st.cars[1].style = "FADE";
    return bench::screen_game(std::move(st), "cars");
}

void BM_GarageFrame(benchmark::State& state) {
    auto g = garage_game();
    for (auto _ : state) g->frame(16);
}
BENCHMARK(BM_GarageFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The garage of the long-career player's season-50 career.
void BM_GarageFrameLateGame(benchmark::State& state) {
    auto g = bench::screen_game(bench::late_game(), "cars");
    for (auto _ : state) g->frame(16);
}
BENCHMARK(BM_GarageFrameLateGame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_GarageWorkshopFrame(benchmark::State& state) {
    auto g = garage_game();
    static_cast<CarsScreen*>(g->current_screen())->workshop.open(1);
    for (int i = 0; i < 10; ++i) g->frame(16);
    for (auto _ : state) g->frame(16);
}
BENCHMARK(BM_GarageWorkshopFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The car card's car on the 2x canvas, drawn afresh: why the pictures are cached.
void BM_RaceCarRender(benchmark::State& state) {
    const art::RaceCarLook look{.paint = Color(222, 45, 45),
                                .style = "RETRO",
                                .logo = "star",
                                .initial = "Vega",
                                .number = 7};
    for (auto _ : state) benchmark::DoNotOptimize(art::render_race_car(1000, look));
}
BENCHMARK(BM_RaceCarRender)->Unit(benchmark::kMicrosecond);

}  // namespace
