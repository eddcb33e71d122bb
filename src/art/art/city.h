#pragma once
// A city as an isometric picture: a 12 x 12 plan of roads, parks, water, sand and buildings
// around the landmark on the centre tile, painted back to front over a sky and a backdrop.
// The plan is seeded by the city key and the scenery by "{key}:scenery", so a city looks
// the same on every visit.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "art/city_paint.h"
#include "art/landmarks.h"
#include "shell/surface.h"

namespace kestavo::art {

inline constexpr int CITY_W = 880;
inline constexpr int CITY_H = 330;
inline constexpr int GRID_N = 12;
inline constexpr int LANDMARK_TILE = 5;

enum class Heights { Towers, Mixed, Low };
enum class Water { None, Edge, Canals };

struct CityStyle {
    std::string_view key;
    LandmarkShape landmark;
    Heights heights;
    int block;
    double park_share;
    Water water;
    Backdrop backdrop;
    TreeKind trees;
    bool beach;
    bool boats;
};
extern const std::array<CityStyle, 27> CITY_STYLES;
// The style of a city; nullptr for an unknown key.
const CityStyle* city_style(std::string_view key);

enum class TileKind { Road, Park, Water, Sand, Building, Landmark };

struct Tile {
    TileKind kind = TileKind::Road;
    int storeys = 0;      // buildings
    bool glass = false;   // buildings
    bool ripple = false;  // water
};

// The top point of a landmark or building tile, where pins stand.
struct TileTop {
    int i, j;
    PointF top;
};

struct CityPlan {
    std::array<std::array<Tile, GRID_N>, GRID_N> tiles;  // [i][j]
    std::vector<TileTop> tops;                           // sorted by (i, j)
};

// Tile (i, j)'s centre in picture coordinates.
PointF tile_centre(int i, int j);
// The plan of a known city (empty-roads plan for an unknown one).
CityPlan plan_city(std::string_view key);

// Paints the whole picture (CITY_W x CITY_H logical) onto `s` at its origin.
void paint_city(Surface& s, std::string_view key, const Color& accent, bool flagship_owned);
// The picture as an opaque surface drawn at `scale` times its logical size, rendered on a
// miss and cached by (city, flagship owned, theme, scale).
SurfacePtr city_picture(std::string_view key, const Color& accent, bool flagship_owned, int scale);

}  // namespace kestavo::art
