// Career screens leave the backdrop unpainted under the panels they say they cover; those
// panels must then hide every pixel of it, or the previous frame would show through.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/career_fixture.h"
#include "screens/chairman/screen.h"
#include "screens/sales.h"

using namespace kestavo;
using namespace kestavo::testing;

namespace {

// The marker, or the marker under a faint shadow.
bool near_marker(uint32_t px) {
    const uint32_t r = (px >> 16) & 0xff, g = (px >> 8) & 0xff, b = px & 0xff;
    return r >= 200 && g <= 40 && b >= 200;
}

class BackdropCover : public CareerFixture {
  protected:
    // Draws one full frame over a canvas of a colour no screen uses; the first left-over pixel.
    ::testing::AssertionResult nothing_shows_through() {
        Surface& canvas = game_->surface();
        const Color marker(255, 0, 255);
        canvas.fill_real(marker, std::nullopt, Blend::Normal);
        edited();
        frames();
        for (int y = 0; y < canvas.real_height(); ++y)
            for (int x = 0; x < canvas.real_width(); ++x)
                if (near_marker(canvas.pixel(x, y)))
                    return ::testing::AssertionFailure()
                           << "left over at logical " << x / SS << "," << y / SS;
        return ::testing::AssertionSuccess();
    }
};

}  // namespace

TEST_F(BackdropCover, EveryCareerScreenAndChairmanTabHidesWhatItSkips) {
    start_career();
    each_view_in_both_themes([&](const std::string&, const std::string&) {
        if (career()) {
            EXPECT_TRUE(nothing_shows_through());
        }
    });
}

TEST_F(BackdropCover, ScrolledModelCardsHideWhatTheySkip) {
    start_career("bronze", "sales");
    // Far past the end: the cards are laid out at the clamped offset, partly clipped.
    for (int i = 0; i < 3; ++i) {
        const Point over_models = SalesScreen::MODELS.center();
        game_->post_logical_event(Event::motion(over_models));
        game_->post_logical_event(Event::wheel(-1 - i * 20));
        EXPECT_TRUE(nothing_shows_through()) << "wheel step " << i;
    }
}
