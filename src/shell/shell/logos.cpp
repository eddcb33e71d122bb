/*
 * Draws club-style emblems from vector shapes and keeps the finished bitmaps for reuse. A draw
 * request becomes a real-pixel radius; the lookup turns key, radius, colour and, for the monogram
 * alone, a letter into a cache key. On a miss the emblem is painted at a working size through a
 * 100 x 100 design grid, scaled smoothly to its final size, then stored. The cache is one
 * process-wide object shared by the lookup, clear and size functions, so whatever changes the
 * pixels must also be in its key.
 */
#include "shell/logos.h"

#include "base/text_util.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <unordered_map>
#include <vector>

#include "shell/draw.h"
#include "shell/picture_budget.h"
#include "shell/text.h"

namespace kestavo {

namespace {

// Must stay equal to the position of "mono" in LOGO_KEYS: logo_image compares with it to decide
// whether a letter is needed, so a stale value would draw the monogram with an empty letter.
constexpr int kMono = 11;  // index of "mono" in LOGOS

// A linear scan returning the first match, or -1 for an unknown key; is_logo_key relies on that
// -1.
int logo_index(std::string_view key) {
    for (size_t i = 0; i < LOGO_KEYS.size(); ++i)
        if (LOGO_KEYS[i] == key) return static_cast<int>(i);
    return -1;
}

// Unknown keys draw the monogram, so they share its images.
int emblem_index(std::string_view key) {
    const int i = logo_index(key);
    // The result is never negative, so LOGO_KEYS can be indexed with it without another check.
    return i < 0 ? kMono : i;
}

// Everything that tells one finished image from another. The defaulted comparison covers each
// field, so a new field joins equality by itself but must be added to the hash by hand.
struct LogoKey {
    int emblem;
    int half;
    uint32_t rgb;
    uint32_t letter;  // UTF-8 bytes of the monogram letter; 0 for every other emblem
    bool operator==(const LogoKey&) const = default;
};

struct LogoKeyHash {
    size_t operator()(const LogoKey& k) const {
        // Emblem, half size and colour occupy separate bit ranges: emblem 11, half 20 and colour
        // 0xFF0000 give 0x0B00001400FF0000 before the letter is mixed in. A collision costs only
        // time, as LogoKey equality still decides.
        uint64_t h =
            (static_cast<uint64_t>(k.emblem) << 56) ^ (static_cast<uint64_t>(k.half) << 32) ^ k.rgb;
        h ^= static_cast<uint64_t>(k.letter) * 0x9e3779b97f4a7c15ULL;
        return std::hash<uint64_t>()(h);
    }
};

PictureLru<LogoKey, LogoKeyHash>& logo_cache() {
    // Built on first use and kept for the rest of the process, so no initialisation order with
    // other files matters.
    static PictureLru<LogoKey, LogoKeyHash> c;
    return c;
}

// Copies at most four bytes, enough for any single UTF-8 code point, over a zeroed value so that
// shorter letters compare reliably. The number depends on the machine's byte order, so use it only
// as a key within one run.
uint32_t pack_letter(std::string_view letter) {
    uint32_t v = 0;
    std::memcpy(&v, letter.data(), std::min<size_t>(4, letter.size()));
    return v;
}

// Drawing in design units: a 100 x 100 square mapped onto d real pixels.
class Design {
  public:
    Design(Surface& s, int d) : s_(s), u_(d / 100.0) {}

    PointF pt(double x, double y) const { return {x * u_, y * u_}; }
    // Truncates, but never below 2 pixels, so thin lines survive on small images: width 5 gives 10
    // at d = 200, and at d = 20 the computed 1 is raised to 2.
    int width(double w) const { return std::max(2, static_cast<int>(w * u_)); }

