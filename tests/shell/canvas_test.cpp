/*
 * Checks drawing on a canvas that is addressed in logical points and stores two real pixels per
 * point in each direction. Shapes, blits and clips go in as points, while pixels are read back in
 * real ones, so expected positions are mostly doubled by hand. Rounded rectangles are compared
 * with the same shape drawn by cairo directly. The cache of scaled copies is shared by the whole
 * process, so its test clears it before counting.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <numbers>

#include "shell/canvas.h"
#include "shell/draw.h"

using namespace kestavo;

namespace {

// Takes real pixel positions. The mask drops the alpha byte, so opaque black counts as unpainted.
bool painted(const Surface& s, int x, int y) {
    return (s.pixel(x, y) & 0xffffff) != 0;
}

}  // namespace

TEST(Canvas, LogicalGeometry) {
    auto c = Canvas::make();
    EXPECT_EQ(c->real_width(), 2560);
    EXPECT_EQ(c->real_height(), 1600);
    EXPECT_EQ(c->get_size(), (Size{1280, 800}));
    EXPECT_EQ(c->get_rect(), (Rect{0, 0, 1280, 800}));
    EXPECT_EQ(c->get_clip(), (Rect{0, 0, 1280, 800}));
    c->set_clip(Rect{11, 7, 101, 51});
    EXPECT_EQ(c->get_clip(), (Rect{11, 7, 101, 51}));
    EXPECT_EQ(c->get_clip_real(), (Rect{22, 14, 202, 102}));
    c->set_clip(std::nullopt);
    EXPECT_EQ(c->get_clip(), (Rect{0, 0, 1280, 800}));
}

TEST(Canvas, OutlinesAndPointsScale) {
    auto c = Canvas::make(64, 32);
    const Color white(255, 255, 255);
    // A 1-pixel outline covers 2 real pixels; a filled shape stays filled.
    draw::rect(*c, white, Rect{2, 2, 20, 10}, 1);
    // Real row 10 lies between the top and bottom edges, so it crosses just the left side: logical
    // x 2 becomes real columns 4 and 5.
    EXPECT_TRUE(painted(*c, 4, 10));
    EXPECT_TRUE(painted(*c, 5, 10));
    EXPECT_FALSE(painted(*c, 6, 10));
    EXPECT_FALSE(painted(*c, 3, 10));
    EXPECT_FALSE(painted(*c, 20, 10));
    draw::rect(*c, white, Rect{30, 2, 10, 10}, 0);
    EXPECT_TRUE(painted(*c, 70, 20));

    // A half-pixel logical point gets a real pixel of its own.
    auto d = Canvas::make(32, 16);
    // Doubling comes before rounding: the corners become real (21, 6), (22, 6) and (21, 7).
    // Rounding to whole points first could not place a corner on the odd column 21.
    draw::polygon(*d, white, {PointF(10.5, 3), PointF(11, 3), PointF(10.5, 3.5)});
    EXPECT_TRUE(painted(*d, 21, 6));
    EXPECT_FALSE(painted(*d, 19, 6));
    EXPECT_FALSE(painted(*d, 21, 4));

    // Per-corner radii of -1 pass through; the general radius scales.
    auto a = draw::scaled_rect_args(Rect{1, 2, 3, 4}, 1, 4, {}, 2);
    EXPECT_EQ(a.rect, (Rect{2, 4, 6, 8}));
    EXPECT_EQ(a.width, 2);
    EXPECT_EQ(a.radius, 8);
    EXPECT_EQ(a.corners.top_left, -1);
    EXPECT_EQ(a.corners.bottom_right, -1);
    EXPECT_EQ(draw::scaled_rect_args(Rect{}, 0, 0, {.top_right = 3}, 2).corners.top_right, 6);
    EXPECT_EQ(draw::scaled_width(0, 2), 0);
    EXPECT_EQ(draw::scaled_width(1, 2), 2);
}

TEST(Canvas, BlitTruncatesThenScales) {
    auto c = Canvas::make(64, 64);
    auto src = Surface::make(2, 2, false);
    src->fill(Color(255, 0, 0));
    // Scaling before truncating would put the left edge at 21, and the check at column 20 would
    // fail.
    c->blit(*src, PointF(10.7, 20.2));
    // Placed at real (20, 40), 4x4 real pixels.
    EXPECT_EQ(c->pixel(20, 40) & 0xffffff, 0xff0000u);
    EXPECT_EQ(c->pixel(23, 43) & 0xffffff, 0xff0000u);
    EXPECT_EQ(c->pixel(19, 40) & 0xffffff, 0u);
    EXPECT_EQ(c->pixel(24, 43) & 0xffffff, 0u);
    // Opacity is read at each blit, from the source.
    src->set_alpha(128);
    c->fill(Color(0, 0, 0));
    c->blit(*src, PointF(0, 0));
    // Full red at opacity 128 over black leaves 128 in the red byte, give or take rounding. The
    // same source was blitted opaque above, so a copy that kept its old opacity would fail here.
    EXPECT_NEAR(static_cast<int>((c->pixel(0, 0) >> 16) & 255), 128, 1);
}

TEST(ScaledCopyCache, EvictsLeastRecentlyUsed) {
    auto& cache = ScaledCopyCache::instance();
    cache.clear();
    std::vector<SurfacePtr> sources;
    for (int i = 0; i < CACHE_MAX_ITEMS; ++i) {
        sources.push_back(Surface::make(2, 2));
        cache.get(*sources.back(), 2);
    }
    EXPECT_EQ(cache.size(), static_cast<size_t>(CACHE_MAX_ITEMS));
    cache.get(*sources[0], 2);  // a hit moves it to the recent end
    auto extra = Surface::make(2, 2);
    // The cache is full, so this insert must push one entry out. After the hit above the oldest is
    // source 1, not source 0.
    cache.get(*extra, 2);
    EXPECT_EQ(cache.size(), static_cast<size_t>(CACHE_MAX_ITEMS));
    EXPECT_TRUE(cache.contains(*sources[0]));
    EXPECT_FALSE(cache.contains(*sources[1]));
    EXPECT_TRUE(cache.contains(*sources[2]));
    // A 2x2 source at factor 2 is held as 4x4, or 16 pixels. The evicted copy must come off the
    // total as the new one is added.
    EXPECT_EQ(cache.pixels(), CACHE_MAX_ITEMS * 16);

    // A source too large for the budget empties the cache and is then held alone.
    auto huge = Surface::make(2600, 2600);
    cache.get(*huge, 2);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_TRUE(cache.contains(*huge));
    EXPECT_EQ(cache.pixels(), 5200LL * 5200LL);
    clear_cache();
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.pixels(), 0);
}

TEST(Surface, SubsurfaceIsAPlainViewOfRealPixels) {
    auto c = Canvas::make(64, 64);
    auto view = c->subsurface(Rect{10, 10, 5, 5});
    EXPECT_EQ(view->scale(), 1);
    EXPECT_EQ(view->get_size(), (Size{10, 10}));
    // The view counts real pixels, so this fill covers one of them and shows up in the canvas,
    // whose memory it shares. At scale 2 it would have reached (21, 20) as well.
    view->fill(Color(0, 255, 0), Rect{0, 0, 1, 1});
    EXPECT_EQ(c->pixel(20, 20) & 0xffffff, 0x00ff00u);
    EXPECT_EQ(c->pixel(21, 20) & 0xffffff, 0u);
}

// The curved path, rasterised the general way, as the reference for stamped corners.
static void reference_rect(Surface& s, const Color& c, const Rect& r, int width, int radius) {
    // Works in real pixels, so the caller doubles the logical values. An outline is two nested
    // contours, the inner one inset by the width and its radius reduced as much: radius 12 and
    // width 2 give an inner radius of 10.
    cairo_t* cr = s.context();
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0);
    auto path = [cr](double x, double y, double w, double h, double q) {
        const double pi = std::numbers::pi;
        if (q <= 0) return cairo_rectangle(cr, x, y, w, h);
        // Without a new sub-path cairo would draw a line from the current point to the first arc.
        // The straight sides come from cairo linking one arc to the next.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + q, y + q, q, pi, 1.5 * pi);
        cairo_arc(cr, x + w - q, y + q, q, 1.5 * pi, 2 * pi);
        cairo_arc(cr, x + w - q, y + h - q, q, 0, 0.5 * pi);
        cairo_arc(cr, x + q, y + h - q, q, 0.5 * pi, pi);
        cairo_close_path(cr);
    };
    path(r.x, r.y, r.w, r.h, radius);
    if (width > 0) {
        path(r.x + width, r.y + width, r.w - 2 * width, r.h - 2 * width,
             std::max(0, radius - width));
        // Both contours run the same way round, so the default winding rule would fill the hole
        // too.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

TEST(Canvas, RoundedRectanglesMatchTheCurvedPathExactly) {
    const struct {
        Rect r;
        int width, radius;
    } cases[] = {
        {{3, 4, 40, 30}, 0, 6},  {{3, 4, 40, 30}, 1, 6},
        {{5, 5, 12, 12}, 0, 6},  // a circle of a square
        {{2, 9, 50, 14}, 2, 7},  {{7, 3, 30, 30}, 3, 3},
        {{1, 1, 60, 44}, 1, 12},
    };
    const Color bg(20, 30, 40), ink(240, 180, 60);
    for (const auto& c : cases) {
        auto stamped = Canvas::make(70, 50), curved = Canvas::make(70, 50);
        stamped->fill(bg);
        curved->fill(bg);
        draw::rect(*stamped, ink, c.r, c.width, c.radius);
        reference_rect(*curved, ink, Rect{c.r.x * 2, c.r.y * 2, c.r.w * 2, c.r.h * 2}, c.width * 2,
                       c.radius * 2);
        int worst = 0;
        for (int y = 0; y < curved->real_height(); ++y)
            for (int x = 0; x < curved->real_width(); ++x) {
                const uint32_t a = stamped->pixel(x, y), b = curved->pixel(x, y);
                for (int shift : {0, 8, 16})
                    worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xff) -
                                                     static_cast<int>((b >> shift) & 0xff)));
            }
        EXPECT_EQ(worst, 0) << c.r.w << "x" << c.r.h << " width " << c.width << " radius "
                            << c.radius;
    }
}

TEST(Surface, BigSurfacesStartClearOrOpaqueBlackLikeSmallOnes) {
    // Past 4 MB the pixels live in memory of the surface's own: they must start the same.
    for (const int w : {64, 1200}) {
        // At 4 bytes a pixel, 64 x 1000 takes 256,000 bytes and 1200 x 1000 takes 4,800,000, so
        // the widths fall on either side of the limit.
        SurfacePtr clear = Surface::make(w, 1000, true), opaque = Surface::make(w, 1000, false);
        for (const Point p : {Point{0, 0}, Point{w - 1, 999}, Point{w / 2, 500}}) {
            EXPECT_EQ(clear->pixel(p.x, p.y), 0u) << w;
            EXPECT_EQ(opaque->pixel(p.x, p.y), 0xff000000u) << w;
        }
        draw::rect(*opaque, Color(10, 20, 30), Rect{w - 8, 990, 8, 10});
        EXPECT_EQ(opaque->pixel(w - 1, 999), 0xff0a141eu) << w;
    }
}
