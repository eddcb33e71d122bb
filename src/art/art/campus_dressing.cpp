/*
 * Paints the ground, the fixed scenery and the drafting marks of the isometric plan. Ground
 * features are laid out in grid units and projected through the Camera, while trees, flags and
 * lettering are built from pixel offsets around a screen point. Nothing sorts by depth: later
 * strokes cover earlier ones, so draw_ground, which fills the whole plot, has to run before
 * anything that stands on it. The palette is fetched on each call and nothing is kept between
 * calls, so a theme change shows at the next draw.
 */
#include <numbers>

#include "art/campus_sheet.h"
#include "base/text_util.h"
#include "shell/draw.h"
#include "shell/text.h"

namespace kestavo::art::campus_detail {

namespace {

// Centres and radii are in grid units and must stay clear of CAMPUS_PLOTS and SIGNATURE_PLOT. The
// helipad, for example, spans gx 8.18 to 9.62, right of the signature building's edge at 6.6.
constexpr GridPoint POND_C{1.7, 8.4};
constexpr GridPoint POND_R{1.15, 0.72};
constexpr GridPoint HELI_C{8.9, 8.4};
constexpr double HELI_R = 0.72;
constexpr std::array<GridPoint, 3> FLAGS{{{0.18, 3.0}, {0.18, 3.5}, {0.18, 4.0}}};
struct Hedge {
    GridPoint start;
    double length;
};
// With the 0.22 depth used when drawing, a hedge covers gy 4.08 to 4.30: past the avenue's edge at
// 3.9 and just touching the commercial plot, which starts at 4.3.
constexpr std::array<Hedge, 3> HEDGES{{{{0.6, 4.08}, 2.2}, {{4.2, 4.08}, 1.6}, {{7.3, 4.08}, 2.2}}};

// An ellipse in the ground plane, as a polygon of `n` points; `scale(i)` bends each radius.
template <class Scale>
std::vector<PointF> ground_ellipse(const Camera& cam, GridPoint c, double rx, double ry, int n,
                                   Scale scale) {
    std::vector<PointF> pts;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        // One factor bends both radii, so a point moves along its own spoke and the outline cannot
        // cross itself while factors stay positive. The first point is not repeated at the end.
        const double k = scale(i);
        pts.push_back(cam.at(c.gx + rx * k * std::cos(a), c.gy + ry * k * std::sin(a)));
    }
    return pts;
}

}  // namespace

// ---- primitives ----

void dashed(Surface& s, const Color& c, PointF a, PointF b, double dash, double gap, int width) {
    for (const auto& [p, q] : dash_segments(a, b, dash, gap)) draw::line(s, c, p, q, width);
}

void dashed_outline(Surface& s, const Color& c, const std::vector<PointF>& pts, double dash,
                    double gap) {
    // The modulo joins the last point back to the first. The dash pattern restarts at each corner,
    // and an empty list draws nothing.
    for (size_t i = 0; i < pts.size(); ++i)
        dashed(s, c, pts[i], pts[(i + 1) % pts.size()], dash, gap);
}

// ---- ground and set dressing ----

