// kestavo-icon: draws the application icon, the game's checkered-flag emblem on a dark
// tile, as PNG files for the hicolor icon theme and as one scalable SVG.
//   kestavo-icon OUT_DIR NAME SIZE...   writes OUT_DIR/SIZExSIZE/apps/NAME.png
//                                       and OUT_DIR/scalable/apps/NAME.svg

#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/palette.h"
#include "shell/app_icon.h"
#include "shell/surface.h"

using namespace kestavo;

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: kestavo-icon OUT_DIR NAME SIZE...\n");
        return 2;
    }
    // Set once before any drawing, so the PNGs and the SVG are made under the same theme.
    apply_theme("dark");
    const std::filesystem::path out_dir = argv[1];
    const std::string name = argv[2];
    std::vector<int> sizes;
    // All sizes are checked before the first file is written, so a bad one leaves no partial set.
    // Text that is not a number reads as 0 and fails the lower bound.
    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 8 || size > 1024) {
            std::fprintf(stderr, "kestavo-icon: size '%s' is not between 8 and 1024\n", argv[i]);
            return 2;
        }
        sizes.push_back(size);
    }
    for (const int size : sizes) {
        const std::string n = std::to_string(size);
        const std::filesystem::path dir = out_dir / (n + "x" + n) / "apps";
        // With an error code the call does not throw, and an existing directory is no error. The
        // code is looked at together with the PNG result, so both failures share one message.
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        const std::filesystem::path file = dir / (name + ".png");
        SurfacePtr img = draw_app_icon(size);
        cairo_surface_flush(img->cairo_surface());
        if (ec || cairo_surface_write_to_png(img->cairo_surface(), file.c_str()) !=
                      CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "kestavo-icon: could not write %s\n", file.c_str());
            // Stops at the first failure; icons already written for earlier sizes stay on disk.
            return 1;
        }
    }
    const std::filesystem::path dir = out_dir / "scalable" / "apps";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::filesystem::path file = dir / (name + ".svg");
    if (ec || !write_app_icon_svg(file)) {
        std::fprintf(stderr, "kestavo-icon: could not write %s\n", file.c_str());
        return 1;
    }
    return 0;
}
