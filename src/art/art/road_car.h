#pragma once
// Side-profile road cars for the sales screen: six body styles drawn in a 220 x 92 design
// space (nose to the right), rendered three times oversampled, smoothed down and cached.

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "shell/surface.h"

namespace kestavo::art {

inline constexpr double CAR_DESIGN_W = 220;
inline constexpr double CAR_DESIGN_H = 92;
inline constexpr size_t CAR_CACHE_MAX = 64;

// The six body styles, in catalogue order.
inline constexpr std::string_view CAR_BODIES[] = {"SEDAN", "COUPE",      "SUV",
                                                  "EV",    "SPORTS CAR", "LUXURY"};

// Paints a car `w` logical pixels wide with its top-left at (x, y). On a supersampled canvas
// the sprite goes straight onto the real pixels, so it is never enlarged. `detail` (beltline,
// charge port) defaults to the readable ink on `colour`. Unknown bodies draw as a SEDAN.
void draw_car(Surface& target, double x, double y, double w, std::string_view body,
              const Color& colour, std::optional<Color> detail = std::nullopt);

// The cached sprite `px_width` real pixels wide (what draw_car blits).
SurfacePtr car_sprite(std::string_view body, const Color& colour, std::optional<Color> detail,
                      int px_width);

// Paints every layer of the car directly onto `picture` (plain pixels), `w` pixels wide.
void render_car(Surface& picture, double x, double y, double w, std::string_view body,
                const Color& colour, std::optional<Color> detail = std::nullopt);

// A closed uniform Catmull-Rom curve through `points`, seven samples per segment.
std::vector<PointF> smooth_closed(std::span<const PointF> points);

// Sprites held by the cache (tests and benchmarks).
size_t car_cache_size();
void clear_car_cache();

}  // namespace kestavo::art
