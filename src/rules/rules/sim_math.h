#pragma once
// Small numeric helpers shared by the rules: money from reals, rounding, digit grouping.

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace kestavo {

// Truncates toward zero into int64, saturating at the ends (NaN gives 0).
inline int64_t trunc_money(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (v <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

// a x b, saturating at the int64 ends (odd saves may hold absurd values).
inline int64_t sat_mul(int64_t a, int64_t b) {
    int64_t out = 0;
    if (__builtin_mul_overflow(a, b, &out))
        return (a < 0) != (b < 0) ? std::numeric_limits<int64_t>::min()
                                  : std::numeric_limits<int64_t>::max();
    return out;
}

// a + b, saturating at the int64 ends.
inline int64_t sat_add(int64_t a, int64_t b) {
    int64_t out = 0;
    if (__builtin_add_overflow(a, b, &out))
        return b < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    return out;
}

// cash - 2 x wage (severance), exact and saturating at the int64 ends: an odd save's wage
// can be so large that twice it, or its negation, leaves int64.
inline int64_t less_twice(int64_t cash, int64_t wage) {
    __extension__ typedef __int128 wide;
    const wide after = static_cast<wide>(cash) - static_cast<wide>(wage) * 2;
    if (after < std::numeric_limits<int64_t>::min()) return std::numeric_limits<int64_t>::min();
    if (after > std::numeric_limits<int64_t>::max()) return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(after);
}

// x rounded to the nearest multiple of `step`, an exact half going to the even multiple.
inline double round_to_step_half_even(double x, double step) {
    double q = std::floor(x / step);
    double r = std::fma(-q, step, x);  // exact remainder, may be off by one step
    if (r < 0) {
        q -= 1;
        r += step;
    } else if (r >= step) {
        q += 1;
        r -= step;
    }
    double half = step / 2;
    if (r > half || (r == half && std::fmod(q, 2.0) != 0.0)) q += 1;
    return q * step;
}

}  // namespace kestavo