void draw_ground(Surface& s, const Camera& cam) {
    const Palette& p = pal();
    const std::vector<PointF> plot{cam.at(0, 0), cam.at(CAMPUS_GX, 0), cam.at(CAMPUS_GX, CAMPUS_GY),
                                   cam.at(0, CAMPUS_GY)};
    draw::polygon(s, mix(p.BG_INSET, p.CITY_PARK, 0.1), plot);
    const Color grid = mix(p.BG_INSET, p.GRID, 0.9);
    // The plot size is fractional, so the lines run at 1 to 10 across 10.8 and 1 to 9 across 9.6,
    // leaving a narrower last cell on each axis.
    for (int gx = 1; gx < CAMPUS_GX; ++gx)
        draw::line(s, grid, cam.at(gx, 0), cam.at(gx, CAMPUS_GY));
    for (int gy = 1; gy < CAMPUS_GY; ++gy)
        draw::line(s, grid, cam.at(0, gy), cam.at(CAMPUS_GX, gy));
    draw::lines(s, p.BORDER_HI, true, plot);

    // The avenue goes over the finished grid to hide the column lines beneath it; its edges and
    // the centre line at 3.5, midway between 3.1 and 3.9, then go on top.
    draw::polygon(s, p.CITY_ROAD,
                  {cam.at(0, 3.1), cam.at(CAMPUS_GX, 3.1), cam.at(CAMPUS_GX, 3.9), cam.at(0, 3.9)});
    draw::line(s, p.CITY_ROAD_EDGE, cam.at(0, 3.1), cam.at(CAMPUS_GX, 3.1));
    draw::line(s, p.CITY_ROAD_EDGE, cam.at(0, 3.9), cam.at(CAMPUS_GX, 3.9));
    dashed(s, mix(p.CITY_ROAD, p.TEXT_DIM, 0.5), cam.at(0, 3.5), cam.at(CAMPUS_GX, 3.5), 9, 8);
}

void draw_pond(Surface& s, const Camera& cam) {
    const Palette& p = pal();
    static constexpr double LIP[] = {1.0, 1.08, 0.96, 1.05, 1.0, 0.92, 1.06, 0.98};
    // The uneven bank comes from eight factors used three times round the 24 points. Change the
    // point count to a non-multiple of 8 and the pattern breaks where the outline closes.
    draw::polygon(
        s, mix(p.BG_INSET, p.BORDER, 0.7),
        ground_ellipse(cam, POND_C, POND_R.gx, POND_R.gy, 24, [](int i) { return LIP[i % 8]; }));
    const Color water = mix(p.CITY_SKY_BOT, Color(58, 118, 182), 0.5);
    // The water's 0.88 is below the smallest bank factor, 0.92, so a rim of bank shows all the way
    // round.
    const auto surface = ground_ellipse(cam, POND_C, POND_R.gx * 0.88, POND_R.gy * 0.88, 28,
                                        [](int) { return 1.0; });
    draw::polygon(s, water, surface);
    draw::lines(s, mix(water, WHITE, 0.25), true, surface);
    const PointF c = cam.at(POND_C.gx, POND_C.gy);
    draw::line(s, mix(water, WHITE, 0.4), PointF(c.x - 12, c.y - 3), PointF(c.x + 2, c.y - 3));
    draw::line(s, mix(water, WHITE, 0.3), PointF(c.x - 2, c.y + 3), PointF(c.x + 8, c.y + 3));
    const Color reed = dim(p.CITY_TREE, 18);
    // The roots lie inside the water: offset (0.68, 0.46) is the outermost, at about 0.87 of the
    // pond's radii against the water's 0.88.
    for (const GridPoint off :
         {GridPoint{0.78, 0.3}, GridPoint{0.9, 0.12}, GridPoint{0.68, 0.46}}) {
        const PointF b = cam.at(POND_C.gx + off.gx, POND_C.gy + off.gy);
        draw::line(s, reed, b, PointF(b.x - 1, b.y - 9));
        draw::line(s, reed, PointF(b.x + 3, b.y), PointF(b.x + 4, b.y - 7));
    }
}

