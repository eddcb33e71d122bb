#pragma once
// Text drawn sharp at the canvas's real resolution through a cache of rendered images.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/surface.h"

namespace kestavo {

inline constexpr size_t TEXT_CACHE_MAX = 6000;

struct TextStyle {
    int size = 20;
    std::optional<Color> color;  // TEXT at the moment of drawing when absent
    bool bold = false;
    bool center = false;
    bool right = false;
    bool mono = false;
    bool serif = false;
    std::optional<int> alpha;
    int tracking = 0;
};

// Draws `text` anchored at `pos` (top-left, or top-right with `right`, or centre
// with `center`) and returns the logical rectangle it covers.
Rect draw_text(Surface& surface, std::string_view text, PointF pos, const TextStyle& style = {});
inline Rect draw_text(Surface& surface, std::string_view text, Point pos,
                      const TextStyle& style = {}) {
    return draw_text(surface, text, PointF(pos), style);
}

// The logical rectangle draw_text would cover drawing `text` at `pos` on a surface of `scale`.
Rect text_rect(std::string_view text, PointF pos, const TextStyle& style, int scale = 2);

// The rendered image for a text at a real size (from the cache).
SurfacePtr render_text(std::string_view text, int real_size, const Color& color, bool bold,
                       bool mono, bool serif, int real_tracking = 0);
// The logical size `text` would take when drawn with `style` on the canvas.
Size measure_text(std::string_view text, const TextStyle& style, int scale = 2);

// `text` as it is when it is at most `max_w` logical pixels wide in `style`, else its longest
// start that fits with "…" after it.
std::string fit_text(std::string_view text, const TextStyle& style, int max_w, int scale = 2);

// `text` as it is when it fits `max_w`, else "…" and its longest end that fits.
std::string fit_text_end(std::string_view text, const TextStyle& style, int max_w, int scale = 2);

// Greedy word wrap: words join a line while it stays within `width` logical pixels
// (a single word wider than that gets a line of its own).
std::vector<std::string> wrap_words(std::string_view text, int width, const TextStyle& font);

// What a screen wrote, for checks: the text, its logical rectangle and colour, the clip it was
// drawn under and the surface it went to (a screen's own layers have coordinates of their own).
struct DrawnText {
    std::string text;
    Rect rect;
    Color color;
    Rect clip;
    const Surface* surface = nullptr;
};
// While a sink is set, every draw_text call appends to it (tests read what a frame showed).
void record_text(std::vector<DrawnText>* sink);

// Empties the text cache (the theme switch calls this).
void clear_caches();
size_t text_cache_size();

}  // namespace kestavo