    void poly(const Color& c, std::initializer_list<PointF> design_pts, double w = 0) {
        std::vector<PointF> pts;
        pts.reserve(design_pts.size());
        for (PointF p : design_pts) pts.push_back(pt(p.x, p.y));
        // A zero width bypasses width(), which would raise it to 2 and turn a filled shape into an
        // outline.
        draw::polygon(s_, c, pts, w > 0 ? width(w) : 0);
    }
    void poly(const Color& c, const std::vector<PointF>& design_pts, double w = 0) {
        std::vector<PointF> pts;
        pts.reserve(design_pts.size());
        for (PointF p : design_pts) pts.push_back(pt(p.x, p.y));
        draw::polygon(s_, c, pts, w > 0 ? width(w) : 0);
    }
    // Circle centres and radii land on whole pixels.
    void disc(const Color& c, double x, double y, double r, double w = 0) {
        draw::circle(s_, c, PointF(static_cast<int>(x * u_), static_cast<int>(y * u_)),
                     static_cast<int>(r * u_), w > 0 ? width(w) : 0);
    }
    // Position and size are truncated separately, so a box can end one pixel before a box that
    // starts at its far edge in design units.
    Rect box(double x, double y, double w, double h) const {
        return {static_cast<int>(x * u_), static_cast<int>(y * u_), static_cast<int>(w * u_),
                static_cast<int>(h * u_)};
    }
    void rect(const Color& c, double x, double y, double w, double h, double lw = 0) {
        draw::rect(s_, c, box(x, y, w, h), lw > 0 ? width(lw) : 0);
    }
    void ellipse(const Color& c, double x, double y, double w, double h, double lw = 0) {
        draw::ellipse(s_, c, box(x, y, w, h), lw > 0 ? width(lw) : 0);
    }
    void line(const Color& c, double x1, double y1, double x2, double y2, double w) {
        draw::line(s_, c, pt(x1, y1), pt(x2, y2), width(w));
    }
    double u() const { return u_; }
    Surface& surface() { return s_; }

    // The ink edge of a part drawn in the livery colour, laid beneath it: EDGE units wide
    // outside the part's own outline, so the part still reads on a ground of its own colour
    // (the new-career banner is painted in the livery).
    static constexpr double EDGE = 3;
    // The stroke straddles the outline, so 2 * EDGE leaves EDGE units outside; the part painted
    // afterwards hides the inner half. Call it before the part, or the edge eats into the colour.
    void edge_poly(const Color& ink, std::initializer_list<PointF> design_pts) {
        poly(ink, design_pts, 2 * EDGE);
    }
    void edge_poly(const Color& ink, const std::vector<PointF>& design_pts) {
        poly(ink, design_pts, 2 * EDGE);
    }
    void edge_disc(const Color& ink, double x, double y, double r) { disc(ink, x, y, r + EDGE); }
    // A ring of radius r and width w (drawn inside r), edged on both sides.
    void edge_ring(const Color& ink, double x, double y, double r, double w) {
        // For the anchor's ring, r = 9 and w = 5 give outer radius 12 and width 11, so the ink
        // runs from radius 1 to 12 around a ring from 4 to 9.
        disc(ink, x, y, r + EDGE, w + 2 * EDGE);
    }
    void edge_rect(const Color& ink, double x, double y, double w, double h) {
        rect(ink, x - EDGE, y - EDGE, w + 2 * EDGE, h + 2 * EDGE);
    }

