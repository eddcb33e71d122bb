/*
 * Draws rows of pips, fill bars and minus/value/plus steppers, and does the integer and
 * floating-point arithmetic behind them. The drawing helpers keep no state: callers pass the value
 * in on each draw, and absent colours fall back to the current palette. A stepper only paints and
 * appends click areas to the caller's list. Changing the value is left to the callbacks, for which
 * the step functions compute a next value or a step size.
 */
#include "screens/kit/gauges.h"

#include <algorithm>
#include <cmath>

#include "shell/draw.h"
#include "shell/text.h"

namespace kestavo::kit {

void draw_pips(Surface& s, Point at, int count, int64_t reached, const Color& on,
               const PipShape& shape, std::optional<Color> off) {
    const Color rest = off.value_or(pal().BORDER);
    // A `reached` above `count` lights the whole row and a negative one lights none, so callers
    // need not clamp it.
    for (int i = 0; i < count; ++i)
        draw::rect(s, i < reached ? on : rest, Rect{at.x + shape.pitch * i, at.y, shape.w, shape.h},
                   0, shape.radius);
}

void draw_dot_pips(Surface& s, PointF centre, int count, int64_t reached, const Color& on,
                   double radius, int pitch, std::optional<Color> off) {
    const Color rest = off.value_or(pal().BORDER);
    for (int i = 0; i < count; ++i)
        draw::circle(s, i < reached ? on : rest, PointF(centre.x + pitch * i, centre.y), radius);
}

int meter_fill(int w, double value, double total, int min_fill, MinFill rule) {
    // Written as !(total > 0) so that a NaN total also gives 0.
    if (w <= 0 || !(total > 0)) return 0;
    const double raw = w * value / total;
    // Comparing before the cast keeps an oversized ratio from overflowing int, and a negative one
    // becomes 0.
    int fill = raw >= w ? w : raw > 0 ? static_cast<int>(raw) : 0;
    // With w 200, value 1 and total 1000 the raw width 0.2 truncates to 0, and a min_fill of 6
    // makes it 6. The last line then caps a minimum wider than the track.
    if (rule == MinFill::Always || value > 0) fill = std::max(fill, min_fill);
    return std::min(fill, w);
}

Rect draw_meter(Surface& s, const Meter& m, double value, double total, const Color& fill) {
    const Palette& p = pal();
    draw::rect(s, m.track_color.value_or(p.BG_INSET), m.track, 0, m.radius);
    if (m.outline) draw::rect(s, *m.outline, m.track, 1, m.radius);
    const Rect bar{m.track.x, m.track.y,
                   meter_fill(m.track.w, value, total, m.min_fill, m.min_rule), m.track.h};
    if (bar.w > 0) draw::rect(s, fill, bar, 0, m.radius);
    return bar;
}

int64_t step_wrap(int64_t value, int64_t delta, int64_t lo, int64_t hi) {
    if (hi <= lo) return lo;
    const int64_t n = hi - lo + 1;
    // Reducing delta first keeps the sum small. In 1 to 99, 99 + 1 gives (98 + 1) % 99 = 0, so 1;
    // 1 - 1 gives -1, which the next line lifts to 98, so 99.
    int64_t k = (value - lo + delta % n) % n;
    if (k < 0) k += n;
    return lo + k;
}

int64_t step_clamp(int64_t value, int64_t delta, int64_t lo, int64_t hi) {
    if (hi <= lo) return lo;
    // Compare before adding so a large step cannot overflow.
    if (delta > 0 && value > hi - delta) return hi;
    if (delta < 0 && value < lo - delta) return lo;
    // The clamp still matters after the checks above: a value that starts outside the range can
    // stay outside after its step.
    return std::clamp(value + delta, lo, hi);
}

double step_fraction(double value, int dir, double step, double lo, double hi) {
    if (!(step > 0) || hi <= lo) return lo;
    // Whole steps from lo, so floating error never piles up across clicks.
    const double top = std::floor((hi - lo) / step + 1e-9);
    const double k = std::clamp(std::round((value - lo) / step) + dir, 0.0, top);
    return std::min(hi, lo + k * step);
}

double round_half_even(double x) {
    const double r = std::round(x);
    // Halving, rounding and doubling picks the even neighbour: 2.5 gives 2 × round(1.25) = 2, and
    // 3.5 gives 2 × round(1.75) = 4.
    if (std::fabs(x - std::trunc(x)) == 0.5) return 2 * std::round(x / 2);
    return r;
}

int64_t rounded_step(double value, double unit, int64_t floor) {
    const auto step = static_cast<int64_t>(round_half_even(value / unit) * unit);
    return std::max(floor, step);
}

int64_t price_step(int64_t msrp) {
    // For 50000 the share is 1250, or 12.5 hundreds, which rounds to the even 12 and gives 1200.
    return rounded_step(static_cast<double>(msrp) * 0.025, 100, 500);
}

int64_t build_step(int64_t capacity) {
    return rounded_step(static_cast<double>(capacity) / 40, 25, 25);
}

void draw_stepper(Surface& s, const Stepper& st, Pointer mouse, HitList& hits,
                  std::function<void()> on_minus, std::function<void()> on_plus,
                  std::function<void()> on_box) {
    const Palette& p = pal();
    auto button = [&](const Rect& r, const std::string& label) {
        draw::rect(s, mouse.over(r) ? p.BG_PANEL_HI : st.button_fill.value_or(p.BG_INSET), r, 0,
                   st.radius);
        draw::rect(s, st.button_outline.value_or(p.BORDER_HI), r, 1, st.radius);
        draw_text(s, label, PointF(r.centerx(), r.centery()),
                  {.size = st.sign_size, .color = p.TEXT, .bold = true, .center = true});
    };
    button(st.minus, st.minus_label);
    button(st.plus, st.plus_label);

    // Must be worked out before `on_box` is moved from at the end.
    const bool box_live = static_cast<bool>(on_box) && !st.box.empty();
    const bool hot = box_live && mouse.over(st.box);
    PointF centre((st.minus.right() + st.plus.x) / 2.0, (st.minus.y + st.minus.bottom()) / 2.0);
    if (!st.box.empty()) {
        draw::rect(s, st.box_fill.value_or(hot ? p.BG_PANEL_HI : p.BG_PANEL), st.box, 0,
                   st.box_radius);
        draw::rect(s, st.box_outline.value_or(hot ? p.ACCENT : p.BORDER), st.box, 1, st.box_radius);
        centre = PointF(st.box.centerx(), st.box.centery());
    }
    draw_text(s, st.text, centre,
              {.size = st.value_size,
               .color = st.value_color.value_or(p.TEXT),
               .bold = true,
               .center = true,
               .mono = st.value_mono});

    // A button without a callback is still drawn and lit but records no area. The kind is set
    // through the returned reference, since this overload of add takes none.
    if (on_minus) hits.add(st.minus, std::move(on_minus)).kind = "minus";
    if (on_plus) hits.add(st.plus, std::move(on_plus)).kind = "plus";
    if (box_live) hits.add(st.box, std::move(on_box)).kind = "entry";
}

}  // namespace kestavo::kit
