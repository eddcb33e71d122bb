#pragma once
// Pieces the campus drawing shares between its files: the projection, colour mixing and the
// set dressing around the buildings. Not for use outside the art folder.

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "art/campus.h"
#include "base/palette.h"

namespace kestavo::art::campus_detail {

inline constexpr double HALF_W = 31.0, HALF_H = 15.5;  // half of the 62 x 31 tile
inline constexpr int FRAME_INSET = 12;
inline constexpr double HEAD_ROOM = 128;

struct GridPoint {
    double gx, gy;
};

inline constexpr std::array<GridPoint, 12> TREES{{{0.3, 3.5},
                                                  {3.4, 3.5},
                                                  {6.7, 3.5},
                                                  {10.3, 3.4},
                                                  {2.5, 7.1},
                                                  {5.6, 7.1},
                                                  {9.4, 7.2},
                                                  {10.4, 1.6},
                                                  {0.4, 9.3},
                                                  {3.5, 9.4},
                                                  {7.2, 7.7},
                                                  {10.3, 9.1}}};

inline const Color WHITE(255, 255, 255);
inline const Color BLACK(0, 0, 0);

inline Rect frame_of(const Rect& panel) {
    return Rect{panel.x + FRAME_INSET, panel.y + FRAME_INSET, panel.w - 2 * FRAME_INSET,
                panel.h - 2 * FRAME_INSET};
}

// The projection for a panel: the plot centred across the frame and in the part of it below
// the head room that the tall buildings grow into.
struct Camera {
    double x = 0, y = 0;

    explicit Camera(const Rect& panel) {
        const Rect f = frame_of(panel);
        const double xs[] = {0, CAMPUS_GX * HALF_W, -CAMPUS_GY * HALF_W,
                             (CAMPUS_GX - CAMPUS_GY) * HALF_W};
        const double ys[] = {0, CAMPUS_GX * HALF_H, CAMPUS_GY * HALF_H,
                             (CAMPUS_GX + CAMPUS_GY) * HALF_H};
        const auto [lx, rx] = std::minmax_element(std::begin(xs), std::end(xs));
        const auto [ty, by] = std::minmax_element(std::begin(ys), std::end(ys));
        x = f.x + f.w / 2.0 - (*lx + *rx) / 2;
        y = f.y + HEAD_ROOM + (f.h - HEAD_ROOM - (*by - *ty)) / 2 - *ty;
    }
    PointF at(double gx, double gy, double gz = 0) const {
        return PointF(x + (gx - gy) * HALF_W, y + (gx + gy) * HALF_H - gz);
    }
};

inline PointF lerp(PointF a, PointF b, double t) {
    return PointF(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
}
inline PointF up(PointF p, double dz) {
    return PointF(p.x, p.y - dz);
}

inline Rect rect_at(double cx, double cy, double w, double h) {
    return Rect{static_cast<int>(std::lround(cx - w / 2)),
                static_cast<int>(std::lround(cy - h / 2)), static_cast<int>(std::lround(w)),
                static_cast<int>(std::lround(h))};
}

// Dashes along a-b (dash / gap in pixels).
void dashed(Surface& s, const Color& c, PointF a, PointF b, double dash, double gap, int width = 1);
// Every edge of a closed outline dashed on its own.
void dashed_outline(Surface& s, const Color& c, const std::vector<PointF>& pts, double dash,
                    double gap);

// The plot with its grid and the avenue.
void draw_ground(Surface& s, const Camera& cam);
void draw_pond(Surface& s, const Camera& cam);
void draw_helipad(Surface& s, const Camera& cam);
// The avenue's hedges and the entrance flags in the team's colour.
void draw_hedges_and_flags(Surface& s, const Camera& cam, const Color& team);
// A flag standing at `base`.
void draw_flag(Surface& s, PointF base, const Color& color);
// A tree standing at `g`.
void draw_tree(Surface& s, PointF g);
// The frame with its corner ticks and the sheet caption.
void draw_frame(Surface& s, const Rect& f);
// North arrow, scale bar and title block.
void draw_annotations(Surface& s, const Rect& f, std::string_view team_name);

}  // namespace kestavo::art::campus_detail
