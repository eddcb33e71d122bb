#pragma once
// The racing campus drawn as an architect's isometric site plan: a gridded plot crossed by an
// avenue, six facility buildings that gain a storey band per level, the signature building
// with a new feature per level, set dressing, and the sheet's frame and annotations.
// The drawing hands back the buildings' click shapes in painting order.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/surface.h"

namespace kestavo::art {

// One building plot in grid units; heights in pixels.
struct CampusPlot {
    std::string_view key;
    double gx, gy;  // footprint origin
    double fw, fh;  // footprint size
    double base;    // height of a level-1 building is base + per_level
    double per_level;
    bool glass;
};

// The six facility plots in painting-tie order (also the schedule's order).
inline constexpr std::array<CampusPlot, 6> CAMPUS_PLOTS{{
    {"factory", 0.5, 0.5, 2.7, 2.5, 14, 6.0, false},
    {"design", 4.1, 0.6, 2.1, 2.1, 14, 9.0, false},
    {"wind", 7.3, 0.7, 3.0, 1.6, 9, 4.5, false},
    {"scout", 0.7, 4.6, 1.8, 1.8, 12, 7.5, false},
    {"durability", 3.9, 4.5, 2.2, 2.2, 13, 8.5, false},
    {"commercial", 7.1, 4.3, 2.6, 2.6, 16, 13.0, true},
}};
inline constexpr CampusPlot SIGNATURE_PLOT{"signature", 4.0, 7.4, 2.6, 1.7, 15, 8.5, false};
inline constexpr double CAMPUS_GX = 10.8, CAMPUS_GY = 9.6;  // plot size in grid units
inline constexpr int CAMPUS_TOP_LEVEL = 5;

// What the plan shows of one facility.
struct CampusFacility {
    std::string name;   // as the schedule names it ("Wind Tunnel")
    int64_t level = 0;  // 0 = planned; drawn within 0..5
};

// The signature building; level 0 while only its site exists.
struct CampusSignature {
    std::string name;
    int64_t level = 0;
    Color accent;  // its concept's colour (the site's outline is always GOLD)
};

struct CampusView {
    std::array<CampusFacility, 6> facilities;  // in CAMPUS_PLOTS order
    CampusSignature signature;
    Color team;             // the flags' colour
    std::string team_name;  // the title block's owner
};

// A clickable building outline and the plot it belongs to ("factory" ... or "signature").
struct CampusShape {
    std::string key;
    std::vector<PointF> polygon;
};

// The plan's accent for a plot key ("signature" gives GOLD; the building's own accent is the
// caller's).
Color campus_accent(std::string_view key);

// Where the grid point (gx, gy) at height gz lands on screen when the plan fills `panel`.
PointF campus_point(const Rect& panel, double gx, double gy, double gz = 0);

// The click shapes of the six buildings and the signature, in painting order (back to front):
// a facility's roof (its footprint while planned), the signature's outline (its site before).
std::vector<CampusShape> campus_shapes(const Rect& panel, const CampusView& view);

// Draws the whole sheet into `panel`; returns campus_shapes().
std::vector<CampusShape> draw_campus(Surface& s, const Rect& panel, const CampusView& view);
// The same, keeping everything inside the panel's border as one picture between frames
// (keyed by every value the drawing uses, the theme included).
std::vector<CampusShape> draw_campus_cached(Surface& s, const Rect& panel, const CampusView& view);

// The dashes of the line a-b: `dash` long, `gap` apart, the last one cut at b; none for a
// line shorter than one pixel.
std::vector<std::pair<PointF, PointF>> dash_segments(PointF a, PointF b, double dash, double gap);

}  // namespace kestavo::art
