#pragma once
// The twenty team emblems: drawn in three tones of the livery colour plus an
// ink, rendered at three times their size and smoothed down once, then cached.

#include <array>
#include <string>
#include <string_view>

#include "shell/surface.h"

namespace kestavo {

struct LogoInfo {
    const char* key;
    const char* name;
};

// In picker order.
inline constexpr std::array<LogoInfo, 20> LOGOS = {{
    {"shield", "Shield"}, {"chevron", "Chevrons"}, {"star", "Star"},       {"bolt", "Bolt"},
    {"wing", "Wing"},     {"hexagon", "Hex"},      {"diamond", "Diamond"}, {"roundel", "Roundel"},
    {"crown", "Crown"},   {"flag", "Flag"},        {"arrow", "Arrow"},     {"mono", "Monogram"},
    {"globe", "Globe"},   {"laurel", "Laurel"},    {"phoenix", "Phoenix"}, {"orbit", "Orbit"},
    {"summit", "Summit"}, {"anchor", "Anchor"},    {"key", "Key"},         {"stripes", "Stripes"},
}};

inline constexpr std::array<std::string_view, 20> LOGO_KEYS = {
    "shield",  "chevron", "star",   "bolt",   "wing", "hexagon", "diamond",
    "roundel", "crown",   "flag",   "arrow",  "mono", "globe",   "laurel",
    "phoenix", "orbit",   "summit", "anchor", "key",  "stripes",
};

inline constexpr size_t LOGO_CACHE_MAX = 512;

// Draws emblem `key` centred on the logical point (cx, cy), covering a 2r square, in
// livery colour `col`. Unknown keys draw the monogram of `initial`.
void draw_logo(Surface& surface, std::string_view key, double cx, double cy, double r,
               const Color& col, std::string_view initial = "R");

// The finished image for a real half-size R (2R x 2R), from the cache.
SurfacePtr logo_image(std::string_view key, int real_half, const Color& col,
                      std::string_view initial = "R");
// The working square an emblem is drawn on before smoothing: three times the image, at least 64.
inline int logo_working_size(int real_half) {
    return real_half * 6 > 64 ? real_half * 6 : 64;
}
// The emblem rendered onto a transparent d x d surface, before smoothing.
SurfacePtr render_logo(std::string_view key, int d, const Color& col, std::string_view letter);
// The monogram letter: first character of the trimmed initial in capitals, "R" when blank.
std::string monogram_letter(std::string_view initial);
// Whether `key` names one of the twenty emblems.
bool is_logo_key(std::string_view key);

// Empties the logo cache (the theme switch calls this).
void clear_logo_cache();
size_t logo_cache_size();

}  // namespace kestavo
