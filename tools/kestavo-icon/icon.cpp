// kestavo-icon: draws the application icon, the game's checkered-flag emblem on a dark
// tile, as PNG files for the hicolor icon theme.
//   kestavo-icon OUT_DIR NAME SIZE...   writes OUT_DIR/SIZExSIZE/apps/NAME.png

#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/palette.h"
#include "shell/draw.h"
#include "shell/fx.h"
#include "shell/logos.h"
#include "shell/surface.h"

using namespace kestavo;

namespace {

// Drawn large and smoothed down, so edges stay smooth without going soft.
constexpr int WORK = 4;
// Below this the emblem's five checks a row blur to grey: a few whole-pixel checks read as a flag.
constexpr int SMALL = 48;

void draw_pixel_flag(Surface& s, int size) {
    const Palette& p = pal();
    const int cell = size / 8, fx = size * 3 / 8, fy = size * 3 / 16;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j)
            draw::rect(s, (i + j) % 2 == 0 ? p.TEXT : p.BG,
                       Rect{fx + i * cell, fy + j * cell, cell, cell});
    const int pole = size / 16;
    draw::rect(s, p.GOLD, Rect{fx - 2 * pole, fy - 1, pole, size - 2 * fy + 1});
}

SurfacePtr draw_icon(int size) {
    const Palette& p = pal();
    const int d = size * WORK;
    SurfacePtr work = Surface::make(d, d, true);
    // The tile leaves a margin, as other icons in the theme do.
    const int inset = d / 16;
    const Rect tile{inset, inset, d - 2 * inset, d - 2 * inset};
    const int radius = tile.w / 5;
    draw::rect(*work, p.BG_PANEL, tile, 0, radius);
    draw::rect(*work, p.BORDER_HI, tile, std::max(1, d / 64), radius);
    if (size >= SMALL) {
        // The title screen's emblem: a checkered flag flying from a gold pole. The flag spans
        // 0.7 r either side of its centre; flag and pole together sit centred on the tile.
        const double r = tile.w * 0.32, cx = d / 2.0 + r * 0.04, cy = d / 2.0 - r * 0.3;
        const double pole_x = cx - r * 0.78, pole_w = std::max(2.0, d / 28.0);
        draw::line(*work, p.GOLD, PointF(pole_x, cy - r * 0.95), PointF(pole_x, cy + r * 1.55),
                   static_cast<int>(pole_w));
        draw::circle(*work, p.GOLD, PointF(pole_x, cy - r * 0.95), pole_w * 0.9);
        draw_logo(*work, "flag", cx, cy, r, p.TEXT);
    }
    SurfacePtr icon = scale_smooth(*work, size, size);
    if (size < SMALL) draw_pixel_flag(*icon, size);
    return icon;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: kestavo-icon OUT_DIR NAME SIZE...\n");
        return 2;
    }
    apply_theme("dark");
    const std::filesystem::path out_dir = argv[1];
    const std::string name = argv[2];
    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 8 || size > 1024) {
            std::fprintf(stderr, "kestavo-icon: size '%s' is not between 8 and 1024\n", argv[i]);
            return 2;
        }
        const std::string px = std::to_string(size);
        const std::filesystem::path dir = out_dir / (px + "x" + px) / "apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        const std::filesystem::path file = dir / (name + ".png");
        SurfacePtr img = draw_icon(size);
        cairo_surface_flush(img->cairo_surface());
        if (ec || cairo_surface_write_to_png(img->cairo_surface(), file.c_str()) !=
                      CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "kestavo-icon: could not write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