void draw_helipad(Surface& s, const Camera& cam) {
    const Palette& p = pal();
    const Color pad = mix(p.CITY_ROAD, p.BG_INSET, 0.35);
    const auto one = [](int) { return 1.0; };
    const auto disc = ground_ellipse(cam, HELI_C, HELI_R, HELI_R, 28, one);
    draw::polygon(s, pad, disc);
    draw::lines(s, mix(pad, p.TEXT_DIM, 0.5), true, disc);
    const Color mark = mix(pad, WHITE, 0.4);
    draw::lines(s, mark, true, ground_ellipse(cam, HELI_C, HELI_R * 0.7, HELI_R * 0.7, 28, one));
    const double hx = 0.2, hy = 0.24;
    // Offsets are in grid units and go through the camera, so the H lies flat on the pad instead
    // of facing the viewer.
    auto at = [&](double dx, double dy) { return cam.at(HELI_C.gx + dx, HELI_C.gy + dy); };
    draw::line(s, mark, at(-hx, -hy), at(-hx, hy), 2);
    draw::line(s, mark, at(hx, -hy), at(hx, hy), 2);
    draw::line(s, mark, at(-hx, 0), at(hx, 0), 2);
    // The lights sit at 0.52 * 0.72 = 0.37 from the centre, between the H's corners at about 0.31
    // and the painted ring at 0.50. Their angles are roughly a quarter turn apart.
    for (const double a : {0.6, 2.2, 3.8, 5.4})
        draw::circle(s, p.GOLD, at(HELI_R * 0.52 * std::cos(a), HELI_R * 0.52 * std::sin(a)), 2);
}

void draw_flag(Surface& s, PointF base, const Color& color) {
    const Palette& p = pal();
    draw::ellipse(s, mix(p.BG_INSET, p.BORDER, 0.5), rect_at(base.x, base.y, 6, 3));
    const PointF top = up(base, 30);
    draw::line(s, mix(p.TEXT_MUTED, p.BORDER, 0.3), base, top);
    draw::circle(s, mix(p.TEXT_MUTED, p.BORDER, 0.3), top, 1.5);
    // The pennant hangs from the pole's top, 12 pixels long and 7 tall, its tip level with the
    // middle of its hoist.
    draw::polygon(s, color,
                  {PointF(top.x + 1, top.y + 1), PointF(top.x + 13, top.y + 4.5),
                   PointF(top.x + 1, top.y + 8)});
}

void draw_hedges_and_flags(Surface& s, const Camera& cam, const Color& team) {
    const Palette& p = pal();
    const Color front = dim(p.CITY_TREE, 24), edge = mix(p.CITY_TREE, p.TEXT_DIM, 0.3);
    for (const Hedge& h : HEDGES) {
        // A low box along +gx, 0.22 deep and 6 pixels tall.
        const double x0 = h.start.gx, x1 = h.start.gx + h.length, y0 = h.start.gy,
                     y1 = h.start.gy + 0.22, z = 6;
        // Only the two sides at the larger gy and gx are drawn. The top comes last so that its
        // outline stays whole along the edges it shares with them.
        draw::polygon(s, front,
                      {cam.at(x0, y1), cam.at(x1, y1), cam.at(x1, y1, z), cam.at(x0, y1, z)});
        draw::polygon(s, front,
                      {cam.at(x1, y0), cam.at(x1, y1), cam.at(x1, y1, z), cam.at(x1, y0, z)});
        const std::vector<PointF> top{cam.at(x0, y0, z), cam.at(x1, y0, z), cam.at(x1, y1, z),
                                      cam.at(x0, y1, z)};
        draw::polygon(s, p.CITY_TREE, top);
        draw::lines(s, edge, true, top);
    }
    for (const GridPoint& f : FLAGS) draw_flag(s, cam.at(f.gx, f.gy), team);
}

void draw_tree(Surface& s, PointF g) {
    const Palette& p = pal();
    draw::ellipse(s, mix(p.BG_INSET, p.BORDER, 0.55), rect_at(g.x + 3, g.y, 14, 7));
    draw::line(s, mix(p.CITY_TREE, Color(60, 44, 30), 0.5), g, up(g, 9), 2);
    // The lighter disc sits up and to the left of the darker one, leaving a shaded crescent at the
    // lower right. The crown starts 5 pixels above the ground point, so it hides the top of the
    // 9-pixel trunk.
    draw::circle(s, dim(p.CITY_TREE, 26), up(g, 13), 8);
    draw::circle(s, p.CITY_TREE, PointF(g.x - 2, g.y - 15), 6);
}

// ---- the sheet ----

