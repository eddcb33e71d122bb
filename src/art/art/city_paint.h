#pragma once
// The pieces a city picture is painted from: isometric tiles and blocks, the decorations of
// water, sand and park tiles, trees, boats, parasols and the horizon backdrops. Sizes are
// logical pixels of the picture; (cx, cy) is a tile centre; colours come from the live palette
// or the city's accent, so every piece holds in both themes.

#include <cstdint>
#include <string_view>

#include "shell/surface.h"

namespace kestavo::art {

// A small deterministic generator: the same seed text gives the same draws on every run.
class SeededRandom {
  public:
    explicit SeededRandom(std::string_view seed);
    uint64_t next();
    double uniform();                    // [0, 1)
    double uniform(double a, double b);  // [a, b)
    int randint(int a, int b);           // [a, b] inclusive

  private:
    uint64_t s_;
};

// `c` mixed `percent` % towards white.
Color whiten(const Color& c, int percent);

enum class TreeKind { Round, Palm, Conifer, Cherry, Cypress };
enum class Backdrop { None, Fuji, Volcano, Alps, Peaks, Hills, Dunes };

inline constexpr int TILE_HALF_W = 28;
inline constexpr int TILE_HALF_H = 14;

void flat_tile(Surface& s, double cx, double cy, const Color& fill);
void flat_tile(Surface& s, double cx, double cy, const Color& fill, const Color& edge);
// A block `h` pixels tall with floor lines and an outlined roof.
void building_block(Surface& s, double cx, double cy, int h, const Color& top, const Color& left,
                    const Color& right);
// The faces of a glass building: the plain building colours tinted towards the accent.
struct Faces {
    Color top, left, right;
};
Faces plain_faces();
Faces glass_faces(const Color& accent);

Color water_color();
Color sand_color();
// A water tile; `ripple` adds the short highlight line.
void water_tile(Surface& s, double cx, double cy, bool ripple);
// A sand tile with foam along its lower edges.
void sand_tile(Surface& s, double cx, double cy);
void park_tile(Surface& s, double cx, double cy);

void tree(Surface& s, TreeKind kind, double cx, double cy);
// A sailboat, or a canal barge, floating at (cx, cy).
void boat(Surface& s, double cx, double cy, bool barge);
void parasol(Surface& s, double cx, double cy, const Color& accent);

// The horizon behind the tiles, `w` pixels wide, drawn with the scenery generator.
void backdrop(Surface& s, Backdrop kind, int w, SeededRandom& rng);
// Cape Town's flat-topped mountain.
void table_mountain(Surface& s, int w);
// A cosine arch standing on `base`; traced along its curve in `trace` when given.
void cosine_arch(Surface& s, double cx, double base, double rx, double ry, const Color& fill,
                 const Color* trace = nullptr);

}  // namespace kestavo::art
