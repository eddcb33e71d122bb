/*
 * Renders UTF-8 text with SDL_ttf into premultiplied images and keeps them in one cache that
 * drawing and measuring share. render_text is the centre: it looks a request up by text, family,
 * size, weight, colour and tracking, and on a miss picks a font, cuts overlong text, renders it
 * and stores the image. draw_text, text_rect and measure_text scale the style up, ask render_text
 * for the image and turn its real size back into logical pixels. The fitting functions measure
 * that way first and search for a cut point only when the text is too wide, while wrap_words tries
 * one more word at a time.
 */
#include "shell/text.h"

#include "base/glyphs.h"

#include "base/text_util.h"

#include <SDL.h>

#include <algorithm>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "shell/fonts.h"
#include "shell/picture_budget.h"

namespace kestavo {

namespace {

// Owns its string, because a cache entry outlives the text the caller passed in. A new option that
// changes the rendered pixels has to be added here, to TextKeyView, to view() and to same(), or
// two different renders would share one image.
struct TextKey {
    char family;
    std::string text;
    int size;
    bool bold;
    uint32_t rgba;
    int tracking;  // -1 for plain renders, so plain and letter-spaced never share a key
};

// The same key over borrowed text, so a cache hit allocates nothing.
struct TextKeyView {
    char family;
    std::string_view text;
    int size;
    bool bold;
    uint32_t rgba;
    int tracking;
};

// The result points into k.text, so it is good only while `k` lives and is unchanged.
TextKeyView view(const TextKey& k) {
    return {k.family, k.text, k.size, k.bold, k.rgba, k.tracking};
}

// Both overloads end in the view version, so a borrowed probe and the stored key with equal fields
// hash alike; lookup by view depends on that.
struct TextKeyHash {
    using is_transparent = void;
    size_t operator()(const TextKeyView& k) const {
        size_t h = std::hash<std::string_view>()(k.text);
        auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
        mix(static_cast<size_t>(k.family));
        mix(static_cast<size_t>(k.size));
        mix(static_cast<size_t>(k.bold));
        mix(k.rgba);
        mix(static_cast<size_t>(k.tracking + 1));
        return h;
    }
    size_t operator()(const TextKey& k) const { return (*this)(view(k)); }
};

struct TextKeyEq {
    using is_transparent = void;
    static bool same(const TextKeyView& a, const TextKeyView& b) {
        // The text comes last, so keys that differ in a small field are told apart without
        // comparing characters.
        return a.family == b.family && a.size == b.size && a.bold == b.bold && a.rgba == b.rgba &&
               a.tracking == b.tracking && a.text == b.text;
    }
    bool operator()(const TextKey& a, const TextKey& b) const { return same(view(a), view(b)); }
    bool operator()(const TextKeyView& a, const TextKey& b) const { return same(a, view(b)); }
    bool operator()(const TextKey& a, const TextKeyView& b) const { return same(view(a), b); }
};

using TextCache = PictureLru<TextKey, TextKeyHash, TextKeyEq>;

TextCache& cache() {
    static TextCache c;
    return c;
}

// An SDL_ttf image (straight alpha) copied into a premultiplied surface, placed at dx.
void copy_glyphs(SDL_Surface* img, Surface& dst, int dx) {
    // The fixed format is what makes the shifts below pick the right channels. If the conversion
    // fails, `dst` is left as it was.
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!conv) return;
    SDL_LockSurface(conv);
    uint32_t* out = dst.pixels();
    const int ds = dst.stride_pixels();
    // Clips on the right and at the bottom only, so `dx` must not be negative; render_spaced
    // checks this before calling.
    const int w = std::min(conv->w, dst.real_width() - dx),
              h = std::min(conv->h, dst.real_height());
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(conv->pixels) + y * conv->pitch);
        uint32_t* o = out + static_cast<size_t>(y) * ds + dx;
        for (int x = 0; x < w; ++x) {
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            if (a == 0) continue;
            // Premultiplies each channel, rounding down: red 200 at alpha 128 becomes 200 * 128 /
            // 255 = 100.
            uint32_t r = ((p >> 16) & 255) * a / 255, g = ((p >> 8) & 255) * a / 255,
                     b = (p & 255) * a / 255;
            // Overlapping glyphs (negative tracking) keep the stronger coverage.
            uint32_t old = o[x];
            if ((old >> 24) >= a) continue;
            o[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    SDL_UnlockSurface(conv);
    SDL_FreeSurface(conv);
    dst.mark_dirty();
}

// Serif wins when both flags are set. render_text picks its family letter in the same order, and
// the two must stay in step or the cache would file an image under the wrong font.
TTF_Font* pick_font(int size, bool bold, bool is_mono, bool is_serif) {
    if (is_serif) return serif(size, bold);
    if (is_mono) return mono(size, bold);
    return font(size, bold);
}

// Empty text and a failed render both give an image of zero width and one line's height, so
// callers can measure and place the result without a null check.
SurfacePtr render_plain(TTF_Font* f, const std::string& text, const Color& c) {
    SDL_Color col{static_cast<Uint8>(c.r), static_cast<Uint8>(c.g), static_cast<Uint8>(c.b), 255};
    SDL_Surface* img = text.empty() ? nullptr : TTF_RenderUTF8_Blended(f, text.c_str(), col);
    if (!img) return Surface::make(0, TTF_FontLineSkip(f), true);
    SurfacePtr out = Surface::make(img->w, img->h, true);
    copy_glyphs(img, *out, 0);
    SDL_FreeSurface(img);
    return out;
}

// Splits UTF-8 text into its characters.
std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        // The last sequence may be cut short, so its length is limited to the bytes that remain.
        // The loop advances only if sequence_length returns at least 1.
        const size_t n =
            std::min(utf8::sequence_length(static_cast<unsigned char>(text[i])), text.size() - i);
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

// Works in two passes: it renders each character to learn the total width, then makes the surface
// and copies the glyphs in, freeing each one after use.
SurfacePtr render_spaced(TTF_Font* f, const std::string& text, const Color& c, int tracking) {
    SDL_Color col{static_cast<Uint8>(c.r), static_cast<Uint8>(c.g), static_cast<Uint8>(c.b), 255};
    std::vector<SDL_Surface*> glyphs;
    int width = 0;
    auto chars = characters(text);
    for (const std::string& ch : chars) {
        SDL_Surface* g = TTF_RenderUTF8_Blended(f, ch.c_str(), col);
        glyphs.push_back(g);
        width += g ? g->w : 0;
    }
    // Tracking goes between characters, not after the last. Glyphs 10, 12 and 8 wide with tracking
    // 3 need 30 + 2 * 3 = 36 pixels and start at 0, 13 and 28.
    width += tracking * (static_cast<int>(chars.size()) - 1);
    SurfacePtr out = Surface::make(std::max(1, width), TTF_FontLineSkip(f), true);
    int x = 0;
    for (SDL_Surface* g : glyphs) {
        // A glyph the font cannot render still takes its tracking, as the width counted it.
        if (g && x >= 0) copy_glyphs(g, *out, x);
        x += (g ? g->w : 0) + tracking;
        if (g) SDL_FreeSurface(g);
    }
    return out;
}

// The widest text image the canvas can take: cairo refuses surfaces past 32,767 pixels.
constexpr int MAX_TEXT_REAL_W = 16000;
// Characters beyond this are never measured: no screen shows a line this long.
constexpr size_t MAX_TEXT_CHARS = 2000;

// The real width of `text` in `f` with `tracking` between characters, without rendering it.
int real_width(TTF_Font* f, const std::string& text, int tracking) {
    // Mirrors the two renderers: plain text is measured as one string, as render_plain draws it,
    // and spaced text character by character, as render_spaced does. Measuring both the same way
    // could miss the kerning SDL_ttf applies within a string.
    if (tracking == 0) {
        int w = 0, h = 0;
        return TTF_SizeUTF8(f, text.c_str(), &w, &h) == 0 ? w : 0;
    }
    int width = 0, n = 0;
    for (const std::string& ch : characters(text)) {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(f, ch.c_str(), &w, &h) == 0) width += w;
        ++n;
    }
    return width + tracking * std::max(0, n - 1);
}

// The longest start of `text` (whole characters) no wider than `limit` real pixels.
std::string widest_start(TTF_Font* f, std::string_view text, int tracking, int limit) {
    std::string t(utf8::first(text, MAX_TEXT_CHARS));
    if (real_width(f, t, tracking) <= limit) return t;
    size_t lo = 0, hi = utf8::length(t);
    // Binary search: `lo` characters count as fitting and `hi` are known not to. If 5 of 8 fit, it
    // tries 4 (fits), 6 (too wide) and 5 (fits), then stops with lo = 5. When not even one
    // character fits, `lo` stays 0 and the result is empty.
    while (lo + 1 < hi) {
        const size_t mid = (lo + hi) / 2;
        if (real_width(f, std::string(utf8::first(t, mid)), tracking) <= limit)
            lo = mid;
        else
            hi = mid;
    }
    return std::string(utf8::first(t, lo));
}

// The low byte is fixed at 255 because the renderers ignore the colour's alpha too, so colours
// that differ only in alpha share an image. Red 16, green 32, blue 48 packs to 0x102030ff.
uint32_t pack(const Color& c) {
    return (static_cast<uint32_t>(c.r & 255) << 24) | ((c.g & 255) << 16) | ((c.b & 255) << 8) |
           255u;
}

}  // namespace

