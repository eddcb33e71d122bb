#include "shell/app_icon.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "base/palette.h"
#include "shell/draw.h"
#include "shell/fx.h"

namespace kestavo {

namespace {

// Tile and pole are drawn large and smoothed down, so their curves stay smooth.
constexpr int WORK = 4;
// Below this the emblem's five checks a row are under three pixels each: a few whole-pixel
// checks read better as a flag.
constexpr int SMALL = 48;

struct Box {
    double x, y, w, h;
};

// Where everything sits on an icon SIZE units across. With whole_pixels the checks are
// whole, equal pixels (a PNG); without, the exact design (the SVG).
struct Emblem {
    Box tile;
    double radius, border;
    double pole_x, pole_top, pole_bottom, pole_w;
    Box flag;
    double cell, outline;
    int cols, rows;
};

Emblem layout(double size, bool whole_pixels) {
    Emblem e{};
    // The tile leaves a margin, as other icons in the theme do.
    const double inset = size / 16;
    e.tile = {inset, inset, size - 2 * inset, size - 2 * inset};
    e.radius = e.tile.w / 5;
    e.border = std::max(0.25, size / 64);
    if (whole_pixels && size < SMALL) {
        // A 4 x 3 flag of size/8 checks, its pole one check's half to the left.
        e.cols = 4;
        e.rows = 3;
        e.cell = std::floor(size / 8);
        e.flag = {std::floor(size * 3 / 8), std::floor(size * 3 / 16), e.cols * e.cell,
                  e.rows * e.cell};
        e.pole_w = std::floor(size / 16);
        e.pole_x = e.flag.x - 2 * e.pole_w;
        e.pole_top = e.flag.y - 1;
        e.pole_bottom = size - e.flag.y;
        e.outline = 0;
        return e;
    }
    // The title screen's emblem: a checkered flag flying from a gold pole. The flag spans
    // 0.7 r either side of its centre; flag and pole together sit centred on the tile.
    const double r = e.tile.w * 0.32, cx = size / 2 + r * 0.04, cy = size / 2 - r * 0.3;
    e.cols = e.rows = 5;
    e.cell = r * 0.28;
    e.outline = r * 0.08;
    if (whole_pixels) {
        e.cell = std::max(1.0, std::round(e.cell));
        e.outline = std::max(1.0, std::round(e.outline));
    }
    const double side = 5 * e.cell;
    e.flag = {cx - side / 2, cy - side / 2, side, side};
    if (whole_pixels) {
        e.flag.x = std::round(e.flag.x);
        e.flag.y = std::round(e.flag.y);
    }
    e.pole_w = std::max(0.5, size / 28);
    e.pole_x = cx - r * 0.78 - e.pole_w / 2;
    e.pole_top = cy - r * 0.95;
    e.pole_bottom = cy + r * 1.55;
    return e;
}

// The flag's colours: the emblem's light checks, their dark partners and its ink edge.
struct Inks {
    Color tile, tile_edge, pole, light, dark, edge;
};

Inks inks() {
    const Palette& p = pal();
    const Color c = p.TEXT;
    return {p.BG_PANEL, p.BORDER_HI,
            p.GOLD,     c,
            text_on(c), Color(std::max(0, c.r - 70), std::max(0, c.g - 70), std::max(0, c.b - 70))};
}

// ---- PNG: the kit's drawing on a surface ----

Rect px(double x, double y, double w, double h) {
    return Rect{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)),
                static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))};
}

}  // namespace

