/*
 * Draws the pieces a city picture is put together from: ground tiles, buildings, trees, boats and
 * the scenery on the horizon. Each piece is a few flat shapes placed relative to a ground point,
 * with y growing downward, so height is subtracted. Shapes simply cover what was painted earlier,
 * which makes order matter both inside a piece and between calls: backdrop first, then tiles from
 * back to front. Most colours are mixed from the current palette. Randomness comes from a
 * SeededRandom the caller owns, and here the backdrops alone use it.
 */
#include "art/city_paint.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "base/hash.h"
#include "shell/draw.h"

namespace kestavo::art {

namespace {

constexpr double PI = std::numbers::pi;
constexpr int HW = TILE_HALF_W, HH = TILE_HALF_H;

double rad(double degrees) {
    return degrees * PI / 180.0;
}

Color trunk_color() {
    return mix(pal().CITY_TREE, Color(92, 68, 44), 0.55);
}

// A weighted sum of two colours per channel, truncated (the glass tint).
Color blend(const Color& a, double wa, const Color& b, double wb) {
    // Weights should add up to about 1 to keep channels within 0 to 255. For 201 at 0.75 and 100
    // at 0.25 the sum is 175.75, stored as 175.
    return Color(static_cast<int>(wa * a.r + wb * b.r), static_cast<int>(wa * a.g + wb * b.g),
                 static_cast<int>(wa * a.b + wb * b.b));
}

// (cx, cy) is the middle of the tile, with corners HW to the sides and HH above and below.
// flat_tile passes width 0 for a filled diamond and 1 for an outline.
void diamond(Surface& s, double cx, double cy, const Color& c, int width) {
    draw::polygon(
        s, c, {PointF(cx, cy - HH), PointF(cx + HW, cy), PointF(cx, cy + HH), PointF(cx - HW, cy)},
        width);
}

// A palm's fan of fronds from its crown; the angles are screen angles (negative is up).
void fronds(Surface& s, PointF top, std::initializer_list<double> degrees, double rx, double ry,
            const Color& c) {
    // rx and ry are the half axes of an ellipse. With 10 and 6, a frond at -90 rises 6 straight
    // up, while one at -25 reaches 9 sideways and 2.5 up.
    for (double d : degrees)
        draw::line(s, c, top, PointF(top.x + rx * std::cos(rad(d)), top.y + ry * std::sin(rad(d))),
                   2);
}

// One jagged ridgeline: its points from x = 0 to x = w.
std::vector<PointF> ridge(int w, double base, double amp, int segments, SeededRandom& rng,
                          std::vector<size_t>* peaks) {
    // The result holds a start point and then a peak and a valley per segment, 2 x segments + 1
    // points in all. Peaks therefore sit at the odd indices and have a neighbour on both sides,
    // which snow_cap relies on.
    std::vector<PointF> pts{PointF(0, base - rng.uniform(6, 18))};
    const double width = static_cast<double>(w) / segments;
    for (int k = 0; k < segments; ++k) {
        if (peaks) peaks->push_back(pts.size());
        // Peaks rise 62 to 100% of amp above base and valleys 10 to 30%, so a valley is lower than
        // the peaks beside it.
        pts.emplace_back(width * (k + 0.5) + rng.uniform(-14, 14),
                         base - rng.uniform(0.62, 1.0) * amp);
        pts.emplace_back(width * (k + 1) + rng.uniform(-10, 10),
                         base - rng.uniform(0.1, 0.3) * amp);
    }
    // Pins the last valley to the right edge, since its sideways jitter could leave a gap there or
    // overshoot.
    pts.back().x = w;
    return pts;
}

void fill_ridge(Surface& s, const std::vector<PointF>& line, double floor, const Color& fill,
                const Color& trace) {
    // Works on a copy closed down to floor for the fill. The trace follows the original open line,
    // so the sides and the bottom get no outline. The line must not be empty, as its first and
    // last points are read.
    std::vector<PointF> shape = line;
    shape.emplace_back(line.back().x, floor);
    shape.emplace_back(line.front().x, floor);
    draw::polygon(s, fill, shape);
    draw::lines(s, trace, false, line, 1);
}

// The snow on one peak: 18 wide, lying on both slopes, with a ragged foot about 16 down.
void snow_cap(Surface& s, PointF left, PointF peak, PointF right, const Color& snow) {
    // Finds the point dx away from the peak on the straight slope to a valley. With a valley 110
    // across and 60 down, dx = 9 gives t = 0.08 and a point about 5 below the peak. The lower
    // bound on run prevents division by zero, and the cap on t stops the snow at the valley.
    auto on_slope = [&](PointF valley, double dx) {
        const double run = std::max(1.0, std::abs(valley.x - peak.x));
        const double t = std::min(1.0, std::abs(dx) / run);
        return PointF(peak.x + dx, peak.y + (valley.y - peak.y) * t);
    };
    const PointF l = on_slope(left, -9), r = on_slope(right, 9);
    // The largest y is the lowest point, so the foot hangs below both slope ends and at least 10
    // under the peak.
    const double depth = std::max({l.y, r.y, peak.y + 10});
    draw::polygon(s, snow,
                  {peak, r, PointF(peak.x + 4, depth + 4), PointF(peak.x, depth),
                   PointF(peak.x - 4, depth + 6), l});
}

// A mountain with a flat top 32 wide and its foot at y = 140; top_y has to be smaller than that,
// because the height is a divisor below.
void cone(Surface& s, double cx, double half_w, double top_y, int snow_depth) {
    const Palette& p = pal();
    const Color near = mix(p.CITY_B_LEFT, p.CITY_SKY_BOT, 0.35);
    const Color snow = whiten(near, 62), ridge_c = whiten(near, 22);
    constexpr double base = 140, top_half = 16;
    draw::polygon(s, near,
                  {PointF(cx - half_w, base), PointF(cx - top_half, top_y),
                   PointF(cx + top_half, top_y), PointF(cx + half_w, base)});
    draw::line(s, ridge_c, PointF(cx - top_half, top_y), PointF(cx - half_w, base), 1);
    draw::line(s, ridge_c, PointF(cx + top_half, top_y), PointF(cx + half_w, base), 1);
    const double foot_y = top_y + snow_depth;
    // Half width of the mountain at the snow line, by linear interpolation down the slope. For
    // half_w = 184.8, top_y = 26 and snow_depth = 26 it is 16 + 168.8 x 26 / 114 = 54.5, so the
    // snow's outer corners land on the flanks.
    const double hw = top_half + (half_w - top_half) * snow_depth / (base - top_y);
    draw::polygon(
        s, snow,
        {PointF(cx - top_half, top_y), PointF(cx + top_half, top_y), PointF(cx + hw, foot_y),
         PointF(cx + 0.45 * hw, foot_y - 7), PointF(cx, foot_y + 4),
         PointF(cx - 0.5 * hw, foot_y - 6), PointF(cx - hw, foot_y)});
}

}  // namespace

// The text is hashed into the whole starting state, so equal seeds replay equal sequences.
SeededRandom::SeededRandom(std::string_view seed) : s_(fnv1a(seed)) {}

uint64_t SeededRandom::next() {
    return splitmix64(s_);
}

double SeededRandom::uniform() {
    // Dropping 11 bits leaves 53, as many as a double holds exactly, so the result stays below 1.
    return static_cast<double>(next() >> 11) * 0x1.0p-53;
}
double SeededRandom::uniform(double a, double b) {
    return a + (b - a) * uniform();
}
int SeededRandom::randint(int a, int b) {
    // Both ends are included: for (-8, 8) there are 17 values, remainder 0 gives -8 and 16 gives
    // 8. b must not be less than a, since b = a - 1 would make the divisor zero.
    return a + static_cast<int>(next() % static_cast<uint64_t>(b - a + 1));
}

Color whiten(const Color& c, int percent) {
    return mix(c, Color(255, 255, 255), percent / 100.0);
}

void flat_tile(Surface& s, double cx, double cy, const Color& fill) {
    diamond(s, cx, cy, fill, 0);
}

void flat_tile(Surface& s, double cx, double cy, const Color& fill, const Color& edge) {
    diamond(s, cx, cy, fill, 0);
    diamond(s, cx, cy, edge, 1);
}

void building_block(Surface& s, double cx, double cy, int h, const Color& top, const Color& left,
                    const Color& right) {
    const Palette& p = pal();
    // The block stands on the diamond round (cx, cy). The left wall joins the west and south
    // corners and the right wall the south and east ones, each raised by h; the two back walls are
    // hidden and not drawn.
    draw::polygon(s, left,
                  {PointF(cx - HW, cy), PointF(cx, cy + HH), PointF(cx, cy + HH - h),
                   PointF(cx - HW, cy - h)});
    draw::polygon(s, right,
                  {PointF(cx, cy + HH), PointF(cx + HW, cy), PointF(cx + HW, cy - h),
                   PointF(cx, cy + HH - h)});
    const Color floor = mix(left, p.TEXT_MUTED, 0.28);
    // Floor lines come every 12 units and stop short of the roof: h = 39 gets lines at 12 and 24,
    // and h = 13 gets none.
    for (int f = 12; f < h - 3; f += 12)
        draw::lines(s, floor, false,
                    {PointF(cx - HW, cy - f), PointF(cx, cy + HH - f), PointF(cx + HW, cy - f)}, 1);
    const Color edge = mix(left, p.TEXT_MUTED, 0.5);
    // The roof is an ordinary tile lifted by h, so its lower corners meet the wall tops. The three
    // upright edges follow last, so the wall fills can't cover them.
    flat_tile(s, cx, cy - h, top, edge);
    draw::line(s, edge, PointF(cx, cy + HH), PointF(cx, cy + HH - h), 1);
    draw::line(s, edge, PointF(cx - HW, cy), PointF(cx - HW, cy - h), 1);
    draw::line(s, edge, PointF(cx + HW, cy), PointF(cx + HW, cy - h), 1);
}

Faces plain_faces() {
    const Palette& p = pal();
    return {p.CITY_B_TOP, p.CITY_B_LEFT, p.CITY_B_RIGHT};
}

Faces glass_faces(const Color& accent) {
    const Palette& p = pal();
    return {blend(p.CITY_B_TOP, 0.75, accent, 0.25), blend(p.CITY_B_LEFT, 0.7, accent, 0.3),
            blend(p.CITY_B_RIGHT, 0.7, accent, 0.3)};
}

Color water_color() {
    return mix(pal().CITY_SKY_BOT, Color(58, 118, 182), 0.55);
}
Color sand_color() {
    return mix(pal().CITY_SKY_BOT, Color(208, 186, 140), 0.55);
}

void water_tile(Surface& s, double cx, double cy, bool ripple) {
    const Color water = water_color();
    flat_tile(s, cx, cy, water, whiten(water, 18));
    if (ripple) draw::line(s, whiten(water, 35), PointF(cx - 10, cy), PointF(cx + 4, cy), 1);
}

void sand_tile(Surface& s, double cx, double cy) {
    const Color sand = sand_color();
    flat_tile(s, cx, cy, sand, whiten(sand, 22));
    // A pale surf line along the two lower sides, which face the next row, where the water begins.
    // It is drawn after the tile to cover the sand edge there.
    draw::lines(s, whiten(water_color(), 55), false,
                {PointF(cx - HW, cy), PointF(cx, cy + HH), PointF(cx + HW, cy)}, 1);
}

void park_tile(Surface& s, double cx, double cy) {
    // No outline here, so adjoining park tiles read as one lawn.
    flat_tile(s, cx, cy, pal().CITY_PARK);
}

// (cx, cy) is the foot of the tree. Layered crowns start with a dimmed shape and put a brighter
// one over it; on round and cherry trees that one is shifted up and left, which suggests light
// from that side.
void tree(Surface& s, TreeKind kind, double cx, double cy) {
    const Color leaf = pal().CITY_TREE;
    switch (kind) {
        case TreeKind::Palm: {
            // The crown sits 2 to the right of the foot, so the trunk leans.
            const PointF top(cx + 2, cy - 15);
            draw::line(s, trunk_color(), PointF(cx, cy - 1), top, 2);
            fronds(s, top, {-155, -120, -90, -58, -25}, 10, 6, leaf);
            break;
        }
        case TreeKind::Conifer:
            draw::line(s, trunk_color(), PointF(cx, cy), PointF(cx, cy - 4), 2);
            draw::polygon(s, dim(leaf, 26),
                          {PointF(cx - 6, cy - 3), PointF(cx + 6, cy - 3), PointF(cx, cy - 13)});
            draw::polygon(s, leaf,
                          {PointF(cx - 4, cy - 9), PointF(cx + 4, cy - 9), PointF(cx, cy - 19)});
            break;
        case TreeKind::Cherry: {
            const Color blossom = mix(leaf, Color(236, 168, 192), 0.72);
            draw::line(s, trunk_color(), PointF(cx, cy), PointF(cx, cy - 6), 2);
            draw::circle(s, dim(blossom, 18), PointF(cx, cy - 10), 7);
            draw::circle(s, blossom, PointF(cx - 2, cy - 12), 5);
            break;
        }
        case TreeKind::Cypress: {
            // The ellipse takes a whole-number Rect. Flooring before the cast rounds the same way
            // on both sides of zero, where a bare cast would turn towards it.
            const int x = static_cast<int>(std::floor(cx)), y = static_cast<int>(std::floor(cy));
            draw::ellipse(s, dim(leaf, 30), Rect{x - 3, y - 20, 7, 20});
            draw::ellipse(s, leaf, Rect{x - 2, y - 19, 4, 16});
            break;
        }
        case TreeKind::Round:
            draw::circle(s, dim(leaf, 20), PointF(cx, cy - 4), 6);
            draw::circle(s, leaf, PointF(cx - 2, cy - 6), 4);
            break;
    }
}

void boat(Surface& s, double cx, double cy, bool barge) {
    const Color hull = mix(pal().CITY_SKY_BOT, Color(244, 245, 248), 0.66);
    const Color dark = mix(hull, Color(30, 40, 55), 0.45);
    // A barge is a dark hull with a light cabin and returns before the mast and sails. In both
    // kinds the hull hangs 3 below cy.
    if (barge) {
        draw::polygon(s, dark,
                      {PointF(cx - 9, cy), PointF(cx + 9, cy), PointF(cx + 6, cy + 3),
                       PointF(cx - 6, cy + 3)});
        draw::polygon(s, hull,
                      {PointF(cx - 4, cy - 3), PointF(cx + 4, cy - 3), PointF(cx + 4, cy),
                       PointF(cx - 4, cy)});
        return;
    }
    draw::polygon(
        s, hull,
        {PointF(cx - 7, cy), PointF(cx + 7, cy), PointF(cx + 4, cy + 3), PointF(cx - 4, cy + 3)});
    draw::line(s, dark, PointF(cx, cy), PointF(cx, cy - 10), 1);
    draw::polygon(s, hull,
                  {PointF(cx + 1, cy - 10), PointF(cx + 6, cy - 1), PointF(cx + 1, cy - 1)});
    draw::polygon(s, mix(hull, dark, 0.3),
                  {PointF(cx - 1, cy - 9), PointF(cx - 1, cy - 1), PointF(cx - 5, cy - 1)});
}

void parasol(Surface& s, double cx, double cy, const Color& accent) {
    draw::line(s, whiten(accent, 40), PointF(cx, cy), PointF(cx, cy - 8), 1);
    // Only the two upper quarters are filled, giving a dome from cy - 8 up to cy - 14; the line
    // after it draws the rim along the flat side.
    draw::circle(s, accent, PointF(cx, cy - 8), 6, 0, {.top_right = true, .top_left = true});
    draw::line(s, whiten(accent, 55), PointF(cx - 6, cy - 8), PointF(cx + 6, cy - 8), 1);
}

// Half a sine wave, ry high in the middle and at base on both ends. The 23 inner samples are
// computed and the end points added as given, so rounding in the sine can't lift them off the
// base. A null trace leaves out the outline, which otherwise follows the curve but not the base.
void cosine_arch(Surface& s, double cx, double base, double rx, double ry, const Color& fill,
                 const Color* trace) {
    std::vector<PointF> curve{PointF(cx - rx, base)};
    for (int k = 1; k < 24; ++k) {
        const double t = k / 24.0;
        curve.emplace_back(cx - rx + 2 * rx * t, base - ry * std::sin(PI * t));
    }
    curve.emplace_back(cx + rx, base);
    draw::polygon(s, fill, curve);
    if (trace) draw::lines(s, *trace, false, curve, 1);
}

void backdrop(Surface& s, Backdrop kind, int w, SeededRandom& rng) {
    const Palette& p = pal();
    // The far tone takes more of the sky colour than the near one, so distant shapes look hazier.
    const Color far = mix(p.CITY_B_LEFT, p.CITY_SKY_BOT, 0.55);
    const Color near = mix(p.CITY_B_LEFT, p.CITY_SKY_BOT, 0.35);
    switch (kind) {
        case Backdrop::None:
            break;
        case Backdrop::Fuji:
            cone(s, 0.72 * w, 0.21 * w, 26, 26);
            break;
        case Backdrop::Volcano:
            cone(s, 0.26 * w, 0.17 * w, 44, 16);
            break;
        case Backdrop::Alps:
        case Backdrop::Peaks: {
            // The far ridge goes first and the taller, coarser near ridge is laid over it. Both
            // are filled 26 below their base, so their valleys don't leave sky showing underneath.
            fill_ridge(s, ridge(w, 132, 62, 6, rng, nullptr), 132 + 26, far, whiten(far, 16));
            std::vector<size_t> peaks;
            const auto line = ridge(w, 142, 86, 4, rng, &peaks);
            fill_ridge(s, line, 142 + 26, near, whiten(near, 22));
            // Alps and Peaks use the same draws and shapes up to this point; snow is the one
            // difference.
            if (kind == Backdrop::Alps)
                for (size_t k : peaks)
                    snow_cap(s, line[k - 1], line[k], line[k + 1], whiten(near, 62));
            break;
        }
        case Backdrop::Hills: {
            const double at[] = {0.16, 0.52, 0.86}, half[] = {250, 300, 230},
                         height[] = {44, 58, 40};
            // Hills are painted left to right, so a later one overlaps its neighbour. Centres
            // scale with w while widths and heights are fixed: at w = 880 the middle hill is
            // centred on 458, give or take 20.
            for (int k = 0; k < 3; ++k) {
                const double cx = at[k] * w + rng.randint(-20, 20);
                const double rx = half[k] + rng.randint(-20, 20);
                const double ry = height[k] + rng.randint(-6, 6);
                const Color c = k == 1 ? near : far, edge = whiten(c, 16);
                cosine_arch(s, cx, 142, rx, ry, c, &edge);
            }
            break;
        }
        case Backdrop::Dunes: {
            const double at[] = {0.14, 0.55, 0.9}, half[] = {300, 360, 260},
                         height[] = {30, 42, 30};
            const Color tones[] = {mix(p.CITY_SKY_BOT, Color(196, 168, 118), 0.42),
                                   mix(p.CITY_SKY_BOT, Color(208, 178, 124), 0.58)};
            for (int k = 0; k < 3; ++k) {
                const double cx = at[k] * w + rng.randint(-24, 24);
                const double h = height[k] + rng.randint(-4, 6);
                // Tones alternate, so the middle dune stands out from the outer two.
                const Color c = tones[k % 2];
                cosine_arch(s, cx, 144, half[k], h, c);
                // A highlight falling from near the crest to the right. It starts at 0.94 h, where
                // the arch is 0.97 h high, and ends at 0.42 h, where the arch is 0.92 h, so it
                // stays inside the dune.
                draw::line(s, whiten(c, 24), PointF(cx - half[k] / 6, 144 - 0.94 * h),
                           PointF(cx + half[k] / 4, 144 - 0.42 * h), 1);
            }
            break;
        }
    }
}

// A flat-topped mountain whose x positions are shares of w, with the summit from 264 to 546 at w =
// 880. It uses no random draws, so calling it after backdrop leaves the scenery sequence
// unchanged.
void table_mountain(Surface& s, int w) {
    const Palette& p = pal();
    const Color c = mix(p.CITY_B_LEFT, p.CITY_SKY_BOT, 0.35);
    draw::polygon(
        s, c,
        {PointF(0.12 * w, 128), PointF(0.3 * w, 44), PointF(0.62 * w, 44), PointF(0.8 * w, 128)});
    draw::line(s, whiten(c, 25), PointF(0.3 * w, 44), PointF(0.62 * w, 44), 3);
}

}  // namespace kestavo::art
