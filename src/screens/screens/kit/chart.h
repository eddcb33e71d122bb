#pragma once
// One line chart for every chart in the game: the board report's net-worth trend, the
// chairman's multi-series history and the stock card's sparkline. The scaling maths is
// kept apart from the drawing so it can be checked without a surface.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "shell/surface.h"
#include "shell/text.h"

namespace kestavo::kit {

// The values a chart maps onto its height, lo at the bottom, hi at the top.
struct ChartRange {
    double lo = 0;
    double hi = 1;
    bool operator==(const ChartRange&) const = default;
};

struct ChartSeries {
    std::vector<double> values;
    Color color;
};

// A hash of every value and colour, for keying a chart kept as a picture.
uint64_t series_hash(std::span<const ChartSeries> series);

enum class RangeRule {
    Span,            // lowest to highest value
    PaddedFromZero,  // the span widened by `pad` of itself both ways, never below 0
    Explicit,        // LineChart::fixed as given
};

struct LineChart {
    Rect plot;  // where the values land; labels sit outside it
    std::vector<ChartSeries> series;

    RangeRule range = RangeRule::Span;
    double pad = 0.08;  // PaddedFromZero only
    ChartRange fixed;   // Explicit only

    // Horizontal GRID lines from the top edge to the bottom edge; 0 draws none.
    int grid_lines = 5;
    // The text of a grid line's value; no labels when empty.
    std::function<std::string(double)> grid_label;
    int label_dx = -8;  // right edge of the labels, from the plot's left edge
    int label_dy = -12;
    TextStyle label_style{.size = 10, .mono = true};  // TEXT_DIM when no colour is set

    // Texts under the plot's left and right ends ("OLDEST" / "NOW", "wk 3" / "wk 40").
    std::string x_left, x_right;
    int x_label_dy = 8;
    TextStyle x_label_style{
        .size = 9, .bold = true, .tracking = 1};  // TEXT_DIM when no colour is set

    int line_width = 2;          // 0 for none
    bool antialias = false;      // a smooth 1-pixel line as well
    bool whole_pixels = false;   // points truncated to whole pixels
    bool clamp = true;           // values outside the range drawn on the nearest edge
    std::optional<Color> fill;   // the area under the first series, down to the bottom edge
    int dot_radius = 0;          // a dot on each series' last point
    std::optional<Color> frame;  // a 1-pixel outline around the plot

    // Shown centred in the plot, alone, while a series has fewer than 2 points.
    std::string empty_text;
    int empty_size = 13;
};

// Lowest and highest value over all series; a flat span gets hi = lo + 1, or the next real
// above lo where a unit is lost at its size (its line lies along the bottom), no values give
// {0, 1}.
ChartRange value_span(std::span<const ChartSeries> series);
// The span widened by `pad` of itself both ways with the bottom floored at 0; a span that
// ends at or below 0 keeps one unit above the floor.
ChartRange padded_from_zero(ChartRange span, double pad);
// The range a chart uses under its rule.
ChartRange chart_range(const LineChart& chart);

// x of point i of n: the first on the left edge, the last on the right.
double chart_x(const Rect& plot, size_t i, size_t n);
// y of a value: lo on the bottom edge, hi on the top.
double chart_y(const Rect& plot, ChartRange range, double value);
// The value of grid line i of `lines`, hi first.
double grid_value(ChartRange range, int i, int lines);
// y of grid line i of `lines`, the top edge first.
double grid_y(const Rect& plot, int i, int lines);
// The polyline of one series as the chart draws it (truncated and clamped per its options).
std::vector<PointF> chart_points(const LineChart& chart, ChartRange range,
                                 std::span<const double> values);

// Draws the chart: grid and labels, fill, lines, dots, frame and end labels.
void draw_line_chart(Surface& s, const LineChart& chart);
// Its two halves: the grid lines, series and frame; the texts (or the empty text alone). A
// page that keeps the lines as a picture draws the texts live over it.
void draw_chart_lines(Surface& s, const LineChart& chart);
void draw_chart_labels(Surface& s, const LineChart& chart);

}  // namespace kestavo::kit
