// Clicks as a player makes them: the pointer comes to rest, frames go by with nothing to draw,
// then the press. Every click area must act exactly as it does right after a full frame; the
// ticker band takes no press; several presses in one frame never act on a stale layout; a
// double-click does not press the control that took the first one's place.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "base/random.h"
#include "record/save.h"
#include "rules/cars.h"
#include "rules/motors.h"
#include "rules/play.h"
#include "rules/property.h"
#include "rules/stocks.h"
#include "rules/ventures.h"
#include "screens/career_fixture.h"
#include "screens/chairman/screen.h"
#include "screens/sales.h"
#include "screens/staff.h"
#include "shell/ui.h"

using namespace kestavo;
using namespace kestavo::testing;

namespace {

// What a press did: the career, where the player is, what the frame says.
struct Outcome {
    std::string career;
    std::string screen;
    std::string toast;
    bool running = true;

    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Outcome& o) {
    return os << o.screen << " toast \"" << o.toast << "\" running " << o.running;
}

// A view to walk: a screen, a chairman tab, or an overlay opened on a screen.
struct View {
    std::string name;
    std::string screen;
    std::string tab;
    // Opens the overlay once the screen shows (through the fixture's clicks); empty for none.
    std::function<void()> overlay;
    // Fixed controls the overlay handles without a click-area list.
    std::vector<Rect> extra;
};

class Clicks : public CareerFixture {
  protected:
    void open_view(const View& v, const GameState& base) {
        game_->state = std::make_shared<GameState>(base);
        auto screen = make_screen(v.screen, *game_);
        ASSERT_TRUE(screen) << v.screen;
        game_->change_screen(std::move(screen), true);
        if (auto* c = dynamic_cast<ChairmanScreen*>(game_->current_screen()); c && !v.tab.empty())
            c->select_tab(v.tab);
        frames();
        if (v.overlay) v.overlay();
    }
    // Frames until a fade the press started has switched screens and cleared.
    void until_faded() {
        frames();
        while (game_->fader.busy()) frames();
    }

    // One point inside each area the picture on show registered, and inside each button.
    std::vector<Point> areas(const View& v, const GameState& base) {
        std::vector<const kit::HitList*> lists;
        std::vector<DrawnButton> buttons;
        open_view(v, base);
        kit::record_hit_lists(&lists);
        record_buttons(&buttons);
        edited();
        frames();
        kit::record_hit_lists(nullptr);
        record_buttons(nullptr);

        std::vector<Point> out;
        std::set<std::tuple<int, int>> seen;
        auto take = [&](Point p) {
            if (p.y >= TICKER_BAND.y) return;
            if (seen.emplace(p.x, p.y).second) out.push_back(p);
        };
        for (const kit::HitList* list : lists)
            for (const kit::Hit& h : list->items()) {
                if (h.contains(h.rect.center())) {
                    take(h.rect.center());
                    continue;
                }
                for (int y = h.rect.y; y < h.rect.bottom(); y += 2)  // a polygon's inside
                    for (int x = h.rect.x; x < h.rect.right(); x += 2)
                        if (h.contains({x, y})) {
                            take({x, y});
                            y = h.rect.bottom();
                            break;
                        }
            }
        for (const DrawnButton& b : buttons) take(b.rect.center());
        for (const Rect& r : v.extra) take(r.center());
        if (auto* c = career())
            for (const kit::Hit& t : c->tabs.items()) take(t.rect.center());
        return out;
    }

    // Opens the view on a fresh copy of the career, rests the pointer on `p` for `rest` frames
    // after the frame that drew it, then presses.
    Outcome press_after(const View& v, const GameState& base, Point p, int rest) {
        open_view(v, base);
        game_->post_logical_event(Event::motion(p));
        frames();
        frames(rest);
        rng::seed(4242);
        press(p);
        until_faded();
        Outcome o;
        o.career = game_->state ? save_file_text(*game_->state, "-") : "";
        const Screen& shown = *game_->current_screen();
        o.screen = typeid(shown).name();
        if (auto* c = career()) {
            o.screen += ":" + c->screen_name();
            if (auto* ch = dynamic_cast<ChairmanScreen*>(c))
                o.screen += ":" + std::string(ch->current_label());
            o.toast = c->toast;
            o.screen += c->overlay_open() ? ":overlay" : "";
            o.screen += c->modal.is_open() ? ":modal" : "";
        }
        o.running = game_->running;
        game_->running = true;
        return o;
    }

    // The pointer rests on `p`, then two presses arrive together, as from a quick double tap.
    void two_presses_in_one_frame(Point p) {
        game_->post_logical_event(Event::motion(p));
        frames(IDLE_FRAMES);
        for (int i = 0; i < 2; ++i) {
            game_->post_logical_event(Event::mouse_down(p));
            game_->post_logical_event(Event::mouse_up(p));
        }
        frames(3);
    }

