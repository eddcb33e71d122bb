/*
 * Makes the soft pictures the screens lay under and over their content, and keeps track of what is
 * moving. Gradients, glows and shadows are looked up in one shared cache under a key built from
 * their arguments, and are drawn only on a miss. The two painters write straight into a surface's
 * real pixels, so they scale logical positions, cut them to the clip and mark the surface dirty
 * themselves. Eased values and drifting streaks report their steps to process-wide motion records,
 * which hold a running count and a list of changed areas that stays until it is emptied.
 */
#include "shell/fx.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

#include "base/random.h"
#include "shell/canvas.h"
#include "shell/draw.h"
#include "shell/picture_budget.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kestavo {

namespace {

enum class FxKind { VGrad, Glow, Shadow };

// One key shape serves all three kinds, so a field's meaning depends on `kind`. A shadow puts its
// radius and alpha where the others put colours, and a glow keeps its intensity in `extra` as
// whole hundredths. Any new argument that changes the pixels must go into the key, or two
// different pictures would share one entry.
struct FxKey {
    FxKind kind;
    int w, h;
    uint64_t c1, c2;
    int64_t extra;
    bool operator==(const FxKey& o) const = default;
};

struct FxKeyHash {
    size_t operator()(const FxKey& k) const {
        size_t h = static_cast<size_t>(k.kind);
        auto mix = [&h](uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
        mix(static_cast<uint64_t>(k.w));
        mix(static_cast<uint64_t>(k.h));
        mix(k.c1);
        mix(k.c2);
        mix(static_cast<uint64_t>(k.extra));
        return h;
    }
};

// Packs blue, green, red and alpha into the low 32 bits, eight each, with has_alpha as bit 32. A
// colour without alpha and the same colour with an explicit alpha of 255 therefore get different
// keys.
uint64_t pack(const Color& c) {
    return (static_cast<uint64_t>(c.has_alpha) << 32) | (static_cast<uint64_t>(c.a & 0xff) << 24) |
           (static_cast<uint64_t>(c.r & 0xff) << 16) | (static_cast<uint64_t>(c.g & 0xff) << 8) |
           static_cast<uint64_t>(c.b & 0xff);
}

PictureLru<FxKey, FxKeyHash>& fx_cache() {
    static PictureLru<FxKey, FxKeyHash> c;
    return c;
}

int clamp255(int v) {
    return std::clamp(v, 0, 255);
}

}  // namespace

// The picture returned is the one the cache holds, so a caller that drew on it would change what
// later hits receive.
SurfacePtr v_gradient(Size size, const Color& top, const Color& bottom) {
    const FxKey key{FxKind::VGrad, size.w, size.h, pack(top), pack(bottom), 0};
    auto& cache = fx_cache();
    if (SurfacePtr hit = cache.find(key)) return hit;
    const int w = std::max(0, size.w), h = std::max(0, size.h);
    SurfacePtr out = Surface::make(w, h, false);
    if (w > 0 && h > 0) {
        uint32_t* px = out->pixels();
        const int stride = out->stride_pixels();
        // One colour per row, stretched across: the column is all there is to compute.
        for (int y = 0; y < h; ++y) {
            // Dividing by h - 1 puts the exact bottom colour on the last row: over 5 rows from 0
            // to 100 a channel runs 0, 25, 50, 75, 100. The max keeps a one-row gradient from
            // dividing by zero; that row gets the top colour.
            const double t = y / static_cast<double>(std::max(1, h - 1));
            const int r = clamp255(static_cast<int>(top.r + (bottom.r - top.r) * t));
            const int g = clamp255(static_cast<int>(top.g + (bottom.g - top.g) * t));
            const int b = clamp255(static_cast<int>(top.b + (bottom.b - top.b) * t));
            const uint32_t v = 0xff000000u | (static_cast<uint32_t>(r) << 16) |
                               (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
            std::fill_n(px + static_cast<size_t>(y) * stride, w, v);
        }
        // The pixels were written directly, not through a drawing call, so the surface has to be
        // told.
        out->mark_dirty();
    }
    cache.put(key, out);
    return out;
}

// Fills the clip with the gradient except where `covered` lies. Those logical rectangles keep
// their old pixels, so the caller must paint them fully itself.
void paint_v_gradient(Surface& surface, const Color& top, const Color& bottom,
                      std::span<const Rect> covered) {
    const Size logical = surface.get_size();
    const SurfacePtr grad = v_gradient(logical, top, bottom);
    const int k = surface.scale();
    // Raw writes below check no bounds, so this intersection is what keeps them inside the
    // surface.
    const Rect clip =
        surface.get_clip_real().intersect(Rect{0, 0, surface.real_width(), surface.real_height()});
    if (clip.empty() || logical.h <= 0) return;
    // The holes in real pixels, left to right, so each row's gaps come out in order.
    std::vector<Rect> holes;
    for (const Rect& c : covered) {
        const Rect r = Rect{c.x * k, c.y * k, c.w * k, c.h * k}.intersect(clip);
        if (!r.empty()) holes.push_back(r);
    }
    std::sort(holes.begin(), holes.end(), [](const Rect& a, const Rect& b) { return a.x < b.x; });
    const uint32_t* rows = grad->pixels();
    const int grad_stride = grad->stride_pixels();
    uint32_t* dst = surface.pixels();
    const int stride = surface.stride_pixels();
    for (int y = clip.y; y < clip.bottom(); ++y) {
        // Each gradient row is one colour, so its first pixel is enough. The gradient is in
        // logical rows: at scale 2, real rows 6 and 7 both read row 3. The min covers a real
        // height that is no multiple of the scale.
        const uint32_t colour =
            rows[static_cast<size_t>(std::min(y / k, logical.h - 1)) * grad_stride];
        uint32_t* row = dst + static_cast<size_t>(y) * stride;
        int x = clip.x;
        for (const Rect& h : holes) {
            // Skips holes off this row and holes that end before x, which would otherwise move x
            // backwards. With a clip of 0 to 100 and holes 20 to 50 and 40 to 70, the fills are 0
            // to 20 and 70 to 100.
            if (y < h.y || y >= h.bottom() || h.right() <= x) continue;
            if (h.x > x) std::fill(row + x, row + h.x, colour);
            x = h.right();
        }
        if (x < clip.right()) std::fill(row + x, row + clip.right(), colour);
    }
    surface.mark_dirty();
}

// Draws filled discs from the rim inwards, each smaller and brighter than the last, on an opaque
// black square that adds nothing when blitted additively.
SurfacePtr glow(int radius, const Color& color, double intensity) {
    const FxKey key{FxKind::Glow, radius, 0, pack(color), 0, std::llround(intensity * 100.0)};
    auto& cache = fx_cache();
    if (SurfacePtr hit = cache.find(key)) return hit;
    const int r = std::max(0, radius);
    SurfacePtr out = Surface::make(2 * r, 2 * r, false);
    // Additive blits ignore alpha, so the falloff lives in the colour values.
    for (int rho = r; rho > 0; rho -= 2) {
        // The falloff is 0 at the rim and nears 0.22 of the colour at the centre. With radius 100,
        // intensity 1 and a channel of 255, the disc of radius 50 gets 10 and the one of radius 2
        // gets 53.
        const double f = intensity * 0.22 * std::pow(1.0 - static_cast<double>(rho) / r, 2.4);
        const Color ring(std::min(255, static_cast<int>(color.r * f)),
                         std::min(255, static_cast<int>(color.g * f)),
                         std::min(255, static_cast<int>(color.b * f)));
        if (ring.r <= 0 && ring.g <= 0 && ring.b <= 0) continue;
        draw::circle(*out, ring, PointF(r, r), rho);
    }
    cache.put(key, out);
    return out;
}

// The picture is SHADOW_PAD larger than the panel on every side, so it must be placed that far up
// and left of the panel.
SurfacePtr shadow_rect(Size size, int radius, int alpha) {
    const FxKey key{FxKind::Shadow,
                    size.w,
                    size.h,
                    static_cast<uint64_t>(radius),
                    static_cast<uint64_t>(alpha),
                    0};
    auto& cache = fx_cache();
    if (SurfacePtr hit = cache.find(key)) return hit;
    const int pad = SHADOW_PAD;
    SurfacePtr out = Surface::make(size.w + 2 * pad, size.h + 2 * pad, true);
    // Each ring replaces what lies under it, so a pixel keeps the innermost ring's alpha.
    for (int i = pad; i > 0; i -= 3) {
        // Squaring k makes the edge fade gently: the outermost ring has alpha 0, and one halfway
        // in would have a quarter of `alpha`.
        const double k = 1.0 - static_cast<double>(i) / pad;
        const int a = static_cast<int>(alpha * k * k);
        // The extra 4 drops the shadow below the panel. The corner radius grows with the ring,
        // which keeps the corners concentric.
        draw::rect(*out, Color(0, 0, 0, a),
                   Rect{pad - i, pad - i + 4, size.w + 2 * i, size.h + 2 * i}, 0, radius + i);
    }
    cache.put(key, out);
    return out;
}

namespace {

// One row of black-with-alpha over `dst`: each channel c becomes a + c x (255 - a) / 255,
// rounded as the compositor rounds, so the pixels match a normal blit exactly.
void shade_row(uint32_t* dst, const uint32_t* src, int n) {
    // Only the alpha of `src` is read; its colour is taken to be black.
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), round = _mm_set1_epi16(0x80),
                  full = _mm_set1_epi32(255);
    for (; i + 4 <= n; i += 4) {
        const __m128i a =
            _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)), 24);
        // Four fully clear pixels leave `dst` as it is, so the store is skipped.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xffff) continue;
        __m128i ia = _mm_sub_epi32(full, a);
        ia = _mm_or_si128(ia, _mm_slli_epi32(ia, 16));  // each pixel's factor in both halves
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        // Divides c x k by 255 with rounding, using shifts only. For c = 200 and k = 127 the
        // product is 25400, t is 25528, and (25528 + 99) >> 8 gives 100. The largest sum, 65407,
        // still fits an unsigned 16-bit lane.
        auto mul = [&](__m128i c, __m128i k) {
            const __m128i t = _mm_add_epi16(_mm_mullo_epi16(c, k), round);
            return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
        };
        const __m128i lo = mul(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(ia, ia));
        const __m128i hi = mul(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(ia, ia));
        // Adding a to the top byte cannot carry, since the scaled old alpha is at most 255 - a. An
        // opaque pixel stays opaque.
        const __m128i out = _mm_add_epi32(_mm_packus_epi16(lo, hi), _mm_slli_epi32(a, 24));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
    }
