#pragma once
// The nine drawing primitives. On a scaled surface (the canvas) positions,
// sizes, radii and widths are multiplied by its scale; on a plain surface the
// arguments are used as given. A width of 0 means filled.

#include <span>
#include <vector>

#include "shell/surface.h"

namespace kestavo::draw {

// Per-corner radii; -1 means "use the general radius".
struct Corners {
    int top_left = -1, top_right = -1, bottom_left = -1, bottom_right = -1;
};

// Which quadrants of a circle to draw; all four when none is selected.
struct Quadrants {
    bool top_right = false, top_left = false, bottom_left = false, bottom_right = false;
};

void rect(Surface& s, const Color& c, const Rect& r, int width = 0, int radius = 0,
          Corners corners = {});
void polygon(Surface& s, const Color& c, std::span<const PointF> points, int width = 0);
inline void polygon(Surface& s, const Color& c, std::initializer_list<PointF> points,
                    int width = 0) {
    polygon(s, c, std::span<const PointF>(points.begin(), points.size()), width);
}
void circle(Surface& s, const Color& c, PointF center, double radius, int width = 0,
            Quadrants quadrants = {});
void ellipse(Surface& s, const Color& c, const Rect& r, int width = 0);
// Angles in radians, counter-clockwise from the positive x axis (screen y points down).
void arc(Surface& s, const Color& c, const Rect& r, double start, double stop, int width = 1);
void line(Surface& s, const Color& c, PointF a, PointF b, int width = 1);
void lines(Surface& s, const Color& c, bool closed, std::span<const PointF> points, int width = 1);
inline void lines(Surface& s, const Color& c, bool closed, std::initializer_list<PointF> points,
                  int width = 1) {
    lines(s, c, closed, std::span<const PointF>(points.begin(), points.size()), width);
}
void aaline(Surface& s, const Color& c, PointF a, PointF b);
void aalines(Surface& s, const Color& c, bool closed, std::span<const PointF> points);
inline void aalines(Surface& s, const Color& c, bool closed, std::initializer_list<PointF> points) {
    aalines(s, c, closed, std::span<const PointF>(points.begin(), points.size()));
}

// A rectangle's arguments as the plain primitive receives them on a surface of scale k.
struct RectArgs {
    Rect rect;
    int width;
    int radius;
    Corners corners;
};
RectArgs scaled_rect_args(const Rect& r, int width, int radius, Corners corners, int k);

// The width a primitive gets on a surface of scale `scale`: 0 stays 0 (filled).
inline int scaled_width(int width, int scale) {
    if (width == 0 || scale == 1) return width;
    int w = static_cast<int>(width * scale);
    return w < 1 ? 1 : w;
}

}  // namespace kestavo::draw
