// The road-car renderer: the smoothed hull curve, the sprites' size and silhouettes, the cache
// and the blit onto the canvas's real pixels.
#include "art/road_car.h"

#include <gtest/gtest.h>

#include <cmath>

#include "art/picture_cache.h"
#include "shell/canvas.h"

namespace kestavo::art {
namespace {

const Color BLUE(58, 104, 190);

// The first row from the top with an opaque pixel in column x.
int roof_row(const Surface& s, int x) {
    for (int y = 0; y < s.real_height(); ++y)
        if ((s.pixel(x, y) >> 24) > 128) return y;
    return -1;
}

TEST(RoadCarCurve, PassesThroughEveryControlPointWithSevenSamplesASegment) {
    const std::vector<PointF> pts = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 10}};
    const std::vector<PointF> curve = smooth_closed(pts);
    ASSERT_EQ(curve.size(), pts.size() * 7);
    for (size_t i = 0; i < pts.size(); ++i) {
        EXPECT_NEAR(curve[i * 7].x, pts[i].x, 1e-9) << i;
        EXPECT_NEAR(curve[i * 7].y, pts[i].y, 1e-9) << i;
    }
    // Evenly spaced points on a line give the line back.
    const std::vector<PointF> line = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
    const std::vector<PointF> straight = smooth_closed(line);
    for (int j = 0; j < 7; ++j) EXPECT_NEAR(straight[7 + j].x, straight[7 + j].y, 1e-9);
}

TEST(RoadCar, EveryBodyIsAClearSpriteOfTheDesignProportionsInItsColour) {
    for (std::string_view body : CAR_BODIES) {
        SurfacePtr s = car_sprite(body, BLUE, std::nullopt, 440);
        ASSERT_EQ(s->real_width(), 440) << body;
        ASSERT_EQ(s->real_height(), 184) << body;  // 440 x 92 / 220
        EXPECT_EQ(s->pixel(0, 0) >> 24, 0u) << body;
        EXPECT_EQ(s->pixel(439, 0) >> 24, 0u) << body;
        int painted = 0;
        for (int y = 0; y < s->real_height(); ++y)
            for (int x = 0; x < s->real_width(); ++x) {
                const Color c = s->get_at(x, y);
                if (c.a == 255 &&
                    std::abs(c.r - BLUE.r) + std::abs(c.g - BLUE.g) + std::abs(c.b - BLUE.b) < 12)
                    ++painted;
            }
        EXPECT_GT(painted, 440 * 184 / 20) << body;
    }
}

TEST(RoadCar, SilhouettesFollowTheBodies) {
    auto roof = [](std::string_view body) {
        SurfacePtr s = car_sprite(body, BLUE, std::nullopt, 440);
        return roof_row(*s, 200);  // about x 100 of the design, under every roof
    };
    // The SUV's roof rails at about 11 units, the sedan's roof at 24, the low sports car's at 28.
    EXPECT_LT(roof("SUV"), roof("SEDAN"));
    EXPECT_LT(roof("SEDAN"), roof("SPORTS CAR"));
    EXPECT_NEAR(roof("SUV"), 2 * 11, 3);
    EXPECT_NEAR(roof("SEDAN"), 2 * 24, 3);

    // An unknown body is drawn as the sedan.
    auto a = Surface::make(220, 92), b = Surface::make(220, 92);
    render_car(*a, 0, 0, 220, "HOVERCRAFT", BLUE);
    render_car(*b, 0, 0, 220, "SEDAN", BLUE);
    for (int y = 0; y < 92; ++y)
        for (int x = 0; x < 220; ++x) ASSERT_EQ(a->pixel(x, y), b->pixel(x, y)) << x << "," << y;
}

TEST(RoadCar, SpritesAreCachedByBodyColoursAndWidthWithinTheBound) {
    clear_car_cache();
    SurfacePtr first = car_sprite("EV", BLUE, std::nullopt, 120);
    EXPECT_EQ(car_sprite("EV", BLUE, std::nullopt, 120), first);
    EXPECT_EQ(car_sprite("EV", BLUE, text_on(BLUE), 120), first);  // the default detail colour
    EXPECT_NE(car_sprite("EV", BLUE, Color(255, 0, 0), 120), first);
    EXPECT_NE(car_sprite("EV", Color(200, 46, 54), std::nullopt, 120), first);
    EXPECT_NE(car_sprite("SUV", BLUE, std::nullopt, 120), first);
    EXPECT_NE(car_sprite("EV", BLUE, std::nullopt, 121), first);
    EXPECT_EQ(car_cache_size(), 5u);

    for (int w = 20; w < 20 + 70; ++w) {
        car_sprite("COUPE", BLUE, std::nullopt, w);
        car_sprite("EV", BLUE, std::nullopt, 120);  // in use every frame: never the one dropped
    }
    EXPECT_EQ(car_cache_size(), CAR_CACHE_MAX);
    EXPECT_EQ(car_sprite("EV", BLUE, std::nullopt, 120), first);

    clear_picture_caches();  // the theme switch
    EXPECT_EQ(car_cache_size(), 0u);
}

TEST(RoadCar, DrawsOntoTheCanvasRealPixelsAtItsScale) {
    auto canvas = Canvas::make(200, 100, 2, true);
    draw_car(*canvas, 10.6, 5.2, 80, "LUXURY", BLUE);
    SurfacePtr sprite = car_sprite("LUXURY", BLUE, std::nullopt, 160);
    ASSERT_EQ(sprite->real_height(), 66);
    // At (21, 10) real pixels, unscaled: the canvas holds the sprite's own pixels.
    for (int y = 0; y < sprite->real_height(); ++y)
        for (int x = 0; x < sprite->real_width(); ++x)
            ASSERT_EQ(canvas->pixel(21 + x, 10 + y), sprite->pixel(x, y)) << x << "," << y;
    for (int y = 0; y < 200; ++y) EXPECT_EQ(canvas->pixel(20, y), 0u);

    // A plain picture takes the position as pixels.
    auto plain = Surface::make(100, 50);
    draw_car(*plain, 3.9, 2.5, 80, "LUXURY", BLUE);
    SurfacePtr small = car_sprite("LUXURY", BLUE, std::nullopt, 80);
    for (int y = 0; y < small->real_height(); ++y)
        for (int x = 0; x < small->real_width(); ++x)
            ASSERT_EQ(plain->pixel(3 + x, 2 + y), small->pixel(x, y)) << x << "," << y;
}

}  // namespace
}  // namespace kestavo::art
