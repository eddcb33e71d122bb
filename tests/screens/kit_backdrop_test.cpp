// The frozen backdrop: a captured, washed band plus a wash around it gives exactly the
// picture a full-screen wash gives.
#include <gtest/gtest.h>

#include "screens/kit/backdrop.h"
#include "screens/kit/modal.h"
#include "shell/canvas.h"
#include "shell/draw.h"

using namespace kestavo;

namespace {

// Each call paints the same picture on a new canvas, so washing or clearing one copy leaves the
// others as they were.
std::shared_ptr<Canvas> scene() {
    auto c = Canvas::make(64, 40, 2);
    c->fill(Color(200, 40, 90));
    draw::rect(*c, Color(20, 180, 60), Rect{4, 6, 30, 24}, 0, 5);
    draw::circle(*c, Color(240, 230, 10), PointF(44, 22), 12);
    draw::line(*c, Color(0, 90, 255), PointF(0, 39), PointF(63, 0), 3);
    return c;
}

// Compares the low 24 bits and ignores the top byte. The loops take their bounds from `a`, so `b`
// must be at least as large.
bool same_pixels(const Surface& a, const Surface& b) {
    for (int y = 0; y < a.real_height(); ++y)
        for (int x = 0; x < a.real_width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF)) {
                ADD_FAILURE() << "first difference at real pixel " << x << "," << y;
                return false;
            }
    return true;
}

TEST(KitBackdrop, CapturedBandPlusWashAroundMatchesAFullWash) {
    apply_theme("dark");
    const Color tint(10, 14, 20);
    auto expected = scene();
    kit::Dimmer().draw(*expected, tint, 150);

    // The first band spans the full width, leaving strips above (0..8) and below (32..40); the
    // second leaves a margin on all four sides.
    for (const Rect band : {Rect{0, 8, 64, 24}, Rect{10, 5, 40, 30}}) {
        auto live = scene();
        kit::FrozenBackdrop backdrop;
        EXPECT_FALSE(backdrop.ready());
        backdrop.capture(*live, band, tint, 150);
        ASSERT_TRUE(backdrop.ready());
        // Later frames repaint everything; the band comes back from the still.
        live->fill(Color(0, 0, 0));
        auto fresh = scene();
        live->blit_real(*fresh, 0, 0);
        // A band pixel that draw() missed would stay white-based and fail the comparison.
        draw::rect(*live, Color(255, 255, 255), band);  // whatever was drawn inside is covered
        backdrop.draw(*live);
        // The still already carries the wash, so this must skip the band: a second wash there
        // would no longer match `expected`.
        backdrop.dim_around(*live);
        EXPECT_TRUE(same_pixels(*live, *expected)) << band.x << "," << band.y;
    }
}

TEST(KitBackdrop, StillIsForgottenWithTheTheme) {
    apply_theme("dark");
    auto live = scene();
    kit::FrozenBackdrop backdrop;
    backdrop.capture(*live, Rect{0, 0, 64, 20}, Color(0, 0, 0), 100);
    EXPECT_TRUE(backdrop.ready());
    apply_theme("light");
    EXPECT_FALSE(backdrop.ready());
    // Back in the theme of the capture, so a theme mismatch cannot explain the result after
    // reset().
    apply_theme("dark");
    backdrop.reset();
    EXPECT_FALSE(backdrop.ready());
}

}  // namespace