  private:
    Surface& s_;
    double u_;
};

// A ten-point star in design units, first tip straight up.
std::vector<PointF> star_points(double cx, double cy, double outer, double inner) {
    std::vector<PointF> pts;
    for (int i = 0; i < 10; ++i) {
        // Steps of 36 degrees from -90, with y growing downwards: centre (50, 54) and outer radius
        // 44 put the first tip at (50, 10). Even steps are tips, odd ones the notches between.
        const double a = (-90.0 + 36.0 * i) * std::numbers::pi / 180.0;
        const double d = i % 2 == 0 ? outer : inner;
        pts.emplace_back(cx + d * std::cos(a), cy + d * std::sin(a));
    }
    return pts;
}

// Each channel is clamped on its own, so dark colours can shift in hue: (40, 100, 200) less 70
// becomes (0, 30, 130).
Color darker(const Color& c, int k) {
    return Color(std::max(0, c.r - k), std::max(0, c.g - k), std::max(0, c.b - k));
}
Color lighter(const Color& c, int k) {
    return Color(std::min(255, c.r + k), std::min(255, c.g + k), std::min(255, c.b + k));
}

// Paints back to front, so the order of calls within a branch is part of the picture. A key listed
// in LOGO_KEYS without a branch here falls through to the monogram, yet gets an empty letter from
// logo_image, which supplies one only for kMono. Only that last branch uses `d` and `letter`.
void render_emblem(Design& g, int emblem, int d, const Color& c, std::string_view letter) {
    const Color ink = darker(c, 70), lite = lighter(c, 34), on = text_on(c);
    const std::string_view key = LOGO_KEYS[emblem];
    if (key == "shield") {
        g.poly(c, {{16, 14}, {84, 14}, {84, 52}, {50, 92}, {16, 52}});
        g.poly(ink, {{16, 14}, {84, 14}, {84, 52}, {50, 92}, {16, 52}}, 5);
        g.line(on, 50, 24, 50, 76, 9);
        g.line(on, 26, 34, 74, 34, 7);
    } else if (key == "chevron") {
        for (int k = 0; k < 3; ++k) {
            const double y = 8 + 26 * k;
            const std::vector<PointF> pts = {{12, y + 24}, {50, y},      {88, y + 24},
                                             {88, y + 36}, {50, y + 12}, {12, y + 36}};
            // The middle chevron is itself ink and needs no edge; the two in the livery colour do.
            if (k != 1) g.edge_poly(ink, pts);
            g.poly(k == 1 ? ink : c, pts);
        }
    } else if (key == "star") {
        const auto pts = star_points(50, 54, 44, 18);
        g.poly(c, pts);
        g.poly(ink, pts, 4);
    } else if (key == "bolt") {
        const std::vector<PointF> pts = {{58, 6},  {22, 54}, {44, 54}, {36, 94},
                                         {78, 40}, {54, 40}, {68, 6}};
        g.poly(c, pts);
        g.poly(ink, pts, 4);
    } else if (key == "wing") {
        g.edge_poly(ink, {{8, 28}, {92, 16}, {92, 32}, {30, 42}});
        g.poly(c, {{8, 28}, {92, 16}, {92, 32}, {30, 42}});
        g.poly(ink, {{8, 52}, {80, 42}, {80, 56}, {26, 64}});
        g.edge_poly(ink, {{8, 76}, {64, 68}, {64, 80}, {22, 86}});
        g.poly(c, {{8, 76}, {64, 68}, {64, 80}, {22, 86}});
    } else if (key == "hexagon") {
        auto hex = [](double r) {
            std::vector<PointF> pts;
            for (int i = 0; i < 6; ++i) {
                const double a = (30.0 + 60.0 * i) * std::numbers::pi / 180.0;
                pts.emplace_back(50 + r * std::cos(a), 52 + r * std::sin(a));
            }
            return pts;
        };
        g.poly(c, hex(42));
        g.poly(ink, hex(42), 5);
        g.poly(on, hex(21), 5);
    } else if (key == "diamond") {
        const std::vector<PointF> body = {{50, 8}, {88, 46}, {50, 94}, {12, 46}};
        g.poly(c, body);
        // The lighter upper half covers the body fill, so it must come before the outline and the
        // two crossing lines.
        g.poly(lite, {{50, 8}, {88, 46}, {12, 46}});
        g.poly(ink, body, 4);
        g.line(ink, 12, 46, 88, 46, 3);
        g.line(ink, 50, 8, 50, 94, 3);
    } else if (key == "roundel") {
        // Each smaller disc covers the middle of the one before, leaving rings from 42 to 28 and
        // 28 to 14 around a solid centre.
        g.disc(c, 50, 52, 42);
        g.disc(on, 50, 52, 28);
        g.disc(c, 50, 52, 14);
        g.disc(ink, 50, 52, 42, 4);
    } else if (key == "crown") {
        const std::vector<PointF> body = {{14, 66}, {14, 28}, {33, 46}, {50, 18},
                                          {67, 46}, {86, 28}, {86, 66}};
        g.poly(c, body);
        g.poly(ink, body, 3);
        g.rect(ink, 14, 66, 72, 14);
        for (auto [x, y] : {std::pair{14.0, 26.0}, {50.0, 16.0}, {86.0, 26.0}}) {
            g.disc(c, x, y, 5.5);
            g.disc(ink, x, y, 5.5, 2);
        }
        for (double x : {30.0, 50.0, 70.0}) g.disc(on, x, 73, 3.4);
    } else if (key == "flag") {
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j) {
                // One real pixel wider and taller so neighbouring cells leave no seam.
                Rect cell = g.box(15 + 14 * i, 15 + 14 * j, 14, 14);
                // Covers the truncation in box(): at d = 128 the first cell starts at 19 and is 17
                // wide, ending before pixel 36, while the next starts at 37. The extra pixel
                // closes that gap, and later cells paint over any overlap.
                cell.w += 1;
                cell.h += 1;
                draw::rect(g.surface(), (i + j) % 2 == 0 ? c : on, cell);
            }
        g.rect(ink, 15, 15, 70, 70, 4);
    } else if (key == "arrow") {
        g.disc(c, 50, 52, 42);
        g.disc(ink, 50, 52, 42, 4);
        g.poly(on, {{24, 44}, {54, 44}, {54, 30}, {80, 52}, {54, 74}, {54, 60}, {24, 60}});
    } else if (key == "globe") {
        g.disc(c, 50, 52, 42);
        g.disc(ink, 50, 52, 42, 5);
        g.ellipse(on, 34, 10, 32, 84, 4);
        g.ellipse(on, 16, 10, 68, 84, 3);
        g.line(on, 9, 52, 91, 52, 4);
        g.line(on, 14, 30, 86, 30, 3);
        g.line(on, 14, 74, 86, 74, 3);
    } else if (key == "laurel") {
        auto leaf = [](int side, int i) {
            // Angles are measured from straight up, 0.55 radians for the first leaf and 1.75 for
            // the sixth, which lies just below the wreath's centre. `side` mirrors the branch, and
            // subtracting the sine turns upward angles into smaller y.
            const double a = std::numbers::pi / 2 + side * (0.55 + 0.24 * i);
            return PointF(50 + 36 * std::cos(a), 62 - 36 * std::sin(a));
        };
        for (int side : {-1, 1})
            for (int i = 0; i < 6; i += 2)
                g.edge_disc(ink, leaf(side, i).x, leaf(side, i).y, 7.5 - 0.5 * i);
        // Neighbouring leaves lie about 8.6 units apart with radii of 7.5 down to 5, so they
        // overlap and each one partly covers the leaf before it.
        for (int side : {-1, 1})
            for (int i = 0; i < 6; ++i)
                g.disc(i % 2 == 0 ? c : ink, leaf(side, i).x, leaf(side, i).y, 7.5 - 0.5 * i);
        const auto pts = star_points(50, 42, 20, 8);
        g.poly(c, pts);
        g.poly(ink, pts, 3);
    } else if (key == "phoenix") {
        g.edge_poly(ink, {{6, 74}, {46, 20}, {46, 40}, {24, 74}});
        g.edge_poly(ink, {{94, 74}, {54, 20}, {54, 40}, {76, 74}});
        g.poly(c, {{6, 74}, {46, 20}, {46, 40}, {24, 74}});
        g.poly(c, {{94, 74}, {54, 20}, {54, 40}, {76, 74}});
        const std::vector<PointF> body = {{50, 26}, {61, 54}, {50, 90}, {39, 54}};
        g.poly(ink, body);
        g.poly(c, body, 3);
        g.disc(ink, 50, 20, 7);
    } else if (key == "orbit") {
        g.ellipse(ink, 4, 38, 92, 30, 5);
        // Covers the middle of the ellipse drawn just before, so the ring seems to pass behind the
        // ball.
        g.disc(c, 50, 52, 24);
        g.disc(ink, 50, 52, 24, 4);
        g.line(on, 32, 46, 68, 46, 3);
        g.line(on, 30, 56, 70, 56, 3);
        g.disc(c, 88, 48, 6.5);
        g.disc(ink, 88, 48, 6.5, 2);
    } else if (key == "summit") {
        g.edge_poly(ink, {{18, 82}, {54, 20}, {90, 82}});
        g.poly(c, {{18, 82}, {54, 20}, {90, 82}});
        g.poly(ink, {{6, 82}, {34, 40}, {62, 82}});
        g.poly(on, {{54, 20}, {63, 36}, {57, 34}, {51, 40}, {45, 36}});
        g.poly(on, {{34, 40}, {41, 52}, {36, 50}, {31, 55}, {27, 51}});
        g.rect(ink, 6, 82, 84, 6);
    } else if (key == "anchor") {
        // `side` is -1 or 1 and mirrors the points about x = 50: the outer corner falls at 12 or
        // 88.
        auto fluke = [](int side) {
            return std::vector<PointF>{
                {50, 84}, {50.0 + 30 * side, 62}, {50.0 + 38 * side, 70}, {50.0 + 10 * side, 90}};
        };
        // One edge round the whole anchor: every edge first, then the parts over them.
        g.edge_ring(ink, 50, 18, 9, 5);
        g.edge_rect(ink, 46, 26, 8, 52);
        g.edge_rect(ink, 28, 36, 44, 7);
        for (int side : {-1, 1}) g.edge_poly(ink, fluke(side));
        g.disc(c, 50, 18, 9, 5);
        g.rect(c, 46, 26, 8, 52);
        g.rect(c, 28, 36, 44, 7);
        for (int side : {-1, 1}) g.poly(c, fluke(side));
        g.poly(ink, {{50, 92}, {42, 78}, {58, 78}});
    } else if (key == "key") {
        // The edges of the two teeth reach x = 52, inside the shaft's 45 to 55, so all edges go
        // down before the shaft or they would cut notches into it.
        g.edge_rect(ink, 45, 48, 10, 42);
        g.edge_rect(ink, 55, 70, 14, 7);
        g.edge_rect(ink, 55, 82, 11, 7);
        g.disc(c, 50, 30, 20);
        g.disc(ink, 50, 30, 20, 4);
        g.disc(on, 50, 30, 8);
        // Starts at y = 48, over the lower rim of the head, which spans 46 to 50, so the shaft
        // joins the head.
        g.rect(c, 45, 48, 10, 42);
        g.rect(c, 55, 70, 14, 7);
        g.rect(c, 55, 82, 11, 7);
    } else if (key == "stripes") {
        const std::pair<double, const Color*> bars[] = {{10, &c}, {34, &ink}, {58, &c}};
        for (auto [x0, col] : bars) {
            const std::vector<PointF> bar = {{x0, 84}, {x0 + 26, 16}, {x0 + 38, 16}, {x0 + 12, 84}};
            // Compares addresses, not colours: with a black livery ink equals c in value, yet the
            // choice of edged bars stays the same.
            if (col == &c) g.edge_poly(ink, bar);
            g.poly(*col, bar);
        }
    } else {  // mono
        g.disc(c, 50, 52, 42);
        g.disc(ink, 50, 52, 42, 5);
        // The size follows the image, 46 at d = 100, so the letter keeps its proportion to the
        // disc.
        draw_text(g.surface(), letter, g.pt(50, 52),
                  {.size = static_cast<int>(0.46 * d),
                   .color = on,
                   .bold = true,
                   .center = true,
                   .serif = true});
    }
}

}  // namespace

