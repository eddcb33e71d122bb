#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "base/money_text.h"
#include "screens/kit/chart.h"

using namespace kestavo;
using namespace kestavo::kit;

namespace {

const Rect kPlot{100, 50, 400, 200};

LineChart chart_of(std::vector<double> values, RangeRule rule) {
    LineChart c;
    c.plot = kPlot;
    c.series.push_back({std::move(values), Color(0, 0, 0)});
    c.range = rule;
    return c;
}

}  // namespace

// A flat series, zero included, spans one unit above its value: the line lies on the bottom
// edge and the grid reads from value + 1 down to the value.
TEST(KitChart, FlatSeriesSitsOnTheBottomLine) {
    for (double v : {0.0, 5.0, -3.0, 2.5e12}) {
        SCOPED_TRACE(v);
        const LineChart c = chart_of({v, v, v}, RangeRule::Span);
        const ChartRange r = chart_range(c);
        EXPECT_EQ(r.lo, v);
        EXPECT_EQ(r.hi, v + 1);
        EXPECT_EQ(grid_value(r, 0, 5), v + 1);
        EXPECT_EQ(grid_value(r, 4, 5), v);
        for (const PointF& pt : chart_points(c, r, c.series[0].values))
            EXPECT_EQ(pt.y, kPlot.bottom());
    }
}

// A flat series too vast for a unit to show (past 2^53, up to the int64 end and beyond) still
// gets a range with a height under every rule, so nothing divides by zero and it lies on the
// bottom edge like any flat line.
TEST(KitChart, VastFlatSeriesStillHasAHeight) {
    for (double v : {1e17, 9223372036854775808.0, 1e300}) {
        SCOPED_TRACE(v);
        for (RangeRule rule : {RangeRule::Span, RangeRule::PaddedFromZero, RangeRule::Explicit}) {
            LineChart c = chart_of({v, v, v}, rule);
            c.fixed = {v, v};
            const ChartRange r = chart_range(c);
            EXPECT_EQ(r.lo, v);
            EXPECT_GT(r.hi, r.lo);
            for (const PointF& pt : chart_points(c, r, c.series[0].values))
                EXPECT_EQ(pt.y, kPlot.bottom());
        }
    }
}

// Negative values scale like any other: lowest on the bottom edge, highest on the top.
TEST(KitChart, NegativeSpanKeepsItsOrder) {
    const struct {
        std::vector<double> values;
    } cases[] = {{{-40, -10, -25}}, {{-5, 5}}, {{-1e9, 3e9, 0}}};
    for (const auto& c : cases) {
        const LineChart chart = chart_of(c.values, RangeRule::Span);
        const ChartRange r = chart_range(chart);
        const auto [lo, hi] = std::minmax_element(c.values.begin(), c.values.end());
        EXPECT_EQ(chart_y(kPlot, r, *lo), kPlot.bottom());
        EXPECT_EQ(chart_y(kPlot, r, *hi), kPlot.top());
    }
}

// The padded range widens the span by the pad both ways and never reaches below 0; negative
// values then rest on the bottom edge, and an all-negative series still gets an upright range.
TEST(KitChart, PaddedRangeFloorsAtZero) {
    const struct {
        std::vector<double> values;
    } cases[] = {{{100, 200, 150}}, {{1000, 1000}}, {{-50, 200}},
                 {{-100, -50}},     {{0, 0}},       {{3, 4}}};
    for (const auto& c : cases) {
        const LineChart chart = chart_of(c.values, RangeRule::PaddedFromZero);
        const ChartRange span = value_span(chart.series);
        const ChartRange r = chart_range(chart);
        const double pad = (span.hi - span.lo) * chart.pad;
        EXPECT_GE(r.lo, 0);
        EXPECT_GT(r.hi, r.lo);
        if (span.lo - pad >= 0) {
            EXPECT_DOUBLE_EQ(r.lo, span.lo - pad);
        }
        if (span.hi + pad > 0) {
            EXPECT_DOUBLE_EQ(r.hi, span.hi + pad);
        }
        for (const PointF& pt : chart_points(chart, r, c.values)) {
            EXPECT_GE(pt.y, kPlot.top());
            EXPECT_LE(pt.y, kPlot.bottom());
        }
    }
}

// An explicit range given upside down or empty still maps without dividing by zero.
TEST(KitChart, ExplicitRangeStaysUpright) {
    for (ChartRange given : {ChartRange{10, 10}, ChartRange{10, 4}, ChartRange{-2, 6}}) {
        LineChart c = chart_of({0, 1}, RangeRule::Explicit);
        c.fixed = given;
        const ChartRange r = chart_range(c);
        EXPECT_EQ(r.lo, given.lo);
        EXPECT_GT(r.hi, r.lo);
    }
}

// The first point sits on the left edge and the last on the right; whole pixels truncate.
TEST(KitChart, PointsSpanTheWidth) {
    for (size_t n : {2u, 3u, 61u}) {
        EXPECT_EQ(chart_x(kPlot, 0, n), kPlot.left());
        EXPECT_EQ(chart_x(kPlot, n - 1, n), kPlot.right());
    }
    LineChart c = chart_of({0, 1, 2}, RangeRule::Explicit);
    c.fixed = {0, 3};
    c.whole_pixels = true;
    for (const PointF& pt : chart_points(c, c.fixed, c.series[0].values)) {
        EXPECT_EQ(pt.x, static_cast<int>(pt.x));
        EXPECT_EQ(pt.y, static_cast<int>(pt.y));
    }
}

// Axis money picks the largest unit the magnitude reaches, with two decimals.
TEST(KitChart, AxisMoneyUnits) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {2.5e12, "$2.50T"}, {1.25e9, "$1.25B"}, {999999, "$1000.00K"},
        {1e6, "$1.00M"},    {640, "$640"},      {0, "$0"},
    };
    for (const auto& c : cases) EXPECT_EQ(money_axis(c.value), c.text) << c.value;
}