SurfacePtr render_text(std::string_view text_in, int real_size, const Color& color, bool bold,
                       bool is_mono, bool is_serif, int real_tracking) {
    const char family = is_serif ? 's' : is_mono ? 'm' : 'f';
    const TextKeyView probe{family, text_in,     real_size,
                            bold,   pack(color), real_tracking != 0 ? real_tracking : -1};
    auto& c = cache();
    if (SurfacePtr hit = c.find(probe)) return hit;
    // Checked only on a miss and before the new image goes in, so the image being returned is not
    // part of what is dropped.
    if (c.size() > TEXT_CACHE_MAX) c.clear();
    // The key holds the full text, not the cut one below, so asking for the same overlong text
    // again is a hit.
    TextKey key{family, std::string(text_in), real_size, bold, probe.rgba, probe.tracking};
    TTF_Font* f = pick_font(real_size, bold, is_mono, is_serif);
    // A text too long for any image (a name from a doctored save) is cut to what can be drawn.
    const std::string text = widest_start(f, text_in, real_tracking, MAX_TEXT_REAL_W);
    SurfacePtr img = real_tracking != 0 ? render_spaced(f, text, color, real_tracking)
                                        : render_plain(f, text, color);
    c.put(key, img);
    return img;
}

namespace {
// Borrowed, not owned: the vector must stay alive until record_text is called with another sink or
// null.
std::vector<DrawnText>* g_text_sink = nullptr;
}

