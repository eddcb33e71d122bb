// Frames that redraw only what changed must show exactly what a full redraw shows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/career_fixture.h"
#include "screens/chairman/screen.h"
#include "shell/surface.h"

using namespace kestavo;
using namespace kestavo::testing;

namespace {

class RedrawTest : public CareerFixture {
  protected:
    void SetUp() override {
        CareerFixture::SetUp();
        // The game's own loop: partial frames on, at a window size that is downscaled.
        game_.reset();
        game_ = std::make_unique<Game>(
            GameOptions{.window_size = Size{1000, 625}, .hidden = true, .vsync = false});
    }

    // The presented window after the frames so far, against the same moment drawn in full.
    ::testing::AssertionResult matches_full_redraw() {
        const SurfacePtr partial = game_->read_window();
        game_->redraw_all();
        game_->frame(0);
        const SurfacePtr full = game_->read_window();
        const Size size = game_->window_surface_size();
        int differ = 0;
        Point first{-1, -1};
        for (int y = 0; y < size.h; ++y)
            for (int x = 0; x < size.w; ++x)
                if (partial->pixel(x, y) != full->pixel(x, y) && differ++ == 0) first = {x, y};
        if (differ == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << differ << " window pixels differ, the first at " << first.x << "," << first.y;
    }

    // Runs n frames and counts those that redrew only the ticker's band.
    int band_frames(int n) {
        int band = 0;
        for (int i = 0; i < n; ++i) {
            game_->frame(16);
            band += game_->last_redraw() == Redraw::Band;
        }
        return band;
    }
};

}  // namespace

TEST_F(RedrawTest, EveryScreenAndChairmanTabInBothThemes) {
    start_career();
    each_view_in_both_themes([&](const std::string&, const std::string&) {
        const bool in_career = career() != nullptr;
        const int band = band_frames(40);
        // Every career screen lies still between inputs but for the ticker.
        if (in_career) {
            EXPECT_GT(band, 30);
        }
        EXPECT_TRUE(matches_full_redraw());
    });
}

TEST_F(RedrawTest, HoverAndEasingShowOnTheNextFrameAndSettle) {
    start_career();
    band_frames(5);
    // Over a NAV tab: drawn hovered at once.
    game_->post_logical_event(Event::motion({420, 97}));
    game_->frame(16);
    EXPECT_EQ(game_->last_redraw(), Redraw::Full);
    EXPECT_TRUE(matches_full_redraw());
    // Onto the time button, whose hover eases in: full frames until it lands, then the ticker
    // alone.
    game_->post_logical_event(Event::motion(TIME_BUTTON));
    int full = 0;
    for (int i = 0; i < 30; ++i) {
        game_->frame(16);
        full += game_->last_redraw() == Redraw::Full;
        if (i == 4) {
            EXPECT_TRUE(matches_full_redraw());
        }
    }
    EXPECT_GT(full, 5);
    EXPECT_EQ(band_frames(10), 10);
    EXPECT_TRUE(matches_full_redraw());
}

TEST_F(RedrawTest, ToastsFadesAndThemeSwitchesRedrawEverything) {
    start_career();
    band_frames(5);
    career()->flash("Saved", true);
    // 2600 ms of toast at 16 ms a frame: every frame full while it shows, the ticker alone after.
    for (int i = 0; i < 2600 / 16; ++i) {
        game_->frame(16);
        ASSERT_EQ(game_->last_redraw(), Redraw::Full) << "frame " << i;
    }
    EXPECT_EQ(band_frames(5), 4) << "the frame the toast ends on clears it";
    EXPECT_TRUE(matches_full_redraw());

    // The theme toggle: the frame after the click is drawn in the new palette throughout.
    const std::string before = CURRENT_THEME();
    game_->post_logical_event(Event::mouse_down(CareerScreen::THEME_TOGGLE.center()));
    game_->post_logical_event(Event::mouse_up(CareerScreen::THEME_TOGGLE.center()));
    game_->frame(16);
    EXPECT_NE(CURRENT_THEME(), before);
    EXPECT_EQ(game_->last_redraw(), Redraw::Full);
    band_frames(200);  // past the toggle's toast
    EXPECT_TRUE(matches_full_redraw());

    // A fade to another screen: full frames until it has cleared.
    game_->change_screen(make_screen("garage", *game_));
    while (game_->fader.busy()) {
        game_->frame(16);
        ASSERT_EQ(game_->last_redraw(), Redraw::Full);
    }
    EXPECT_GT(band_frames(5), 3);
    EXPECT_TRUE(matches_full_redraw());
}
