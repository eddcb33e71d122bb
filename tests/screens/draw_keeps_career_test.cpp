// Drawing never changes the career: every screen, chairman tab and overlay, drawn in both
// themes, leaves the save it would write byte for byte as it was.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/random.h"
#include "record/save.h"
#include "screens/career_fixture.h"
#include "screens/chairman/screen.h"
#include "screens/world.h"

using namespace kestavo;
using namespace kestavo::testing;

namespace {

class DrawKeepsCareer : public CareerFixture {
  protected:
    std::string saved() { return save_file_text(state(), "x"); }

    // Full redraws of whatever is on show, then the save text compared with `before`.
    void expect_drawing_keeps(const std::string& before) {
        edited();
        frames(3);
        EXPECT_EQ(saved(), before);
    }
};

TEST_F(DrawKeepsCareer, EveryScreenAndTab) {
    rng::seed(7);
    const GameState base = career_with_everything();
    game_->state = std::make_shared<GameState>(base);
    const std::string before = saved();
    // Opening a screen and switching tabs change nothing either.
    each_view_in_both_themes([&](const std::string&, const std::string&) {
        expect_drawing_keeps(before);
        state() = base;  // one view's fault is not blamed on the next
    });
}

// The overlays are opened by a press, which may change the career (the workshop gives a car
// its number); from then on only drawing happens.
TEST_F(DrawKeepsCareer, EveryOverlay) {
    rng::seed(7);
    const GameState base = career_with_everything();
    struct Overlay {
        const char* name;
        const char* screen;
        std::function<void()> open;
    };
    const std::vector<Overlay> overlays = {
        {"exit modal", "hq", [this] { click(MENU_BUTTON); }},
        {"chassis workshop", "cars", [this] { click(first_area("edit")); }},
        {"negotiation", "staff", [this] { click(first_area("negotiate")); }},
        {"commissioning", "facilities", [this] { click(first_area("upgrade", "signature")); }},
        {"number entry", "sales", [this] { click(first_area("entry")); }},
        {"city view", "world",
         [this] { dynamic_cast<WorldScreen*>(game_->current_screen())->view_city = "london"; }},
    };
    for (const char* theme : {"dark", "light"}) {
        apply_theme(theme);
        for (const Overlay& o : overlays) {
            SCOPED_TRACE(std::string(theme) + " " + o.name);
            game_->state = std::make_shared<GameState>(base);
            open(o.screen);
            o.open();
            expect_drawing_keeps(saved());
        }
    }
}

}  // namespace
