#pragma once
// Small numeric helpers shared by the rules: money from reals, rounding, digit grouping.

#include "base/money_text.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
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

// Whether a money figure sits at an int64 end, where the saturating helpers leave what went past
// it: it is then a bound, not a value (the money text writes it "$9.22Qn+").
using kestavo::money_over_range;

// A sum of int64 parts kept exactly, however far past the int64 ends, for totals that are
// divided, compared or shown rather than stored. Its saturating value holds at an int64 end
// while a part sits there: such a part is a bound on something larger, and a bound plus a loss
// is no exact number (parts at both ends leave the exact sum, clamped).
class SatSum {
  public:
    SatSum& add(int64_t v) {
        t_ += v;
        at_hi_ = at_hi_ || v == HI;
        at_lo_ = at_lo_ || v == LO;
        return *this;
    }
    SatSum& sub(int64_t v) {
        t_ -= v;
        at_hi_ = at_hi_ || v == LO;
        at_lo_ = at_lo_ || v == HI;
        return *this;
    }
    // The sum, saturating at the int64 ends.
    int64_t value() const {
        if (at_hi_ != at_lo_) return at_hi_ ? HI : LO;
        if (t_ > HI) return HI;
        if (t_ < LO) return LO;
        return static_cast<int64_t>(t_);
    }
    // The sum as a long double: exact within 2^64 either way, to 64 bits beyond.
    long double wide() const { return static_cast<long double>(t_); }

  private:
    static constexpr int64_t HI = std::numeric_limits<int64_t>::max();
    static constexpr int64_t LO = std::numeric_limits<int64_t>::min();
    __extension__ __int128 t_ = 0;
    bool at_hi_ = false, at_lo_ = false;
};

// The exact sum of int64 parts.
inline long double wide_sum(std::initializer_list<int64_t> parts) {
    SatSum t;
    for (int64_t v : parts) t.add(v);
    return t.wide();
}

// The sum of int64 parts, exact where it fits, saturating at the int64 ends as SatSum does.
inline int64_t sat_sum(std::initializer_list<int64_t> parts) {
    SatSum t;
    for (int64_t v : parts) t.add(v);
    return t.value();
}

// A real truncated toward zero into int64, saturating at the ends (NaN gives 0): the long double
// counterpart of trunc_money, exact for every int64.
inline int64_t trunc_money_wide(long double v) {
    if (std::isnan(v)) return 0;
    if (v >= 0x1p63L) return std::numeric_limits<int64_t>::max();
    if (v <= -0x1p63L) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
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