#endif
    // Finishes the last one to three pixels, or does the whole row without SSE2, with the same
    // arithmetic so both paths agree.
    for (; i < n; ++i) {
        const uint32_t a = src[i] >> 24;
        if (a == 0) continue;
        uint32_t out = a << 24;
        for (int shift = 0; shift < 32; shift += 8) {
            const uint32_t t = ((dst[i] >> shift) & 0xff) * (255 - a) + 0x80;
            out += (((t >> 8) + t) >> 8) << shift;
        }
        dst[i] = out;
    }
}

// For each row of `shade`, the first row above it with the same pixels. A shadow's sides repeat
// one row down the whole panel; reading that one row keeps the blit out of main memory.
const std::vector<int>& same_rows(const Surface& shade) {
    static std::map<uint64_t, std::vector<int>> cache;
    if (auto it = cache.find(shade.serial()); it != cache.end()) return it->second;
    // Emptying the map ends references returned earlier, so a caller must not keep one across
    // calls.
    if (cache.size() >= 256) cache.clear();
    std::vector<int> first(static_cast<size_t>(shade.real_height()));
    const uint32_t* px = shade.pixels();
    const size_t stride = static_cast<size_t>(shade.stride_pixels());
    const size_t bytes = static_cast<size_t>(shade.real_width()) * 4;
    for (int y = 0; y < shade.real_height(); ++y) {
        // A row is compared only with the start of the run just above it, so only adjacent repeats
        // fold: rows A B B B C give 0, 1, 1, 1, 4.
        const int prev = y > 0 ? first[static_cast<size_t>(y - 1)] : -1;
        first[static_cast<size_t>(y)] =
            prev >= 0 && std::memcmp(px + y * stride, px + prev * stride, bytes) == 0 ? prev : y;
    }
    return cache.emplace(shade.serial(), std::move(first)).first->second;
}

}  // namespace

