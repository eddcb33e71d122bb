#pragma once
// Shared widgets: panels, titles, the drawn star, and the polled Button,
// TextInput and Slider. Geometry is logical; colours are read when drawing.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include "base/text_util.h"

#include "shell/event.h"
#include "shell/fx.h"
#include "shell/text.h"

namespace kestavo {

struct PanelStyle {
    std::optional<Color> color;   // BG_PANEL when absent
    std::optional<Color> border;  // BORDER when absent
    int radius = PANEL_RADIUS;
    int border_w = 1;
    bool shadow = true;
    std::optional<Color> accent;  // a 2-pixel bar along the top edge
};

// A panel with a soft shadow, fill, outline and optional accent bar; returns `r`.
Rect draw_panel(Surface& surface, const Rect& r, const PanelStyle& style = {});
// The part of an opaque panel drawn at `r` that covers every pixel: all but its corners' rows.
constexpr Rect panel_cover(const Rect& r, int radius = PANEL_RADIUS) {
    return Rect{r.x, r.y + radius, r.w, r.h - 2 * radius};
}
// Eyebrow (small, gold, letter-spaced), serif headline and optional sub line; returns the
// headline's rectangle.
Rect page_title(Surface& surface, std::string_view eyebrow, std::string_view title, int x, int y,
                int size = 30, std::string_view sub = {});
// A bold serif title at `pos`; returns its rectangle.
Rect panel_title(Surface& surface, std::string_view title, PointF pos, int size = 20,
                 std::optional<Color> color = std::nullopt);
// A filled ten-point star (the fonts have no star glyph).
void draw_star(Surface& surface, PointF center, double r, const Color& color);

// Per-channel saturating brighten, used for hovered coloured buttons.
Color brighten(const Color& c, double amount);

class Button {
  public:
    Button() = default;
    Button(Rect rect_, std::string text_, std::function<void()> callback_ = {},
           std::optional<Color> color_ = std::nullopt,
           std::optional<Color> text_color_ = std::nullopt, int size_ = 22, bool enabled_ = true)
        : rect(rect_),
          text(std::move(text_)),
          callback(std::move(callback_)),
          color(color_),
          text_color(text_color_),
          size(size_),
          enabled(enabled_) {}

    // True when the event was a press of the left button on the button (callback run).
    bool handle_event(const Event& e);
    void update(int dt);
    void draw(Surface& surface) const;

    Rect rect;
    std::string text;
    std::function<void()> callback;
    std::optional<Color> color;       // neutral button when absent
    std::optional<Color> text_color;  // automatic when absent
    int size = 22;
    bool enabled = true;
    bool hover = false;
    Animated hover_anim{0.0, 14.0};
};

// A button as drawn, for checks.
struct DrawnButton {
    Rect rect;
    std::string text;
    bool enabled = true;
};
// While a sink is set, every Button::draw appends to it (tests walk a frame's buttons).
void record_buttons(std::vector<DrawnButton>* sink);
// A second sink, apart from record_buttons so the two never take each other's place: the debug
// overlay's.
void watch_buttons(std::vector<DrawnButton>* sink);

class TextInput {
  public:
    TextInput() = default;
    TextInput(Rect rect_, std::string value_ = {}, std::string placeholder_ = {}, int max_len_ = 24,
              int size_ = 24)
        : rect(rect_),
          value(std::move(value_)),
          placeholder(std::move(placeholder_)),
          max_len(max_len_),
          size(size_) {}

    // Clicks focus or unfocus; typed text (UTF-8) is appended while active.
    void handle_event(const Event& e);
    void update(int dt);
    void draw(Surface& surface) const;

    Rect rect;
    std::string value;
    std::string placeholder;
    int max_len = 24;  // in characters
    int size = 24;
    bool active = false;
    int cursor_ms = 0;
    Animated focus_anim{0.0, 12.0};

  private:
    // The last text cut to fit the field, so a steady frame does not cut it again.
    mutable std::string cut_source_, cut_;
};

class Slider {
  public:
    Slider() = default;
    Slider(Rect rect_, int min_, int max_, int value_, int step_ = 1)
        : rect(rect_), min(min_), max(max_), value(value_), step(step_) {}

    // True when the event changed the value.
    bool handle_event(const Event& e);
    void update(int dt);
    void draw(Surface& surface) const;

    // The knob's x for the current value.
    int knob_x() const;
    // Sets the value for a mouse x (rounded to the step, ties to even, clamped).
    void set_from(int px);

    Rect rect;
    int min = 0;
    int max = 1;
    int value = 0;
    int step = 1;
    bool dragging = false;
    Animated pulse{0.0, 10.0};
};

// UTF-8 helpers for text fields (the shared ones, under the names screens use).
inline size_t utf8_length(std::string_view s) {
    return utf8::length(s);
}
// Removes the last whole character.
inline void utf8_pop_back(std::string& s) {
    utf8::pop_back(s);
}
// Appends the printable characters of `text` while `s` has fewer than max_len characters.
void append_printable(std::string& s, std::string_view text, size_t max_len);

}  // namespace kestavo
