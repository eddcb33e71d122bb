// The motors division's week with all six lines running, and the queries the sales screen
// makes every frame.
#include "base/random.h"
#include "rules/motors.h"
#include "rules/normalise.h"

#include <benchmark/benchmark.h>

namespace {

namespace motors = kestavo::motors;

kestavo::GameState six_lines() {
    kestavo::rng::seed(42);
    kestavo::GameState s;
    // The money must be in place before the purchases below, which all draw on this state.
    s.team.cash = 50'000'000'000;
    kestavo::economy::normalise(s);
    for (auto type : motors::FACTORY_ORDER) motors::buy_factory(s, type);
    for (auto key : motors::MODEL_ORDER) {
        motors::develop_model(s, key);
        motors::set_units(s, key, 1200);
    }
    // insert_or_assign replaces a price that already exists, so these three tickers start at the
    // same values whether or not an earlier step listed them.
    s.stock_prices.insert_or_assign("NOVA", 131.0);
    s.stock_prices.insert_or_assign("VLX", 208.5);
    s.stock_prices.insert_or_assign("FRA", 171.2);
    return s;
}

// Only the cash is put back on each pass; the rest of the division carries on from week to week.
void BM_motors_advance(benchmark::State& st) {
    kestavo::GameState s = six_lines();
    for (auto _ : st) {
        s.team.cash = 50'000'000'000;  // keep every line producing
        auto news = motors::advance(s);
        benchmark::DoNotOptimize(news.data());
    }
}
BENCHMARK(BM_motors_advance);

void BM_motors_screen_queries(benchmark::State& st) {
    kestavo::GameState s = six_lines();
    // One untimed week runs first, so the queries read a division that has already been through a
    // tick.
    motors::advance(s);
    for (auto _ : st) {
        // The sum gives the demand and margin results a use, which keeps the compiler from
        // dropping those calls.
        int64_t sum = 0;
        for (auto key : motors::MODEL_ORDER) {
            sum += motors::demand(s, key) + motors::margin(s, key);
            benchmark::DoNotOptimize(motors::market_status(s, key));
        }
        auto share = motors::market_share(s);
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(share.rows.data());
    }
}
BENCHMARK(BM_motors_screen_queries);

}  // namespace
