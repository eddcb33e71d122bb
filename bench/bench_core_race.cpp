// The racing world's cost: one race on a full grid, a season rollover, and a whole
// headless career of 50 seasons.

#include "base/random.h"
#include "record/new_career.h"
#include "rules/cars.h"
#include "rules/drivers.h"
#include "rules/league.h"
#include "rules/normalise.h"
#include "rules/race.h"
#include "rules/season.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>

namespace {

using namespace kestavo;

// A league with the player's two cars and two drivers: a grid of twenty.
GameState full_grid() {
    rng::seed(99);
    GameState s = *new_career("Apex Motor Racing", "Ada", "Balanced", "bronze", 0, "shield");
    economy::normalise(s);
    s.team.cash = 1'000'000'000'000;
    racing::build_car(s);
    racing::build_car(s);
    racing::hire_driver(s, 0);
    racing::hire_driver(s, 0);
    return s;
}

void keep_racing(GameState& s) {
    for (std::size_t i = 0; i < s.cars.size();) {
        if (!racing::car_usable(s.cars[i])) {
            racing::scrap_car(s, i);
            continue;
        }
        if (racing::car_wear(s.cars[i]) >= 60.0) racing::service_car(s, i);
        ++i;
    }
    while (s.cars.size() < racing::MAX_CARS) racing::build_car(s);
    while (s.drivers.size() < 2 && !s.driver_market.empty()) racing::hire_driver(s, 0);
}

void BM_simulate_full_grid(benchmark::State& st) {
    GameState s = full_grid();
    for (auto _ : st) {
        // Reopen the first round and undo the wear, so every iteration races the same grid.
        s.calendar[0].done = false;
        for (auto& c : s.cars) c.wear = 0.0;
        auto r = race::simulate(s, s.calendar[0]);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_simulate_full_grid);

void BM_end_season(benchmark::State& st) {
    GameState base = full_grid();
    while (!racing::season_over(base)) {
        if (!racing::race_due(base)) {
            ++base.week;
            continue;
        }
        race::simulate(base);
    }
    for (auto _ : st) {
        st.PauseTiming();
        GameState s = base;
        st.ResumeTiming();
        auto sum = racing::end_season(s);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_end_season);

void BM_fifty_seasons(benchmark::State& st) {
    const GameState base = full_grid();
    for (auto _ : st) {
        GameState s = base;
        for (int season = 0; season < 50; ++season) {
            while (!racing::season_over(s)) {
                if (!racing::race_due(s)) {
                    ++s.week;
                    racing::recycle_market(s);
                    continue;
                }
                keep_racing(s);
                race::simulate(s);
            }
            for (std::size_t i = 0; i < s.drivers.size(); ++i)
                if (s.drivers[i].needs_renewal.value_or(false)) racing::renew_driver(s, i);
            racing::end_season(s);
        }
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_fifty_seasons)->Unit(benchmark::kMillisecond);

// A player's Constructors' Cup writes the profile: keep it out of the real save folder.
const bool save_dir_set = [] {
    auto dir =
        std::filesystem::temp_directory_path() / ("kestavo-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ::setenv("KESTAVO_SAVE_DIR", dir.c_str(), 1);
    return true;
}();

}  // namespace
