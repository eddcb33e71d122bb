// The economy's weekly price step and the world map's city listing.

#include "base/random.h"
#include "rules/property.h"
#include "rules/stocks.h"
#include "rules/ventures.h"

#include <benchmark/benchmark.h>

using namespace kestavo;
using namespace kestavo::economy;

namespace {

// Each row of STOCKS opens with its price and previous price equal and a flat history of
// PRICE_HISTORY_LEN entries, so a price step works on full histories from its first iteration. The
// generator is reseeded here, so a caller that wants its own sequence has to seed after this call.
GameState market_state() {
    GameState s;
    for (const StockRow& row : STOCKS) {
        s.stock_prices[row.ticker] = row.price;
        s.stock_prev[row.ticker] = row.price;
        s.stock_hist[row.ticker] =
            std::vector<double>(PRICE_HISTORY_LEN, row.price);  // full histories
    }
    // A few listed startups on top of the built-ins, as in a mid-career save.
    rng::seed(1);
    for (int i = 0; i < 6; ++i) {
        VentureHolding v;
        v.name = std::string(ventures::PREFIXES[i]) + ventures::SUFFIXES[i];
        v.sector = "AI";
        v.stake = 0.1;
        v.valuation = 50000000;
        v.invested = 1000000;
        // The listing hands back the ticker it used, which is then the key for its price. at()
        // throws if that price is missing, so a failed listing stops the run here.
        std::string t = ventures::list_on_market(s, v);
        s.stock_hist[t] = std::vector<double>(PRICE_HISTORY_LEN, s.stock_prices.at(t));
    }
    return s;
}

void BM_WeeklyPriceStep(benchmark::State& st) {
    GameState s = market_state();
    rng::seed(2);
    for (auto _ : st) {
        // Prices carry over from one iteration to the next, so the step runs on a market that
        // keeps moving.
        move_prices(s, 0.0);
        benchmark::DoNotOptimize(s.stock_prices);
    }
    st.counters["tickers"] = static_cast<double>(s.stock_prices.size());
}
BENCHMARK(BM_WeeklyPriceStep);

void BM_CityListings(benchmark::State& st) {
    GameState s;
    s.real_estate = {"newyork:studio", "newyork:office_mid", "london:loft", "newyork:wonder2"};
    for (auto _ : st) {
        auto list = city_listings(s, "newyork");
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_CityListings);

void BM_VenturesAdvance(benchmark::State& st) {
    rng::seed(3);
    GameState base = market_state();
    ventures::refresh_market(base);
    for (int i = 0; i < 8; ++i) {
        VentureOffer o = ventures::gen_startup();
        VentureHolding h;
        // Only the offer part of the holding is assigned; the fields that VentureHolding adds keep
        // their defaults until set below.
        static_cast<VentureOffer&>(h) = o;
        h.invested = o.ask;
        h.peak = o.valuation;
        base.ventures.push_back(h);
    }
    for (auto _ : st) {
        // The copy is made with the clock stopped, so every iteration advances the same eight
        // holdings by one step.
        st.PauseTiming();
        GameState s = base;
        st.ResumeTiming();
        benchmark::DoNotOptimize(ventures::advance(s));
    }
}
BENCHMARK(BM_VenturesAdvance);

}  // namespace
