/*
 * Checks the drawing effects and their moving values against exact pixels and numbers. Gradients,
 * glows and shadows come from one shared cache, so the tests that inspect its contents clear it
 * first and compare surface pointers to see whether an entry was reused. Two faster routes,
 * painting a gradient directly and blitting a shade, are held to the result of an ordinary blit,
 * pixel by pixel. The rest steps eased values and streaks by hand with fixed millisecond counts,
 * seeding the random source where streaks or noise depend on it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "base/random.h"
#include "shell/canvas.h"
#include "shell/fx.h"

using namespace kestavo;

namespace {

// Drops the stored alpha so a result compares equal to a three-channel Color. The coordinates are
// raster pixels, which on a Canvas are twice the logical ones.
Color rgb(const Surface& s, int x, int y) {
    const Color c = s.get_at(x, y);
    return Color(c.r, c.g, c.b);
}

}  // namespace

TEST(Gradient, RowsFollowTheColumnAndEveryColumnIsTheSame) {
    clear_fx_cache();
    // A single row is the top colour: t is 0 for the only row.
    SurfacePtr one = v_gradient({7, 1}, Color(10, 20, 30), Color(200, 210, 220));
    EXPECT_EQ(one->real_width(), 7);
    EXPECT_EQ(rgb(*one, 6, 0), Color(10, 20, 30));

    // With 256 rows t is y / 255, so row y must come out as exactly y; a product landing just
    // under a whole number would be truncated one level too low.
    SurfacePtr g = v_gradient({5, 256}, Color(0, 0, 0), Color(255, 255, 255));
    EXPECT_FALSE(g->has_alpha());
    for (int y = 0; y < 256; ++y)
        for (int x : {0, 4}) ASSERT_EQ(rgb(*g, x, y), Color(y, y, y)) << "row " << y;

    // Channels are truncated, not rounded: 100 -> 0 over 4 rows gives 100, 66, 33, 0.
    SurfacePtr d = v_gradient({1, 4}, Color(100, 0, 50), Color(0, 100, 50));
    // At row 1 t is 1/3: red is 66.7 and becomes 66, green is 33.3 and becomes 33, and blue stays
    // 50 because both ends agree.
    EXPECT_EQ(rgb(*d, 0, 1), Color(66, 33, 50));
    EXPECT_EQ(rgb(*d, 0, 2), Color(33, 66, 50));
}

TEST(Gradient, PaintedBackdropMatchesTheBlitGradientInsideTheClip) {
    const Color top(10, 40, 200), bottom(250, 120, 3);
    auto blitted = Canvas::make(64, 40), painted = Canvas::make(64, 40);
    for (auto* c : {blitted.get(), painted.get()}) {
        c->fill(Color(1, 2, 3));
        c->set_clip(Rect{5, 7, 30, 20});
    }
    // The gradient has 40 rows and the canvas raster 80, so the blit shows each colour on two
    // raster rows. The painter has to repeat rows the same way, not spread 80 finer steps.
    blitted->blit(*v_gradient({64, 40}, top, bottom), Point{0, 0});
    paint_v_gradient(*painted, top, bottom);
    for (int y = 0; y < painted->real_height(); ++y)
        for (int x = 0; x < painted->real_width(); ++x)
            ASSERT_EQ(painted->pixel(x, y) & 0xffffffu, blitted->pixel(x, y) & 0xffffffu)
                << x << "," << y;
    EXPECT_EQ(rgb(*painted, 0, 0), Color(1, 2, 3));  // outside the clip nothing changes
}

TEST(EffectsCache, SameRequestSameSurfaceAndClearEmpties) {
    clear_fx_cache();
    SurfacePtr a = v_gradient({20, 10}, Color(1, 2, 3), Color(4, 5, 6));
    EXPECT_EQ(v_gradient({20, 10}, Color(1, 2, 3), Color(4, 5, 6)).get(), a.get());
    // One extra row is enough to need another surface, since it changes the colour of the rows
    // between the ends.
    EXPECT_NE(v_gradient({20, 11}, Color(1, 2, 3), Color(4, 5, 6)).get(), a.get());
    SurfacePtr g = glow(10, Color(200, 100, 0), 1.0);
    // Intensity is keyed to two decimals.
    EXPECT_EQ(glow(10, Color(200, 100, 0), 1.001).get(), g.get());
    EXPECT_NE(glow(10, Color(200, 100, 0), 1.01).get(), g.get());
    SurfacePtr sh = shadow_rect({40, 20}, 4, 11);
    EXPECT_EQ(shadow_rect({40, 20}, 4, 11).get(), sh.get());
    EXPECT_NE(shadow_rect({40, 20}, 4, 12).get(), sh.get());
    // Two gradients, two glows and two shadows; the repeated requests added no entries.
    EXPECT_EQ(fx_cache_size(), 6u);
    clear_fx_cache();
    EXPECT_EQ(fx_cache_size(), 0u);
    // The variable a still owns the old surface, so its address cannot be reused and a different
    // pointer proves that a new one was built.
    EXPECT_NE(v_gradient({20, 10}, Color(1, 2, 3), Color(4, 5, 6)).get(), a.get());
}

TEST(Glow, RadiusOneIsBlackAndBrightnessRisesInward) {
    clear_fx_cache();
    // White at intensity 5 would make even one faint ring visible, so four black pixels show that
    // none was drawn.
    SurfacePtr tiny = glow(1, Color(255, 255, 255), 5.0);
    ASSERT_EQ(tiny->real_width(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(tiny->pixel(x, y), 0xff000000u);

    SurfacePtr g = glow(40, Color(255, 200, 100), 1.0);
    ASSERT_EQ(g->real_width(), 80);
    EXPECT_FALSE(g->has_alpha());
    EXPECT_EQ(g->pixel(0, 0), 0xff000000u);  // the corner lies outside every ring
    // Samples at 0, 20 and 38 pixels from the centre, along one row.
    const Color centre = rgb(*g, 40, 40), mid = rgb(*g, 60, 40), edge = rgb(*g, 78, 40);
    EXPECT_GT(centre.r, mid.r);
    EXPECT_GT(mid.r, edge.r);
    // The innermost ring (rho = 2) has f = 0.22 x (1 - 2/40)^2.4.
    const double f = 0.22 * std::pow(1.0 - 2.0 / 40, 2.4);
    // f is about 0.1945, so the channels 49.6, 38.9 and 19.5 truncate to 49, 38 and 19.
    EXPECT_EQ(centre, Color(int(255 * f), int(200 * f), int(100 * f)));
}

TEST(Shadow, RingsReplaceRatherThanAccumulate) {
    clear_fx_cache();
    SurfacePtr s = shadow_rect({100, 60}, 4, 11);
    // The surface is 18 pixels larger than the panel on every side: 100 + 36 by 60 + 36.
    ASSERT_EQ(s->real_width(), 136);
    ASSERT_EQ(s->real_height(), 96);
    // Along the middle row the alphas step 0, 0, 1, 2, 4, 7 toward the panel, and stay 7 under it.
    const int y = 18 + 30 + 4;
    // x 68 is the middle of the panel (18 + 50), and 128 and 133 mirror 7 and 2 on the left. If
    // the rings added up, the centre would reach 14 instead of 7.
    const struct {
        int x, alpha;
    } cases[] = {{1, 0}, {4, 0}, {7, 1}, {10, 2}, {13, 4}, {16, 7}, {68, 7}, {128, 1}, {133, 0}};
    for (auto c : cases) EXPECT_EQ(s->get_at(c.x, y).a, c.alpha) << "x " << c.x;
    // The shadow sits 4 pixels low: the innermost ring starts at y 19, not 15.
    EXPECT_EQ(s->get_at(68, 17).a, 4);
    EXPECT_EQ(s->get_at(68, 19).a, 7);
    EXPECT_EQ(s->get_at(68, 95).a, 0);
}

TEST(Animated, StepsAndLandsExactly) {
    EXPECT_DOUBLE_EQ(lerp(2, 10, 0.25), 4.0);
    // Halfway values are truncated: 5.5 becomes 5 and 227.5 becomes 227.
    EXPECT_EQ(mix(Color(0, 100, 200), Color(11, 0, 255), 0.5), Color(5, 50, 227));

    Animated a(0.0, 14.0);
    a.target = 1.0;
    EXPECT_DOUBLE_EQ(a.update(0), 0.0);
    // A step covers speed x dt / 1000 of the remaining gap: 14 x 16 / 1000 = 0.224.
    EXPECT_NEAR(a.update(16), 0.224, 1e-12);

    // Here speed x dt / 1000 is 1, 2.5, 1.008 and 50, so each step must stop at the target without
    // overshooting. The comparison is exact because adding the gap back to the start can miss the
    // target in the last bit.
    const struct {
        double from, to, speed;
        int dt;
    } cases[] = {{0.1, 0.3, 10, 100},
                 {0.7, -3.3, 10, 250},
                 {1.0 / 3, 2.0 / 3, 14, 1000 / 14 + 1},
                 {5, 5.1, 10, 5000}};
    for (auto c : cases) {
        Animated b(c.from, c.speed);
        b.target = c.to;
        EXPECT_EQ(b.update(c.dt), c.to);
        EXPECT_EQ(b.value, c.to);
    }
}

TEST(Animated, SettlesOnTheTargetAndThenReportsNoMotion) {
    Animated a(0.0, 14.0);
    a.target = 1.0;
    int steps = 0;
    // Each step leaves 77.6% of the gap, so easing alone would still be about 1e-11 short after
    // 100 steps; the loop ends only because update sets the value to the target once it is close.
    // The counter is shared, so only its change per step is checked.
    for (uint64_t before = motion::count(); a.value != a.target; before = motion::count()) {
        a.update(16);
        EXPECT_EQ(motion::count(), before + 1) << "each visible step is reported";
        ASSERT_LT(++steps, 100) << "an eased value must land";
    }
    // Lands once the gap is too small to show: well under one colour level.
    EXPECT_LT(steps, 40);
    // The game loop redraws in full while motion is reported, so a settled value that kept
    // counting would stop a still screen from resting.
    const uint64_t settled = motion::count();
    for (int i = 0; i < 10; ++i) a.update(16);
    EXPECT_EQ(motion::count(), settled);
}

TEST(SpeedStreaks, SpawnsInRangeAndRespawnsOffScreenLeft) {
    rng::looks::seed(7);
    // The theme is set before the streaks are made, so that their tints and the palette read below
    // agree.
    apply_theme("dark");
    SpeedStreaks f;
    ASSERT_EQ(f.streaks.size(), 46u);
    const Palette& p = pal();
    for (const auto& s : f.streaks) {
        EXPECT_GE(s.speed, 0.35);
        EXPECT_LE(s.speed, 1.6);
        EXPECT_GE(s.x, 0);
        EXPECT_LE(s.x, 1280);
        EXPECT_GE(s.y, 0);
        EXPECT_LE(s.y, 800);
        // Length scales with speed, so a streak at speed 0.5 is 30 to 130 long; the small slack
        // absorbs floating-point rounding.
        EXPECT_GE(s.len, 60 * s.speed - 1e-9);
        EXPECT_LE(s.len, 260 * s.speed + 1e-9);
        EXPECT_GE(s.alpha, 6);
        EXPECT_LE(s.alpha, 22);
        EXPECT_EQ(s.thick, 1);
        EXPECT_TRUE(s.tint == p.GOLD || s.tint == p.ACCENT || s.tint == p.BORDER_HI);
    }
    // Movement is speed x dt x 0.9 logical pixels.
    const double v0 = f.streaks[0].speed;
    f.streaks[0].x = 0;
    f.update(10);
    EXPECT_NEAR(f.streaks[0].x, v0 * 9.0, 1e-9);

    // A streak whose tail has left the right edge comes back at x = -260, wholly off screen.
    auto& s = f.streaks[3];
    // The tail, x - len, starts at 1279.5. Even the slowest streak moves 0.35 x 16 x 0.9 = 5
    // pixels, so this one update carries it past the edge at any speed.
    s.x = 1280 + s.len - 0.5;
    // Holding the old strip keeps its address taken, so the pointer comparison below cannot match
    // by chance.
    const SurfacePtr old_strip = s.strip;
    f.update(16);
    EXPECT_EQ(s.x, -260.0);
    EXPECT_LT(s.x, 0);
    EXPECT_NE(s.strip.get(), old_strip.get());
    EXPECT_EQ(s.strip->real_width(), static_cast<int>(s.len));
}

TEST(SpeedStreaks, StripRampsAndAddsItsTint) {
    // Six parts rising in alpha from the tail (left) to the head (right).
    SurfacePtr strip = streak_strip(60, 1, Color(200, 150, 50), 22);
    ASSERT_EQ(strip->real_width(), 60);
    // Part i has alpha 22 x (i + 1) / 6, truncated: 3.67 gives 3 and 14.67 gives 14.
    const int expect[6] = {3, 7, 11, 14, 18, 22};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(static_cast<int>(strip->pixel(i * 10 + 5, 0) >> 24), expect[i]);
    // Stored without premultiplying.
    EXPECT_EQ(strip->pixel(59, 0) & 0xffffff, 0xc89632u);

    // Premultiplied blit: tint + destination x (1 - alpha / 255), capped.
    SurfacePtr bg = Surface::make(60, 1, false);
    bg->fill(Color(100, 100, 100));
    bg->blit(*strip, PointF(0, 0), std::nullopt, Blend::Premultiplied);
    const Color head = rgb(*bg, 59, 0);
    // The full tint is added whatever the alpha, so red is 200 + 91.4, capped at 255, while green
    // lands near 241 and blue near 141.
    EXPECT_EQ(head.r, 255);
    EXPECT_NEAR(head.g, 150 + 100 * (255 - 22) / 255.0, 1.0);
    EXPECT_NEAR(head.b, 50 + 100 * (255 - 22) / 255.0, 1.0);
}

TEST(SpeedStreaks, DrawPlacesTheHeadAtXOnTheCanvas) {
    rng::looks::seed(11);
    SpeedStreaks f(1, {200, 100});
    auto& s = f.streaks[0];
    s.x = 150.7;
    s.y = 40.2;
    s.len = 60;
    s.tint = Color(0, 200, 0);
    s.alpha = 22;
    // The strip holds pixels made for one length, tint and alpha, so it is rebuilt after those
    // fields are set by hand.
    s.strip = streak_strip(60, 1, s.tint, s.alpha);
    auto canvas = Canvas::make(200, 100);
    canvas->fill(Color(0, 0, 0));
    f.draw(*canvas, Point{10, 5});
    // Top-left at (int(x - len), int(y)) + origin, doubled on the real raster.
    const int left = (10 + 90) * 2, top = (5 + 40) * 2;
    // int(150.7 - 60) is 90 and int(40.2) is 40, so the corner is at raster (200, 90). The 60 by 1
    // strip covers 120 by 2 raster pixels, and the probes sit just inside and just outside it.
    // Even the faint tail shows the full green of 200, as the tint is added whole.
    EXPECT_EQ(rgb(*canvas, left, top).g, 200);
    EXPECT_EQ(rgb(*canvas, left + 119, top + 1).g, 200);
    EXPECT_EQ(rgb(*canvas, left - 1, top).g, 0);
    EXPECT_EQ(rgb(*canvas, left + 120, top).g, 0);
    EXPECT_EQ(rgb(*canvas, left, top + 2).g, 0);
}

TEST(Gradient, CoveredRectanglesAreLeftAlone) {
    const Color top(10, 40, 200), bottom(250, 120, 3);
    auto whole = Canvas::make(64, 40), holed = Canvas::make(64, 40);
    for (auto* c : {whole.get(), holed.get()}) c->fill(Color(1, 2, 3));
    paint_v_gradient(*whole, top, bottom);
    // Two overlapping holes, one running off the right edge.
    const Rect holes[] = {Rect{4, 5, 20, 10}, Rect{15, 8, 60, 6}};
    // Holes are in logical units. The second spans x 15 to 74 on a canvas 64 wide, so it has to be
    // cut at the edge, and the overlap must not be painted by either hole's remainder.
    paint_v_gradient(*holed, top, bottom, holes);
    for (int y = 0; y < holed->real_height(); ++y)
        for (int x = 0; x < holed->real_width(); ++x) {
            const Point logical{x / 2, y / 2};
            const bool in_hole = holes[0].contains(logical) || holes[1].contains(logical);
            ASSERT_EQ(holed->pixel(x, y) & 0xffffffu,
                      in_hole ? 0x010203u : whole->pixel(x, y) & 0xffffffu)
                << x << "," << y;
        }
}

TEST(Shadow, ShadeBlitGivesExactlyWhatANormalBlitGives) {
    rng::seed(5);
    // Every alpha from 0 to 255 somewhere in the shade, over noise.
    SurfacePtr shade = Surface::make(40, 24, true);
    // Only alpha is set, leaving the colour black. Since 7 shares no factor with 256, the 960
    // pixels run through every alpha value. Rows are addressed by stride, which may exceed the
    // width.
    uint32_t* sp = shade->pixels();
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 40; ++x)
            sp[y * shade->stride_pixels() + x] = static_cast<uint32_t>((y * 40 + x) * 7 % 256)
                                                 << 24;
    shade->mark_dirty();
    const struct {
        Point at;
        Rect area;
        std::optional<Rect> clip;
    } cases[] = {
        {{3, 2}, {0, 0, 40, 24}, std::nullopt},       {{10, 5}, {6, 3, 17, 9}, std::nullopt},
        {{-7, -4}, {0, 0, 40, 24}, std::nullopt},      // off the top-left edge
        {{40, 30}, {0, 0, 40, 24}, std::nullopt},      // off the bottom-right edge
        {{2, 2}, {5, 5, 60, 60}, std::nullopt},        // an area larger than the shade
        {{0, 0}, {0, 0, 40, 24}, Rect{9, 4, 13, 11}},  // cut by the clip
    };
    // A real shadow too: its sides repeat one row, which the blit reads once.
    for (const SurfacePtr& from : {shade, shadow_rect({20, 12}, 4, 90)})
        for (const bool canvas : {false, true}) {
            for (const auto& c : cases) {
                // Both targets start from identical noise, one for the ordinary blit and one for
                // the shade blit. The Canvas variant also covers the doubled raster.
                SurfacePtr a = canvas ? SurfacePtr(Canvas::make(64, 48)) : Surface::make(64, 48);
                SurfacePtr b = canvas ? SurfacePtr(Canvas::make(64, 48)) : Surface::make(64, 48);
                uint32_t* pa = a->pixels();
                for (int i = 0; i < a->real_height() * a->stride_pixels(); ++i)
                    pa[i] = 0xff000000u | static_cast<uint32_t>(rng::randint(0, 0xffffff));
                a->mark_dirty();
                // Copies whole rows including any stride padding, at 4 bytes a pixel.
                std::memcpy(b->pixels(), a->pixels(),
                            static_cast<size_t>(a->real_height()) * a->stride_pixels() * 4);
                b->mark_dirty();
                if (c.clip) {
                    a->set_clip(c.clip);
                    b->set_clip(c.clip);
                }
                a->blit(*from, c.at, c.area);
                blit_shade(*b, *from, c.at, c.area);
                // Compares colour only, masking off the top byte, and allows no rounding
                // difference at all.
                for (int y = 0; y < a->real_height(); ++y)
                    for (int x = 0; x < a->real_width(); ++x)
                        ASSERT_EQ(b->pixel(x, y) & 0xffffffu, a->pixel(x, y) & 0xffffffu)
                            << (canvas ? "canvas " : "surface ") << c.at.x << "," << c.at.y
                            << " at " << x << "," << y;
            }
        }
}
