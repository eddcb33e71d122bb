#pragma once
// Level pips, meters and the − value + stepper. Screens keep their own coordinates; these
// helpers take over the drawing, the fill arithmetic and the stepper's hit areas.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "screens/kit/hits.h"
#include "shell/hover.h"
#include "shell/surface.h"

namespace kestavo::kit {

// ---- pips ----

// One rounded pip and the distance to the next (garage part levels by default).
struct PipShape {
    int w = 22;
    int h = 12;
    int radius = 6;
    int pitch = 30;
};

// `count` rounded pips from `at` (top-left of the first): `on` for the first `reached`, BORDER for
// the rest.
void draw_pips(Surface& s, Point at, int count, int64_t reached, const Color& on,
               const PipShape& shape = {}, std::optional<Color> off = std::nullopt);
// `count` round dots, the first centred on `centre`: `on` for the first `reached`, BORDER for the
// rest.
void draw_dot_pips(Surface& s, PointF centre, int count, int64_t reached, const Color& on,
                   double radius = 5, int pitch = 18, std::optional<Color> off = std::nullopt);

// ---- meters ----

enum class MinFill {
    AboveZero,  // the minimum width applies only to a value above 0
    Always,     // the minimum width applies whatever the value (an empty bar still shows a sliver)
};

struct Meter {
    Rect track;
    int radius = 0;
    std::optional<Color> track_color;  // BG_INSET when absent
    std::optional<Color> outline;      // a 1-pixel outline when set
    int min_fill = 0;
    MinFill min_rule = MinFill::AboveZero;
};

// Fill width truncate(w × value ÷ total) kept within [0, w], raised to `min_fill` per the
// rule; 0 when total is not above 0.
int meter_fill(int w, double value, double total, int min_fill = 0,
               MinFill rule = MinFill::AboveZero);
// Draws the track, outline and fill of value ÷ total; returns the fill's rectangle.
Rect draw_meter(Surface& s, const Meter& m, double value, double total, const Color& fill);

// ---- stepper ----

// Pure value steps: wrapped (the racing number 1–99) or clamped.
int64_t step_wrap(int64_t value, int64_t delta, int64_t lo, int64_t hi);
int64_t step_clamp(int64_t value, int64_t delta, int64_t lo, int64_t hi);
// `dir` whole steps on the grid lo + k × step within [lo, hi], so repeated steps land exactly on
// hi.
double step_fraction(double value, int dir, double step, double lo, double hi);
// Rounds to the nearest whole number, an exact half going to the even one.
double round_half_even(double x);
// max(floor, round_half_even(value ÷ unit) × unit).
int64_t rounded_step(double value, double unit, int64_t floor);
// The sales screen's price step: 2.5% of the list price in hundreds, at least 500.
int64_t price_step(int64_t msrp);
// The sales screen's build step: a fortieth of capacity in 25s, at least 25.
int64_t build_step(int64_t capacity);

struct Stepper {
    Rect minus, plus;  // the two buttons
    Rect box;          // the value's box; empty for a bare value centred between the buttons
    std::string text;  // the value as shown

    std::string minus_label = "\xE2\x88\x92";  // −
    std::string plus_label = "+";
    int radius = 6;
    int sign_size = 16;
    std::optional<Color> button_fill;     // BG_INSET when absent; BG_PANEL_HI under the pointer
    std::optional<Color> button_outline;  // BORDER_HI when absent
    int box_radius = 6;
    std::optional<Color>
        box_fill;  // BG_PANEL, or BG_PANEL_HI under the pointer when the box is clickable
    std::optional<Color>
        box_outline;  // BORDER, or ACCENT under the pointer when the box is clickable
    int value_size = 15;
    bool value_mono = true;
    std::optional<Color> value_color;  // TEXT when absent
};

// Draws the stepper and records its buttons (and the box when `on_box` is set) in `hits`.
void draw_stepper(Surface& s, const Stepper& st, Pointer mouse, HitList& hits,
                  std::function<void()> on_minus, std::function<void()> on_plus,
                  std::function<void()> on_box = {});

}  // namespace kestavo::kit