SurfacePtr draw_app_icon(int size) {
    const Emblem e = layout(size, true);
    const Inks k = inks();
    const int d = size * WORK;
    SurfacePtr work = Surface::make(d, d, true);
    const Box& t = e.tile;
    const Rect tile = px(t.x * WORK, t.y * WORK, t.w * WORK, t.h * WORK);
    const int radius = static_cast<int>(e.radius * WORK);
    draw::rect(*work, k.tile, tile, 0, radius);
    draw::rect(*work, k.tile_edge, tile, std::max(1, static_cast<int>(e.border * WORK)), radius);
    if (size >= SMALL) {
        const double x = (e.pole_x + e.pole_w / 2) * WORK;
        draw::line(*work, k.pole, PointF(x, e.pole_top * WORK), PointF(x, e.pole_bottom * WORK),
                   static_cast<int>(e.pole_w * WORK));
        draw::circle(*work, k.pole, PointF(x, e.pole_top * WORK), e.pole_w * WORK * 0.9);
    }
    SurfacePtr icon = scale_smooth(*work, size, size);
    if (size < SMALL)
        draw::rect(*icon, k.pole,
                   px(e.pole_x, e.pole_top, e.pole_w, e.pole_bottom - e.pole_top + 1));
    // The checks go straight onto the icon's own pixels, so none straddles two.
    for (int i = 0; i < e.cols; ++i)
        for (int j = 0; j < e.rows; ++j)
            draw::rect(*icon, (i + j) % 2 == 0 ? k.light : k.dark,
                       px(e.flag.x + i * e.cell, e.flag.y + j * e.cell, e.cell, e.cell));
    if (e.outline > 0) {
        const Box& f = e.flag;
        const double o = e.outline;
        draw::rect(*icon, k.edge, px(f.x, f.y, f.w, o));
        draw::rect(*icon, k.edge, px(f.x, f.y + f.h - o, f.w, o));
        draw::rect(*icon, k.edge, px(f.x, f.y, o, f.h));
        draw::rect(*icon, k.edge, px(f.x + f.w - o, f.y, o, f.h));
    }
    return icon;
}

namespace {

// ---- SVG: the same layout as cairo paths ----

void set_colour(cairo_t* cr, const Color& c) {
    cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0);
}

void rounded(cairo_t* cr, const Box& b, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, b.x + b.w - r, b.y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, b.x + b.w - r, b.y + b.h - r, r, 0, M_PI / 2);
    cairo_arc(cr, b.x + r, b.y + b.h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, b.x + r, b.y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

}  // namespace

bool write_app_icon_svg(const std::filesystem::path& file) {
    // Drawn on a 256-unit square; the theme scales it to any size.
    constexpr double SIZE = 256;
    const Emblem e = layout(SIZE, false);
    const Inks k = inks();
    cairo_surface_t* svg = cairo_svg_surface_create(file.c_str(), SIZE, SIZE);
    cairo_svg_surface_set_document_unit(svg, CAIRO_SVG_UNIT_PX);
    cairo_t* cr = cairo_create(svg);
    rounded(cr, e.tile, e.radius);
    set_colour(cr, k.tile);
    cairo_fill_preserve(cr);
    set_colour(cr, k.tile_edge);
    cairo_set_line_width(cr, e.border);
    cairo_stroke(cr);

    set_colour(cr, k.pole);
    const double x = e.pole_x + e.pole_w / 2;
    cairo_rectangle(cr, e.pole_x, e.pole_top, e.pole_w, e.pole_bottom - e.pole_top);
    cairo_fill(cr);
    cairo_arc(cr, x, e.pole_top, e.pole_w * 0.9, 0, 2 * M_PI);
    cairo_fill(cr);

    for (int i = 0; i < e.cols; ++i)
        for (int j = 0; j < e.rows; ++j) {
            set_colour(cr, (i + j) % 2 == 0 ? k.light : k.dark);
            cairo_rectangle(cr, e.flag.x + i * e.cell, e.flag.y + j * e.cell, e.cell, e.cell);
            cairo_fill(cr);
        }
    const double o = e.outline;
    set_colour(cr, k.edge);
    cairo_set_line_width(cr, o);
    cairo_rectangle(cr, e.flag.x + o / 2, e.flag.y + o / 2, e.flag.w - o, e.flag.h - o);
    cairo_stroke(cr);

    cairo_destroy(cr);
    cairo_surface_finish(svg);
    const bool ok = cairo_surface_status(svg) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(svg);
    return ok;
}

}  // namespace kestavo