bool is_logo_key(std::string_view key) {
    return logo_index(key) >= 0;
}

// Returns exactly one upper-case code point: leading spaces are skipped, so " anna" gives "A",
// while empty or all-space input gives "R".
std::string monogram_letter(std::string_view initial) {
    size_t i = 0;
    while (i < initial.size() && is_space(initial[i])) ++i;
    if (i >= initial.size()) return "R";
    std::string out;
    utf8::append(out, utf8::upper_point(utf8::decode(initial, i).cp));
    return out;
}

// Paints afresh on each call and leaves the cache alone. The letter is drawn as given, so callers
// wanting a capital pass it through monogram_letter first. Rebuilding the colour from three
// channels drops the caller's alpha, in step with a cache key that holds only RGB.
SurfacePtr render_logo(std::string_view key, int d, const Color& col, std::string_view letter) {
    SurfacePtr out = Surface::make(d, d, true);
    Design g(*out, d);
    render_emblem(g, emblem_index(key), d, Color(col.r, col.g, col.b), letter);
    return out;
}

// Gives a square image 2 * real_half pixels wide. The surface returned is also the one in the
// cache, so drawing on it would alter later uses of the same logo.
SurfacePtr logo_image(std::string_view key, int real_half, const Color& col,
                      std::string_view initial) {
    const int emblem = emblem_index(key);
    // Only the monogram depends on the letter (a short string: no allocation).
    std::string letter_buf;
    // Views letter_buf, which is declared outside the branch so that its bytes are still alive
    // when render_logo reads them.
    std::string_view letter;
    if (emblem == kMono) {
        letter_buf = monogram_letter(initial);
        letter = letter_buf;
    }
    // Colour channels pack into one number, (255, 128, 0) becoming 0xFF8000. The letter stays 0
    // for other emblems, so clubs with different initials share one image.
    const LogoKey k{
        emblem, real_half,
        (static_cast<uint32_t>(col.r & 255) << 16) | ((col.g & 255) << 8) | (col.b & 255),
        emblem == kMono ? pack_letter(letter) : 0};
    auto& cache = logo_cache();
    if (SurfacePtr hit = cache.find(k)) return hit;
    // Checked only on a miss and before the new image is stored; a count of exactly LOGO_CACHE_MAX
    // does not yet empty the cache.
    if (cache.size() > LOGO_CACHE_MAX) cache.clear();
    const int d = logo_working_size(real_half);
    SurfacePtr big = render_logo(LOGO_KEYS[emblem], d, col, letter);
    SurfacePtr img = scale_smooth(*big, 2 * real_half, 2 * real_half);
    cache.put(k, img);
    return img;
}

void draw_logo(Surface& surface, std::string_view key, double cx, double cy, double r,
               const Color& col, std::string_view initial) {
    const int s = surface.scale();
    // At least 6 real pixels, so a tiny logo is drawn larger than asked. The offset below uses the
    // same R, which keeps it centred: cx = 100.5, r = 20 at scale 2 gives R = 40 and a left edge
    // at 161.
    const int R = std::max(6, static_cast<int>(r * s));
    SurfacePtr img = logo_image(key, R, col, initial);
    surface.blit_real(*img, static_cast<int>(cx * s) - R, static_cast<int>(cy * s) - R);
}

// Costs only time later: each logo is rendered again when next asked for.
void clear_logo_cache() {
    logo_cache().clear();
}
// The same count that logo_image checks against LOGO_CACHE_MAX.
size_t logo_cache_size() {
    return logo_cache().size();
}

}  // namespace kestavo
