// City pictures: the plan's rules, determinism, gilding and the cache's theme key.
#include "art/city.h"

#include <gtest/gtest.h>

#include <cstring>

#include "art/picture_cache.h"
#include "shell/canvas.h"

namespace kestavo::art {
namespace {

const Color ACCENT(34, 116, 212);

bool same_pixels(const Surface& a, const Surface& b) {
    if (a.real_width() != b.real_width() || a.real_height() != b.real_height()) return false;
    for (int y = 0; y < a.real_height(); ++y)
        if (std::memcmp(a.pixels() + y * a.stride_pixels(), b.pixels() + y * b.stride_pixels(),
                        a.real_width() * 4) != 0)
            return false;
    return true;
}

SurfacePtr paint(std::string_view key, bool gilded, int scale = 1) {
    auto c = Canvas::make(CITY_W, CITY_H, scale, false);
    paint_city(*c, key, ACCENT, gilded);
    return c;
}

class CityArt : public ::testing::Test {
  protected:
    void SetUp() override { apply_theme("dark"); }
    void TearDown() override { apply_theme("dark"); }
};

TEST_F(CityArt, EveryCityHasAStyleInTableOrderAndTheLandmarkOnTheCentreTile) {
    ASSERT_EQ(CITY_STYLES.front().key, "newyork");
    ASSERT_EQ(CITY_STYLES.back().key, "capetown");
    EXPECT_EQ(city_style("atlantis"), nullptr);
    for (const CityStyle& style : CITY_STYLES) {
        const CityPlan plan = plan_city(style.key);
        EXPECT_EQ(plan.tiles[5][5].kind, TileKind::Landmark) << style.key;
        // Pins stand on the landmark and the buildings, listed in (i, j) order.
        size_t buildings = 0;
        for (const auto& row : plan.tiles)
            for (const Tile& t : row) buildings += t.kind == TileKind::Building;
        ASSERT_EQ(plan.tops.size(), buildings + 1) << style.key;
        EXPECT_TRUE(std::is_sorted(plan.tops.begin(), plan.tops.end(),
                                   [](const TileTop& a, const TileTop& b) {
                                       return std::pair(a.i, a.j) < std::pair(b.i, b.j);
                                   }));
    }
}

TEST_F(CityArt, PlanRulesDecideEachTile) {
    // Sydney: water on the far edge, a beach in front of it, roads every fourth row, a park ring.
    const CityPlan syd = plan_city("sydney");
    EXPECT_EQ(syd.tiles[11][7].kind, TileKind::Water);
    EXPECT_EQ(syd.tiles[9][9].kind, TileKind::Water);
    EXPECT_EQ(syd.tiles[11][6].kind, TileKind::Sand);
    EXPECT_EQ(syd.tiles[2][7].kind, TileKind::Road);
    EXPECT_EQ(syd.tiles[4][4].kind, TileKind::Park);
    EXPECT_EQ(syd.tiles[6][6].kind, TileKind::Road);  // roads come before the park ring
    // Amsterdam's j-roads are canals, its i-roads streets.
    const CityPlan ams = plan_city("amsterdam");
    EXPECT_EQ(ams.tiles[0][2].kind, TileKind::Water);
    EXPECT_EQ(ams.tiles[2][0].kind, TileKind::Road);
    // Istanbul has edge water but no beach.
    EXPECT_EQ(plan_city("istanbul").tiles[11][6].kind, TileKind::Road);
    // Buildings next to the landmark ring are at most three storeys; towers reach eight.
    for (const CityStyle& style : CITY_STYLES) {
        const CityPlan plan = plan_city(style.key);
        for (int i = 0; i < GRID_N; ++i)
            for (int j = 0; j < GRID_N; ++j) {
                const Tile& t = plan.tiles[i][j];
                if (t.kind != TileKind::Building) continue;
                const int near = std::max(std::abs(i - 5), std::abs(j - 5));
                EXPECT_GE(t.storeys, 1);
                EXPECT_LE(t.storeys, near == 2                          ? 3
                                     : style.heights == Heights::Towers ? 8
                                                                        : 6)
                    << style.key;
            }
    }
}

TEST_F(CityArt, TheSameCityPaintsIdenticallyAndCitiesDiffer) {
    for (std::string_view key : {"newyork", "geneva", "amsterdam", "capetown"})
        EXPECT_TRUE(same_pixels(*paint(key, false), *paint(key, false))) << key;
    EXPECT_FALSE(same_pixels(*paint("newyork", false), *paint("chicago", false)));
}

TEST_F(CityArt, GildingChangesOnlyTheLandmarksTrim) {
    const Color gold = pal().GOLD;
    for (const CityStyle& style : CITY_STYLES) {
        // At the canvas's resolution, where even 1-pixel trim covers whole pixels.
        auto plain = paint(style.key, false, 2), gilded = paint(style.key, true, 2);
        const PointF c = tile_centre(5, 5);
        int changed = 0, gold_px = 0;
        for (int y = 0; y < 2 * CITY_H; ++y)
            for (int x = 0; x < 2 * CITY_W; ++x) {
                if (plain->pixel(x, y) == gilded->pixel(x, y)) continue;
                ++changed;
                // Inside the landmark's own box, and gold where fully covered.
                EXPECT_LE(std::abs(x / 2.0 - c.x), 52) << style.key;
                EXPECT_LE(c.y - y / 2.0, 140) << style.key;
                EXPECT_LE(y / 2.0 - c.y, 16) << style.key;
                const Color px = gilded->get_at(x, y);
                gold_px += px.r == gold.r && px.g == gold.g && px.b == gold.b;
            }
        EXPECT_GT(gold_px, 0) << style.key;
        EXPECT_GT(changed, 0) << style.key;
    }
}

TEST_F(CityArt, PicturesAreCachedPerThemeAndFlagshipAndEmptiedByTheThemeSwitch) {
    SurfacePtr dark = city_picture("london", ACCENT, false, 2);
    EXPECT_EQ(dark->real_width(), CITY_W * 2);
    EXPECT_EQ(city_picture("london", ACCENT, false, 2), dark);
    EXPECT_NE(city_picture("london", ACCENT, true, 2), dark);

    apply_theme("light");
    SurfacePtr light = city_picture("london", ACCENT, false, 2);
    EXPECT_NE(light, dark);
    const Color sky = light->get_at(0, 0);
    EXPECT_EQ(sky.r, pal().CITY_SKY_TOP.r);
    EXPECT_EQ(sky.b, pal().CITY_SKY_TOP.b);

    clear_picture_caches();
    EXPECT_NE(city_picture("london", ACCENT, false, 2), light);
}

// Every roof and the pin over it stays inside the picture: the back rows are kept low enough
// that nothing is cut at the panel's top edge.
TEST_F(CityArt, EveryRoofAndItsPinStayInsideThePicture) {
    for (const auto& style : CITY_STYLES) {
        const CityPlan plan = plan_city(style.key);
        for (const TileTop& top : plan.tops)
            if (plan.tiles[top.i][top.j].kind == TileKind::Building) {
                EXPECT_GE(top.top.y, 24.0) << style.key << " " << top.i << "," << top.j;
            }
    }
}

}  // namespace
}  // namespace kestavo::art