void draw_frame(Surface& s, const Rect& f) {
    const Palette& p = pal();
    draw::rect(s, p.BORDER, f, 1);
    const int t = 14;
    // Each entry is a corner pixel and the directions that lead inward from it. The -1 keeps the
    // right and bottom corners on the frame's last pixel, and the half added below aims at the
    // pixel's centre.
    for (const auto& [x, y, dx, dy] :
         {std::array{f.x, f.y, 1, 1}, std::array{f.right() - 1, f.y, -1, 1},
          std::array{f.x, f.bottom() - 1, 1, -1},
          std::array{f.right() - 1, f.bottom() - 1, -1, -1}}) {
        const PointF c(x + 0.5, y + 0.5);
        draw::line(s, p.BORDER_HI, c, PointF(c.x + dx * t, c.y), 2);
        draw::line(s, p.BORDER_HI, c, PointF(c.x, c.y + dy * t), 2);
    }
    draw_text(s, "ISOMETRIC \u00B7 SHEET A-01", PointF(f.x + 10, f.y + 8),
              {.size = 9, .color = p.TEXT_DIM, .bold = true, .mono = true, .tracking = 2});
}

void draw_annotations(Surface& s, const Rect& f, std::string_view team_name) {
    const Palette& p = pal();
    // North arrow.
    const double nx = f.right() - 34, ny = f.y + 46;
    // The shaft starts 4 pixels inside the head, whose base is at ny - 4, so no gap shows between
    // them.
    draw::line(s, p.TEXT_MUTED, PointF(nx, ny - 8), PointF(nx, ny + 16), 2);
    draw::polygon(s, p.TEXT_MUTED,
                  {PointF(nx, ny - 14), PointF(nx + 5, ny - 4), PointF(nx - 5, ny - 4)});
    draw_text(s, "N", PointF(nx, ny + 26),
              {.size = 10, .color = p.TEXT_MUTED, .bold = true, .center = true, .mono = true});

    // Scale bar.
    const int sx = f.x + 16, sy = f.bottom() - 20;
    // Four 24-pixel segments make 96 pixels for 200 m, or 50 m each. Changing the count or width
    // also means changing the 96 that places the end label.
    for (int i = 0; i < 4; ++i) {
        const Rect seg{sx + 24 * i, sy, 24, 5};
        draw::rect(s, i % 2 == 0 ? p.TEXT_MUTED : p.BG_PANEL, seg);
        draw::rect(s, p.BORDER_HI, seg, 1);
    }
    const TextStyle small{.size = 9, .color = p.TEXT_DIM, .mono = true};
    draw_text(s, "0", PointF(sx - 3, sy - 13), small);
    // Measured with the surface's own scale so that the label centres on the bar's right end.
    const int label_w = measure_text("200 m", small, s.scale()).w;
    draw_text(s, "200 m", PointF(sx + 96 - label_w / 2.0, sy - 13), small);

    // Title block.
    const Rect tb{f.right() - 214, f.bottom() - 56, 202, 44};
    draw::rect(s, p.BG_PANEL_HI, tb);
    draw::rect(s, p.BORDER, tb, 1);
    draw::rect(s, p.BORDER, Rect{tb.x, tb.y + 22, tb.w, 1});
    draw_text(s, "CAMPUS MASTER PLAN", PointF(tb.x + 10, tb.y + 5),
              {.size = 10, .color = p.TEXT, .bold = true, .tracking = 1});
    // The player's own team; cut short of the revision mark.
    draw_text(s, utf8::first(utf8::upper(team_name), 22), PointF(tb.x + 10, tb.y + 28),
              {.size = 8, .color = p.TEXT_MUTED, .mono = true, .tracking = 1});
    draw_text(s, "REV 6", PointF(tb.right() - 10, tb.y + 28),
              {.size = 8, .color = p.GOLD, .bold = true, .right = true, .mono = true});
}

}  // namespace kestavo::art::campus_detail
