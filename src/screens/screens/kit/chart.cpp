/*
 * Maps series of numbers onto a plot rectangle and draws them as lines, with grid, fill, dots and
 * texts. A range is picked first by the chart's rule, then each value becomes a point within it,
 * and all series share that range. The lines and the texts are separate passes that each work out
 * the range again from the chart, so it must not change between them or the labels would no longer
 * match the grid.
 */
#include "screens/kit/chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "base/hash.h"
#include "shell/canvas.h"
#include "shell/draw.h"

namespace kestavo::kit {

namespace {

// One unit above `lo`, or where a unit is lost at its size (past 2^53) the next real above it: a
// flat span of vast values still has a height to divide by.
double above(double lo) {
    // At 1e17 neighbouring doubles are 16 apart, so adding 1 gives lo back and the step to the
    // next double is used.
    const double hi = lo + 1;
    return hi > lo ? hi : std::nextafter(lo, std::numeric_limits<double>::infinity());
}

}  // namespace

ChartRange value_span(std::span<const ChartSeries> series) {
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    for (const ChartSeries& s : series)
        for (double v : s.values) {
            // The running bound stands first in both calls, so a NaN compares false and leaves it
            // as it was.
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    if (lo > hi) return {0, 1};
    if (hi <= lo) hi = above(lo);
    return {lo, hi};
}

// With a pad of 0.08, {100, 200} becomes {92, 208}, and {2, 102} becomes {0, 110} because -6 is
// floored. {-50, -10} would give {0, -6.8} and so becomes {0, 1}.
ChartRange padded_from_zero(ChartRange span, double pad) {
    const double p = (span.hi - span.lo) * pad;
    ChartRange r{std::max(0.0, span.lo - p), span.hi + p};
    // An all-negative span would turn upside down once floored.
    if (r.hi <= r.lo) r.hi = above(r.lo);
    return r;
}

ChartRange chart_range(const LineChart& chart) {
    switch (chart.range) {
        case RangeRule::Span:
            return value_span(chart.series);
        case RangeRule::PaddedFromZero:
            return padded_from_zero(value_span(chart.series), chart.pad);
        case RangeRule::Explicit:
            break;
    }
    // An explicit range that is flat or reversed keeps its lo and gets a new hi: {5, 2} becomes
    // {5, 6}.
    ChartRange r = chart.fixed;
    if (r.hi <= r.lo) r.hi = above(r.lo);
    return r;
}

double chart_x(const Rect& plot, size_t i, size_t n) {
    if (n < 2) return plot.x;
    return plot.x + plot.w * static_cast<double>(i) / static_cast<double>(n - 1);
}

// Screen y grows downwards, so the value's share of the range is taken off the bottom edge: 7 in
// {0, 10} on a plot from 50 to 150 lands at 80.
double chart_y(const Rect& plot, ChartRange range, double value) {
    const double span = range.hi - range.lo;
    if (!(span > 0)) return plot.bottom();
    return plot.bottom() - plot.h * (value - range.lo) / span;
}

double grid_value(ChartRange range, int i, int lines) {
    if (lines < 2) return range.hi;
    return range.hi - (range.hi - range.lo) * i / (lines - 1);
}

double grid_y(const Rect& plot, int i, int lines) {
    if (lines < 2) return plot.y;
    return plot.y + plot.h * static_cast<double>(i) / (lines - 1);
}

// Spaces each series by its own length, so a shorter one still spans the full width.
std::vector<PointF> chart_points(const LineChart& chart, ChartRange range,
                                 std::span<const double> values) {
    std::vector<PointF> pts;
    pts.reserve(values.size());
    const Rect& r = chart.plot;
    for (size_t i = 0; i < values.size(); ++i) {
        double x = chart_x(r, i, values.size());
        double y = chart_y(r, range, values[i]);
        if (chart.clamp) y = std::clamp<double>(y, r.y, r.bottom());
        if (chart.whole_pixels) {
            x = std::trunc(x);
            y = std::trunc(y);
        }
        pts.emplace_back(x, y);
    }
    return pts;
}

namespace {

// The colour is filled in at draw time, so a style without one follows the current palette.
TextStyle dimmed(TextStyle style) {
    if (!style.color) style.color = pal().TEXT_DIM;
    return style;
}

// Fill, lines and dots, offset by `origin` (a layer's position on the screen).
void draw_series(Surface& s, const LineChart& chart, const std::vector<std::vector<PointF>>& lines,
                 PointF origin) {
    auto at = [&](PointF p) { return PointF(p.x - origin.x, p.y - origin.y); };
    if (chart.fill && !lines.empty() && lines.front().size() >= 2) {
        std::vector<PointF> area;
        for (PointF p : lines.front()) area.push_back(at(p));
        const double bottom = chart.plot.bottom() - origin.y;
        // Closes the outline below the last point and then below the first, so the area runs down
        // to the plot's bottom edge.
        area.emplace_back(area.back().x, bottom);
        area.emplace_back(area.front().x, bottom);
        draw::polygon(s, *chart.fill, area);
    }
    for (size_t k = 0; k < lines.size(); ++k) {
        if (lines[k].size() < 2) continue;
        std::vector<PointF> pts;
        for (PointF p : lines[k]) pts.push_back(at(p));
        const Color& c = chart.series[k].color;
        if (chart.antialias) draw::aalines(s, c, false, pts);
        if (chart.line_width > 0) draw::lines(s, c, false, pts, chart.line_width);
        if (chart.dot_radius > 0) draw::circle(s, c, pts.back(), chart.dot_radius);
    }
}

}  // namespace

// Covers the series alone, so a key for a kept picture must add whatever else alters it, such as
// the plot's size or the theme.
uint64_t series_hash(std::span<const ChartSeries> series) {
    uint64_t h = FNV_OFFSET;
    for (const ChartSeries& se : series) {
        const int rgb[3] = {se.color.r, se.color.g, se.color.b};
        h = fnv1a(rgb, sizeof rgb, h);
        // The length goes in too, so moving a value from one series to the next changes the hash.
        const size_t n = se.values.size();
        h = fnv1a(&n, sizeof n, h);
        h = fnv1a(se.values.data(), n * sizeof(double), h);
    }
    return h;
}

namespace {

// One short series is enough to fail the whole chart: lengths 10 and 1 give false. No series at
// all counts as a length of 0.
bool drawable(const LineChart& chart) {
    size_t shortest = chart.series.empty() ? 0 : std::numeric_limits<size_t>::max();
    for (const ChartSeries& se : chart.series) shortest = std::min(shortest, se.values.size());
    return shortest >= 2;
}

}  // namespace

void draw_chart_lines(Surface& s, const LineChart& chart) {
    if (!drawable(chart)) return;
    const Palette& p = pal();
    const Rect& plot = chart.plot;
    const ChartRange range = chart_range(chart);
    for (int i = 0; i < chart.grid_lines; ++i) {
        const int y = static_cast<int>(grid_y(plot, i, chart.grid_lines));
        draw::line(s, p.GRID, PointF(plot.x, y), PointF(plot.right(), y));
    }

    std::vector<std::vector<PointF>> lines;
    for (const ChartSeries& se : chart.series)
        lines.push_back(chart_points(chart, range, se.values));

    // Translucent colours go onto a clear layer first: the canvas would drop their alpha.
    bool translucent = chart.fill && chart.fill->has_alpha;
    for (const ChartSeries& se : chart.series) translucent = translucent || se.color.has_alpha;
    if (translucent) {
        // Leaves room for dots and thick lines that reach over the plot's edge: radius 4 and width
        // 2 give 6 pixels on each side.
        const int m = std::max(chart.dot_radius, chart.line_width) + 2;
        const Rect area{plot.x - m, plot.y - m, plot.w + 2 * m, plot.h + 2 * m};
        auto layer = Canvas::make(area.w, area.h, s.scale(), true);
        draw_series(*layer, chart, lines, PointF(area.x, area.y));
        s.blit_real(*layer, area.x * s.scale(), area.y * s.scale());
    } else {
        draw_series(s, chart, lines, PointF(0, 0));
    }
    if (chart.frame) draw::rect(s, *chart.frame, plot, 1);
}

void draw_chart_labels(Surface& s, const LineChart& chart) {
    const Palette& p = pal();
    const Rect& plot = chart.plot;
    if (!drawable(chart)) {
        if (!chart.empty_text.empty())
            draw_text(s, chart.empty_text, PointF(plot.centerx(), plot.centery()),
                      {.size = chart.empty_size, .color = p.TEXT_DIM, .center = true});
        return;
    }
    if (chart.grid_label) {
        const ChartRange range = chart_range(chart);
        TextStyle style = dimmed(chart.label_style);
        // Right alignment is forced, as label_dx sets where the labels end.
        style.right = true;
        for (int i = 0; i < chart.grid_lines; ++i) {
            const int y = static_cast<int>(grid_y(plot, i, chart.grid_lines));
            draw_text(s, chart.grid_label(grid_value(range, i, chart.grid_lines)),
                      PointF(plot.x + chart.label_dx, y + chart.label_dy), style);
        }
    }
    const TextStyle end = dimmed(chart.x_label_style);
    const double y = plot.bottom() + chart.x_label_dy;
    if (!chart.x_left.empty()) draw_text(s, chart.x_left, PointF(plot.x, y), end);
    if (!chart.x_right.empty()) {
        TextStyle right = end;
        right.right = true;
        draw_text(s, chart.x_right, PointF(plot.right(), y), right);
    }
}

// The texts go last so that the lines cannot cover them.
void draw_line_chart(Surface& s, const LineChart& chart) {
    draw_chart_lines(s, chart);
    draw_chart_labels(s, chart);
}

}  // namespace kestavo::kit
