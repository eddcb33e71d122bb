// The weekly driver-market churn and the season's full refresh.
#include "base/random.h"
#include "rules/drivers.h"
#include "rules/normalise.h"
#include "rules/staff.h"

#include <benchmark/benchmark.h>

namespace {

// The generator is seeded just before the market is filled, so each benchmark below starts from
// the same draws.
kestavo::GameState market_state() {
    kestavo::GameState s;
    s.facilities["scout"] = 3;
    kestavo::rng::seed(42);
    kestavo::racing::refresh_market(s);
    return s;
}

void BM_recycle_market(benchmark::State& st) {
    kestavo::GameState s = market_state();
    for (auto _ : st) {
        // Nothing is reset between iterations: each churn works on the market the previous one
        // left, so the time is an average over a long run of weeks.
        kestavo::racing::recycle_market(s);
        benchmark::DoNotOptimize(s.driver_market.data());
    }
}
BENCHMARK(BM_recycle_market);

void BM_refresh_market(benchmark::State& st) {
    kestavo::GameState s = market_state();
    for (auto _ : st) {
        kestavo::racing::refresh_market(s);
        benchmark::DoNotOptimize(s.driver_market.data());
    }
}
BENCHMARK(BM_refresh_market);

void BM_refresh_candidates(benchmark::State& st) {
    kestavo::GameState s = market_state();
    // Normalising happens once, ahead of the loop, so its cost stays out of the measured refresh.
    kestavo::economy::normalise(s);
    for (auto _ : st) {
        kestavo::staff::refresh_candidates(s);
        benchmark::DoNotOptimize(s.exec_market.size());
    }
}
BENCHMARK(BM_refresh_candidates);

}  // namespace