void record_text(std::vector<DrawnText>* sink) {
    g_text_sink = sink;
}

namespace {

// Where an image of `w` x `h` real pixels lands for `pos` and the style's anchor.
Point anchor_real(PointF pos, int w, int h, const TextStyle& st, int s) {
    const double px = pos.x * s, py = pos.y * s;
    // Scaling comes before truncation, so half a logical pixel survives: x = 10.5 at scale 2 is
    // real pixel 21. `center` wins over `right`, and only `center` moves the image vertically.
    if (st.center) return {static_cast<int>(px) - w / 2, static_cast<int>(py) - h / 2};
    if (st.right) return {static_cast<int>(px) - w, static_cast<int>(py)};
    return {static_cast<int>(px), static_cast<int>(py)};
}

// A rectangle of real pixels in logical ones, covering every real pixel it touches.
Rect to_logical(const Rect& real, int s) {
    if (s == 1) return real;
    // Plain division rounds toward zero, which would shift negative positions right and down. At
    // scale 2, -3 gives -((3 + 1) / 2) = -2.
    auto floor_div = [s](int v) { return v >= 0 ? v / s : -((-v + s - 1) / s); };
    return {floor_div(real.x), floor_div(real.y), (real.w + s - 1) / s, (real.h + s - 1) / s};
}

}  // namespace

// Follows the same steps as draw_text without the blit, so a change to placement there belongs
// here as well. The image it renders stays in the cache for a later draw at the same scale and
// colour.
Rect text_rect(std::string_view text, PointF pos, const TextStyle& st, int scale) {
    SurfacePtr img = render_text(text, st.size * scale, st.color.value_or(pal().TEXT), st.bold,
                                 st.mono, st.serif, st.tracking * scale);
    const int w = img->real_width(), h = img->real_height();
    const Point at = anchor_real(pos, w, h, st, scale);
    return to_logical(Rect{at.x, at.y, w, h}, scale);
}

Rect draw_text(Surface& surface, std::string_view text, PointF pos, const TextStyle& st) {
    const int s = surface.scale();
    const Color color = st.color.value_or(pal().TEXT);
    SurfacePtr img =
        render_text(text, st.size * s, color, st.bold, st.mono, st.serif, st.tracking * s);
    const int w = img->real_width(), h = img->real_height();
    const Point at = anchor_real(pos, w, h, st, s);
    if (st.alpha)
        surface.blit_real(*img, at.x, at.y, std::nullopt, Blend::Normal, *st.alpha);
    else
        surface.blit_real(*img, at.x, at.y);
    const Rect out = to_logical(Rect{at.x, at.y, w, h}, s);
    // Records the text as the caller passed it, even if render_text had to cut it, with the
    // rectangle in logical pixels.
    if (g_text_sink)
        g_text_sink->push_back({std::string(text), out, color, surface.get_clip(), &surface});
    return out;
}

