/*
 * Draws the primitives with cairo in two layers. The public functions at the end multiply
 * positions, sizes and widths by the surface's scale and pass them to the plain_ functions, which
 * work in real pixels. Those set up the context through a Pen, build a path and fill or stroke it.
 * Rectangles with equal whole-pixel corners on an opaque surface go through stamped_rect instead,
 * which stamps corner masks from a cache kept for the whole run. Rings are two nested paths filled
 * with the even-odd rule.
 */
#include "shell/draw.h"

#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <utility>

namespace kestavo::draw {

namespace {

// Saves the context, sets the replacing colour and restores on exit. Shapes on a
// surface with alpha replace the pixels they cover; on an opaque surface they paint.
class Pen {
  public:
    Pen(Surface& s, const Color& c, bool antialias = true) : cr_(s.context()) {
        cairo_save(cr_);
        // cairo_save does not cover the path, so one left over from earlier drawing is dropped
        // here.
        cairo_new_path(cr_);
        cairo_set_operator(cr_, s.has_alpha() ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
        cairo_set_antialias(cr_, antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
        set_source_color(cr_, c, s.has_alpha());
    }
    ~Pen() { cairo_restore(cr_); }
    cairo_t* operator*() const { return cr_; }

  private:
    cairo_t* cr_;
};

// Runs clockwise from the top left; cairo_arc joins each arc to the last point with a straight
// line, which draws the sides. Note the order of the radii: bottom right comes before bottom left,
// unlike in Corners.
void rounded_path(cairo_t* cr, double x, double y, double w, double h, double tl, double tr,
                  double br, double bl) {
    const double pi = std::numbers::pi;
    // Keeps the first arc from being joined by a line to a path already there, as when an outline
    // adds its inner edge.
    cairo_new_sub_path(cr);
    if (tl > 0)
        cairo_arc(cr, x + tl, y + tl, tl, pi, 1.5 * pi);
    else
        cairo_move_to(cr, x, y);
    if (tr > 0)
        cairo_arc(cr, x + w - tr, y + tr, tr, 1.5 * pi, 2 * pi);
    else
        cairo_line_to(cr, x + w, y);
    if (br > 0)
        cairo_arc(cr, x + w - br, y + h - br, br, 0, 0.5 * pi);
    else
        cairo_line_to(cr, x + w, y + h);
    if (bl > 0)
        cairo_arc(cr, x + bl, y + h - bl, bl, 0.5 * pi, pi);
    else
        cairo_line_to(cr, x, y + h);
    cairo_close_path(cr);
}

// Points address pixel centres, so a point at (21, 6) lands on the real pixel (21, 6).
constexpr double kCentre = 0.5;

// The four corners of a rounded square of radius r (outlined `width` wide, or filled when 0),
// as coverage masks r x r, rasterised once: a corner looks the same wherever it lands on the
// pixel grid, so a rectangle's corners can be stamped from them.
struct CornerMasks {
    std::array<cairo_surface_t*, 4> mask{};  // top-left, top-right, bottom-right, bottom-left
    CornerMasks() = default;
    CornerMasks(const CornerMasks&) = delete;
    CornerMasks& operator=(const CornerMasks&) = delete;
    ~CornerMasks() {
        for (cairo_surface_t* m : mask)
            if (m) cairo_surface_destroy(m);
    }
};

const CornerMasks& corner_masks(int r, int width) {
    static std::map<std::pair<int, int>, CornerMasks> cache;
    // The map's entries stay in place as others are added, so the returned reference stays good.
    // stamped_rect limits the keys to radii of 1 to 64 and widths no larger than the radius.
    auto [it, fresh] = cache.try_emplace({r, width});
    if (!fresh) return it->second;
    // Two spare pixels keep the corners apart: for r = 8 the square is 18 wide and its corner
    // cells start at 0 and 10.
    const int size = 2 * r + 2;
    cairo_surface_t* whole = cairo_image_surface_create(CAIRO_FORMAT_A8, size, size);
    cairo_t* cr = cairo_create(whole);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
    rounded_path(cr, 0, 0, size, size, r, r, r, r);
    if (width > 0) {
        const double in = std::max(0, r - width);
        rounded_path(cr, width, width, size - 2.0 * width, size - 2.0 * width, in, in, in, in);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    }
    cairo_fill(cr);
    cairo_destroy(cr);
    const std::array<std::pair<int, int>, 4> at{
        {{0, 0}, {size - r, 0}, {size - r, size - r}, {0, size - r}}};
    for (size_t i = 0; i < 4; ++i) {
        cairo_surface_t* m = cairo_image_surface_create(CAIRO_FORMAT_A8, r, r);
        cairo_t* c = cairo_create(m);
        cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(c, whole, -at[i].first, -at[i].second);
        cairo_paint(c);
        cairo_destroy(c);
        it->second.mask[i] = m;
    }
    cairo_surface_destroy(whole);
    return it->second;
}

// A rounded rectangle with four equal whole-pixel corners, opaque on an opaque surface: straight
// boxes for the sides and middle, the cached masks for the corners. Rasterising the curved
// path afresh costs many times more, and panels, buttons and chips draw hundreds a frame.
bool stamped_rect(Surface& s, const Color& c, const Rect& r, int width, int radius) {
    // Refusals come before the context is touched, so plain_rect can go on to draw the full path.
    // Corners wider than half the short side would overlap.
    if (s.has_alpha() || radius <= 0 || radius > 64 || 2 * radius > std::min(r.w, r.h))
        return false;
    if (width > radius) return false;
    cairo_t* cr = s.context();
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    set_source_color(cr, c, false);
    const int q = radius;
    auto box = [cr](int x, int y, int w, int h) {
        if (w > 0 && h > 0) cairo_rectangle(cr, x, y, w, h);
    };
    // The boxes and corner cells meet without overlapping, so no pixel is painted twice. A filled
    // 40 x 20 rectangle with radius 5 gets a 30 x 5 top, a 40 x 10 middle and a 30 x 5 bottom,
    // leaving four 5 x 5 cells for the masks.
    if (width <= 0) {
        box(r.x + q, r.y, r.w - 2 * q, q);
        box(r.x, r.y + q, r.w, r.h - 2 * q);
        box(r.x + q, r.bottom() - q, r.w - 2 * q, q);
    } else {
        box(r.x + q, r.y, r.w - 2 * q, width);
        box(r.x + q, r.bottom() - width, r.w - 2 * q, width);
        box(r.x, r.y + q, width, r.h - 2 * q);
        box(r.right() - width, r.y + q, width, r.h - 2 * q);
    }
    cairo_fill(cr);
    const CornerMasks& m = corner_masks(q, std::max(0, width));
    const std::array<std::pair<int, int>, 4> at{
        {{r.x, r.y}, {r.right() - q, r.y}, {r.right() - q, r.bottom() - q}, {r.x, r.bottom() - q}}};
    // The masks hold coverage only and the current colour is painted through them, so one set
    // serves every colour.
    for (size_t i = 0; i < 4; ++i) cairo_mask_surface(cr, m.mask[i], at[i].first, at[i].second);
    cairo_restore(cr);
    return true;
}

void plain_rect(Surface& s, const Color& c, const Rect& r, int width, int radius, Corners k) {
    if (r.w <= 0 || r.h <= 0) return;
    auto pick = [radius](int v) { return v < 0 ? radius : v; };
    // Radii are held to half the short side: a 40 x 20 rectangle asking for 15 gets 10.
    double lim = std::min(r.w, r.h) / 2.0;
    double tl = std::min<double>(std::max(0, pick(k.top_left)), lim);
    double tr = std::min<double>(std::max(0, pick(k.top_right)), lim);
    double bl = std::min<double>(std::max(0, pick(k.bottom_left)), lim);
    double br = std::min<double>(std::max(0, pick(k.bottom_right)), lim);
    bool rounded = tl > 0 || tr > 0 || bl > 0 || br > 0;
    // The limit can be fractional (a short side of 15 gives 7.5); masks exist only for whole
    // radii, so such a shape takes the path below.
    const bool even = tl == tr && tl == bl && tl == br && tl == std::floor(tl);
    // 0 asks for a filled shape: a width of 10 on a rectangle 20 high leaves no hole, since 20 <
    // 20 is false.
    const int ring = width > 0 && width * 2 < std::min(r.w, r.h) ? width : 0;
    if (rounded && even && stamped_rect(s, c, r, ring, static_cast<int>(tl))) return;
    Pen pen(s, c, rounded);
    cairo_t* cr = *pen;
    rounded_path(cr, r.x, r.y, r.w, r.h, tl, tr, br, bl);
    // An outline lies inside the rectangle; one wider than half the rectangle fills it.
    if (width > 0 && width * 2 < std::min(r.w, r.h)) {
        double d = width;
        rounded_path(cr, r.x + d, r.y + d, r.w - 2 * d, r.h - 2 * d, std::max(0.0, tl - d),
                     std::max(0.0, tr - d), std::max(0.0, br - d), std::max(0.0, bl - d));
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    }
    cairo_fill(cr);
}

// Strokes of even width are centred on the pixel edge below/right of the point so
// they cover whole pixels (a 2-pixel line through row y covers rows y and y + 1).
double stroke_offset(int width) {
    // Odd widths centre on the pixel itself: width 3 through row 10 is centred at 10.5 and spans 9
    // to 12, which is rows 9, 10 and 11.
    return width % 2 == 0 ? 1.0 : kCentre;
}

void path_points(cairo_t* cr, std::span<const PointF> pts, bool closed, double off = kCentre) {
    for (size_t i = 0; i < pts.size(); ++i) {
        if (i == 0)
            cairo_move_to(cr, pts[i].x + off, pts[i].y + off);
        else
            cairo_line_to(cr, pts[i].x + off, pts[i].y + off);
    }
    if (closed) cairo_close_path(cr);
}

void stroke_style(cairo_t* cr, int width) {
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
}

void plain_polygon(Surface& s, const Color& c, std::span<const PointF> pts, int width) {
    if (pts.empty()) return;
    Pen pen(s, c);
    // For a fill, corners at 2 and 5 become 2.5 and 5.5, and the 1-pixel edge stroke below widens
    // that to 2 to 6, covering pixels 2 to 5 inclusive.
    path_points(*pen, pts, true, width > 0 ? stroke_offset(width) : kCentre);
    if (width > 0) {
        stroke_style(*pen, width);
        cairo_stroke(*pen);
    } else {
        // Filled polygons include their edges, so a thin shape never vanishes.
        cairo_fill_preserve(*pen);
        cairo_set_line_width(*pen, 1.0);
        cairo_set_line_join(*pen, CAIRO_LINE_JOIN_MITER);
        cairo_stroke(*pen);
    }
}

void plain_circle(Surface& s, const Color& c, PointF ctr, double radius, int width, Quadrants q) {
    // A radius between 0 and 1 marks one pixel; 0 or less draws nothing. The centre is already in
    // real pixels, hence fill_real.
    if (radius < 1) {
        if (radius > 0)
            s.fill_real(c, Rect{static_cast<int>(ctr.x), static_cast<int>(ctr.y), 1, 1},
                        Blend::Normal);
        return;
    }
    Pen pen(s, c);
    cairo_t* cr = *pen;
    const double cx = ctr.x + kCentre, cy = ctr.y + kCentre;
    if (q.top_left || q.top_right || q.bottom_left || q.bottom_right) {
        const double R = radius + 1;
        if (q.top_right) cairo_rectangle(cr, cx, cy - R, R, R);
        if (q.top_left) cairo_rectangle(cr, cx - R, cy - R, R, R);
        if (q.bottom_left) cairo_rectangle(cr, cx - R, cy, R, R);
        if (q.bottom_right) cairo_rectangle(cr, cx, cy, R, R);
        cairo_clip(cr);
    }
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * std::numbers::pi);
    if (width > 0 && width < radius) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, radius - width, 0, 2 * std::numbers::pi);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    }
    cairo_fill(cr);
}

// w and h must be above 0, as the callers check: a zero scale puts the cairo context in an error
// state, and it then ignores further drawing.
void ellipse_path(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_translate(cr, x + w / 2, y + h / 2);
    cairo_scale(cr, w / 2, h / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    // The path keeps its scaled shape after the restore; only the transformation goes back.
    cairo_restore(cr);
}

void plain_ellipse(Surface& s, const Color& c, const Rect& r, int width) {
    if (r.w <= 0 || r.h <= 0) return;
    Pen pen(s, c);
    cairo_t* cr = *pen;
    ellipse_path(cr, r.x, r.y, r.w, r.h);
    if (width > 0 && 2 * width < std::min(r.w, r.h)) {
        ellipse_path(cr, r.x + width, r.y + width, r.w - 2 * width, r.h - 2 * width);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    }
    cairo_fill(cr);
}

void plain_arc(Surface& s, const Color& c, const Rect& r, double start, double stop, int width) {
    if (r.w <= 0 || r.h <= 0 || width <= 0) return;
    Pen pen(s, c);
    cairo_t* cr = *pen;
    // The stroke's middle runs half its width inside, so its outer edge touches the rectangle: 40
    // wide with width 4 gives a radius of 18, covering 16 to 20.
    const double inset = width / 2.0;
    const double rx = r.w / 2.0 - inset, ry = r.h / 2.0 - inset;
    if (rx <= 0 || ry <= 0) return;
    // A sweep past the positive x axis gets a full turn added: 5.5 to 0.5 becomes 5.5 to about
    // 6.78.
    if (stop < start) stop += 2 * std::numbers::pi;
    cairo_save(cr);
    cairo_translate(cr, r.x + r.w / 2.0, r.y + r.h / 2.0);
    cairo_scale(cr, rx, ry);
    // Screen y points down, so counter-clockwise angles run negatively in cairo.
    cairo_arc_negative(cr, 0, 0, 1, -start, -stop);
    // Restored before stroking; under the scale the line width would be multiplied by rx and ry as
    // well.
    cairo_restore(cr);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_stroke(cr);
}

void plain_lines(Surface& s, const Color& c, bool closed, std::span<const PointF> pts, int width,
                 bool antialias) {
    // Unlike the closed shapes, a width of 0 draws nothing here: a line has no inside to fill.
    if (pts.size() < 2 || width <= 0) return;
    Pen pen(s, c, antialias);
    path_points(*pen, pts, closed, stroke_offset(width));
    stroke_style(*pen, width);
    if (!antialias) cairo_set_line_cap(*pen, CAIRO_LINE_CAP_SQUARE);
    cairo_stroke(*pen);
}

PointF times(PointF p, int k) {
    return {p.x * k, p.y * k};
}
Rect times(const Rect& r, int k) {
    return {r.x * k, r.y * k, r.w * k, r.h * k};
}

// Scaled points; shapes of up to 64 points use a stack buffer so drawing allocates nothing.
class ScaledPoints {
  public:
    // view_ may point into this object's own array, so the object must stay alive and in place
    // while the span is used. The callers pass a temporary, which lives until the plain_ call
    // returns. 64 points still fit the array; 65 go to the heap.
    ScaledPoints(std::span<const PointF> pts, int k) {
        PointF* out =
            pts.size() <= kInline ? inline_.data() : (heap_.resize(pts.size()), heap_.data());
        for (size_t i = 0; i < pts.size(); ++i) out[i] = times(pts[i], k);
        view_ = std::span<const PointF>(out, pts.size());
    }
    operator std::span<const PointF>() const { return view_; }

  private:
    static constexpr size_t kInline = 64;
    std::array<PointF, kInline> inline_;
    std::vector<PointF> heap_;
    std::span<const PointF> view_;
};

}  // namespace

// At k = 3, width 2, radius 5 and a corner of -1 become 6, 15 and -1; plain_rect then turns the -1
// into the scaled 15.
RectArgs scaled_rect_args(const Rect& r, int width, int radius, Corners corners, int k) {
    if (k == 1) return {r, width, radius, corners};
    // Negative radii mean "use the general radius" and pass through unscaled.
    auto sr = [k](int v) { return v < 0 ? v : static_cast<int>(v * k); };
    return {times(r, k),
            scaled_width(width, k),
            sr(radius),
            {sr(corners.top_left), sr(corners.top_right), sr(corners.bottom_left),
             sr(corners.bottom_right)}};
}

void rect(Surface& s, const Color& c, const Rect& r, int width, int radius, Corners corners) {
    const RectArgs a = scaled_rect_args(r, width, radius, corners, s.scale());
    plain_rect(s, c, a.rect, a.width, a.radius, a.corners);
}

void polygon(Surface& s, const Color& c, std::span<const PointF> points, int width) {
    const int k = s.scale();
    if (k == 1) return plain_polygon(s, c, points, width);
    plain_polygon(s, c, ScaledPoints(points, k), scaled_width(width, k));
}

void circle(Surface& s, const Color& c, PointF center, double radius, int width, Quadrants q) {
    const int k = s.scale();
    if (k == 1) return plain_circle(s, c, center, radius, width, q);
    plain_circle(s, c, times(center, k), radius * k, scaled_width(width, k), q);
}

void ellipse(Surface& s, const Color& c, const Rect& r, int width) {
    const int k = s.scale();
    if (k == 1) return plain_ellipse(s, c, r, width);
    plain_ellipse(s, c, times(r, k), scaled_width(width, k));
}

void arc(Surface& s, const Color& c, const Rect& r, double start, double stop, int width) {
    const int k = s.scale();
    if (k == 1) return plain_arc(s, c, r, start, stop, width);
    // Angles are the same at any scale, so they pass through unchanged.
    plain_arc(s, c, times(r, k), start, stop, scaled_width(width, k));
}

void line(Surface& s, const Color& c, PointF a, PointF b, int width) {
    const int k = s.scale();
    const PointF pts[2] = {times(a, k), times(b, k)};
    plain_lines(s, c, false, pts, scaled_width(width, k), true);
}

void lines(Surface& s, const Color& c, bool closed, std::span<const PointF> points, int width) {
    const int k = s.scale();
    if (k == 1) return plain_lines(s, c, closed, points, width, true);
    plain_lines(s, c, closed, ScaledPoints(points, k), scaled_width(width, k), true);
}

void aaline(Surface& s, const Color& c, PointF a, PointF b) {
    const int k = s.scale();
    const PointF pts[2] = {times(a, k), times(b, k)};
    // The width stays one real pixel at any scale, where line() with width 1 would be 2 pixels
    // wide at scale 2.
    plain_lines(s, c, false, pts, 1, true);
}

void aalines(Surface& s, const Color& c, bool closed, std::span<const PointF> points) {
    const int k = s.scale();
    if (k == 1) return plain_lines(s, c, closed, points, 1, true);
    plain_lines(s, c, closed, ScaledPoints(points, k), 1, true);
}

}  // namespace kestavo::draw
