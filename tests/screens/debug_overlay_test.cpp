// The debug overlay: on, it outlines the click areas over the picture and every frame is drawn
// whole; off, or never installed, the picture is what it always was, and presses act the same
// either way.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include "base/random.h"
#include "record/save.h"
#include "screens/career_fixture.h"
#include "screens/debug_overlay.h"
#include "shell/ui.h"

using namespace kestavo;
using namespace kestavo::testing;

namespace {

class DebugOverlay : public CareerFixture {
  protected:
    void TearDown() override {
        record_buttons(nullptr);
        kit::record_hit_lists(nullptr);
        CareerFixture::TearDown();
    }
    void show(bool on) {
        if (on) install_debug_overlay(*game_);
        game_->show_debug_overlay(on);
    }
    // The canvas above the ticker (which scrolls by itself), row by row.
    std::vector<uint32_t> above_ticker() const {
        const Canvas& c = *game_->canvas;
        const int rows = TICKER_BAND.y * c.scale();
        std::vector<uint32_t> out;
        for (int y = 0; y < rows; ++y) {
            const uint32_t* row = c.pixels() + static_cast<size_t>(y) * c.stride_pixels();
            out.insert(out.end(), row, row + c.real_width());
        }
        return out;
    }
    // The buttons a whole frame draws, while the overlay watches them too.
    std::vector<DrawnButton> buttons() {
        std::vector<DrawnButton> out;
        record_buttons(&out);
        edited();
        frames();
        record_buttons(nullptr);
        return out;
    }

    // What a press did.
    struct Outcome {
        std::string career, screen, toast;
        bool operator==(const Outcome&) const = default;
    };
    // HQ on a fresh copy of `base`, the pointer resting on `p` while frames go by with nothing
    // to draw, then the press.
    Outcome press_after_rest(const GameState& base, Point p, bool overlay) {
        game_->set_debug_overlay(nullptr);
        game_->state = std::make_shared<GameState>(base);
        open("hq");
        if (overlay) show(true);
        game_->post_logical_event(Event::motion(p));
        frames(IDLE_FRAMES + 1);
        rng::seed(4242);
        press(p);
        settle();
        const Screen& shown = *game_->current_screen();
        Outcome o{save_file_text(state(), "-"), typeid(shown).name(), ""};
        if (CareerScreen* c = career()) {
            o.screen += ":" + c->screen_name() + (c->modal.is_open() ? ":modal" : "");
            o.toast = c->toast;
        }
        return o;
    }
};

}  // namespace

TEST_F(DebugOverlay, OutlinesAButtonOnItsEdgeAndLeavesItsInsideAlone) {
    start_career();
    const std::vector<DrawnButton> drawn = buttons();
    const auto menu = std::find_if(drawn.begin(), drawn.end(), [](const DrawnButton& b) {
        return b.rect.contains(MENU_BUTTON);
    });
    ASSERT_NE(menu, drawn.end());
    const Rect b = menu->rect;
    const std::vector<uint32_t> off = above_ticker();

    show(true);
    // A test's recorder still sees every button while the overlay watches them.
    EXPECT_EQ(buttons().size(), drawn.size());
    const std::vector<uint32_t> on = above_ticker();
    const Canvas& c = *game_->canvas;
    const int k = c.scale();
    auto at = [&](const std::vector<uint32_t>& px, int x, int y) {
        return px[static_cast<size_t>(y) * c.real_width() + x];
    };
    const Color button = debug_overlay_color("button");
    const uint32_t outline = 0xFF000000u | (static_cast<uint32_t>(button.r) << 16) |
                             (static_cast<uint32_t>(button.g) << 8) |
                             static_cast<uint32_t>(button.b);
    // Every real pixel of the one-pixel outline along each edge, away from the corners.
    for (int x = b.x + 2; x < b.right() - 2; ++x)
        for (const int y : {b.y, b.bottom() - 1})
            for (int d = 0; d < k; ++d) {
                const int rx = x * k + d, ry = y * k + (y == b.y ? d : k - 1 - d);
                ASSERT_NE(at(on, rx, ry), at(off, rx, ry)) << x << "," << y;
                ASSERT_EQ(at(on, rx, ry), outline) << x << "," << y;
            }
    for (int y = b.y + 2; y < b.bottom() - 2; ++y)
        for (const int x : {b.x, b.right() - 1}) {
            const int rx = x * k, ry = y * k;
            ASSERT_EQ(at(on, rx, ry), outline) << x << "," << y;
        }
    // The inside, below the kind's label in the top left corner, is the button as drawn.
    for (int ry = (b.y + b.h / 2) * k; ry < (b.bottom() - 1) * k; ++ry)
        for (int rx = (b.x + 1) * k; rx < (b.right() - 1) * k; ++rx)
            ASSERT_EQ(at(on, rx, ry), at(off, rx, ry)) << rx << "," << ry;
}

TEST_F(DebugOverlay, OffThePictureIsTheOneDrawnWithoutIt) {
    start_career();
    edited();
    frames();
    const std::vector<uint32_t> never = above_ticker();
    install_debug_overlay(*game_);
    frames();
    EXPECT_EQ(above_ticker(), never) << "installed, hidden";
    game_->show_debug_overlay(true);
    frames(3);
    EXPECT_NE(above_ticker(), never);
    // No edit behind the loop's back: hiding it must repaint what it drew over by itself.
    game_->show_debug_overlay(false);
    frames();
    EXPECT_EQ(above_ticker(), never) << "hidden again";
    frames(3);
    EXPECT_NE(game_->last_redraw(), Redraw::Full) << "a still picture draws only its band again";
}

TEST_F(DebugOverlay, TheKeyShowsAndHidesItInADevelopmentBuild) {
    start_career();
    install_debug_overlay(*game_);
    frames(3);
    ASSERT_NE(game_->last_redraw(), Redraw::Full);
    const bool dev = Game::dev_tools();
    key(Game::DEBUG_OVERLAY_KEY);
    EXPECT_EQ(game_->debug_overlay_shown(), dev);
    // Shown, a still picture is drawn whole every frame, so no outline outlives its area.
    frames(3);
    EXPECT_EQ(game_->last_redraw() == Redraw::Full, dev);
    Event held = Event::key_down(Game::DEBUG_OVERLAY_KEY);
    held.repeat = true;
    game_->post_logical_event(held);
    frames();
    EXPECT_EQ(game_->debug_overlay_shown(), dev) << "a held key does not flip it back";
    key(Game::DEBUG_OVERLAY_KEY);
    EXPECT_FALSE(game_->debug_overlay_shown());
}

TEST_F(DebugOverlay, PressesAfterARestActTheSameWithItOn) {
    const GameState base = career_with_everything();
    std::vector<const kit::HitList*> lists;
    kit::record_hit_lists(&lists);
    edited();
    frames();
    kit::record_hit_lists(nullptr);
    std::vector<Point> points{TIME_BUTTON};
    for (const kit::HitList* list : lists)
        for (const kit::Hit& h : list->items()) points.push_back(h.rect.center());
    for (const kit::Hit& t : career()->tabs.items()) points.push_back(t.rect.center());
    ASSERT_GT(points.size(), 10u);
    for (const Point p : points) {
        SCOPED_TRACE("press at " + std::to_string(p.x) + "," + std::to_string(p.y));
        const Outcome off = press_after_rest(base, p, false);
        const Outcome on = press_after_rest(base, p, true);
        EXPECT_EQ(on.screen, off.screen);
        EXPECT_EQ(on.toast, off.toast);
        EXPECT_TRUE(on.career == off.career) << "the career differs";
    }
}
