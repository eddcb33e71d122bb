// The dimmer: the same blend as an opaque wash at an opacity, and a hole for the dialog on top.
#include <gtest/gtest.h>

#include <cstdlib>

#include "screens/kit/modal.h"
#include "shell/canvas.h"

using namespace kestavo;

namespace {

bool near(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1;
}

TEST(KitDimmer, BlendsAsAWashAtAnOpacityAndLeavesTheHoleAlone) {
    const Color page(200, 180, 40), tint(16, 13, 10);
    auto reference = Canvas::make(100, 60);
    reference->fill(page);
    auto wash = Surface::make(reference->real_width(), reference->real_height(), false);
    wash->fill(tint);
    reference->blit_real(*wash, 0, 0, std::nullopt, Blend::Normal, 165);
    const Color washed = reference->get_at(10, 10);
    EXPECT_FALSE(near(washed, page));

    auto whole = Canvas::make(100, 60);
    whole->fill(page);
    kit::Dimmer().draw(*whole, tint, 165);
    EXPECT_TRUE(near(whole->get_at(10, 10), washed));
    EXPECT_TRUE(near(whole->get_at(150, 90), washed));

    // A hole at logical (20, 10) 60 x 40 with corners of 4: real pixels are twice that.
    auto holed = Canvas::make(100, 60);
    holed->fill(page);
    kit::Dimmer().draw(*holed, tint, 165, Rect{20, 10, 60, 40}, 4);
    const struct {
        int x, y;
        bool dimmed;
    } probes[] = {
        {10, 10, true},    // left of the hole
        {100, 5, true},    // above it
        {100, 110, true},  // below it
        {170, 60, true},   // right of it
        {41, 21, true},    // inside its top-left corner square
        {157, 97, true},   // inside its bottom-right corner square
        {100, 60, false},  // the middle
        {50, 21, false},   // along the top edge, past the corner
        {41, 40, false},   // along the left edge, below the corner
    };
    for (const auto& p : probes)
        EXPECT_TRUE(near(holed->get_at(p.x, p.y), p.dimmed ? washed : page)) << p.x << "," << p.y;
}

}  // namespace
