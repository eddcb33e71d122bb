/*
 * Paints one fixed page of samples so that colours, shapes and text can be checked by eye. Each
 * draw lays out three bands at constant coordinates, with swatches at the top, primitives from y =
 * 236 and money texts from y = 500, then adds the pointer position. The page keeps no state of its
 * own, and the bands don't measure one another, so a band that grows can run into the next.
 */
#include "screens/diagnostic.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "base/money_text.h"
#include "shell/draw.h"
#include "shell/text.h"

namespace kestavo {

namespace {

// Each palette name is turned into a string by the macro, so the order follows the palette's list.
// Too many names for PALETTE_SIZE would not compile; too few would leave null pointers at the end.
constexpr std::array<const char*, PALETTE_SIZE> kNames = {
#define KESTAVO_NAME(n) #n,
    KESTAVO_PALETTE_NAMES(KESTAVO_NAME)
#undef KESTAVO_NAME
};

void swatches(Surface& s) {
    draw_text(s, "PALETTE  " + CURRENT_THEME(), PointF(24, 16),
              {.size = 11, .color = pal().GOLD, .bold = true, .tracking = 3});
    // Eight swatches to a row. Index 10, for example, is column 2 of row 1, at x = 24 + 308 = 332
    // and y = 36 + 46 = 82.
    for (int i = 0; i < PALETTE_SIZE; ++i) {
        const int col = i % 8, row = i / 8;
        Rect r{24 + col * 154, 36 + row * 46, 34, 34};
        // The name comes from the palette's own list, which is why the lookup is dereferenced
        // without a test.
        draw::rect(s, *palette_color(kNames[i]), r, 0, 4);
        // The outline keeps a swatch visible when its colour is close to the background.
        draw::rect(s, pal().BORDER_HI, r, 1, 4);
        draw_text(s, kNames[i], PointF(r.right() + 8, r.y + 4), {.size = 11, .bold = true});
        const Color c = *palette_color(kNames[i]);
        draw_text(s, std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b),
                  PointF(r.right() + 8, r.y + 19),
                  {.size = 10, .color = pal().TEXT_MUTED, .mono = true});
    }
}

void primitives(Surface& s) {
    const Palette& p = pal();
    const int y0 = 236;
    draw_text(s, "PRIMITIVES", PointF(24, y0),
              {.size = 11, .color = p.GOLD, .bold = true, .tracking = 3});
    // One column for each outline width; width 0 fills the shape.
    const int widths[] = {0, 1, 2, 4};
    for (int i = 0; i < 4; ++i) {
        const int w = widths[i];
        const int x = 24 + i * 150, y = y0 + 22;
        draw_text(s, "width " + std::to_string(w), PointF(x, y),
                  {.size = 12, .color = p.TEXT_MUTED});
        draw::rect(s, p.ACCENT, {x, y + 20, 60, 40}, w);
        draw::rect(s, p.GREEN, {x + 70, y + 20, 60, 40}, w, 10);
        // Two corners override the common radius of 12 with 0, which shows that corners can be set
        // one by one.
        draw::rect(s, p.GOLD, {x, y + 70, 60, 40}, w, 12, {.top_left = 0, .bottom_right = 0});
        draw::circle(s, p.RED, PointF(x + 100, y + 90), 20, w);
        draw::ellipse(s, p.PURPLE, {x, y + 120, 130, 36}, w);
        draw::polygon(s, p.CYAN,
                      {PointF(x, y + 200), PointF(x + 30, y + 165), PointF(x + 60, y + 200)}, w);
        draw::circle(s, p.BLUE, PointF(x + 100, y + 190), 16, w,
                     {.top_right = true, .bottom_left = true});
    }
    // Lines of several widths and a polyline.
    const int lx = 640, ly = y0 + 22;
    draw_text(s, "lines", PointF(lx, ly), {.size = 12, .color = p.TEXT_MUTED});
    // Widths 1 to 5, once as level lines and once as a fan from a single point, so slanted strokes
    // can be compared with straight ones.
    for (int i = 0; i < 5; ++i) {
        draw::line(s, p.TEXT, PointF(lx, ly + 24 + i * 12), PointF(lx + 140, ly + 24 + i * 12),
                   i + 1);
        draw::line(s, p.ACCENT_HI, PointF(lx + 160, ly + 20), PointF(lx + 180 + i * 20, ly + 80),
                   i + 1);
    }
    draw::aaline(s, p.GOLD, PointF(lx, ly + 100), PointF(lx + 280, ly + 130));
    const PointF zig[] = {{lx + 0.0, ly + 150.0},
                          {lx + 40.0, ly + 180.0},
                          {lx + 80.0, ly + 150.0},
                          {lx + 120.0, ly + 180.0},
                          {lx + 160.0, ly + 150.0}};
    // The flag is false here and leaves the zigzag open; the call below passes true, which joins
    // the last point to the first and makes a triangle.
    draw::lines(s, p.GREEN, false, zig, 3);
    draw::aalines(
        s, p.RED, true,
        {PointF(lx + 190, ly + 150), PointF(lx + 270, ly + 160), PointF(lx + 220, ly + 200)});
    // The arcs start at angle 0 and end at 90, 180, 270 and 360 degrees, so the last is a full
    // circle. Their widths run from 1 to 4.
    for (int i = 0; i < 4; ++i)
        draw::arc(s, p.PURPLE, {lx + 300 + i * 70, ly + 20, 60, 60}, 0,
                  std::numbers::pi * (0.5 + i * 0.5), i + 1);
    // Half-pixel points stay apart on the real raster.
    for (int i = 0; i < 10; ++i) {
        // A step of 3.5 puts every second triangle on a half pixel, and each tip lies half a pixel
        // from its base corners.
        double x = lx + 300 + i * 3.5;
        draw::polygon(s, p.TEXT,
                      {PointF(x, ly + 110), PointF(x + 1, ly + 110), PointF(x + 0.5, ly + 140)});
    }
}

void money_table(Surface& s) {
    const Palette& p = pal();
    const int x = 24, y0 = 500;
    draw_text(s, "MONEY", PointF(x, y0),
              {.size = 11, .color = p.GOLD, .bold = true, .tracking = 3});
    // The amounts include a fraction, negatives and values on or just below round thousands and
    // millions, where rounding and unit changes show. The largest, 2.5e18, still fits a signed
    // 64-bit integer.
    const double amounts[] = {0.5,     999,      1000,      2500, 3500,   999999,
                              1250000, -1234567, 999950000, 1e13, 2.5e18, -1250};
    int i = 0;
    for (double a : amounts) {
        // Fills downwards, six to a column: the eighth amount has index 7, so it goes to column 1,
        // row 1, at x = 444 and y = 550.
        const int col = i / 6, row = i % 6;
        const int cx = x + col * 420, cy = y0 + 24 + row * 26;
        char buf[64];
        // %g keeps six significant digits, so this label is rounded for some amounts: -1234567
        // appears as -1.23457e+06.
        std::snprintf(buf, sizeof buf, "%g", a);
        draw_text(s, buf, PointF(cx, cy), {.size = 14, .color = p.TEXT_MUTED, .mono = true});
        draw_text(s, money(a), PointF(cx + 250, cy), {.size = 14, .right = true, .mono = true});
        draw_text(s, money_short(a), PointF(cx + 260, cy),
                  {.size = 14, .color = p.ACCENT, .bold = true});
        ++i;
    }
    draw_text(s, "Serif headline, 30 px", PointF(900, y0 + 20),
              {.size = 30, .bold = true, .serif = true});
    draw_text(s, "Sans body text at 16 px", PointF(900, y0 + 64), {.size = 16});
    draw_text(s, "MONO 0123456789", PointF(900, y0 + 92), {.size = 16, .mono = true});
    draw_text(s, "centred", PointF(1000, y0 + 140), {.size = 18, .color = p.GREEN, .center = true});
    draw_text(s, "half alpha", PointF(900, y0 + 160), {.size = 18, .alpha = 128});
}

}  // namespace

void DiagnosticScreen::handle_event(const Event& e) {
    // Escape ends the whole game; it does not return to an earlier screen.
    if (e.type == EventType::KeyDown && e.key == SDLK_ESCAPE) game.quit();
}

void DiagnosticScreen::draw(Surface& s) {
    swatches(s);
    primitives(s);
    money_table(s);
    const Point m = game.pointer().position();
    draw_text(s, "mouse " + std::to_string(m.x) + "," + std::to_string(m.y), PointF(1256, 776),
              {.size = 12, .color = pal().TEXT_DIM, .right = true, .mono = true});
}

}  // namespace kestavo
