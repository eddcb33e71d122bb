#pragma once
// The game's look: the logical screen, corner radii, the two colour palettes
// and the livery colours. Lives in the base library so art, screens and the
// rules' colour names share one source.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestavo {

inline constexpr int SCREEN_W = 1280;
inline constexpr int SCREEN_H = 800;
inline constexpr int SS = 2;
inline constexpr int FPS = 60;
inline constexpr int PANEL_RADIUS = 4;
inline constexpr int BTN_RADIUS = 4;

// An RGB colour with an optional alpha channel (as the palette and draw calls
// use them).
struct Color {
    int r = 0, g = 0, b = 0, a = 255;
    bool has_alpha = false;

    constexpr Color() = default;
    constexpr Color(int r_, int g_, int b_) : r(r_), g(g_), b(b_) {}
    constexpr Color(int r_, int g_, int b_, int a_) : r(r_), g(g_), b(b_), a(a_), has_alpha(true) {}
    constexpr Color with_alpha(int alpha) const { return Color(r, g, b, alpha); }
    constexpr bool operator==(const Color& o) const {
        return r == o.r && g == o.g && b == o.b && a == o.a && has_alpha == o.has_alpha;
    }
};

// a + (b - a) x t per channel, each truncated toward zero: the one colour blend of the game.
constexpr Color mix(const Color& a, const Color& b, double t) {
    auto ch = [t](int x, int y) { return static_cast<int>(x + (y - x) * t); };
    return Color(ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b));
}

// Every palette colour name, in table order.
// clang-format off
#define KESTAVO_PALETTE_NAMES(X)                                                              \
    X(BG) X(BG_TOP) X(BG_BOT) X(BG_PANEL) X(BG_PANEL_HI) X(BG_INSET) X(HEADER_TOP)           \
    X(HEADER_BOT) X(BORDER) X(BORDER_HI) X(GRID) X(TEXT) X(TEXT_MUTED) X(TEXT_DIM) X(ACCENT) \
    X(ACCENT_HI) X(GOLD) X(GREEN) X(BLUE) X(PURPLE) X(CYAN) X(RED) X(CITY_SKY_TOP)           \
    X(CITY_SKY_BOT) X(CITY_ROAD) X(CITY_ROAD_EDGE) X(CITY_PARK) X(CITY_TREE) X(CITY_B_TOP)   \
    X(CITY_B_LEFT) X(CITY_B_RIGHT)
// clang-format on

struct Palette {
#define KESTAVO_FIELD(n) Color n;
    KESTAVO_PALETTE_NAMES(KESTAVO_FIELD)
#undef KESTAVO_FIELD
};

inline constexpr int PALETTE_SIZE = 31;

extern const Palette LIGHT_PALETTE;
extern const Palette DARK_PALETTE;

// The colours in force. Screens read them at the moment they draw.
const Palette& pal();
// "light" or "dark".
const std::string& CURRENT_THEME();
// A palette colour by its name; nullopt for an unknown name.
std::optional<Color> palette_color(std::string_view name);

// Makes `name`'s palette current ("light" for anything that is not a theme).
// Flushes nothing.
void apply_theme(std::string_view name);

// Dark ink on light backgrounds, light ink on dark ones.
Color text_on(const Color& c);
// Every channel (alpha too, when present) lowered by `amount`, floored at 0.
Color dim(const Color& c, int amount = 60);

struct TeamColor {
    const char* name;
    Color color;
};
extern const std::array<TeamColor, 16> TEAM_COLORS;

}  // namespace kestavo
