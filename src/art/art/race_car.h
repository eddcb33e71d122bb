#pragma once
// The side view of an open-wheel race car, drawn from flat shapes in design units (the car
// is 520 units long, about 105 tall) and scaled to the width asked for. The car faces right.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "record/models.h"
#include "shell/surface.h"

namespace kestavo::art {

// Livery styles, wheel finishes, halo and wing colour choices; the first is the default.
inline constexpr std::array<std::string_view, 7> CAR_STYLES{"SLEEK",  "STRIPE", "GT",   "APEX",
                                                            "CARBON", "FADE",   "RETRO"};
inline constexpr std::array<std::string_view, 4> RIM_STYLES{"SILVER", "DARK", "GOLD", "BODY"};
inline constexpr std::array<std::string_view, 3> HALO_STYLES{"DARK", "BODY", "ACCENT"};
inline constexpr std::array<std::string_view, 3> WING_STYLES{"BODY", "ACCENT", "DARK"};

inline constexpr Color CAR_CARBON(38, 41, 48);

// Everything the drawing depends on.
struct RaceCarLook {
    Color paint;
    std::string style = "SLEEK";
    std::string logo;     // emblem key; no emblem when empty
    std::string initial;  // the team name, for the monogram emblem
    std::optional<Color> accent;
    int number = 0;  // 0 = no roundel
    std::string rim = "SILVER";
    std::string halo = "DARK";
    std::string wing = "BODY";
};

// A garage car's look: its own paint or the team's, its options, and its number (its own,
// else its place in the garage counting from 1).
RaceCarLook race_car_look(const Car& car, const Team& team, size_t place);
// The car's paint: its own colour, else the team's.
Color car_paint(const Car& car, const Team& team);
// The car's accent: its own, else the readable ink on the paint.
Color car_accent(const Car& car, const Team& team);
// The wheel colour of a finish (BODY and unknown finishes: the paint).
Color rim_color(std::string_view rim, const Color& paint);

// Design units to pixels for a car `width` pixels wide.
struct CarScale {
    explicit CarScale(double width) : s(width / 520.0) {}
    double s;

    int coord(double u) const { return static_cast<int>(u * s); }
    // A line width: never below 1 pixel.
    int line(double d) const;
    int radius(double r) const { return static_cast<int>(r * s); }
    // The racing-number roundel and the emblem: never below 6.
    int roundel() const;
    int number_font() const;
    int halo_width() const;
    // The picture's height: the car and its ground shadow.
    int height() const { return coord(108) + 2; }
};

// Draws the car with its top-left at logical (x, y), `width` logical pixels wide. On the
// supersampled canvas it is drawn at the canvas's full resolution; pictures are cached.
void draw_race_car(Surface& surface, double x, double y, int width, const RaceCarLook& look);
// The car drawn onto a new transparent surface `width` real pixels wide (no cache).
SurfacePtr render_race_car(int width, const RaceCarLook& look);
// The cache key of a look at a real width.
std::string race_car_key(int width, const RaceCarLook& look);

}  // namespace kestavo::art
