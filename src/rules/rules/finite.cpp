#include "rules/finite.h"

#include <algorithm>
#include <cmath>

namespace kestavo::economy {

double finite_or(double x, double fallback) {
    // NaN is caught first because clamp's comparisons are false for it and would hand it back;
    // infinities go on to the nearer limit.
    if (std::isnan(x)) return fallback;
    return std::clamp(x, -MAX_REAL, MAX_REAL);
}

void keep_reals_finite(GameState& state) {
    // Thousands of reals a week, all but never out of range: one compare each, and no write.
    auto keep = [](double& x, double fallback) {
        // The negated test also catches NaN, which `> MAX_REAL` would let through.
        if (!(std::fabs(x) <= MAX_REAL)) x = finite_or(x, fallback);
    };
    keep(state.popularity, 32.0);
    for (auto& [team, pop] : state.team_popularity) keep(pop, 32.0);
    for (auto* prices : {&state.stock_prices, &state.stock_prev})
        for (auto& [ticker, price] : *prices) keep(price, 0.0);
    for (auto& [ticker, hist] : state.stock_hist)
        for (double& price : hist) keep(price, 0.0);
    for (auto& [name, fortune] : state.npc_wealth) keep(fortune, 0.0);
    for (auto& [ticker, listing] : state.dyn_stocks) {
        keep(listing.price, 0.0);
        keep(listing.yield, 0.0);
        if (listing.growth) keep(*listing.growth, 0.0);
    }
    // A multiplier falls back to 1.0, which leaves a value unscaled; 0.0 would wipe it out.
    for (auto* records : {&state.re_meta, &state.lux_meta, &state.sports_meta, &state.biz_meta})
        for (auto& [key, record] : *records) keep(record.mult, 1.0);
}

}  // namespace kestavo::economy
