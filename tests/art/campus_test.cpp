// The campus site plan: the camera, painting order, click shapes, dashes, what each level adds,
// and the cached picture against a fresh drawing.
#include "art/campus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "art/picture_cache.h"
#include "shell/canvas.h"
#include "shell/text.h"

namespace kestavo::art {
namespace {

// The site panel as the FACILITIES tab lays it out.
constexpr Rect PANEL{20, 210, 838, 554};

// Builds a view with all six facilities at one level, so a test varies only that level, the
// signature's level and its name.
CampusView view(int64_t level, int64_t signature = 0, std::string name = "Fan Arena") {
    CampusView v;
    const char* names[] = {"Factory",         "Design Center",     "Wind Tunnel",
                           "Scouting Office", "Durability Center", "Commercial Suite"};
    // Relies on `facilities` having no more entries than `names`.
    for (size_t i = 0; i < v.facilities.size(); ++i) v.facilities[i] = {names[i], level};
    v.signature = {std::move(name), signature, Color(188, 70, 84)};
    v.team = Color(200, 30, 40);
    v.team_name = "Vega Caf\xC3\xA9 Racing";
    return v;
}

// Draws once with text recording on and returns what was written. Recording is switched off before
// returning because the recorder holds a pointer to the local vector.
std::vector<DrawnText> texts_of(const CampusView& v) {
    auto canvas = Canvas::make(880, 800, 2, false);
    std::vector<DrawnText> out;
    record_text(&out);
    draw_campus(*canvas, PANEL, v);
    record_text(nullptr);
    return out;
}

// Counts whole, exact matches, so a shortened text and its full form are counted apart.
int count(const std::vector<DrawnText>& texts, const std::string& text) {
    return static_cast<int>(std::count_if(texts.begin(), texts.end(),
                                          [&](const DrawnText& t) { return t.text == text; }));
}

TEST(CampusPlan, TheCameraCentresThePlotBelowTheHeadRoom) {
    apply_theme("dark");
    // Frame (32, 222, 814, 530): the plot spans x -297.6..334.8 and y 0..316.2 unshifted.
    const PointF top = campus_point(PANEL, 0, 0);
    // 439 is the frame's middle, 32 + 814 / 2, and 18.6 is the middle of the plot's span, (334.8 -
    // 297.6) / 2. Taking it off centres the plot, with the origin at x 420.4.
    EXPECT_NEAR(top.x, 439 - 18.6, 1e-9);
    // The top 128 pixels of the frame stay free. Of the 402 left the plot takes 316.2, and half of
    // the remaining 85.8 goes above it, so y is 392.9.
    EXPECT_NEAR(top.y, 222 + 128 + (530 - 128 - 316.2) / 2, 1e-9);
    const PointF raised = campus_point(PANEL, 2, 1, 20);
    // Moving by (2, 1) goes 31 pixels right and 3 * 15.5 = 46.5 down, and a height of 20 lifts the
    // point by 20.
    EXPECT_NEAR(raised.x, top.x + 31, 1e-9);
    EXPECT_NEAR(raised.y, top.y + 3 * 15.5 - 20, 1e-9);
}

TEST(CampusPlan, ShapesComeInDepthOrderWithPlotsBeforeTheSignatureOnTies) {
    apply_theme("dark");
    std::vector<std::string> keys;
    // The depths match the sums of the front corners' coordinates used in the next test: 3.2 + 3.0
    // = 6.2 for the factory and 6.6 + 9.1 = 15.7 for the signature.
    for (const CampusShape& s : campus_shapes(PANEL, view(1))) keys.push_back(s.key);
    // Depths 6.2, 8.9, 8.9 (design before scout, the plot order), 12.6, 12.8, 15.7, 16.6.
    EXPECT_EQ(keys, (std::vector<std::string>{"factory", "design", "scout", "wind", "durability",
                                              "signature", "commercial"}));
}

TEST(CampusPlan, ClickShapesAreTheFootprintTheRoofOrTheSignatureOutline) {
    apply_theme("dark");
    // An unknown key gives an empty polygon, so the size assertions stop the test before any
    // corner is indexed.
    auto shape = [](const CampusView& v, const std::string& key) {
        for (const CampusShape& s : campus_shapes(PANEL, v))
            if (s.key == key) return s.polygon;
        return std::vector<PointF>{};
    };
    // From level 1 the roof height is 14 + 6 * level, so 1 gives 20, 3 gives 32 and 5 gives 44.
    // Level 0 is the flat footprint, and level 9 is drawn as 5.
    struct Case {
        int64_t level;
        double height;                                         // of the factory's roof
    } cases[] = {{0, 0}, {1, 20}, {3, 32}, {5, 44}, {9, 44}};  // drawn within 0..5
    for (const Case& c : cases) {
        const auto roof = shape(view(c.level), "factory");
        ASSERT_EQ(roof.size(), 4u);
        // Corner 0 is the back of the roof and corner 2 the front; both are raised by the same
        // height.
        const PointF back = campus_point(PANEL, 0.5, 0.5, c.height),
                     front = campus_point(PANEL, 3.2, 3.0, c.height);
        EXPECT_NEAR(roof[0].y, back.y, 1e-9) << c.level;
        EXPECT_NEAR(roof[2].x, front.x, 1e-9) << c.level;
        EXPECT_NEAR(roof[2].y, front.y, 1e-9) << c.level;
    }
    EXPECT_EQ(shape(view(0, 0), "signature").size(), 4u);  // the site
    const auto outline = shape(view(0, 2), "signature");
    ASSERT_EQ(outline.size(), 6u);  // two roof corners, three ground corners, one roof corner
    // Level 2 gives a height of 15 + 17 = 32. Corners 0 and 5 lie on the roof and carry it, while
    // corner 3 is the front one on the ground and does not.
    const double h = 15 + 2 * 8.5;
    EXPECT_NEAR(outline[0].y, campus_point(PANEL, 4.0, 7.4, h).y, 1e-9);
    EXPECT_NEAR(outline[3].y, campus_point(PANEL, 6.6, 9.1).y, 1e-9);
    EXPECT_NEAR(outline[5].y, campus_point(PANEL, 4.0, 9.1, h).y, 1e-9);
}

TEST(CampusPlan, DashesRunFromEndToEndWithTheLastOneCut) {
    // A dash starts every `dash` + `gap` pixels. At length 20 the second runs from 17 and is cut
    // at 20; at length 34 a third would start right at the end, so there is none.
    struct Case {
        double length, dash, gap;
        std::vector<std::pair<double, double>> dashes;  // along the line
    } cases[] = {
        {20, 9, 8, {{0, 9}, {17, 20}}},
        {34, 9, 8, {{0, 9}, {17, 26}}},  // ends exactly on a gap
        {12, 7, 5, {{0, 7}}},
        {0.9, 7, 5, {}},  // shorter than a pixel: nothing
    };
    for (const Case& c : cases) {
        // The direction (0.6, 0.8) has length 1, so a distance along the line becomes x by a
        // factor of 0.6 and y by 0.8.
        const auto d = dash_segments(PointF(10, 5), PointF(10 + c.length * 0.6, 5 + c.length * 0.8),
                                     c.dash, c.gap);
        // Must stop the test on a mismatch, because the loop indexes both lists by the same i.
        ASSERT_EQ(d.size(), c.dashes.size()) << c.length;
        for (size_t i = 0; i < d.size(); ++i) {
            EXPECT_NEAR(d[i].first.x, 10 + c.dashes[i].first * 0.6, 1e-9);
            EXPECT_NEAR(d[i].second.y, 5 + c.dashes[i].second * 0.8, 1e-9);
        }
    }
}

TEST(CampusPlan, LabelsAndTheMarqueeFollowTheLevels) {
    apply_theme("dark");
    auto texts = texts_of(view(0));
    // One for each facility; the signature has its own wording for an empty site.
    EXPECT_EQ(count(texts, "PLANNED"), 6);
    EXPECT_EQ(count(texts, "SIGNATURE SITE"), 1);
    EXPECT_EQ(count(texts, "COMMISSION"), 1);
    // The title block names the player's own team, in capitals accents and all.
    for (const char* fixed :
         {"CAMPUS MASTER PLAN", "VEGA CAF\xC3\x89 RACING", "REV 6", "N", "0", "200 m"})
        EXPECT_EQ(count(texts, fixed), 1) << fixed;
    EXPECT_EQ(count(texts, "ISOMETRIC \xC2\xB7 SHEET A-01"), 1);

    texts = texts_of(view(2, 2));
    EXPECT_EQ(count(texts, "PLANNED"), 0);
    EXPECT_EQ(count(texts, "WIND TUNNEL"), 1);
    // Looks the entry up instead of counting it, because its colour is checked too.
    const auto named = std::find_if(texts.begin(), texts.end(),
                                    [](const DrawnText& t) { return t.text == "FAN ARENA"; });
    ASSERT_NE(named, texts.end());
    EXPECT_EQ(named->color, pal().GOLD);
    EXPECT_EQ(count(texts, "FAN ARENA"), 1);  // no marquee below level 3

    texts = texts_of(view(5, 3, "Grand Tribune of Speed"));
    EXPECT_EQ(count(texts, "GRAND TRIBUNE OF SPEED"), 1);  // the label, uncut
    // The cut falls after the space: "GRAND" is 5 characters, the space 1, "TRIBUNE" 7 and the
    // next space 1, which makes 14.
    EXPECT_EQ(count(texts, "GRAND TRIBUNE "), 1);          // the marquee, 14 characters
}

TEST(CampusPlan, TheBeaconsShineThroughAndTheFlagsWearTheTeamColour) {
    apply_theme("light");
    auto pixel = [](const CampusView& v, PointF at) {
        // Made without a scale factor, unlike the canvases elsewhere here, so campus_point's
        // coordinates can be used directly as pixel positions.
        auto s = Surface::make(880, 800, false);
        draw_campus(*s, PANEL, v);
        // Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; the shift binds tighter
        // than the mask.
        const uint32_t px = s->pixel(static_cast<int>(at.x), static_cast<int>(at.y));
        return Color(static_cast<int>(px >> 16 & 255), static_cast<int>(px >> 8 & 255),
                     static_cast<int>(px & 255));
    };
    // The left beacon's lamp sits 9 pixels over the roof's left corner; its beam widens upward.
    const double h4 = 15 + 4 * 8.5;
    const PointF lamp = campus_point(PANEL, 4.0, 9.1, h4 + 9);
    const Color gold = pal().GOLD;
    const Color lit = pixel(view(1, 4), PointF(lamp.x, lamp.y - 20));
    // Reads the same spot as the level 4 sample, so the height must not be worked out again for
    // level 3.
    const Color dark = pixel(view(1, 3), PointF(lamp.x, lamp.y - 20));
    EXPECT_NE(lit, dark);  // something shines there at level 4 only
    // Sums the differences of the three channels; solid gold would give 0.
    const int to_gold =
        std::abs(lit.r - gold.r) + std::abs(lit.g - gold.g) + std::abs(lit.b - gold.b);
    EXPECT_GT(to_gold, 60);  // but faintly, not as solid gold

    // The pennant of the middle entrance flag, 30 pixels up its pole.
    const PointF base = campus_point(PANEL, 0.18, 3.5);
    const Color pennant = pixel(view(1), PointF(base.x + 4, base.y - 26));
    // An exact match with the team colour set in view(), so the pennant has to be opaque and
    // unshaded at this point.
    EXPECT_EQ(pennant, Color(200, 30, 40));
}

TEST(CampusPlan, TheCachedPictureMatchesAFreshDrawingAcrossChangesAndThemes) {
    // Draws without the cache, on the same background as the cached canvas, so untouched pixels
    // agree as well.
    auto fresh = [](const CampusView& v) {
        auto s = Canvas::make(880, 800, 2, false);
        s->fill(pal().BG);
        draw_campus(*s, PANEL, v);
        return s;
    };
    auto cached = Canvas::make(880, 800, 2, false);
    // Compares every third pixel in both directions to save time, and ignores the top byte, which
    // holds no colour.
    auto same = [&](const Canvas& a, const Canvas& b) {
        for (int y = 0; y < a.real_height(); y += 3)
            for (int x = 0; x < a.real_width(); x += 3)
                if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF))
                    return ::testing::AssertionFailure() << "at " << x << "," << y;
        return ::testing::AssertionSuccess();
    };
    // Starts from an empty cache, so pictures left by earlier tests cannot affect the result.
    clear_picture_caches();
    CampusView renamed = view(2, 1, "Tribune");  // only the team's name differs
    renamed.team_name = "Ostrel Works";
    // Each step changes something the picture depends on: the levels, the signature's name, the
    // theme, then the team's name. If the cache overlooked one of them, the previous picture would
    // come back and differ from the fresh one.
    for (const auto& [theme, v] :
         std::vector<std::pair<std::string, CampusView>>{{"dark", view(1)},
                                                         {"dark", view(2, 1)},
                                                         {"dark", view(2, 1, "Tribune")},
                                                         {"light", view(2, 1, "Tribune")},
                                                         {"light", renamed}}) {
        apply_theme(theme);
        // The canvas is reused, so the previous round's picture has to be wiped with the new
        // theme's background.
        cached->fill(pal().BG);
        const auto shapes = draw_campus_cached(*cached, PANEL, v);
        EXPECT_TRUE(same(*cached, *fresh(v)))
            << theme << " " << v.facilities[0].level << " " << v.signature.name;
        // Six facilities and the signature: the cached path has to return the click shapes too.
        EXPECT_EQ(shapes.size(), 7u);
    }
}

}  // namespace
}  // namespace kestavo::art
