#include "rules/economy_money.h"

#include "base/random.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace kestavo::economy {

ValueRecord& meta_for(OrderedMap<ValueRecord>& store, std::string_view key,
                      const GameState& state) {
    auto it = store.find(key);
    if (it != store.end()) return it->second;
    ValueRecord& rec = store[key];
    rec.week = state.total_weeks;
    rec.mult = 1.0;
    return rec;
}

void walk_records(OrderedMap<ValueRecord>& store, double drift, double sigma, double lo,
                  double hi) {
    for (auto& [key, rec] : store) {
        double g = rng::gauss(drift, sigma);
        rec.mult = std::clamp(rec.mult * (1.0 + g), lo, hi);
    }
}

int64_t weeks_owned(const GameState& state, const OrderedMap<ValueRecord>& store,
                    std::string_view key) {
    auto it = store.find(key);
    if (it == store.end() || !it->second.week) return 0;
    return std::max<int64_t>(0,
                             sat_add(state.total_weeks, -std::max(*it->second.week, -INT64_MAX)));
}

double round_to(double x, int digits) {
    if (!std::isfinite(x)) return x;
    static constexpr double scale[] = {1.0, 10.0, 100.0, 1000.0, 10000.0, 100000.0, 1000000.0};
    if (digits >= 0 && digits <= 6 && std::fabs(x) < 1e9) {
        // Fast path: when x*scale is clearly away from a half, its nearest whole number is the
        // correctly rounded decimal, and dividing it back is correctly rounded too.
        double y = x * scale[digits];
        double frac = y - std::floor(y);
        if (std::fabs(y) < 1e9 && std::fabs(frac - 0.5) > 1e-6)
            return std::nearbyint(y) / scale[digits];
    }
    // Near a tie: let the decimal conversion decide on the exact binary value.
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", digits, x);
    return std::strtod(buf, nullptr);
}

}  // namespace kestavo::economy
