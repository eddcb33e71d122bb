/*
 * Draws the small parts that screens share: tabs, chip strips, pills, flat buttons, figure chips
 * and the theme toggle. The drawing functions keep no selection of their own; the caller passes in
 * the active index. tab_strip and chip_strip also add each rectangle to the hit list as they draw
 * it, under the given kind and its index. Several widths come from measured text, so measuring and
 * drawing have to agree on the font.
 */
#include "screens/kit/controls.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/palette.h"
#include "base/text_util.h"
#include "screens/theme.h"
#include "shell/draw.h"
#include "shell/fx.h"
#include "shell/ui.h"

namespace kestavo::kit {

std::vector<Rect> measured_tabs(std::span<const std::string_view> labels, int size, int x, int y,
                                int pad, int h, int gap) {
    std::vector<Rect> out;
    const TextStyle font{.size = size, .bold = true};
    for (std::string_view label : labels) {
        // pad is the total for both sides. With a 50-pixel text, pad 24 and gap 6, a tab at x =
        // 100 ends at 174 and the next starts at 180. The text is measured in bold at size, so
        // draw_tab should be given the same size.
        const Rect r{x, y, measure_text(label, font).w + pad, h};
        out.push_back(r);
        x = r.right() + gap;
    }
    return out;
}

Color draw_tab(Surface& s, const Rect& r, std::string_view label, bool active, bool hover,
               const TabLook& look) {
    // Active wins over hover, and a hovered tab without a fill_hover keeps the idle fill. An empty
    // choice paints no fill at all.
    std::optional<Color> fill = active                     ? look.fill_active
                                : hover && look.fill_hover ? look.fill_hover
                                                           : look.fill_idle;
    if (fill) draw::rect(s, *fill, r, 0, look.radius);
    const std::optional<Color>& border = active ? look.border_active : look.border_idle;
    if (border)
        draw::rect(s, *border, r, active ? look.border_w_active : look.border_w_idle, look.radius);
    if (active && look.underline)
        draw::rect(
            s, *look.underline,
            Rect{r.x + look.underline_inset, r.bottom() - 3, r.w - 2 * look.underline_inset, 2});
    const Color ink = active  ? look.text_active
                      : hover ? look.text_hover.value_or(look.text_idle)
                              : look.text_idle;
    // With label_x the text starts at that inset, and label_rise lifts its top from the tab's
    // middle; otherwise it is centred both ways.
    if (look.label_x)
        draw_text(s, label, PointF(r.x + *look.label_x, r.y + r.h / 2.0 - look.label_rise),
                  {.size = look.size, .color = ink, .bold = true});
    else
        draw_text(s, label, r.center(),
                  {.size = look.size, .color = ink, .bold = true, .center = true});
    // Handing back the ink lets a caller match further marks to the label.
    return ink;
}

void tab_strip(Surface& s, HitList& hits, std::span<const Rect> rects,
               std::span<const std::string_view> labels, int active, Pointer mouse,
               const TabLook& look, std::string_view kind) {
    // Entries without a partner in the other list are neither drawn nor clickable. An active of -1
    // matches no tab.
    const size_t n = std::min(rects.size(), labels.size());
    for (size_t i = 0; i < n; ++i) {
        draw_tab(s, rects[i], labels[i], static_cast<int>(i) == active, mouse.over(rects[i]), look);
        hits.add(rects[i], std::string(kind), static_cast<int64_t>(i));
    }
}

namespace {

constexpr int CHIP_H = 24;
constexpr int CHIP_GAP = 6;

}  // namespace

int chip_strip_start(int x, std::string_view caption) {
    if (caption.empty()) return x;
    const int w = measure_text(caption, {.size = 10, .bold = true}).w;
    // The width is measured without letter spacing, so 2 pixels per character are added to match
    // the tracking of 2 in chip_strip, then a gap of 18. A 5-character caption measuring 30 gives
    // 30 + 10 + 18 = 58. Characters are counted, not bytes.
    return x + w + 2 * static_cast<int>(utf8::length(caption)) + 18;
}

int chip_strip(Surface& s, HitList& hits, int x, int y, std::string_view caption,
               std::span<const std::string_view> labels, int active, std::string_view kind) {
    const Palette& p = pal();
    if (!caption.empty())
        draw_text(s, caption, Point{x, y + 6},
                  {.size = 10, .color = p.TEXT_DIM, .bold = true, .tracking = 2});
    x = chip_strip_start(x, caption);
    for (size_t i = 0; i < labels.size(); ++i) {
        const Rect r{x, y, pill_width(labels[i], 11, 20), CHIP_H};
        if (static_cast<int>(i) == active) {
            pill(s, r, labels[i], p.GOLD, 11);
        } else {
            draw::rect(s, p.BG_INSET, r, 0, CHIP_H / 2);
            draw::rect(s, p.BORDER, r, 1, CHIP_H / 2);
            draw_text(s, labels[i], r.center(),
                      {.size = 11, .color = p.TEXT_MUTED, .bold = true, .center = true});
        }
        hits.add(r, std::string(kind), static_cast<int64_t>(i));
        x = r.right() + CHIP_GAP;
    }
    // The loop leaves x one gap past the last chip; taking it back returns that chip's right edge.
    return x - CHIP_GAP;
}

void pill(Surface& s, const Rect& r, std::string_view label, const Color& fill, int size,
          std::optional<Color> text) {
    // Rounded up so that odd heights still get full round ends: a height of 23 gives 12, not 11.
    draw::rect(s, fill, r, 0, (r.h + 1) / 2);
    draw_text(s, label, r.center(),
              {.size = size, .color = text.value_or(text_on(fill)), .bold = true, .center = true});
}

int pill_width(std::string_view label, int size, int pad) {
    return measure_text(label, {.size = size, .bold = true}).w + pad;
}

void flat_button(Surface& s, const Rect& r, std::string_view label, const FlatLook& look) {
    draw::rect(s, look.fill, r, 0, look.radius);
    if (look.border) draw::rect(s, *look.border, r, look.border_w, look.radius);
    draw_text(s, label, r.center(),
              {.size = look.size, .color = look.text, .bold = true, .center = true});
}

FlatLook quiet_look(bool hovered, const Color& text, int radius, int size) {
    const Palette& p = pal();
    return {.fill = hovered ? p.BG_PANEL_HI : p.BG_INSET,
            .text = text,
            .border = hovered ? p.BORDER_HI : p.BORDER,
            .radius = radius,
            .size = size};
}

Color hover_fill(const Color& c, bool hovered, int amount) {
    return hovered ? brighten(c, amount) : c;
}

void figure_chip(Surface& s, const Rect& r, std::string_view label, std::string_view value,
                 const Color& value_color, const Color& outline) {
    const Palette& p = pal();
    draw::rect(s, p.BG_INSET, r, 0, 6);
    draw::rect(s, outline, r, 1, 6);
    // A copy, so the shared style stays as it is while the colour comes from the palette in use at
    // draw time.
    TextStyle label_style = FIGURE_LABEL;
    label_style.color = p.TEXT_MUTED;
    draw_text(s, label, PointF(r.x + 12, r.y + 7), label_style);
    draw_text(s, value, PointF(r.x + 12, r.y + 20),
              {.size = 16, .color = value_color, .bold = true, .mono = true});
}

void ThemeToggle::draw(Surface& s, Pointer mouse) const {
    const Palette& p = pal();
    const bool hovered = mouse.over(rect);
    const Color fill = hovered ? p.BG_PANEL_HI : p.BG_PANEL;
    draw::rect(s, fill, rect, 0, BTN_RADIUS);
    draw::rect(s, hovered ? p.BORDER_HI : p.BORDER, rect, 1, BTN_RADIUS);
    const Point c = rect.center();
    // The light theme shows the crescent, any other theme the sun.
    if (CURRENT_THEME() == "light") {
        // A crescent: the disc's upper right is covered in the toggle's own fill.
        draw::circle(s, p.TEXT_MUTED, PointF(c), 7);
        draw::circle(s, fill, PointF(c.x + 3, c.y - 2), 6);
    } else {
        draw::circle(s, p.GOLD, PointF(c), 5);
        for (int i = 0; i < 8; ++i) {
            // Eight rays, 45 degrees apart, run from radius 7 to 10 and so start 2 pixels clear of
            // the disc of radius 5. For i = 1, dx and dy are both about 0.71, giving a ray from
            // about 4.9 to 7.1 on each axis.
            const double a = i * 45.0 * std::numbers::pi / 180.0;
            const double dx = std::cos(a), dy = std::sin(a);
            draw::line(s, p.GOLD, PointF(c.x + 7 * dx, c.y + 7 * dy),
                       PointF(c.x + 10 * dx, c.y + 10 * dy), 2);
        }
    }
}

std::optional<std::string> ThemeToggle::press(const Event& e) const {
    // An empty result means the event was not a left press on the toggle, so the caller can tell
    // it from a theme change.
    if (!e.is_left_press() || !rect.contains(e.pos)) return std::nullopt;
    return toggle_theme(persist);
}

}  // namespace kestavo::kit
