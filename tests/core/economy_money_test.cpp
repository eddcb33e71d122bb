#include "rules/economy_money.h"
#include "base/money_text.h"
#include "base/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>

using namespace kestavo;
using namespace kestavo::economy;

TEST(EconomyMoney, FmtTable) {
    struct Case {
        double amount;
        const char* text;
    } cases[] = {
        {0, "$0"},
        {999, "$999"},
        {250000, "$250,000"},
        {999999, "$999,999"},
        {999999.9, "$999,999"},
        {-1500, "-$1,500"},
        {-0.4, "$0"},
        {1000000, "$1.0M"},
        {1260000, "$1.3M"},
        {1250000, "$1.2M"},  // exact tie goes to the even digit
        {1350000, "$1.4M"},
        {-1500000, "-$1.5M"},
        {-3000000000.0, "-$3.0B"},
        {999950000, "$1000.0M"},
        {1e12, "$1.00T"},
        {1.5e15, "$1.50Q"},
        {2.5e18, "$2.50Qn"},
        {9.2e18, "$9.20Qn"},
        // At and past the int64 ends the figure is a bound.
        {9223372036854775808.0, "$9.22Qn+"},
        {1e21, "$9.22Qn+"},
        {-1e21, "-$9.22Qn+"},
    };
    for (const Case& c : cases) EXPECT_EQ(money_compact(c.amount), c.text) << c.amount;
    // Whole numbers agree with the real overload, down to the most negative one; only the ends
    // themselves are over range, not the last values inside them (which convert to 2^63).
    EXPECT_EQ(money_compact(int64_t{1260000}), "$1.3M");
    EXPECT_EQ(money_compact(int64_t{-999999}), "-$999,999");
    EXPECT_EQ(money_compact(std::numeric_limits<int64_t>::min() + 1), "-$9.22Qn");
    EXPECT_EQ(money_compact(std::numeric_limits<int64_t>::max() - 1), "$9.22Qn");
    EXPECT_EQ(money_compact(std::numeric_limits<int64_t>::min()), "-$9.22Qn+");
    EXPECT_EQ(money_compact(std::numeric_limits<int64_t>::max()), "$9.22Qn+");
}

// Sums of int64 parts at the edges: exact wide, saturating narrow, and a part already at an
// int64 end (a bound) holding the narrow sum there whatever it is added to.
TEST(EconomyMoney, WideSumsAtTheInt64Ends) {
    constexpr int64_t hi = std::numeric_limits<int64_t>::max();
    constexpr int64_t lo = std::numeric_limits<int64_t>::min();
    const struct {
        std::initializer_list<int64_t> parts;
        long double wide;
        int64_t narrow;
    } cases[] = {
        {{}, 0.0L, 0},
        {{1, 2, -3}, 0.0L, 0},
        {{hi - 1, 1}, 0x1p63L - 1, hi},           // reaching the end exactly gives it
        {{hi / 2 + 1, hi / 2 + 1}, 0x1p63L, hi},  // one past: saturates
        {{hi - 5, 4, 3, -2}, 0x1p63L - 1, hi},    // past and back again: exact
        {{lo + 1, -1}, -0x1p63L, lo},
        {{lo / 2, lo / 2, -1}, -0x1p63L - 1, lo},
        {{hi - 10, int64_t{8000000000000000000}, int64_t{-8000000000000000000}},
         0x1p63L - 11,
         hi - 10},                          // an excursion past the end comes back exact
        {{hi, -1000}, 0x1p63L - 1001, hi},  // a bound less a loss is still a bound
        {{lo, 1000}, -0x1p63L + 1000, lo},
        {{hi, lo}, -1.0L, -1},  // bounds at both ends: only the exact sum is left
        {{hi, hi, hi, hi, hi, hi, hi, hi}, 8 * (0x1p63L - 1), hi},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.wide));
        EXPECT_EQ(wide_sum(c.parts), c.wide);
        EXPECT_EQ(sat_sum(c.parts), c.narrow);
    }
    // Subtracting an end counts as the opposite bound.
    EXPECT_EQ(SatSum().add(5).sub(lo).value(), hi);
    EXPECT_EQ(SatSum().add(5).sub(hi).value(), lo);
    EXPECT_EQ(SatSum().add(5).sub(3).value(), 2);
    EXPECT_EQ(SatSum().sub(lo).wide(), 0x1p63L);

    const struct {
        long double v;
        int64_t want;
    } cuts[] = {
        {0.0L, 0},     {-2.9L, -2},     {0x1p63L - 1, hi},  {0x1p63L - 2, hi - 1},
        {0x1p63L, hi}, {1e30L, hi},     {-0x1p63L, lo},     {-0x1p63L + 1, lo + 1},
        {-1e30L, lo},  {HUGE_VALL, hi}, {std::nanl(""), 0},
    };
    for (const auto& c : cuts) EXPECT_EQ(trunc_money_wide(c.v), c.want) << static_cast<double>(c.v);
}

