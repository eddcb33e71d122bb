// The race car: its scale rules, where the roundel and emblem go, and the colours the style
// and accent choices give.
#include "art/race_car.h"
#include "support/contrast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "base/palette.h"
#include "shell/canvas.h"

namespace kestavo::art {
namespace {

TEST(RaceCar, ScaleRulesKeepLinesAndTheRoundelVisibleWhenSmall) {
    const struct {
        double width;
        int line_1, line_3, roundel, font, halo;
    } cases[] = {
        {26, 1, 1, 6, 8, 2},      // a thumbnail: every floor applies
        {104, 1, 1, 6, 8, 2},     // s = 0.2
        {500, 1, 2, 10, 12, 3},   // the car card
        {574, 1, 3, 12, 14, 4},   // the workshop preview
        {1040, 2, 6, 22, 26, 8},  // twice the design size
        {1148, 2, 6, 24, 28, 8},  // the workshop preview on the 2x canvas
    };
    for (const auto& c : cases) {
        const CarScale k(c.width);
        EXPECT_EQ(k.line(1), c.line_1) << c.width;
        EXPECT_EQ(k.line(3), c.line_3) << c.width;
        EXPECT_EQ(k.roundel(), c.roundel) << c.width;
        EXPECT_EQ(k.number_font(), c.font) << c.width;
        EXPECT_EQ(k.halo_width(), c.halo) << c.width;
        EXPECT_GE(k.line(0.1), 1) << c.width;
    }
}

// The colour at a design point of a car rendered `width` pixels wide.
Color at(const Surface& pic, int width, double u, double v) {
    const CarScale k(width);
    return pic.get_at(k.coord(u), k.coord(v));
}

bool same_rgb(const Color& a, const Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

TEST(RaceCar, FillsTheWidthAskedFor) {
    for (int w : {500, 574, 1148}) {
        const SurfacePtr pic = render_race_car(w, RaceCarLook{.paint = Color(30, 90, 200)});
        EXPECT_EQ(pic->real_width(), w);
        // Rear wing at the left edge, the front wing's endplate near the right edge.
        int left = w, right = -1;
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < pic->real_height(); ++y)
                if (pic->get_at(x, y).a > 200) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        EXPECT_LE(left, CarScale(w).coord(7)) << w;
        EXPECT_GE(right, CarScale(w).coord(503)) << w;
    }
}

TEST(RaceCar, NumberZeroDrawsNoRoundel) {
    const Color paint(30, 90, 200);
    const SurfacePtr none = render_race_car(500, RaceCarLook{.paint = paint, .number = 0});
    const SurfacePtr seven = render_race_car(500, RaceCarLook{.paint = paint, .number = 7});
    // At the roundel's rim (inside the ring, clear of the digit) the roundel shows the
    // readable ink; without a number the sidepod shows through.
    const Color ring = at(*seven, 500, 300 - 8, 58);
    EXPECT_TRUE(same_rgb(ring, text_on(paint)));
    EXPECT_FALSE(same_rgb(at(*none, 500, 300 - 8, 58), text_on(paint)));
}

TEST(RaceCar, AccentFallsBackToTheInkAndCarbonPaintsTheHull) {
    apply_theme("light");             // carbon as the light theme draws it
    const Color paint(240, 200, 40);  // light paint: dark ink
    const Color ink = text_on(paint);
    // No accent: the STRIPE runs in the ink.
    const SurfacePtr stripe = render_race_car(1040, RaceCarLook{.paint = paint, .style = "STRIPE"});
    EXPECT_TRUE(same_rgb(at(*stripe, 1040, 160, 54), ink));
    // With an accent the same stripe takes it.
    const Color accent(200, 30, 30);
    const SurfacePtr own =
        render_race_car(1040, RaceCarLook{.paint = paint, .style = "STRIPE", .accent = accent});
    EXPECT_TRUE(same_rgb(at(*own, 1040, 160, 54), accent));

    // CARBON: a carbon hull, the roundel and emblem in the accent.
    const SurfacePtr carbon = render_race_car(
        1040,
        RaceCarLook{
            .paint = paint, .style = "CARBON", .logo = "roundel", .accent = accent, .number = 5});
    EXPECT_TRUE(same_rgb(at(*carbon, 1040, 140, 50), CAR_CARBON));
    EXPECT_TRUE(same_rgb(at(*carbon, 1040, 300 - 8, 58), accent));
    // The roundel emblem's outer disc is its livery colour: the accent.
    EXPECT_TRUE(same_rgb(at(*carbon, 1040, 118 - 7, 44), accent));
    // Other styles: the hull in the paint.
    const SurfacePtr sleek = render_race_car(1040, RaceCarLook{.paint = paint});
    EXPECT_TRUE(same_rgb(at(*sleek, 1040, 140, 50), paint));
}

using kestavo::testing::contrast;

// The carbon parts (rear wing endplate, floor, front wing's lowest flap) stand out from every
// panel a car is drawn on, in both themes.
TEST(RaceCar, CarbonPartsReadOnThePanelsOfEitherTheme) {
    const std::pair<double, double> carbon_parts[] = {{18, 40}, {250, 78}, {476, 68}};
    for (const char* theme : {"dark", "light"}) {
        apply_theme(theme);
        const SurfacePtr pic = render_race_car(1040, RaceCarLook{.paint = Color(222, 45, 45)});
        const Palette& p = pal();
        for (const auto& [u, v] : carbon_parts) {
            const Color part = at(*pic, 1040, u, v);
            for (const Color& ground : {p.BG_PANEL, p.BG_PANEL_HI, p.BG_INSET})
                EXPECT_GE(contrast(part, ground), 1.8) << theme << " at " << u << "," << v;
        }
    }
    apply_theme("dark");
}

TEST(RaceCar, GarageLookReadsTheRecordAndCachesDrawnPictures) {
    Team team;
    team.color = {20, 160, 90};
    team.logo = "mono";
    team.name = "Vega Racing";
    Car car;
    RaceCarLook look = race_car_look(car, team, 1);
    EXPECT_TRUE(same_rgb(look.paint, Color(20, 160, 90)));
    EXPECT_EQ(look.number, 2);  // its place when it has no number
    EXPECT_EQ(look.style, "SLEEK");
    EXPECT_EQ(look.rim, "SILVER");
    EXPECT_FALSE(look.accent);

    car.color = Rgb{1, 2, 3};
    car.accent = Rgb{4, 5, 6};
    car.num = 44;
    car.style = "FADE";
    car.rim = "GOLD";
    car.halo = "BODY";
    car.wing = "ACCENT";
    look = race_car_look(car, team, 1);
    EXPECT_TRUE(same_rgb(look.paint, Color(1, 2, 3)));
    EXPECT_TRUE(same_rgb(*look.accent, Color(4, 5, 6)));
    EXPECT_EQ(look.number, 44);
    EXPECT_EQ(look.style + look.rim + look.halo + look.wing, "FADEGOLDBODYACCENT");
    EXPECT_TRUE(same_rgb(rim_color(look.rim, look.paint), Color(206, 168, 92)));
    EXPECT_TRUE(same_rgb(rim_color("BODY", look.paint), look.paint));

    // The monogram's letter is part of the picture; other emblems ignore the initial.
    RaceCarLook other = look;
    other.initial = "Apex";
    EXPECT_NE(race_car_key(1000, look), race_car_key(1000, other));
    look.logo = other.logo = "star";
    EXPECT_EQ(race_car_key(1000, look), race_car_key(1000, other));

    // On the 2x canvas the car is drawn at full resolution, the same as a picture twice as wide.
    auto canvas = Canvas::make(600, 200, 2, true);
    draw_race_car(*canvas, 10, 20, 500, look);
    const SurfacePtr pic = render_race_car(1000, look);
    for (const auto& [u, v] : {std::pair{300.0, 58.0}, {106.0, 66.0}, {190.0, 30.0}}) {
        const CarScale k(1000);
        EXPECT_EQ(canvas->get_at(20 + k.coord(u), 40 + k.coord(v)),
                  pic->get_at(k.coord(u), k.coord(v)));
    }
}

}  // namespace
}  // namespace kestavo::art
