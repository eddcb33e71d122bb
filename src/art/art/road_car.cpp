/*
 * Draws side views of road cars, facing right, from a table of outlines in design units. draw_car
 * asks car_sprite for a picture at the canvas's real width; on a cache miss the sprite is rendered
 * at three times the size by render_car and scaled down smoothly. render_car finds the body's
 * geometry, maps it through a Pen and paints in numbered steps from the ground shadow up to the
 * glass roof, each step covering parts of earlier ones. The steps rely on the point order in the
 * table, so new bodies must follow it.
 */
#include "art/road_car.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "art/picture_cache.h"
#include "shell/draw.h"
#include "shell/fx.h"
#include "shell/ui.h"

namespace kestavo::art {

namespace {

constexpr double PI = std::numbers::pi;

// Hub centre and tyre radius in design units.
struct Wheel {
    double x, y, r;
};

struct Segment {
    PointF a, b;
};

// One body shape, with y growing downwards. The hull starts low at the tail and runs over the roof
// to the nose. Each window starts at its lower rear corner and ends at its lower front corner,
// with the top edge between; it needs at least four points. Windows are listed from rear to front,
// and there must be at least one. wheels[0] is the rear wheel.
struct CarGeo {
    std::string_view body;
    Wheel wheels[2];
    std::vector<PointF> hull;
    std::vector<std::vector<PointF>> windows;
    // Height of the windows' lower edge. The sill line, beltline, door cuts, handles and mirror
    // are all placed from it, so changing it moves them together.
    double sill;
    std::vector<double> doors;
    std::vector<double> handles;
    int spokes;  // 0 for aero covers
    // Table entries name just the flags they need and the rest stay false. Named initialisers must
    // keep the order in which these fields are declared.
    bool smooth = false, ev = false, glass_roof = false, no_sill = false, no_belt = false,
         roof_rails = false, chrome_trim = false;
    // Highlight lines along the bonnet and the tail; a body without one leaves it empty and that
    // step is skipped.
    std::optional<Segment> hood, deck;
};

// Built once on first use. The order matters in one place: geo_for falls back to the first entry.
const std::vector<CarGeo>& car_geo() {
    static const std::vector<CarGeo> table = {
        {.body = "SEDAN",
         .wheels = {{60, 67, 15}, {160, 67, 15}},
         .hull = {{26, 66},
                  {19, 61},
                  {18, 51},
                  {23, 44},
                  {58, 41},
                  {64, 40},
                  {88, 26},
                  {96, 24},
                  {128, 24},
                  {136, 26},
                  {152, 39},
                  {158, 40},
                  {196, 44},
                  {205, 48},
                  {206, 57},
                  {200, 63},
                  {193, 66}},
         .windows = {{{68, 38}, {88, 27}, {108, 27}, {108, 38}},
                     {{114, 38}, {114, 27}, {130, 26}, {147, 38}}},
         .sill = 38,
         .doors = {74, 112},
         .handles = {90, 126},
         .spokes = 5,
         .hood = Segment{{154, 40}, {194, 44}},
         .deck = Segment{{24, 44}, {56, 41}}},
        {.body = "COUPE",
         .wheels = {{58, 67, 15}, {162, 67, 15}},
         .hull = {{24, 66},
                  {17, 60},
                  {16, 50},
                  {21, 44},
                  {48, 40},
                  {78, 27},
                  {88, 25},
                  {118, 25},
                  {127, 27},
                  {146, 39},
                  {152, 40},
                  {198, 45},
                  {207, 50},
                  {208, 58},
                  {201, 64},
                  {195, 66}},
         .windows = {{{54, 38}, {80, 28}, {116, 27}, {140, 38}}},
         .sill = 38,
         .doors = {122},
         .handles = {104},
         .spokes = 5,
         .hood = Segment{{150, 40}, {196, 45}},
         .deck = Segment{{22, 44}, {46, 40}}},
        {.body = "SUV",
         .wheels = {{58, 66, 17}, {158, 66, 17}},
         .hull = {{26, 65},
                  {18, 59},
                  {16, 44},
                  {17, 24},
                  {22, 17},
                  {46, 15},
                  {138, 14},
                  {150, 16},
                  {158, 24},
                  {166, 34},
                  {196, 38},
                  {204, 43},
                  {205, 57},
                  {198, 63},
                  {192, 65}},
         .windows = {{{24, 32}, {24, 20}, {44, 18}, {44, 32}},
                     {{50, 32}, {50, 18}, {96, 17}, {96, 32}},
                     {{102, 32}, {102, 17}, {136, 16}, {154, 31}}},
         .sill = 32,
         .doors = {48, 100},
         .handles = {66, 116},
         .spokes = 6,
         .roof_rails = true,
         .hood = Segment{{168, 35}, {194, 38}}},
        {.body = "EV",
         .wheels = {{58, 67, 16}, {160, 67, 16}},
         .hull = {{24, 66},
                  {16, 59},
                  {15, 50},
                  {19, 44},
                  {34, 40},
                  {66, 27},
                  {76, 25},
                  {116, 24},
                  {146, 28},
                  {170, 37},
                  {200, 43},
                  {207, 48},
                  {207, 58},
                  {200, 64},
                  {193, 66}},
         .windows = {{{40, 38}, {68, 28}, {114, 26}, {158, 36}}},
         .sill = 38,
         .doors = {124},
         .spokes = 0,
         .smooth = true,
         .ev = true,
         .glass_roof = true,
         .hood = Segment{{172, 38}, {198, 43}},
         .deck = Segment{{20, 44}, {32, 40}}},
        {.body = "SPORTS CAR",
         .wheels = {{64, 67, 17}, {163, 67, 17}},
         // The repeated points tighten the smoothed curve at the tail.
         .hull = {{30, 66},  {16, 63},  {11, 56},  {10, 48},  {10, 48},  {13, 42},  {13, 42},
                  {22, 38},  {22, 38},  {30, 40},  {50, 37},  {66, 33},  {82, 29},  {102, 28},
                  {112, 29}, {136, 42}, {164, 44}, {190, 46}, {204, 49}, {211, 53}, {210, 58},
                  {203, 63}, {192, 66}, {150, 67}, {100, 67}, {60, 67}},
         .windows = {{{63, 37}, {80, 31}, {104, 30}, {114, 31}, {133, 42}}},
         .sill = 41,
         .doors = {130},
         .spokes = 7,
         .smooth = true,
         .no_sill = true,
         .no_belt = true,
         .hood = Segment{{142, 44}, {194, 47}}},
        {.body = "LUXURY",
         .wheels = {{56, 66, 15}, {168, 66, 15}},
         .hull = {{26, 66},
                  {17, 60},
                  {16, 49},
                  {20, 42},
                  {32, 39},
                  {66, 37},
                  {86, 24},
                  {96, 22},
                  {132, 22},
                  {140, 24},
                  {154, 36},
                  {160, 37},
                  {202, 41},
                  {209, 45},
                  {210, 58},
                  {203, 64},
                  {196, 66}},
         .windows = {{{72, 35}, {88, 25}, {106, 25}, {106, 35}},
                     {{112, 35}, {112, 25}, {130, 23}, {148, 35}}},
         .sill = 35,
         .doors = {76, 112},
         .handles = {92, 128},
         .spokes = 9,
         .chrome_trim = true,
         .hood = Segment{{162, 38}, {200, 41}},
         .deck = Segment{{21, 42}, {64, 37}}},
    };
    return table;
}

// An unknown body name gets the sedan, so callers always receive usable geometry.
const CarGeo& geo_for(std::string_view body) {
    for (const CarGeo& g : car_geo())
        if (g.body == body) return g;
    return car_geo().front();
}

const Color GLASS(60, 88, 126), GLASS_HI(168, 198, 232), OUTLINE(40, 44, 53), TYRE(24, 26, 31),
    CHROME(198, 202, 210), BLACK(30, 33, 38), GREY(96, 100, 108), LAMP(250, 240, 198),
    TAIL(224, 76, 64), EXHAUST(140, 144, 152);

// The part of a closed polygon on one side of a horizontal (or vertical) edge (Sutherland-Hodgman).
std::vector<PointF> clip_side(const std::vector<PointF>& in, double edge, bool vertical,
                              bool keep_greater) {
    std::vector<PointF> out;
    auto at = [vertical](const PointF& p) { return vertical ? p.x : p.y; };
    auto inside = [&](const PointF& p) { return keep_greater ? at(p) >= edge : at(p) <= edge; };
    // Walks the edges of the polygon, the last one back to the first point. A point on the kept
    // side is copied, and an edge that changes side adds its crossing point. An empty polygon
    // skips the loop and stays empty.
    for (size_t i = 0; i < in.size(); ++i) {
        const PointF& a = in[i];
        const PointF& b = in[(i + 1) % in.size()];
        if (inside(a)) out.push_back(a);
        if (inside(a) != inside(b)) {
            // The two ends lie on different sides, so their coordinates differ and the division
            // cannot be by zero. Cutting at 55 between heights 50 and 60 gives t = 0.5, the middle
            // of the edge.
            const double t = (edge - at(a)) / (at(b) - at(a));
            out.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
        }
    }
    return out;
}

// The part of a closed polygon between two heights.
std::vector<PointF> band_of(const std::vector<PointF>& poly, double top, double bottom) {
    // Keeps what is at or below top, then what is at or above bottom, since y grows downwards. The
    // result may be empty, which Pen::poly accepts.
    return clip_side(clip_side(poly, top, false, true), bottom, false, false);
}

// Maps design units onto the picture: points truncated, widths at least one pixel.
struct Pen {
    Surface& s;
    // The car's top left corner in the picture and the number of pixels per design unit.
    double x, y, k;

