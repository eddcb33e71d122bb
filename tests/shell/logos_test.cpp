/*
 * Tests the emblem pictures from the key table down to single pixels. A key, a size, a livery
 * colour and an initial go in; render_logo gives a picture of the full size asked for, logo_image
 * a cached one twice its half-size argument wide, and draw_logo lays an emblem on a surface around
 * a centre. The picture cache outlives a single test, so those that count its entries clear it
 * first. Expected colours and positions are worked out by hand, so a change to an emblem's
 * geometry or shading has to be matched here.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "base/palette.h"

#include "shell/canvas.h"
#include "shell/logos.h"

using namespace kestavo;

namespace {

// The bounding box of pixels with any alpha.
Rect painted_box(const Surface& s) {
    // The minima start one past the last pixel and the maxima at -1, so the first painted pixel
    // sets all four. If none is painted, x1 stays -1 and the result is an empty Rect.
    int x0 = s.real_width(), y0 = s.real_height(), x1 = -1, y1 = -1;
    for (int y = 0; y < s.real_height(); ++y)
        for (int x = 0; x < s.real_width(); ++x)
            if (s.pixel(x, y) >> 24) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    // Both ends are inclusive, hence the + 1: painted columns 14 to 25 give a width of 12.
    return x1 < 0 ? Rect{} : Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

}  // namespace

TEST(Logos, TableOrderAndDefault) {
    // An ASSERT, because the lines below index up to entry 19 and must not run on a shorter table.
    ASSERT_EQ(LOGOS.size(), 20u);
    for (size_t i = 0; i < LOGOS.size(); ++i) EXPECT_EQ(LOGO_KEYS[i], LOGOS[i].key);
    EXPECT_EQ(LOGO_KEYS[0], "shield");
    EXPECT_STREQ(LOGOS[5].name, "Hex");
    EXPECT_EQ(LOGO_KEYS[19], "stripes");
    EXPECT_TRUE(is_logo_key("mono"));
    EXPECT_FALSE(is_logo_key("Shield"));
}

TEST(Logos, MonogramLetter) {
    // Leading spaces, tabs and newlines are skipped, then one whole character is upper-cased; "é"
    // is two bytes in UTF-8, so taking a single byte would break it. An empty or blank initial
    // falls back to "R", and a digit stays as it is.
    const struct {
        const char* initial;
        const char* letter;
    } cases[] = {
        {"kestavo", "K"}, {"  vale", "V"},  {"\t\n orrin ", "O"}, {"", "R"},
        {"   ", "R"},     {"7 Hills", "7"}, {"élan", "É"},        {"ñ", "Ñ"},
        {"ωmega", "Ω"},   {"жук", "Ж"},     {"Zed", "Z"},
    };
    for (auto c : cases) EXPECT_EQ(monogram_letter(c.initial), c.letter) << c.initial;
}

TEST(Logos, SizesOnPlainSurfaceAndCanvas) {
    clear_logo_cache();
    // r = 2 on a plain surface: the half-size floor of 6 gives 12 x 12.
    SurfacePtr plain = Surface::make(40, 40, true);
    draw_logo(*plain, "roundel", 20, 20, 2, Color(222, 45, 45));
    const Rect box = painted_box(*plain);
    // The centre 20 less and plus the half-size 6 gives the limits 14 and 26. A width of at least
    // 10 rather than 12 allows for a margin around the disc.
    EXPECT_GE(box.x, 14);
    EXPECT_GE(box.y, 14);
    EXPECT_LE(box.right(), 26);
    EXPECT_LE(box.bottom(), 26);
    EXPECT_GE(box.w, 10);
    EXPECT_EQ(logo_image("roundel", 6, Color(222, 45, 45))->real_width(), 12);
    EXPECT_EQ(logo_working_size(6), 64);

    // The header logo (r = 19) on the canvas: 76 x 76 real pixels from a 228 working square.
    auto canvas = Canvas::make(200, 200);
    canvas->fill(Color(0, 0, 0));
    // The centre 50.8 shows that truncation comes after doubling: int(101.6) - 38 = 63, whereas
    // truncating first would give 100 - 38 = 62.
    draw_logo(*canvas, "roundel", 50.8, 60, 19, Color(222, 45, 45));
    EXPECT_EQ(logo_working_size(38), 228);
    SurfacePtr img = logo_image("roundel", 38, Color(222, 45, 45));
    EXPECT_EQ(img->real_width(), 76);
    EXPECT_EQ(img->real_height(), 76);
    // Top-left at (int(2 cx) - R, int(2 cy) - R) = (63, 82); the disc's centre is solid livery.
    const Color mid = canvas->get_at(63 + 38, 82 + 38);
    EXPECT_EQ(Color(mid.r, mid.g, mid.b), Color(222, 45, 45));
    // The picture covers columns 63 to 138, so 62 and 139 are its nearest neighbours and must
    // still be black. The mask drops the alpha byte.
    EXPECT_EQ(canvas->pixel(62, 82 + 38) & 0xffffff, 0u);
    EXPECT_EQ(canvas->pixel(63 + 76, 82 + 38) & 0xffffff, 0u);
    EXPECT_NE(canvas->pixel(71, 82 + 38) & 0xffffff, 0u);
}

TEST(Logos, CacheKeysAndEmptying) {
    clear_logo_cache();
    const Color c(40, 120, 235);
    // The key holds the derived letter, not the initial itself: "Alpha" and "apple" both give A
    // and share one picture. Comparing pointers tells a hit from an equal picture drawn again.
    SurfacePtr a = logo_image("mono", 20, c, "Alpha");
    EXPECT_EQ(logo_image("mono", 20, c, "apple").get(), a.get());  // same letter
    EXPECT_NE(logo_image("mono", 20, c, "Beta").get(), a.get());
    EXPECT_EQ(logo_cache_size(), 2u);
    // Any other emblem ignores the initial.
    SurfacePtr s = logo_image("shield", 20, c, "Alpha");
    EXPECT_EQ(logo_image("shield", 20, c, "Beta").get(), s.get());
    EXPECT_EQ(logo_cache_size(), 3u);
    // Half-size and exact colour are part of the key too; one step of blue is enough for a new
    // picture.
    EXPECT_NE(logo_image("shield", 21, c).get(), s.get());
    EXPECT_NE(logo_image("shield", 20, Color(40, 120, 236)).get(), s.get());

    // More than 512 images: the next miss empties the cache first.
    clear_logo_cache();
    // Runs LOGO_CACHE_MAX + 1 times. Red wraps at 256 and carries into green, so each colour is
    // new: i = 256 gives (0, 1, 0) and i = 512 gives (0, 2, 0).
    for (int i = 0; i <= static_cast<int>(LOGO_CACHE_MAX); ++i)
        logo_image("stripes", 6, Color(i % 256, i / 256, 0));
    EXPECT_EQ(logo_cache_size(), LOGO_CACHE_MAX + 1);
    logo_image("stripes", 6, Color(0, 0, 0));  // a hit
    EXPECT_EQ(logo_cache_size(), LOGO_CACHE_MAX + 1);
    // The loop never used a blue other than 0, so this is a miss. It finds the cache over the
    // limit, empties it and leaves just the new picture.
    logo_image("stripes", 6, Color(0, 0, 99));
    EXPECT_EQ(logo_cache_size(), 1u);
    clear_logo_cache();
    EXPECT_EQ(logo_cache_size(), 0u);
}

TEST(Logos, UnknownKeyDrawsTheMonogram) {
    clear_logo_cache();
    const Color c(160, 95, 235);
    SurfacePtr mono = render_logo("mono", 120, c, "Q");
    SurfacePtr other = render_logo("no-such-emblem", 120, c, "Q");
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x) ASSERT_EQ(mono->pixel(x, y), other->pixel(x, y));
    SurfacePtr drawn = Surface::make(60, 60, true);
    draw_logo(*drawn, "", 30, 30, 20, c, "  q");
    SurfacePtr expect = logo_image("mono", 20, c, "Q");
    // Centre 30 less half-size 20 puts the picture's corner at (10, 10), so surface point (30, 30)
    // is picture point (20, 20), and (18, 25) is (8, 15).
    EXPECT_EQ(drawn->pixel(30, 30), expect->pixel(20, 20));
    EXPECT_EQ(drawn->pixel(18, 25), expect->pixel(8, 15));
}

// Sample points of each construction, in design units, on a 200-pixel working square.
TEST(Logos, EmblemsFollowTheirConstruction) {
    const Color c(40, 120, 235);     // Azure
    const Color ink(0, 50, 165);     // c - 70, floored
    const Color lite(74, 154, 255);  // c + 34, capped
    const Color on(250, 247, 240);   // text_on(c): light ink
    // Built with an explicit alpha, which sets has_alpha; the loop below takes that as the mark
    // for "nothing painted here" and checks alpha alone.
    const Color none(0, 0, 0, 0);
    struct Sample {
        double x, y;
        Color want;
    };
    // "mono" has no row here, and a new emblem gets no samples until one is added.
    const struct {
        const char* key;
        std::vector<Sample> samples;
    } cases[] = {
        {"shield",
         {{50, 60, on}, {50, 27, on}, {30, 34, on}, {30, 60, c}, {16, 30, ink}, {50, 5, none}}},
        {"chevron", {{50, 14, c}, {50, 40, ink}, {50, 66, c}, {50, 28, none}}},
        {"star", {{50, 54, c}, {50, 12, ink}, {50, 4, none}, {50, 90, none}}},
        {"bolt", {{50, 30, c}, {30, 80, none}}},
        {"wing", {{50, 30, c}, {50, 53, ink}, {40, 76, c}, {90, 60, none}}},
        {"hexagon", {{50, 52, c}, {50, 72, on}, {50, 92, ink}, {50, 83, c}}},
        {"diamond", {{40, 40, lite}, {40, 60, c}, {50, 70, ink}, {30, 46, ink}, {85, 85, none}}},
        {"roundel", {{50, 52, c}, {71, 52, on}, {85, 52, c}, {91, 52, ink}, {5, 5, none}}},
        {"crown", {{50, 50, c}, {40, 73, ink}, {50, 73, on}, {50, 16, c}, {33, 30, none}}},
        {"flag",
         {{22, 22, c},
          {36, 22, on},
          {22, 36, on},
          {36, 36, c},
          {78, 78, c},
          {15, 50, ink},
          {8, 8, none}}},
        {"arrow", {{40, 52, on}, {70, 52, on}, {50, 85, c}, {50, 92, ink}}},
        {"globe", {{57, 40, c}, {50, 52, on}, {50, 30, on}, {50, 92, on}, {78, 80, ink}}},
        {"laurel",
         {{50, 42, c},
          {31.2, 31.3, c},
          {24.4, 36.7, ink},
          {68.8, 31.3, c},
          {75.6, 36.7, ink},
          {50, 85, none}}},
        {"phoenix", {{50, 54, ink}, {25, 60, c}, {75, 60, c}, {50, 20, ink}, {50, 95, none}}},
        {"orbit", {{50, 51, c}, {50, 46, on}, {88, 48, c}, {6, 53, ink}, {50, 20, none}}},
        {"summit", {{70, 70, c}, {30, 70, ink}, {54, 25, on}, {50, 85, ink}, {10, 30, none}}},
        {"anchor", {{50, 50, c}, {50, 82, ink}, {57, 18, c}, {50, 18, none}, {40, 39, c}}},
        {"key",
         {{50, 30, on},
          {50, 42, c},
          {32, 30, ink},
          {50, 48, c},
          {50, 70, c},
          {62, 73, c},
          {62, 78, ink},  // the teeth's edges meet between them
          {72, 86, none}}},
        {"stripes", {{29, 50, c}, {53, 50, ink}, {77, 50, c}, {41, 50, none}}},
    };
    for (const auto& k : cases) {
        SurfacePtr img = render_logo(k.key, 200, c, "K");
        for (const Sample& s : k.samples) {
            // One design unit is two pixels, cut to a whole one: 24.4 reads column 48. Coordinates
            // must stay below 100, since 100 would be pixel 200, outside the picture.
            const Color got = img->get_at(static_cast<int>(s.x * 2), static_cast<int>(s.y * 2));
            if (s.want.has_alpha)
                EXPECT_EQ(got.a, 0) << k.key << " at " << s.x << "," << s.y;
            else
                EXPECT_EQ(got, Color(s.want.r, s.want.g, s.want.b, 255))
                    << k.key << " at " << s.x << "," << s.y;
        }
    }
}

TEST(Logos, EveryEmblemIsDistinct) {
    std::set<std::vector<uint32_t>> seen;
    for (std::string_view key : LOGO_KEYS) {
        SurfacePtr img = logo_image(key, 20, Color(245, 130, 40), "K");
        std::vector<uint32_t> px;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) px.push_back(img->pixel(x, y));
        // insert reports false when an earlier emblem had exactly the same pixels.
        EXPECT_TRUE(seen.insert(px).second) << key;
    }
}

// On the new-career banner (and on a car painted in the livery) an emblem lies on a ground of
// its own livery colour: every part of it must still show, so no spot of the emblem may lie
// far from a mark that differs from that ground.
TEST(Logos, EveryEmblemReadsOnAGroundOfItsOwnLivery) {
    constexpr int D = 100;       // one pixel per design unit
    constexpr int REACH = 16;    // design units
    constexpr int VISIBLE = 24;  // the least channel difference that shows
    for (std::string_view key : LOGO_KEYS) {
        for (const TeamColor& livery : TEAM_COLORS) {
            const Color c = livery.color;
            SurfacePtr img = render_logo(key, D, c, "K");
            // Marks: pixels that differ from the ground once laid on it. Summed for quick
            // window counts.
            std::vector<int> sum((D + 1) * (D + 1), 0);
            std::vector<bool> body(D * D, false);
            for (int y = 0; y < D; ++y)
                for (int x = 0; x < D; ++x) {
                    const Color px = img->get_at(x, y);
                    // Blends a channel over the ground by alpha: 100 over 200 at alpha 128 gives
                    // 150. At alpha 0 the ground is unchanged, so clear pixels are never marks.
                    auto on_ground = [&](int chan, int g) { return g + (chan - g) * px.a / 255; };
                    const int diff = std::max({std::abs(on_ground(px.r, c.r) - c.r),
                                               std::abs(on_ground(px.g, c.g) - c.g),
                                               std::abs(on_ground(px.b, c.b) - c.b)});
                    // Only pixels at least about half covered need a mark nearby; faint edge
                    // pixels are left out.
                    body[y * D + x] = px.a >= 128;
                    // Each cell counts the marks above and to the left of it, this pixel included.
                    // The overlap of the two neighbouring sums is taken off once, and the extra
                    // row and column of zeros spare the edges a special case.
                    sum[(y + 1) * (D + 1) + x + 1] =
                        (diff >= VISIBLE ? 1 : 0) + sum[y * (D + 1) + x + 1] +
                        sum[(y + 1) * (D + 1) + x] - sum[y * (D + 1) + x];
                }
            // Counts the marks in a window of up to 33 x 33 pixels from four corner sums. The
            // upper bounds are exclusive and clamped to the picture: x = 0 covers columns 0 to 16.
            auto marks_near = [&](int x, int y) {
                const int x0 = std::max(0, x - REACH), x1 = std::min(D, x + REACH + 1);
                const int y0 = std::max(0, y - REACH), y1 = std::min(D, y + REACH + 1);
                return sum[y1 * (D + 1) + x1] - sum[y0 * (D + 1) + x1] - sum[y1 * (D + 1) + x0] +
                       sum[y0 * (D + 1) + x0];
            };
            // lost++ is reached only for a body pixel with no mark near, so it counts those, and
            // its old value 0 picks out the first for the message.
            int lost = 0, first_x = -1, first_y = -1;
            for (int y = 0; y < D; ++y)
                for (int x = 0; x < D; ++x)
                    if (body[y * D + x] && marks_near(x, y) == 0 && lost++ == 0) {
                        first_x = x;
                        first_y = y;
                    }
            EXPECT_EQ(lost, 0) << key << " in " << livery.name << ", first at " << first_x << ","
                               << first_y;
        }
    }
}