// Blends the part `area` of a black shade onto the surface with its corner at `at`, both logical.
void blit_shade(Surface& surface, const Surface& shade, Point at, const Rect& area) {
    const int k = surface.scale();
    // The enlarged copy may be dropped once another picture is cached, so nothing between here and
    // the last row may make one.
    const Surface& src = k == 1 ? shade : ScaledCopyCache::instance().get(shade, k);
    const Rect from = Rect{area.x * k, area.y * k, area.w * k, area.h * k}.intersect(
        Rect{0, 0, src.real_width(), src.real_height()});
    // Where `from` lands, cut to the clip; the source start moves with any cut.
    const Point lands{at.x * k + from.x - area.x * k, at.y * k + from.y - area.y * k};
    const Rect to = Rect{lands.x, lands.y, from.w, from.h}.intersect(
        surface.get_clip_real().intersect(Rect{0, 0, surface.real_width(), surface.real_height()}));
    if (to.empty()) return;
    // Example at scale 2: area.x = -3 and at.x = 10 give from.x = 0 and lands.x = 26. A clip
    // starting at 30 then makes to.x = 30 and sx = 4.
    const int sx = from.x + (to.x - lands.x);
    const int sy = from.y + (to.y - lands.y);
    const std::vector<int>& same = same_rows(shade);
    const uint32_t* sp = src.pixels();
    uint32_t* dp = surface.pixels();
    const int ss = src.stride_pixels(), ds = surface.stride_pixels();
    for (int y = 0; y < to.h; ++y) {
        // The enlarged copy repeats the shade's rows k times, so its repeats follow the shade's.
        const int row = sy + y;
        // At scale 2, real row 41 is the second half of shade row 20. If that row repeats row 8,
        // real row 17 is read instead.
        const int src_row = same[static_cast<size_t>(row / k)] * k + row % k;
        shade_row(dp + static_cast<size_t>(to.y + y) * ds + to.x,
                  sp + static_cast<size_t>(src_row) * ss + sx, to.w);
    }
    surface.mark_dirty();
}