    std::vector<View> views() {
        std::vector<View> out;
        for (const std::string& name : screen_names()) out.push_back({name, name, "", {}, {}});
        for (const auto& row : ChairmanScreen::page_table())
            out.push_back(
                {"chairman " + std::string(row.label), "chairman", std::string(row.label), {}, {}});
        out.push_back({"exit modal", "hq", "", [this] { click(MENU_BUTTON); }, {}});
        out.push_back({"chassis workshop", "cars", "", [this] { click(first_area("edit")); }, {}});
        out.push_back({"negotiation", "staff", "", [this] { click(first_area("negotiate")); }, {}});
        out.push_back({"commissioning",
                       "facilities",
                       "",
                       [this] { click(first_area("upgrade", "signature")); },
                       {}});
        out.push_back({"number entry",
                       "sales",
                       "",
                       [this] { click(first_area("entry")); },
                       {SalesScreen::NUMBER_OK, SalesScreen::NUMBER_CANCEL}});
        return out;
    }
};

}  // namespace

// One theme per test, so the two can run side by side.
class ClicksInTheme : public Clicks, public ::testing::WithParamInterface<const char*> {};

TEST_P(ClicksInTheme, EveryAreaActsTheSameAfterThePointerRested) {
    const GameState base = career_with_everything();
    apply_theme(GetParam());
    size_t pressed = 0;
    for (const View& v : views()) {
        SCOPED_TRACE(v.name);
        const std::vector<Point> points = areas(v, base);
        if (v.screen != "diagnostic") EXPECT_FALSE(points.empty());  // it takes keys only
        for (const Point p : points) {
            SCOPED_TRACE("press at " + std::to_string(p.x) + "," + std::to_string(p.y));
            const Outcome fresh = press_after(v, base, p, 0);
            const Outcome rested = press_after(v, base, p, IDLE_FRAMES);
            EXPECT_EQ(rested, fresh);
            if (rested.career != fresh.career) ADD_FAILURE() << "the career differs";
            if (HasFailure()) return;
            ++pressed;
        }
    }
    std::printf("pressed %zu areas in %zu views\n", pressed, views().size());
}