TEST(EconomyMoney, ValueRecords) {
    GameState s;
    s.total_weeks = 12;
    ValueRecord& r = meta_for(s.lux_meta, "watch_gold", s);
    EXPECT_EQ(r.week, 12);
    EXPECT_EQ(r.mult, 1.0);
    r.mult = 1.5;
    s.total_weeks = 20;
    // An existing record is returned untouched.
    EXPECT_EQ(meta_for(s.lux_meta, "watch_gold", s).mult, 1.5);
    EXPECT_EQ(s.lux_meta.size(), 1u);

    EXPECT_EQ(weeks_owned(s, s.lux_meta, "watch_gold"), 8);
    EXPECT_EQ(weeks_owned(s, s.lux_meta, "nothing"), 0);
    s.lux_meta["future"].week = 30;  // a clock that ran backwards is not negative time
    EXPECT_EQ(weeks_owned(s, s.lux_meta, "future"), 0);
    s.lux_meta["old_save"] = ValueRecord{};  // no week at all: made now
    EXPECT_EQ(weeks_owned(s, s.lux_meta, "old_save"), 0);
}

TEST(EconomyMoney, WalkStaysInBounds) {
    rng::seed(7);
    GameState s;
    for (const char* k : {"a", "b", "c"}) meta_for(s.biz_meta, k, s);
    double lo_seen = 1.0, hi_seen = 1.0;
    for (int i = 0; i < 4000; ++i) {
        // A wild walk reaches both walls quickly.
        walk_records(s.biz_meta, i < 2000 ? 0.05 : -0.05, 0.2);
        for (const auto& [k, r] : s.biz_meta) {
            ASSERT_GE(r.mult, 0.4);
            ASSERT_LE(r.mult, 6.0);
            lo_seen = std::min(lo_seen, r.mult);
            hi_seen = std::max(hi_seen, r.mult);
        }
    }
    EXPECT_EQ(hi_seen, 6.0);
    EXPECT_EQ(lo_seen, 0.4);
    // Each record takes its own draw.
    walk_records(s.biz_meta, 0.0, 0.01, 0.0, 100.0);
    EXPECT_NE(s.biz_meta.at("a").mult, s.biz_meta.at("b").mult);
}

TEST(EconomyMoney, NumberHelpers) {
    EXPECT_EQ(sat_i64(1e30), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(sat_i64(-1e30), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(sat_i64(std::nan("")), 0);
    EXPECT_EQ(sat_i64(-2.9), -2);
    EXPECT_EQ(sat_mul(int64_t{3000000000}, int64_t{20000000000}),
              std::numeric_limits<int64_t>::max());
    EXPECT_EQ(sat_mul(-4, 5), -20);
    EXPECT_EQ(sat_add(std::numeric_limits<int64_t>::max(), 1), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(commas(1234567), "1,234,567");
    EXPECT_EQ(commas(-1000), "-1,000");
    EXPECT_EQ(commas(999), "999");
    EXPECT_EQ(whole_with_commas(1649.5), "1,650");
    EXPECT_EQ(whole_with_commas(2.5), "2");

    // Rounding to decimals agrees with the decimal text of the exact binary value.
    struct R {
        double x;
        int d;
        double want;
    } rounds[] = {
        {2.675, 2, 2.67},  // 2.675 is stored just below the half
        {1.0005, 3, 1.0},  // likewise
        {0.125, 2, 0.12},  // an exact tie goes to even
        {0.375, 2, 0.38},      {123.4567, 3, 123.457},
        {-1.23456, 3, -1.235}, {1e15 + 0.3, 3, 1e15 + 0.25},
    };
    for (const R& r : rounds) EXPECT_EQ(round_to(r.x, r.d), r.want) << r.x;
    rng::seed(3);
    for (int i = 0; i < 20000; ++i) {
        double x = rng::uniform(0, 5000);
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.3f", x);
        ASSERT_EQ(round_to(x, 3), std::strtod(buf, nullptr)) << x;
    }
}