void clear_fx_cache() {
    fx_cache().clear();
}
size_t fx_cache_size() {
    return fx_cache().size();
}

namespace motion {
namespace {
// Steps noted without an area are only counted; those with an area are only listed.
uint64_t g_steps = 0;
std::vector<Rect> g_areas;
}  // namespace
void note() {
    ++g_steps;
}
void note(const Rect& area) {
    // Bounded even where no loop collects them: past a handful they are drawn as one anyway.
    if (g_areas.size() >= 16) {
        // The seventeenth area folds the full list into one rectangle around them all, after which
        // the list can grow again.
        Rect all = area;
        for (const Rect& a : g_areas) all = all.unite(a);
        g_areas.assign(1, all);
        return;
    }
    g_areas.push_back(area);
}
uint64_t count() {
    return g_steps;
}
const std::vector<Rect>& areas() {
    return g_areas;
}
void forget_areas() {
    g_areas.clear();
}
}  // namespace motion

// Moves `value` a share of the way to `target` and tells whether it changed, so a value at rest
// causes no motion note.
bool Animated::step(int dt) {
    if (value == target) return false;
    // With speed 5 and dt 100 the share is 0.5, so 0 heading for 100 becomes 50, then 75. Such
    // halving would creep on, so a remainder under SETTLE snaps to the target. The min prevents
    // overshoot after a long frame.
    const double t = std::min(1.0, speed * dt / 1000.0);
    if (t <= 0.0) return false;
    // A full step lands exactly, not within rounding of the target.
    if (t >= 1.0 || std::abs(target - value) * (1.0 - t) < SETTLE)
        value = target;
    else
        value += (target - value) * t;
    return true;
}

