#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "screens/kit/gauges.h"

using namespace kestavo;
using namespace kestavo::kit;

// The racing number wraps within 1-99 in both directions, for any step size.
TEST(KitStepper, WrapsWithinRange) {
    const struct {
        int64_t value, delta, want;
    } cases[] = {
        {99, 1, 1},  {1, -1, 99},  {50, 1, 51}, {50, -1, 49},
        {95, 10, 6}, {3, -10, 92}, {7, 99, 7},  {7, -198, 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(step_wrap(c.value, c.delta, 1, 99), c.want) << c.value << " " << c.delta;
}

// Clamped steps stop at the bounds (a price floor, a build of 0), even with huge steps.
TEST(KitStepper, ClampsAtBounds) {
    constexpr int64_t big = std::numeric_limits<int64_t>::max();
    const struct {
        int64_t value, delta, lo, hi, want;
    } cases[] = {
        {1000, -800, 1000, 5000000, 1000},
        {0, -25, 0, big, 0},
        {4999500, 800, 1000, 5000000, 5000000},
        {100, 25, 0, big, 125},
        {10, big, 0, big, big},
        {-10, -big, -big, 100, -big},
    };
    for (const auto& c : cases)
        EXPECT_EQ(step_clamp(c.value, c.delta, c.lo, c.hi), c.want) << c.value;
}

// Equity steps of 0.25% between 0 and 4%: sixteen clicks land on 4% exactly and stay there.
TEST(KitStepper, FractionStepsLandOnTheGrid) {
    double v = 0;
    for (int i = 0; i < 16; ++i) v = step_fraction(v, +1, 0.0025, 0, 0.04);
    EXPECT_EQ(v, 0.04);
    EXPECT_EQ(step_fraction(v, +1, 0.0025, 0, 0.04), 0.04);
    for (int i = 0; i < 20; ++i) v = step_fraction(v, -1, 0.0025, 0, 0.04);
    EXPECT_EQ(v, 0.0);
}

// Sales steps round half to even: the list prices and capacities the sales screen names.
TEST(KitStepper, SalesStepsRoundHalfToEven) {
    const struct {
        int64_t msrp, step;
    } prices[] = {{32000, 800},   {44000, 1100},  {54000, 1400}, {58000, 1400},
                  {148000, 3700}, {215000, 5400}, {10000, 500}};
    for (const auto& c : prices) EXPECT_EQ(price_step(c.msrp), c.step) << c.msrp;
    const struct {
        int64_t capacity, step;
    } builds[] = {{0, 25}, {1000, 25}, {1800, 50}, {6500, 150}, {7000, 175}};
    for (const auto& c : builds) EXPECT_EQ(build_step(c.capacity), c.step) << c.capacity;
}

// A meter's fill: truncated share of the track, the minimum per its rule, never past the track.
TEST(KitMeter, FillMinimum) {
    const struct {
        const char* what;
        int w;
        double value, total;
        int min;
        MinFill rule;
        int want;
    } cases[] = {
        {"condition 1%", 128, 1, 100, 4, MinFill::AboveZero, 4},
        {"condition 0%", 128, 0, 100, 4, MinFill::AboveZero, 0},
        {"condition 50%", 128, 50, 100, 4, MinFill::AboveZero, 64},
        {"capacity unused", 264, 0, 500, 4, MinFill::Always, 4},
        {"no capacity", 264, 0, 0, 4, MinFill::Always, 0},
        {"stale freshness", 118, 0.4 - 0.5, 0.5, 3, MinFill::Always, 3},
        {"full freshness", 118, 1.0 - 0.5, 0.5, 3, MinFill::Always, 118},
        {"overfull", 84, 130, 100, 2, MinFill::Always, 84},
        {"track narrower than minimum", 2, 1, 100, 4, MinFill::AboveZero, 2},
        {"stat without minimum", 92, 1, 100, 0, MinFill::AboveZero, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(meter_fill(c.w, c.value, c.total, c.min, c.rule), c.want) << c.what;
}