    // The offset is added before truncating, so parts that share a design point land on the same
    // pixel wherever the car stands.
    PointF p(double u, double v) const { return {std::trunc(x + u * k), std::trunc(y + v * k)}; }
    PointF p(const PointF& q) const { return p(q.x, q.y); }
    // Never 0, because a stroke width of 0 means a filled shape to the drawing calls.
    int n(double units) const { return std::max(1, static_cast<int>(units * k)); }
    std::vector<PointF> map(const std::vector<PointF>& pts) const {
        std::vector<PointF> out;
        out.reserve(pts.size());
        for (const PointF& q : pts) out.push_back(p(q));
        return out;
    }
    // Takes a corner and a size, not two corners. The size is truncated apart from the position,
    // and each side is at least one pixel.
    Rect box(double u, double v, double w, double h) const {
        const PointF a = p(u, v);
        return Rect{static_cast<int>(a.x), static_cast<int>(a.y), n(w), n(h)};
    }
    void poly(const Color& c, std::initializer_list<PointF> pts) const {
        draw::polygon(s, c, map(pts));
    }
    void poly(const Color& c, const std::vector<PointF>& pts) const {
        // A band clipped away completely leaves fewer than three points, and there is then nothing
        // to draw.
        if (pts.size() >= 3) draw::polygon(s, c, map(pts));
    }
    void line(const Color& c, PointF a, PointF b, double w) const {
        draw::line(s, c, p(a), p(b), n(w));
    }
    // Ring 0 fills the disc; a positive ring is a stroke width in design units. The radius keeps
    // its fraction, unlike the centre.
    void disc(const Color& c, PointF ctr, double r, double ring = 0) const {
        draw::circle(s, c, p(ctr), r * k, ring > 0 ? n(ring) : 0);
    }
    // An arc whose stroke is centred on the circle of radius r around ctr.
    void ring_arc(const Color& c, PointF ctr, double r, double start, double stop, double w) const {
        const PointF m = p(ctr);
        // The arc is stroked inwards from its box, so the box is widened by half the stroke. With
        // k = 2, a radius of 7.5 and a width of 3.4, the stroke is 6 pixels and the outer radius
        // 18, so it covers 12 to 18 around the wanted 15.
        const double outer = r * k + n(w) / 2.0;
        const Rect rr{static_cast<int>(m.x - outer), static_cast<int>(m.y - outer),
                      static_cast<int>(2 * outer), static_cast<int>(2 * outer)};
        draw::arc(s, c, rr, start, stop, n(w));
    }
};

// Works from the tyre inwards, each disc covering the middle of the one before, and ends with the
// body's lip over the top of the tyre.
void draw_wheel(const Pen& pen, const Wheel& wh, int spokes, const Color& body) {
    const PointF c(wh.x, wh.y);
    const double r = wh.r;
    pen.disc(TYRE, c, r);
    pen.disc(Color(54, 57, 64), c, r, 1.6);
    pen.ring_arc(Color(212, 58, 48), c, r / 2, 3.4, 4.9, 3.4);
    pen.disc(Color(46, 50, 58), c, 0.58 * r);
    if (spokes == 0) {
        pen.disc(Color(92, 98, 108), c, 0.5 * r);
        // Four arcs of 0.9 radians start a quarter turn apart (about 1.57), which leaves gaps of
        // about 0.67 between them.
        for (int i = 0; i < 4; ++i) {
            const double a = 0.6 + i * 2 * PI / 4;
            pen.ring_arc(Color(60, 66, 76), c, 0.38 * r, a, a + 0.9, 2.2);
        }
    } else {
        for (int i = 0; i < spokes; ++i) {
            // Spreads the spokes evenly from a small starting angle: five spokes stand 72 degrees
            // apart. A count of 0 has gone to the other branch, so the division holds.
            const double a = 0.35 + i * 2 * PI / spokes;
            // Counter-clockwise on screen: y grows downwards.
            pen.line(Color(152, 157, 166), c,
                     {c.x + 0.52 * r * std::cos(a), c.y - 0.52 * r * std::sin(a)}, 1.7);
        }
    }
    pen.disc(Color(74, 128, 208), c, 0.62 * r, 1.8);
    const PointF m = pen.p(c);
    // The hub cap keeps a radius of at least two pixels, so it still shows on a very small wheel.
    const double cap = std::max(2.0, 0.16 * r * pen.k);
    draw::circle(pen.s, Color(204, 208, 216), m, cap);
    draw::circle(pen.s, Color(70, 74, 84), m, cap, pen.n(1));
    // Slightly larger than the tyre: for a radius of 15 the box is 34 wide and 38 tall, starting
    // 17 left of and 20 above the hub. It is drawn after the tyre so that the bodywork appears to
    // overlap the wheel.
    const Rect lip = pen.box(wh.x - r - 2, wh.y - r - 5, 2 * r + 4, 2 * r + 8);
    draw::arc(pen.s, dim(body, 40), lip, 0.2, 2.94, pen.n(2));
}

// Lamps, grilles, intakes and trim that tell the bodies apart.
void draw_details(const Pen& pen, const CarGeo& g, const Color& deep, const Color& dark,
                  const Color& detail) {
    // Positions are fixed design units that fit each body's own hull, so a changed outline needs
    // its details moved too. The last branch serves the coupe and would also serve a new body that
    // has no branch of its own. Only the EV uses the detail colour here.
    if (g.body == "EV") {
        pen.line(Color(218, 228, 240), {184, 43}, {205, 48}, 2);
        pen.poly(Color(226, 84, 70), {{16, 46}, {28, 43}, {29, 46}, {16, 49}});
        pen.disc(detail, {36, 47}, 2);
        pen.poly(BLACK, {{192, 56}, {206, 56}, {205, 60}, {194, 60}});
    } else if (g.body == "SPORTS CAR") {
        pen.poly(deep, {{90, 45}, {114, 43}, {110, 53}, {94, 53}});
        pen.line(dark, {95, 47}, {111, 46}, 1.2);
        pen.line(dark, {94, 50}, {110, 49}, 1.2);
        pen.line(BLACK, {190, 66}, {211, 59}, 2.2);
        pen.poly(Color(252, 244, 205), {{192, 47}, {204, 49}, {208, 52}, {196, 51}});
        pen.poly(Color(228, 62, 52), {{11, 47}, {20, 44}, {22, 47}, {12, 50}});
        draw::rect(pen.s, EXHAUST, pen.box(9, 58, 6, 2), 0, pen.n(1));
        draw::rect(pen.s, EXHAUST, pen.box(9, 61, 6, 2), 0, pen.n(1));
        pen.line(dark, {12, 40}, {28, 36}, 2);
    } else if (g.body == "LUXURY") {
        pen.poly(Color(58, 62, 70), {{203, 43}, {209, 45}, {210, 57}, {203, 57}});
        for (double bx : {205.0, 207.0}) pen.line(CHROME, {bx, 46}, {bx, 56}, 1);
        pen.line(CHROME, {202, 43}, {209, 45}, 1.5);
        pen.poly(CHROME, {{203, 42}, {204.5, 39}, {206, 42}});
        pen.poly(LAMP, {{191, 42}, {200, 43}, {200, 47}, {192, 47}});
        pen.poly(Color(206, 60, 54), {{16, 45}, {24, 43}, {24, 49}, {16, 50}});
        // Runs from 12 units behind the rear hub to 12 ahead of the front one, 44 to 180, the same
        // span as the rocker it is drawn on.
        pen.line(CHROME, {g.wheels[0].x - 12, 62}, {g.wheels[1].x + 12, 62}, 1);
    } else if (g.body == "SUV") {
        pen.poly(Color(52, 56, 64), {{198, 41}, {204, 43}, {205, 52}, {198, 52}});
        pen.line(GREY, {199, 45}, {204, 45}, 1.2);
        pen.line(GREY, {199, 48}, {204, 48}, 1.2);
        pen.poly(LAMP, {{187, 39}, {196, 40}, {196, 44}, {188, 44}});
        pen.poly(TAIL, {{17, 27}, {22, 27}, {22, 42}, {17, 42}});
    } else if (g.body == "SEDAN") {
        pen.poly(LAMP, {{193, 45}, {201, 46}, {204, 49}, {194, 49}});
        for (double sy : {51.0, 53.0, 55.0}) pen.line(GREY, {200, sy}, {205, sy}, 1);
        pen.poly(TAIL, {{19, 47}, {26, 45}, {26, 50}, {19, 51}});
        pen.line(deep, {158, 41}, {161, 47}, 1);
        pen.line(deep, {58, 42}, {55, 48}, 1);
    } else {
        pen.poly(LAMP, {{194, 46}, {203, 47}, {206, 50}, {196, 50}});
        pen.poly(TAIL, {{17, 47}, {24, 45}, {24, 50}, {17, 51}});
        draw::rect(pen.s, EXHAUST, pen.box(13, 61, 7, 2), 0, pen.n(1));
        draw::rect(pen.s, EXHAUST, pen.box(13, 64, 7, 2), 0, pen.n(1));
        pen.line(deep, {150, 41}, {153, 47}, 1);
    }
}

// Shared by all road cars and created on first use; CAR_CACHE_MAX limits how many sprites stay.
PictureCache& cache() {
    static PictureCache c(CAR_CACHE_MAX);
    return c;
}

}  // namespace

// Rounds a closed outline with a Catmull-Rom curve that passes through every given point. Each
// point becomes seven, so the EV's 15 hull points turn into 105.
std::vector<PointF> smooth_closed(std::span<const PointF> pts) {
    const size_t n = pts.size();
    std::vector<PointF> out;
    // Fewer than three points enclose nothing and are returned unchanged.
    if (n < 3) return {pts.begin(), pts.end()};
    out.reserve(n * 7);
    for (size_t i = 0; i < n; ++i) {
        // Neighbours wrap around the ends. Adding n before subtracting 1 keeps the unsigned index
        // from going below zero: point 0 of 26 takes point 25.
        const PointF& p0 = pts[(i + n - 1) % n];
        const PointF& p1 = pts[i];
        const PointF& p2 = pts[(i + 1) % n];
        const PointF& p3 = pts[(i + 2) % n];
        // t = 0 gives p1 itself. t = 1 would be p2, which the next round adds, so the loop stops
        // at 6/7 and avoids a doubled point.
        for (int j = 0; j < 7; ++j) {
            const double t = j / 7.0, t2 = t * t, t3 = t2 * t;
            auto cr = [&](double a, double b, double c, double d) {
                // Evenly spaced values stay evenly spaced: 0, 7, 14 and 21 give 8 at j = 1, a
                // seventh of the way from 7 to 14.
                return 0.5 * (2 * b + (c - a) * t + (2 * a - 5 * b + 4 * c - d) * t2 +
                              (3 * b - a - 3 * c + d) * t3);
            };
            out.emplace_back(cr(p0.x, p1.x, p2.x, p3.x), cr(p0.y, p1.y, p2.y, p3.y));
        }
    }
    return out;
}

// Paints one car straight onto the picture at (x, y), `w` pixels wide, without the cache or the
// smoothing. The steps must keep their order, since later ones cover the ends and edges of earlier
// ones.
void render_car(Surface& picture, double x, double y, double w, std::string_view body,
                const Color& colour, std::optional<Color> detail_colour) {
    const CarGeo& g = geo_for(body);
    const Pen pen{picture, x, y, w / CAR_DESIGN_W};
    const Color detail = detail_colour.value_or(text_on(colour));
    const Color dark = dim(colour, 48), deep = dim(colour, 78), hi = brighten(colour, 42),
                hi2 = brighten(colour, 68);
    const Color rocker(34, 37, 43);
    // Just the hull is smoothed; windows keep their straight edges.
    const std::vector<PointF> hull = g.smooth ? smooth_closed(g.hull) : g.hull;

    // 1. Ground shadow.
    const Rect shadow{static_cast<int>(pen.p(8, 75).x), static_cast<int>(pen.p(8, 75).y),
                      pen.n(206), std::max(5, static_cast<int>(12 * pen.k))};
    draw::ellipse(picture, Color(12, 10, 8, 44), shadow);
    // The darker core starts 20 units in and 3 down. The outer shadow runs from 8 to 214 and the
    // core from 28 to 194, so the edge fades a little.
    draw::ellipse(picture, Color(12, 10, 8, 55),
                  Rect{shadow.x + static_cast<int>(20 * pen.k),
                       shadow.y + static_cast<int>(3 * pen.k), pen.n(166), pen.n(6)});

    // 2. The SUV's roof spoiler sits behind the hull.
    if (g.body == "SUV") pen.poly(dark, {{15, 19}, {20, 13}, {44, 12}, {44, 15}, {22, 17}});

    // 3-4. Hull and the two darker bands low on its flanks, kept inside the outline.
    const std::vector<PointF> outline = pen.map(hull);
    draw::polygon(picture, colour, outline);
    // The bands meet at height 60 without a gap. The outline is drawn after them and covers their
    // cut ends.
    pen.poly(dim(colour, 22), band_of(hull, 55, 60));
    pen.poly(dark, band_of(hull, 60, 65));
    draw::polygon(picture, OUTLINE, outline, pen.n(1.8));

    // 5. Hood and deck highlights.
    if (g.hood) pen.line(hi2, g.hood->a, g.hood->b, 1.6);
    if (g.deck) pen.line(hi2, g.deck->a, g.deck->b, 1.6);

    // 6. Rocker, or the SUV's cladding and bumper block.
    if (g.body == "SUV") {
        // The cladding is the hull between heights 59 and 65, cut again at x = 18 and x = 200 so
        // that it stops short of both ends.
        pen.poly(BLACK,
                 clip_side(clip_side(band_of(hull, 59, 65), 18, true, true), 200, true, false));
        pen.poly(GREY, {{195, 53}, {205, 53}, {205, 59}, {196, 59}});
    } else {
        // On the sedan this runs from 48 to 172. Its ends lie under the tyres, which reach from 45
        // to 75 and from 145 to 175 and are drawn later.
        const double x0 = g.wheels[0].x - 12, x1 = g.wheels[1].x + 12;
        draw::rect(picture, rocker, pen.box(x0, 61, x1 - x0, 5));
    }

    // 7. Wheel arches.
    for (const Wheel& wh : g.wheels) {
        // The arch is 5 units larger than the tyre and its stroke about 6 wide, so it reaches
        // slightly under the tyre. For a radius of 15 it covers 14 to 20, and no body colour shows
        // between the two.
        const double r = (wh.r + 5) * pen.k;
        const PointF m = pen.p(wh.x, wh.y);
        const Rect box{static_cast<int>(m.x - r), static_cast<int>(m.y - r),
                       static_cast<int>(2 * r), static_cast<int>(2 * r)};
        draw::arc(picture, dim(colour, 88), box, 0, PI, std::max(2, static_cast<int>(6 * pen.k)));
    }

    // 8. Glass with a highlight along the top and a diagonal glint.
    for (const auto& win : g.windows) {
        pen.poly(GLASS, win);
        const size_t n = win.size();
        // The second and second-last points are the ends of the top edge, also for the sports
        // car's five-point window.
        pen.line(GLASS_HI, win[1], win[n - 2], 1);
        auto third = [](const PointF& a, const PointF& b) {
            return PointF(a.x + (b.x - a.x) / 3, a.y + (b.y - a.y) / 3);
        };
        // Joins the points one third along the top and bottom edges. On the sedan's rear window
        // these are about (94.7, 27) and (81.3, 38), which makes the glint lean.
        pen.line(mix(GLASS, GLASS_HI, 0.45), third(win[1], win[n - 2]), third(win[0], win[n - 1]),
                 2);
    }

    // 9. Sill line, with chrome trim over it on the luxury car.
    const double first_x = g.windows.front().front().x, last_x = g.windows.back().back().x;
    if (!g.no_sill) {
        pen.line(deep, {first_x, g.sill}, {last_x, g.sill}, 1.4);
        // Has the same height and width as the dark line and reaches 2 units further at both ends,
        // so it covers it.
        if (g.chrome_trim) pen.line(CHROME, {first_x - 2, g.sill}, {last_x + 2, g.sill}, 1.4);
    }
    // 10. Roof rails.
    if (g.roof_rails) pen.line(CHROME, {26, 12}, {140, 11}, 2);
    // 11. Beltline.
    if (!g.no_belt) pen.line(detail, {36, g.sill + 4}, {150, g.sill + 4}, 1.4);

    // 12. Door cuts and handles.
    for (double dx : g.doors) pen.line(deep, {dx, g.sill + 1}, {dx, 61}, 1);
    // Handles sit at the height of the beltline and are drawn after it, so the line does not cross
    // them.
    for (double hx : g.handles)
        draw::rect(picture, g.chrome_trim ? CHROME : hi, pen.box(hx, g.sill + 4, 9, 2), 0,
                   pen.n(1));

    // 13. Mirror.
    pen.line(dark, {last_x - 3, g.sill}, {last_x - 3, g.sill - 3}, 1.2);
    // The head rests on the stem: on the sedan it fills 141 to 145 across and 31 to 35 down, and
    // the stem runs from 38 up to 35 at x = 144.
    draw::rect(picture, dark, pen.box(last_x - 6, g.sill - 7, 4, 4), 0, pen.n(1));

    // 14. Body details; 15. wheels; 16. the EV's glass roof.
    draw_details(pen, g, deep, dark, detail);
    // Wheels come after the rocker, the arches and the details because they cover parts of them.
    // The body colour is passed along for the lip over each tyre.
    for (const Wheel& wh : g.wheels) draw_wheel(pen, wh, g.spokes, colour);
    if (g.glass_roof) pen.poly(Color(40, 48, 60), {{72, 26}, {114, 25}, {114, 27}, {72, 28}});
}

SurfacePtr car_sprite(std::string_view body, const Color& colour, std::optional<Color> detail,
                      int px_width) {
    // A width of 0 or less still gives a one-pixel sprite, so the sizes below stay positive.
    const int w = std::max(1, px_width);
    // The fallback is worked out before the key is built, so a missing detail colour and the same
    // colour given openly share one sprite.
    const Color ink = detail.value_or(text_on(colour));
    // Uses the name from the table, not the one asked for, so all unknown bodies share the sedan's
    // entry.
    const std::string key = std::string(geo_for(body).body) + "|" + colour_key(colour) + "|" +
                            colour_key(ink) + "|" + std::to_string(w);
    return cache().get(key, [&] {
        // Three times the width and height gives nine pixels for each final one, which softens the
        // edges when scaled down. The Pen's one-pixel minimum applies at this larger size, so the
        // finest lines can end up fainter than a full pixel.
        const int big_w = std::max(1, w * 3);
        const int big_h = std::max(1, static_cast<int>(big_w * CAR_DESIGN_H / CAR_DESIGN_W));
        SurfacePtr big = Surface::make(big_w, big_h, true);
        render_car(*big, 0, 0, big_w, body, colour, ink);
        // The final height is computed from the final width rather than by dividing the large
        // height, so it is truncated just once.
        return scale_smooth(*big, w,
                            std::max(1, static_cast<int>(w * CAR_DESIGN_H / CAR_DESIGN_W)));
    });
}

void draw_car(Surface& target, double x, double y, double w, std::string_view body,
              const Color& colour, std::optional<Color> detail) {
    // Width and position are multiplied by the canvas scale before truncating, so a width of 110.5
    // at scale 2 gives a 221-pixel sprite and half-pixel positions are kept.
    const int ss = target.scale();
    SurfacePtr sprite = car_sprite(body, colour, detail, static_cast<int>(w * ss));
    target.blit_real(*sprite, static_cast<int>(x * ss), static_cast<int>(y * ss));
}

size_t car_cache_size() {
    return cache().size();
}

// Empties the road car sprites alone; later draws render them again. clear_picture_caches()
// empties the other picture caches as well.
void clear_car_cache() {
    cache().clear();
}

}  // namespace kestavo::art
