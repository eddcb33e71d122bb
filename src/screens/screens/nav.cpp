/*
 * Draws the tab bar's icons from plain shapes and keeps the table that joins a tab's label, icon
 * and target screen. The icon functions share one signature, so the table stores them as plain
 * function pointers, and they paint around a given centre point instead of a fixed place. The two
 * lookups scan the table, one by enum value and one by screen name, and return pointers into it,
 * which stay valid because the table is a constant with static storage.
 */
#include "screens/nav.h"

#include <cmath>

#include "base/palette.h"
#include "shell/draw.h"
#include "shell/text.h"

namespace kestavo {

namespace {

// Floors before the cast, because a plain cast rounds towards zero: -0.5 becomes -1 here, not 0,
// so shapes keep their spacing on both sides of the origin.
Rect box(double x, double y, int w, int h) {
    return Rect{static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), w, h};
}

void icon_hq(Surface& s, double cx, double cy, const Color& col) {
    draw::polygon(s, col, {PointF(cx - 8, cy), PointF(cx, cy - 8), PointF(cx + 8, cy)});
    draw::rect(s, col, box(cx - 6, cy, 12, 8));
}

void icon_facilities(Surface& s, double cx, double cy, const Color& col) {
    draw::rect(s, col, box(cx - 8, cy - 3, 7, 11));
    draw::rect(s, col, box(cx + 1, cy - 8, 7, 16));
}

void icon_cars(Surface& s, double cx, double cy, const Color& col) {
    draw::rect(s, col, box(cx - 9, cy - 3, 18, 6), 0, 3);
    draw::circle(s, col, PointF(cx - 5, cy + 5), 3);
    draw::circle(s, col, PointF(cx + 5, cy + 5), 3);
}

void icon_drivers(Surface& s, double cx, double cy, const Color& col) {
    draw::circle(s, col, PointF(cx, cy), 8);
    // The notch is painted over the disc in the panel colour, so it reads as a gap only on a
    // BG_PANEL background.
    draw::rect(s, pal().BG_PANEL, box(cx - 1, cy - 3, 10, 5), 0, 2);
}

void icon_staff(Surface& s, double cx, double cy, const Color& col) {
    draw::circle(s, col, PointF(cx - 4, cy - 4), 4);
    draw::circle(s, col, PointF(cx + 5, cy - 2), 3);
    draw::polygon(s, col, {PointF(cx - 10, cy + 8), PointF(cx - 4, cy), PointF(cx + 2, cy + 8)});
    draw::polygon(s, col, {PointF(cx + 1, cy + 8), PointF(cx + 5, cy + 2), PointF(cx + 9, cy + 8)});
}

void icon_sales(Surface& s, double cx, double cy, const Color& col) {
    draw::polygon(s, col,
                  {PointF(cx - 9, cy), PointF(cx - 2, cy - 7), PointF(cx + 9, cy - 7),
                   PointF(cx + 9, cy + 7), PointF(cx - 2, cy + 7)});
    draw::circle(s, pal().BG_PANEL, PointF(cx - 2, cy), 2);
}

void icon_season(Surface& s, double cx, double cy, const Color& col) {
    draw::rect(s, col, box(cx - 8, cy - 8, 2, 17));
    // Of the 3 x 2 cells only those with an even i + j are filled, (0,0), (1,1) and (2,0), which
    // gives a chequered pattern.
    for (int i = 0; i <= 2; ++i)
        for (int j = 0; j <= 1; ++j)
            if ((i + j) % 2 == 0) draw::rect(s, col, box(cx - 4 + 5 * i, cy - 8 + 5 * j, 5, 5));
}

void icon_world(Surface& s, double cx, double cy, const Color& col) {
    draw::circle(s, col, PointF(cx, cy), 8, 2);
    draw::ellipse(s, col, box(cx - 4, cy - 8, 8, 16), 1);
    draw::line(s, col, PointF(cx - 8, cy), PointF(cx + 8, cy), 1);
}

void icon_chairman(Surface& s, double cx, double cy, const Color& col) {
    draw::circle(s, col, PointF(cx, cy), 8, 2);
    draw_text(s, "$", PointF(cx, cy), {.size = 12, .color = col, .bold = true, .center = true});
}

}  // namespace

// The row count is part of the type: one row too many does not compile, while a missing row would
// leave an empty entry with a null icon pointer.
const std::array<NavTab, 9> NAV = {{
    {"HQ", ScreenId::Hq, icon_hq},
    {"FACILITIES", ScreenId::Facilities, icon_facilities},
    {"CARS", ScreenId::Cars, icon_cars},
    {"DRIVERS", ScreenId::Drivers, icon_drivers},
    {"STAFF", ScreenId::Staff, icon_staff},
    {"SALES", ScreenId::Sales, icon_sales},
    {"SEASON", ScreenId::Season, icon_season},
    {"WORLD", ScreenId::World, icon_world},
    {"CHAIRMAN", ScreenId::Chairman, icon_chairman},
}};

const NavTab* find_nav_tab(ScreenId screen) {
    for (const NavTab& t : NAV)
        if (t.screen == screen) return &t;
    return nullptr;
}

const NavTab* find_nav_screen(std::string_view screen) {
    for (const NavTab& t : NAV)
        if (screen_name(t.screen) == screen) return &t;
    return nullptr;
}

}  // namespace kestavo
