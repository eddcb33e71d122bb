#include "sim/economy_money.h"

#include "core/random.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace kestavo::economy {

namespace {

std::string compact(bool negative, double a) {
    struct Unit {
        double size;
        const char* suffix;
        int digits;
    };
    static constexpr Unit units[] = {
        {1e18, "Qn", 2}, {1e15, "Q", 2}, {1e12, "T", 2}, {1e9, "B", 1}, {1e6, "M", 1}};
    for (const Unit& u : units) {
        if (a >= u.size) {
            // printf rounds the exact binary value; an exact tie goes to the even digit.
            char buf[400];
            std::snprintf(buf, sizeof buf, "%s$%.*f%s", negative ? "-" : "", u.digits, a / u.size,
                          u.suffix);
            return buf;
        }
    }
    return std::string(negative ? "-$" : "$") + group_thousands(static_cast<int64_t>(a));
}

}  // namespace

std::string _fmt(double amount) {
    if (std::isnan(amount)) return "$0";
    double a = std::fabs(amount);
    // Below a million only whole dollars show; -0.4 is "$0", not "-$0".
    if (a < 1e6) a = std::trunc(a);
    return compact(amount < 0 && a > 0, a);
}

std::string _fmt(int64_t amount) {
    if (amount > -1000000 && amount < 1000000)
        return std::string(amount < 0 ? "-$" : "$") +
               group_thousands(amount < 0 ? -amount : amount);
    return _fmt(static_cast<double>(amount));
}

ValueRecord& _meta_for(OrderedMap<ValueRecord>& store, std::string_view key,
                       const GameState& state) {
    auto it = store.find(key);
    if (it != store.end()) return it->second;
    ValueRecord& rec = store[key];
    rec.week = state.total_weeks;
    rec.mult = 1.0;
    return rec;
}

void _walk(OrderedMap<ValueRecord>& store, double drift, double sigma, double lo, double hi) {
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

std::string whole_with_commas(double x) {
    if (!std::isfinite(x)) return "0";
    double r = std::nearbyint(x);
    if (std::fabs(r) < 9.2e18) return group_thousands(static_cast<int64_t>(r));
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", std::fabs(r));
    std::string digits = buf, out = r < 0 ? "-" : "";
    std::size_t lead = digits.size() % 3;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i != 0 && (i + 3 - lead) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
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
