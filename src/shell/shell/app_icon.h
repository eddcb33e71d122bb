#pragma once
// The application's icon: the game's checkered-flag emblem on a dark tile, drawn crisp at any
// pixel size (the window's icon and the packaged PNGs) or as one scalable SVG.

#include <filesystem>

#include "shell/surface.h"

namespace kestavo {

// The icon SIZE pixels square, every check of the flag on whole pixels, in the palette in force.
SurfacePtr draw_app_icon(int size);
// The same layout as an SVG file; false when it could not be written.
bool write_app_icon_svg(const std::filesystem::path& file);

}  // namespace kestavo
