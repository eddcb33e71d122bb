// The weekly tick on the late game (the long-career player's season 50: every catalogue and
// city, ~170 tickers, ventures, six model lines), the net-worth ledger, the income statement and
// the rich list, and a 100-season headless career.
#include "base/random.h"
#include "record/new_career.h"
#include "rules/catalogue.h"
#include "rules/giving.h"
#include "rules/league.h"
#include "rules/ledger.h"
#include "rules/listing.h"
#include "rules/motors.h"
#include "rules/normalise.h"
#include "rules/play.h"
#include "rules/property.h"
#include "rules/stocks.h"
#include "rules/ventures.h"
#include "rules/week.h"

#include <benchmark/benchmark.h>

#include "late_game.h"

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace kestavo;

using bench::late_game;

void BM_advance_week_late_game(benchmark::State& st) {
    const GameState start = late_game();
    GameState s = start;
    int64_t n = 0;
    for (auto _ : st) {
        // Back to the late-game state now and then, before buyouts and failures thin it out.
        if (++n % 50 == 0) {
            st.PauseTiming();
            s = start;
            st.ResumeTiming();
        }
        benchmark::DoNotOptimize(economy::advance_week(s));
    }
    s = start;
    st.counters["tickers"] = static_cast<double>(s.stock_prices.size());
    st.counters["ventures"] = static_cast<double>(s.ventures.size());
    st.counters["properties"] = static_cast<double>(s.real_estate.size());
}
BENCHMARK(BM_advance_week_late_game)->Unit(benchmark::kMicrosecond);

// The late game's week makes some 1300 normal draws and 600 uniform ones, a large share of its
// cost: a thousand of each.
void BM_thousand_draws(benchmark::State& st) {
    const bool normal = st.range(0) != 0;
    rng::seed(7);
    double sum = 0.0;
    for (auto _ : st) {
        for (int i = 0; i < 1000; ++i) sum += normal ? rng::gauss(0.001, 0.012) : rng::random();
        benchmark::DoNotOptimize(sum);
    }
    st.SetLabel(normal ? "normal" : "uniform");
}
BENCHMARK(BM_thousand_draws)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_net_worth(benchmark::State& st) {
    GameState s = late_game();
    for (auto _ : st) benchmark::DoNotOptimize(economy::net_worth(s));
}
BENCHMARK(BM_net_worth)->Unit(benchmark::kMicrosecond);

void BM_finance_report(benchmark::State& st) {
    GameState s = late_game();
    for (auto _ : st) benchmark::DoNotOptimize(economy::finance_report(s));
}
BENCHMARK(BM_finance_report)->Unit(benchmark::kMicrosecond);

void BM_rich_list(benchmark::State& st) {
    GameState s = late_game();
    for (auto _ : st) benchmark::DoNotOptimize(economy::rich_list(s));
}
BENCHMARK(BM_rich_list)->Unit(benchmark::kMicrosecond);

void BM_hundred_seasons(benchmark::State& st) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("kestavo-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ::setenv("KESTAVO_SAVE_DIR", dir.c_str(), 1);
    for (auto _ : st) {
        rng::seed(5);
        GameState s = *new_career("Apex Racing", "Ada", "Balanced", "bronze", 0, "shield");
        economy::normalise(s);
        while (s.season <= 100) economy::play(s, 1);
        benchmark::DoNotOptimize(s.team.cash);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_hundred_seasons)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
