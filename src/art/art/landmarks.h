#pragma once
// The 26 landmark shapes that stand on a city's centre tile.

#include <array>
#include <string_view>

#include "shell/surface.h"

namespace kestavo::art {

enum class LandmarkShape {
    Spire,
    Clock,
    Lattice,
    Needle,
    NeedlePod,
    Burj,
    Dome,
    Casino,
    Fountain,
    Church,
    Trident,
    Blade,
    Pearl,
    Pearl1,
    Arch,
    Pyramid,
    Temple,
    CrownTower,
    Antenna,
    Palm,
    Bridge,
    Gables,
    Basilica,
    Minarets,
    Sails,
    Mountain,
};

// Every shape with its key ("spire", "clock" ...), in table order.
struct LandmarkEntry {
    LandmarkShape shape;
    std::string_view key;
};
extern const std::array<LandmarkEntry, 26> LANDMARK_SHAPES;

// Draws `shape` standing on (cx, cy). Its trim is GOLD when `gilded` (the player owns the
// city's flagship), else the city accent.
void draw_landmark(Surface& s, LandmarkShape shape, double cx, double cy, const Color& accent,
                   bool gilded);

// How far above its tile centre a landmark's pin stands.
inline constexpr int LANDMARK_TOP = 104;

}  // namespace kestavo::art