Size measure_text(std::string_view text, const TextStyle& st, int scale) {
    SurfacePtr img = render_text(text, st.size * scale, st.color.value_or(pal().TEXT), st.bold,
                                 st.mono, st.serif, st.tracking * scale);
    // Rounds up, so a box of this size holds the whole image: 41 real pixels at scale 2 measure
    // 21.
    return {(img->real_width() + scale - 1) / scale, (img->real_height() + scale - 1) / scale};
}

namespace {

// What cutting `text` to `max_w` with an ellipsis needs: the font, the tracking and the real
// pixels left for the text beside the ellipsis. Absent when the text fits as it is.
struct Cut {
    TTF_Font* font;
    int tracking;
    int room;
};
std::optional<Cut> cut_for(std::string_view text, const TextStyle& st, int max_w, int scale) {
    if (measure_text(text, st, scale).w <= max_w) return std::nullopt;
    TTF_Font* f = pick_font(st.size * scale, st.bold, st.mono, st.serif);
    const int tracking = st.tracking * scale;
    // One tracking step is kept for the gap between text and ellipsis. With max_w 100 at scale 2,
    // an ellipsis of 16 and tracking 2, the room is 200 - 16 - 2 = 182. It can be zero or
    // negative, which callers must check.
    return Cut{f, tracking, max_w * scale - real_width(f, std::string(ELLIPSIS), 0) - tracking};
}

}  // namespace

std::string fit_text(std::string_view text, const TextStyle& st, int max_w, int scale) {
    const std::optional<Cut> cut = cut_for(text, st, max_w, scale);
    if (!cut) return std::string(text);
    // With no room the ellipsis is returned alone, even if it is wider than max_w. Spaces left at
    // the cut are dropped next, so "New Game" cut after "New " reads "New…".
    std::string start =
        cut->room > 0 ? widest_start(cut->font, text, cut->tracking, cut->room) : std::string();
    while (!start.empty() && start.back() == ' ') start.pop_back();
    return start + std::string(ELLIPSIS);
}

std::string fit_text_end(std::string_view text, const TextStyle& st, int max_w, int scale) {
    const std::optional<Cut> cut = cut_for(text, st, max_w, scale);
    if (!cut) return std::string(text);
    // The shortest cut off the front that leaves an end within the room.
    const size_t n = utf8::length(text);
    // Returns the last `keep` characters by stepping over the first n - keep. `keep` must not
    // exceed `n`, as the subtraction is unsigned.
    auto tail = [&](size_t keep) {
        size_t start = 0;
        for (size_t dropped = 0; dropped < n - keep; ++dropped)
            start += std::min(utf8::sequence_length(static_cast<unsigned char>(text[start])),
                              text.size() - start);
        return std::string(text.substr(start));
    };
    // Searches for the largest count that fits. `mid` rounds up because `lo = mid` would otherwise
    // never advance once `hi` is lo + 1. With no room each probe fails, leaving `lo` at 0 and only
    // the ellipsis.
    size_t lo = 0, hi = std::min(n, MAX_TEXT_CHARS);
    while (lo < hi) {
        const size_t mid = (lo + hi + 1) / 2;
        if (cut->room > 0 && real_width(cut->font, tail(mid), cut->tracking) <= cut->room)
            lo = mid;
        else
            hi = mid - 1;
    }
    return std::string(ELLIPSIS) + tail(lo);
}

void clear_caches() {
    cache().clear();
}
size_t text_cache_size() {
    return cache().size();
}

// Only spaces separate words, and a run of them becomes a single space. Text that is empty or all
// spaces gives no lines. If ten characters fit, "the quick brown fox" becomes "the quick" and
// "brown fox".
std::vector<std::string> wrap_words(std::string_view text, int width, const TextStyle& font) {
    std::vector<std::string> lines;
    std::string line;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        if (i >= text.size()) break;
        // For the last word find returns npos, which the min turns into the end of the text.
        const size_t end = std::min(text.find(' ', i), text.size());
        const std::string_view word = text.substr(i, end - i);
        i = end;
        // The first word of a line is taken unmeasured, which is how an overwide word gets in
        // without leaving an empty line before it.
        if (line.empty()) {
            line = word;
            continue;
        }
        std::string candidate = line + " " + std::string(word);
        if (measure_text(candidate, font).w <= width) {
            line = std::move(candidate);
        } else {
            lines.push_back(std::move(line));
            line = word;
        }
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

}  // namespace kestavo
