/*
 * Draws panels, titles and the star, and runs the button, text field and slider. Each widget works
 * in three steps: handle_event changes its state, update moves its animation toward that state,
 * and draw paints the result without changing the visible state. Colours come from the current
 * palette at each draw, so a palette change needs no widget update. Text goes through the cached
 * functions of text.h, and buttons also report themselves to two optional sinks as they are drawn.
 */
#include "shell/ui.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "shell/draw.h"
#include "shell/fonts.h"
#include "shell/fx.h"

namespace kestavo {

namespace {

// The panel's soft shadow. Under an opaque panel the part the fill will cover is
// skipped: the result is the same and big panels cost a fraction of the blending.
void draw_shadow(Surface& surface, const Rect& r, int radius, bool covered) {
    // The shadow image reaches SHADOW_PAD beyond the panel on each side, hence the shifted origin
    // and the added width and height.
    const SurfacePtr sh = shadow_rect(r.size(), radius, 11);
    const Point at{r.x - SHADOW_PAD, r.y - SHADOW_PAD};
    const int pad = SHADOW_PAD, sw = r.w + 2 * pad;
    const int inner = std::max(0, radius);
    // The strips need a gap between them: a panel no wider than two radii would have its side
    // strips meet or overlap and blend twice, so it gets the whole shadow.
    if (!covered || r.w - 2 * inner <= 0 || r.h <= 0) {
        blit_shade(surface, *sh, at, Rect{0, 0, sw, r.h + 2 * pad});
        return;
    }
    // Above, below, and the two sides of the band the fill covers edge to edge.
    blit_shade(surface, *sh, at, Rect{0, 0, sw, pad});
    blit_shade(surface, *sh, Point{at.x, r.bottom()}, Rect{0, pad + r.h, sw, pad});
    // The side strips reach `inner` pixels into the panel because the rounded corners leave the
    // shadow visible there. With radius 12 and width 200, the middle 176 columns are skipped.
    blit_shade(surface, *sh, Point{at.x, r.y}, Rect{0, pad, pad + inner, r.h});
    blit_shade(surface, *sh, Point{r.right() - inner, r.y},
               Rect{pad + r.w - inner, pad, pad + inner, r.h});
}

}  // namespace

Rect draw_panel(Surface& surface, const Rect& r, const PanelStyle& st) {
    const Palette& p = pal();
    const Color fill = st.color.value_or(p.BG_PANEL);
    // A colour without an alpha channel counts as opaque. For a translucent fill the whole shadow
    // is drawn, since it shows through.
    if (st.shadow) draw_shadow(surface, r, st.radius, !fill.has_alpha || fill.a >= 255);
    draw::rect(surface, fill, r, 0, st.radius);
    if (st.border_w > 0)
        draw::rect(surface, st.border.value_or(p.BORDER), r, st.border_w, st.radius);
    // Drawn last so it lies over the border, and inset by the radius to stay clear of the rounded
    // corners: a panel 200 wide with radius 12 gets a bar of 176.
    if (st.accent)
        draw::rect(surface, *st.accent, Rect{r.x + st.radius, r.y, r.w - 2 * st.radius, 2});
    return r;
}

Rect page_title(Surface& surface, std::string_view eyebrow, std::string_view title, int x, int y,
                int size, std::string_view sub) {
    const Palette& p = pal();
    draw_text(surface, eyebrow, Point{x, y},
              {.size = 11, .color = p.GOLD, .bold = true, .tracking = 3});
    const Rect head = draw_text(surface, title, Point{x, y + 16},
                                {.size = size, .color = p.TEXT, .bold = true, .serif = true});
    // Placed from the headline's drawn bottom rather than a fixed offset, so it follows the
    // title's size.
    if (!sub.empty())
        draw_text(surface, sub, Point{x, head.bottom() + 6}, {.size = 14, .color = p.TEXT_MUTED});
    return head;
}

Rect panel_title(Surface& surface, std::string_view title, PointF pos, int size,
                 std::optional<Color> color) {
    return draw_text(
        surface, title, pos,
        {.size = size, .color = color.value_or(pal().TEXT), .bold = true, .serif = true});
}

void draw_star(Surface& surface, PointF c, double r, const Color& color) {
    std::array<PointF, 10> pts;
    for (int i = 0; i < 10; ++i) {
        // Starts straight up, as y grows downward, and turns 36 degrees per point. Even points lie
        // at the full radius and odd ones at 0.45 of it, so r = 20 alternates 20 and 9.
        const double a = (-90.0 + i * 36.0) * std::numbers::pi / 180.0;
        const double d = i % 2 == 0 ? r : 0.45 * r;
        pts[i] = PointF(c.x + d * std::cos(a), c.y + d * std::sin(a));
    }
    draw::polygon(surface, color, pts);
}

Color brighten(const Color& c, double amount) {
    // Only the upper end is capped: 240 + 30 gives 255. Fractions are cut off, and the result is
    // built without the original's alpha.
    auto up = [amount](int v) { return std::min(255, static_cast<int>(v + amount)); };
    return Color(up(c.r), up(c.g), up(c.b));
}

// ---- Button ----

bool Button::handle_event(const Event& e) {
    // A disabled button also ignores motion, so `hover` keeps its last value; update checks
    // `enabled` again for that reason.
    if (!enabled) return false;
    if (e.type == EventType::MouseMotion) {
        hover = rect.contains(e.pos);
        // Motion is never reported as handled, so the caller can pass it on and other widgets can
        // clear their own hover.
        return false;
    }
    if (e.is_left_press() && rect.contains(e.pos) && press_meaning::allows(e, text)) {
        // A button without a callback still consumes the press.
        if (callback) callback();
        return true;
    }
    return false;
}

void Button::update(int dt) {
    hover_anim.target = hover && enabled ? 1.0 : 0.0;
    hover_anim.update(dt, rect);
}

namespace {
// Both sinks are borrowed vectors and null when off; whoever sets one must reset it before the
// vector goes away.
std::vector<DrawnButton>* g_button_sink = nullptr;
std::vector<DrawnButton>* g_button_watch = nullptr;
}  // namespace

void record_buttons(std::vector<DrawnButton>* sink) {
    g_button_sink = sink;
}

void watch_buttons(std::vector<DrawnButton>* sink) {
    g_button_watch = sink;
}

void Button::draw(Surface& surface) const {
    if (g_button_sink) g_button_sink->push_back({rect, text, enabled});
    if (g_button_watch) g_button_watch->push_back({rect, text, enabled});
    const Palette& p = pal();
    const double h = hover_anim.value;
    // An explicit text colour comes first, then one chosen to suit the button's colour, then the
    // palette's. The disabled branch below overrides them all.
    Color label = text_color ? *text_color : color ? text_on(*color) : p.TEXT;
    Color fill, outline;
    if (!enabled) {
        fill = p.BG_PANEL;
        label = p.TEXT_DIM;
        outline = p.BORDER;
    } else if (color) {
        // The outline brightens twice as much as the fill, so it stands out under the pointer;
        // with `h` at 0 both equal the base colour.
        fill = brighten(*color, 30 * h);
        outline = brighten(*color, 60 * h);
    } else {
        fill = mix(p.BG_PANEL, p.BG_PANEL_HI, h);
        outline = mix(p.BORDER, p.ACCENT, h);
    }
    draw::rect(surface, fill, rect, 0, BTN_RADIUS);
    draw::rect(surface, outline, rect, 1, BTN_RADIUS);
    draw_text(surface, text, rect.center(),
              {.size = size, .color = label, .bold = true, .center = true});
}

// ---- UTF-8 ----

namespace {

// Whether a character can be shown in a name: no controls, format marks, separators
// other than the plain space, private-use or non-characters.
bool printable(char32_t cp) {
    if (cp < 0x20 || (cp >= 0x7f && cp <= 0x9f)) return false;
    if (cp == 0xa0 || cp == 0xad || cp == 0x1680 || cp == 0x180e) return false;
    // This range holds the zero-width joiner, so emoji built from joined parts are added as
    // separate characters.
    if (cp >= 0x2000 && cp <= 0x200f) return false;
    if (cp >= 0x2028 && cp <= 0x202f) return false;
    if (cp >= 0x205f && cp <= 0x206f) return false;
    if (cp == 0x3000 || cp == 0xfeff) return false;
    if (cp >= 0xe000 && cp <= 0xf8ff) return false;
    if (cp >= 0xfff9 && cp <= 0xfffb) return false;
    // The mask catches the last two code points of each plane: 0x1fffe and 0x1ffff both leave
    // 0xfffe.
    if ((cp & 0xfffe) == 0xfffe || (cp >= 0xfdd0 && cp <= 0xfdef)) return false;
    if (cp >= 0xf0000) return false;
    return true;
}

}  // namespace

// The limit counts characters, not bytes. Invalid or unprintable input is skipped without using up
// the limit, and a string already at the limit is left alone, not shortened.
void append_printable(std::string& s, std::string_view text, size_t max_len) {
    size_t len = utf8_length(s);
    for (size_t i = 0; i < text.size() && len < max_len;) {
        const utf8::Decoded d = utf8::decode(text, i);
        if (d.valid && printable(d.cp)) {
            s.append(text.substr(i, d.size));
            ++len;
        }
        i += d.size;
    }
}

// ---- TextInput ----

void TextInput::handle_event(const Event& e) {
    if (e.is_left_press()) {
        // A press outside takes the focus away, so each field has to see each press for only one
        // to stay active.
        active = rect.contains(e.pos);
        return;
    }
    if (!active) return;
    if (e.type == EventType::KeyDown) {
        switch (e.key) {
            case SDLK_BACKSPACE:
                utf8_pop_back(value);
                break;
            case SDLK_RETURN:
            case SDLK_KP_ENTER:
            case SDLK_TAB:
            case SDLK_ESCAPE:
                // These keys only give up the focus; the typed value is kept.
                active = false;
                break;
            default:
                break;  // characters arrive as text events
        }
    } else if (e.type == EventType::TextInput) {
        // A negative max_len would turn into a huge size_t, so it is raised to 0 first.
        append_printable(value, e.text, static_cast<size_t>(std::max(0, max_len)));
    }
}

void TextInput::update(int dt) {
    // The caret shows in the first 500 ms of each 1000 ms cycle. Its state is taken before the
    // clock moves and compared afterwards, so the field is noted only on a flip: 490 + 16 = 506
    // hides it.
    const bool caret = active && cursor_ms < 500;
    cursor_ms = (cursor_ms + dt) % 1000;
    // The remainder of a negative sum is negative in C++, so a step back from 10 by 30 gives -20
    // and is wrapped to 980.
    if (cursor_ms < 0) cursor_ms += 1000;
    if (caret != (active && cursor_ms < 500)) motion::note(rect);
    focus_anim.target = active ? 1.0 : 0.0;
    focus_anim.update(dt, rect);
}

void TextInput::draw(Surface& surface) const {
    const Palette& p = pal();
    draw::rect(surface, p.BG_INSET, rect, 0, BTN_RADIUS);
    draw::rect(surface, mix(p.BORDER, p.ACCENT, focus_anim.value), rect, 2, BTN_RADIUS);
    const int cy = rect.centery();
    const int text_y = cy - TTF_FontLineSkip(mono(size)) / 2;
    const int text_x = rect.x + 14;
    const bool empty = value.empty();
    const TextStyle font{.size = size, .color = empty ? p.TEXT_DIM : p.TEXT, .mono = true};
    // A value longer than the field shows its end, where the caret is (cut only then: a steady
    // frame allocates nothing).
    std::string_view shown = empty ? std::string_view(placeholder) : std::string_view(value);
    // The 32 pixels hold the 14 pixel inset and leave room for the caret. In a field 300 wide,
    // text may run from 14 to 282, and the caret then covers 285 to 287.
    if (measure_text(shown, font).w > rect.w - 32) {
        if (cut_source_ != shown) {
            cut_source_ = shown;
            cut_ =
                empty ? fit_text(shown, font, rect.w - 32) : fit_text_end(shown, font, rect.w - 32);
        }
        // `shown` now points into cut_, so cut_ must not change until the text is drawn.
        shown = cut_;
    }
    const Rect drawn = draw_text(surface, shown, Point{text_x, text_y}, font);
    if (active && cursor_ms < 500) {
        const int cx = empty ? text_x : drawn.right() + 3;
        draw::rect(surface, p.ACCENT, Rect{cx, cy - size / 2, 2, size});
    }
}

// ---- Slider ----

int Slider::knob_x() const {
    // The cast comes before the division, which would otherwise drop the fraction. With x 100,
    // width 200 and range 0 to 10, value 3 lands at 160. `max` must differ from `min`.
    return static_cast<int>(rect.x + static_cast<double>(value - min) / (max - min) * rect.w);
}

void Slider::set_from(int px) {
    const double f = std::clamp(static_cast<double>(px - rect.x) / rect.w, 0.0, 1.0);
    const double raw = min + f * (max - min);
    // nearbyint rounds exact halves to the even neighbour.
    const int v = static_cast<int>(std::nearbyint(raw / step)) * step;
    value = std::clamp(v, min, max);
}

bool Slider::handle_event(const Event& e) {
    const int before = value;
    if (e.is_left_press()) {
        // The grab area reaches 14 pixels above and below the bar, so a press on the knob counts
        // where it sticks out.
        const Rect grab{rect.x, rect.y - 14, rect.w, rect.h + 28};
        if (grab.contains(e.pos)) {
            dragging = true;
            set_from(e.pos.x);
        }
    } else if (e.type == EventType::MouseUp && e.button == BUTTON_LEFT) {
        dragging = false;
    } else if (e.type == EventType::MouseMotion && dragging) {
        // No bounds check here: a drag goes on outside the bar, and set_from holds the value at
        // the nearer end.
        set_from(e.pos.x);
    }
    // A press that lands on the current value starts a drag but returns false.
    return value != before;
}

void Slider::update(int dt) {
    pulse.target = dragging ? 1.0 : 0.0;
    // The knob grows by up to 2 pixels around its radius of 10 (+2 for its ring).
    pulse.update(dt, Rect{rect.x - 16, rect.centery() - 16, rect.w + 32, 32});
}

void Slider::draw(Surface& surface) const {
    const Palette& p = pal();
    const int cy = rect.centery();
    const int k = knob_x();
    draw::rect(surface, p.BG_INSET, Rect{rect.x, cy - 3, rect.w, 6}, 0, 3);
    draw::rect(surface, p.BORDER, Rect{rect.x, cy - 3, rect.w, 6}, 1, 3);
    // At the minimum the filled part has no width and is not drawn. The knob follows later so that
    // it covers the end of the fill.
    if (k - rect.x > 0) draw::rect(surface, p.ACCENT, Rect{rect.x, cy - 3, k - rect.x, 6}, 0, 3);
    const int r = static_cast<int>(10 + 2 * pulse.value);
    draw::circle(surface, p.BG_PANEL, PointF(k, cy), r + 2);
    draw::circle(surface, p.ACCENT, PointF(k, cy), r);
    draw::circle(surface, p.BG_PANEL, PointF(k, cy), r, 2);
}

}  // namespace kestavo