INSTANTIATE_TEST_SUITE_P(BothThemes, ClicksInTheme, ::testing::Values("dark", "light"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(Clicks, TheTickerBandTakesNoPressOrWheel) {
    const GameState base = career_with_everything();
    std::vector<View> list;
    for (const View& v : views())
        if (!v.overlay &&
            (find_nav_screen(v.screen) || v.screen == "board" || v.screen == "company"))
            list.push_back(v);
    for (const View& v : list) {
        for (const bool scrolled : {false, true}) {
            SCOPED_TRACE(v.name + (scrolled ? " scrolled to the end" : " at the top"));
            open_view(v, base);
            if (scrolled)
                for (const Point p : {Point{200, 500}, Point{640, 500}, Point{1000, 500}}) {
                    game_->post_logical_event(Event::motion(p));
                    game_->post_logical_event(Event::wheel(-100));
                    frames(2);
                }
            // Back to where the pointer rests on the ticker, hovers eased out, and a picture to
            // compare against.
            game_->post_logical_event(Event::motion({640, 790}));
            frames(30);
            const std::string before = save_file_text(state(), "-");
            const Screen* screen = game_->current_screen();
            edited();
            game_->frame(0);
            const SurfacePtr picture = game_->read_window();
            for (int x = 4; x < SCREEN_W; x += 160)
                for (const int y : {TICKER_BAND.y, SCREEN_H - 1}) {
                    game_->post_logical_event(Event::motion({x, y}));
                    frames();
                    press({x, y});
                    game_->post_logical_event(Event::wheel(x % 320 == 4 ? -3 : 3));
                    frames();
                }
            EXPECT_EQ(game_->current_screen(), screen);
            EXPECT_EQ(save_file_text(state(), "-"), before);
            EXPECT_EQ(career()->toast, "");
            // Nothing scrolled or lit up: the picture above the ticker is the same.
            game_->post_logical_event(Event::motion({640, 790}));
            frames(30);
            edited();
            game_->frame(0);
            const SurfacePtr after = game_->read_window();
            const int rows = TICKER_BAND.y * game_->window_surface_size().h / SCREEN_H - 1;
            int differ = 0;
            Point first{-1, -1};
            for (int y = 0; y < rows; ++y)
                for (int x = 0; x < game_->window_surface_size().w; ++x)
                    if (picture->pixel(x, y) != after->pixel(x, y) && differ++ == 0) first = {x, y};
            EXPECT_EQ(differ, 0) << "first at window pixel " << first.x << "," << first.y;
            if (HasFailure()) return;
        }
    }
}

// Two presses that arrive in one frame: the second lands on the picture the first one left.
TEST_F(Clicks, TwoPressesInOneFrameNeverActOnAStaleLayout) {
    GameState base = career_with_everything();
    {
        SCOPED_TRACE("REBUILD BEST on a written-off car beside a healthy one");
        base.cars.clear();
        racing::build_car(base);
        racing::build_car(base);
        base.cars[0].wear = 100.0;
        const std::string healthy = base.cars[1].name;
        open_view({"cars", "cars", "", {}, {}}, base);
        const Point rebuild = first_area("rebuild");
        two_presses_in_one_frame(rebuild);
        // The healthy car survives: the second press met the new car's buttons, not a rebuild.
        ASSERT_EQ(state().cars.size(), 2u);
        EXPECT_TRUE(state().cars[0].name == healthy || state().cars[1].name == healthy);
    }
    {
        SCOPED_TRACE("FUND twice on one offer");
        GameState st = career_with_everything();
        st.ventures.clear();
        const size_t offers = st.venture_market.size();
        ASSERT_GT(offers, 0u);
        open_view({"ventures", "chairman", "VENTURES", {}, {}}, st);
        const Point fund = first_area("fund");
        const int64_t cash = state().team.cash;
        two_presses_in_one_frame(fund);
        std::set<std::string> ids;
        for (const VentureHolding& v : state().ventures)
            EXPECT_TRUE(ids.insert(v.id).second) << v.id;
        // One offer funded per press at most, each paid once, never the same one twice.
        EXPECT_LE(state().ventures.size(), 2u);
        EXPECT_GE(state().ventures.size(), 1u);
        EXPECT_LT(state().team.cash, cash);
    }
}

TEST_F(Clicks, ADoubleClickOnBuyLeavesTheAssetBought) {
    const GameState base = career_with_everything();
    open_view({"lifestyle", "chairman", "LIFESTYLE", {}, {}}, base);
    const size_t owned = state().assets.size();
    const Point buy = first_area("button");
    game_->post_logical_event(Event::motion(buy));
    frames(3);
    // SDL reports the second press of a double-click with clicks = 2; it may arrive in the same
    // frame as the first or in the next.
    for (const bool same_frame : {true, false}) {
        SCOPED_TRACE(same_frame ? "both presses in one frame" : "one frame apart");
        open_view({"lifestyle", "chairman", "LIFESTYLE", {}, {}}, base);
        game_->post_logical_event(Event::motion(buy));
        frames(3);
        Event first = Event::mouse_down(buy), second = Event::mouse_down(buy);
        second.clicks = 2;
        game_->post_logical_event(first);
        game_->post_logical_event(Event::mouse_up(buy));
        if (!same_frame) frames();
        game_->post_logical_event(second);
        game_->post_logical_event(Event::mouse_up(buy));
        frames(3);
        EXPECT_EQ(state().assets.size(), owned + 1);
    }
}

// Every dialog is the kit's modal: Escape cancels it as CANCEL would, whatever has focus, and
// leaves the screen behind it and the career as they were.
TEST_F(Clicks, EscapeCancelsEveryDialog) {
    const GameState base = career_with_everything();
    size_t dialogs = 0;
    for (const View& v : views()) {
        if (!v.overlay) continue;
        SCOPED_TRACE(v.name);
        open_view(v, base);
        const auto* c = career();
        ASSERT_TRUE(c);
        ASSERT_TRUE(c->overlay_open() || c->modal.is_open());
        const Screen* screen = game_->current_screen();
        const std::string before = save_file_text(state(), "-");
        key(SDLK_ESCAPE);
        EXPECT_EQ(game_->current_screen(), screen);
        EXPECT_FALSE(c->overlay_open());
        EXPECT_FALSE(c->modal.is_open());
        EXPECT_EQ(save_file_text(state(), "-"), before);
        // Closed for good: a second Escape reaches nothing that reopens it.
        key(SDLK_ESCAPE);
        EXPECT_FALSE(c->overlay_open() || c->modal.is_open());
        ++dialogs;
    }
    EXPECT_EQ(dialogs, 5u);
}

TEST_F(Clicks, EscapeWalksAwayFromTheNegotiation) {
    const GameState base = career_with_everything();
    open_view({"staff", "staff", "", {}, {}}, base);
    click(first_area("negotiate"));
    auto* staff = dynamic_cast<StaffScreen*>(game_->current_screen());
    ASSERT_TRUE(staff);
    ASSERT_TRUE(staff->negotiation.is_open());
    const std::string before = save_file_text(state(), "-");
    key(SDLK_ESCAPE);
    EXPECT_FALSE(staff->negotiation.is_open());
    EXPECT_EQ(save_file_text(state(), "-"), before);
}