double Animated::update(int dt) {
    if (step(dt)) motion::note();
    return value;
}

double Animated::update(int dt, const Rect& area) {
    if (step(dt)) motion::note(area);
    return value;
}

SurfacePtr streak_strip(int len, int thick, const Color& tint, int alpha) {
    const int w = std::max(0, len), h = std::max(0, thick);
    SurfacePtr out = Surface::make(w, h, true);
    if (w == 0 || h == 0) return out;
    uint32_t* px = out->pixels();
    const int stride = out->stride_pixels();
    const uint32_t rgb = (static_cast<uint32_t>(clamp255(tint.r)) << 16) |
                         (static_cast<uint32_t>(clamp255(tint.g)) << 8) |
                         static_cast<uint32_t>(clamp255(tint.b));
    // The tint is stored without premultiplying: blitted premultiplied, each streak
    // adds its full tint while its small alpha only darkens what lies beneath.
    for (int i = 0; i < 6; ++i) {
        // Each band ends where the next begins, by the same formula, so truncation leaves no gap
        // or overlap.
        const int x0 = static_cast<int>(static_cast<double>(len) * i / 6);
        const int x1 = static_cast<int>(static_cast<double>(len) * (i + 1) / 6);
        // The alpha climbs towards the right, the leading end: an alpha of 20 gives 3, 6, 10, 13,
        // 16, 20.
        const uint32_t a = static_cast<uint32_t>(clamp255(alpha * (i + 1) / 6));
        for (int y = 0; y < h; ++y)
            std::fill(px + static_cast<size_t>(y) * stride + x0,
                      px + static_cast<size_t>(y) * stride + x1, (a << 24) | rgb);
    }
    out->mark_dirty();
    return out;
}

SpeedStreaks::SpeedStreaks(int count, Size area_) : area(area_), streaks(std::max(0, count)) {
    for (Streak& s : streaks) spawn(s, true);
}

// s.x is the streak's right end, its head. `anywhere` scatters the first streaks over the area;
// later ones start with the head 260 left of it, out of sight.
void SpeedStreaks::spawn(Streak& s, bool anywhere) {
    const Palette& p = pal();
    s.speed = rng::looks::uniform(0.35, 1.6);
    s.x = anywhere ? rng::looks::uniform(0, area.w) : -260.0;
    s.y = rng::looks::uniform(0, area.h);
    // Length grows with speed, so faster streaks are also longer, up to 416.
    s.len = rng::looks::uniform(60, 260) * s.speed;
    s.thick = 1;
    const Color tints[3] = {p.GOLD, p.ACCENT, p.BORDER_HI};
    s.tint = tints[rng::looks::randint(0, 2)];
    s.alpha = static_cast<int>(rng::looks::randint(6, 22));
    // The strip must be made last, as it bakes in the length, tint and alpha chosen above.
    s.strip = streak_strip(static_cast<int>(s.len), s.thick, s.tint, s.alpha);
}

void SpeedStreaks::update(int dt) {
    motion::note();
    for (Streak& s : streaks) {
        s.x += s.speed * dt * 0.9;
        // Waits until the tail, not just the head, has passed the right edge, so no streak
        // vanishes in view.
        if (s.x - s.len > area.w) spawn(s, false);
    }
}

void SpeedStreaks::draw(Surface& surface, Point origin) {
    // A streak's picture never changes while it flies, so the canvas scales it once.
    for (const Streak& s : streaks)
        surface.blit(
            *s.strip,
            PointF(origin.x + static_cast<int>(s.x - s.len), origin.y + static_cast<int>(s.y)),
            std::nullopt, Blend::Premultiplied);
}

}  // namespace kestavo
