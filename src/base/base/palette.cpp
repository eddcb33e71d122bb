/*
 * Holds the two colour tables and the one current palette that drawing code reads. apply_theme
 * copies a whole table into g_current and sets the matching name in g_theme, so the two change
 * together. pal and palette_color both read g_current, so their answers follow the last
 * apply_theme call. text_on and dim use no shared state and work on whatever colour they are
 * given.
 */
#include "base/palette.h"

#include <string_view>

namespace kestavo {

// Designated initialisers must follow the field order, which KESTAVO_PALETTE_NAMES sets. A name
// left out here would still compile and come out as the default black.
const Palette LIGHT_PALETTE = {
    .BG = {243, 245, 248},
    .BG_TOP = {247, 249, 251},
    .BG_BOT = {238, 241, 245},
    .BG_PANEL = {255, 255, 255},
    .BG_PANEL_HI = {246, 248, 251},
    .BG_INSET = {241, 244, 248},
    .HEADER_TOP = {255, 255, 255},
    .HEADER_BOT = {249, 251, 253},
    .BORDER = {224, 228, 235},
    .BORDER_HI = {197, 204, 215},
    .GRID = {230, 234, 240},
    .TEXT = {18, 24, 34},
    .TEXT_MUTED = {92, 102, 118},
    .TEXT_DIM = {150, 159, 173},
    .ACCENT = {30, 60, 98},
    .ACCENT_HI = {44, 84, 130},
    .GOLD = {154, 122, 58},
    .GREEN = {38, 120, 82},
    .BLUE = {48, 92, 148},
    .PURPLE = {112, 92, 150},
    .CYAN = {46, 122, 134},
    .RED = {178, 56, 50},
    .CITY_SKY_TOP = {231, 235, 241},
    .CITY_SKY_BOT = {244, 247, 250},
    .CITY_ROAD = {205, 211, 220},
    .CITY_ROAD_EDGE = {221, 226, 233},
    .CITY_PARK = {196, 216, 200},
    .CITY_TREE = {138, 178, 148},
    .CITY_B_TOP = {237, 241, 246},
    .CITY_B_LEFT = {196, 204, 216},
    .CITY_B_RIGHT = {217, 223, 231},
};

const Palette DARK_PALETTE = {
    .BG = {16, 20, 27},
    .BG_TOP = {20, 25, 33},
    .BG_BOT = {13, 17, 23},
    .BG_PANEL = {25, 31, 41},
    .BG_PANEL_HI = {34, 42, 54},
    .BG_INSET = {20, 25, 33},
    .HEADER_TOP = {23, 29, 38},
    .HEADER_BOT = {17, 22, 30},
    .BORDER = {45, 54, 68},
    .BORDER_HI = {77, 89, 107},
    .GRID = {35, 43, 55},
    .TEXT = {228, 233, 241},
    .TEXT_MUTED = {150, 160, 177},
    .TEXT_DIM = {101, 111, 128},
    .ACCENT = {92, 148, 230},
    .ACCENT_HI = {128, 178, 246},
    .GOLD = {212, 173, 100},
    .GREEN = {66, 190, 133},
    .BLUE = {108, 158, 226},
    .PURPLE = {166, 148, 216},
    .CYAN = {96, 180, 198},
    .RED = {228, 94, 90},
    .CITY_SKY_TOP = {17, 22, 30},
    .CITY_SKY_BOT = {27, 34, 44},
    .CITY_ROAD = {39, 47, 60},
    .CITY_ROAD_EDGE = {53, 62, 78},
    .CITY_PARK = {40, 66, 52},
    .CITY_TREE = {56, 104, 74},
    .CITY_B_TOP = {57, 67, 84},
    .CITY_B_LEFT = {33, 40, 51},
    .CITY_B_RIGHT = {45, 54, 68},
};

// The index is the only link to an entry, so reordering changes the colour behind a stored
// position.
const std::array<TeamColor, 16> TEAM_COLORS = {{
    {"Scarlet", {222, 45, 45}},
    {"Azure", {40, 120, 235}},
    {"Emerald", {35, 185, 110}},
    {"Sunflower", {240, 195, 55}},
    {"Violet", {160, 95, 235}},
    {"Cyan", {45, 200, 215}},
    {"Orange", {245, 130, 40}},
    {"Silver", {200, 205, 215}},
    {"Forest", {38, 110, 78}},
    {"Navy", {28, 54, 105}},
    {"Bronze", {176, 130, 45}},
    {"Rose", {226, 96, 134}},
    {"Onyx", {44, 42, 40}},
    {"Ivory", {243, 238, 226}},
    {"Copper", {188, 98, 52}},
    {"Slate", {108, 122, 138}},
}};

namespace {

// The palette starts out light; the shell applies dark before the window opens.
Palette g_current = LIGHT_PALETTE;
std::string g_theme = "light";

}  // namespace

// The reference stays bound to g_current while apply_theme overwrites its contents. A Color copied
// out of it keeps the old theme's value.
const Palette& pal() {
    return g_current;
}
const std::string& CURRENT_THEME() {
    return g_theme;
}

std::optional<Color> palette_color(std::string_view name) {
#define KESTAVO_LOOKUP(n) \
    if (name == #n) return g_current.n;
    // Expands to one comparison per palette name, so "BG_TOP" matches exactly and "bg_top" gives
    // nullopt. A name added to the list is found here without further work.
    KESTAVO_PALETTE_NAMES(KESTAVO_LOOKUP)
#undef KESTAVO_LOOKUP
    return std::nullopt;
}

void apply_theme(std::string_view name) {
    if (name == "dark") {
        g_current = DARK_PALETTE;
        g_theme = "dark";
    } else {
        g_current = LIGHT_PALETTE;
        g_theme = "light";
    }
}

Color text_on(const Color& c) {
    // Weighted brightness on a 0 to 255 scale; alpha plays no part. The dark palette's GOLD gives
    // about 176 and gets dark ink, its ACCENT about 141 and gets light ink.
    double luma = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
    return luma > 150 ? Color(30, 26, 20) : Color(250, 247, 240);
}

Color dim(const Color& c, int amount) {
    auto d = [amount](int v) { return v - amount < 0 ? 0 : v - amount; };
    // The four-argument constructor sets has_alpha, so each case keeps the flag as it was. An
    // amount of 60 turns {30, 60, 98} into {0, 0, 38}.
    if (c.has_alpha) return Color(d(c.r), d(c.g), d(c.b), d(c.a));
    return Color(d(c.r), d(c.g), d(c.b));
}

}  // namespace kestavo
