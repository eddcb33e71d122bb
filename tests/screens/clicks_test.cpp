// Clicks as a player makes them: the pointer comes to rest, frames go by with nothing to draw,
// then the press. Every click area must act exactly as it does right after a full frame; the
// ticker band takes no press; several presses in one frame never act on a stale layout; a
// double-click does not press the control that took the first one's place; every long list is
// crossed by dragging its scrollbar and by the keys.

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
#include "rules/achievements.h"
#include "rules/cars.h"
#include "rules/motors.h"
#include "rules/play.h"
#include "rules/property.h"
#include "rules/season.h"
#include "rules/stocks.h"
#include "rules/ventures.h"
#include "screens/career_fixture.h"
#include "screens/chairman/screen.h"
#include "screens/drivers.h"
#include "screens/sales.h"
#include "screens/season.h"
#include "screens/staff.h"
#include "screens/world.h"
#include "shell/ui.h"
#include "support/long_career.h"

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
        if (v.screen != "diagnostic") {
            EXPECT_FALSE(points.empty());  // it takes keys only
        }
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

// ---- long lists ----

namespace {

// Fifty seasons of an ambitious player and a few rounds of the next: every list is long.
const GameState& late_career() {
    static const GameState st = [] {
        career::LongCareer c;
        c.play_to_season(51);
        for (int i = 0; i < 12; ++i) c.press();
        return c.state();
    }();
    return st;
}

// A scrolled list of the late career: where it shows, its bar, the texts its end rows show and
// what the last row's control does.
struct LongList {
    std::string name;
    std::string screen;
    std::string tab;  // a chairman tab or a SEASON view, as its label reads
    std::function<void(GameState&)> prepare;
    std::function<std::string(const GameState&)> first, last;
    Rect view;  // where the rows show
    Rect track;
    std::optional<std::string> control;  // the kind of the last row's control, if it has one
    // The press on that control did what it says; by default, it changed the career.
    std::function<bool(const GameState& before)> acted;
};

bool inside(const Rect& r, const Rect& view) {
    return r.x >= view.x && r.y >= view.y && r.right() <= view.right() &&
           r.bottom() <= view.bottom();
}

// A text equal to `text` drawn wholly inside `view`.
bool shown(const std::vector<DrawnText>& texts, const std::string& text, const Rect& view) {
    return std::any_of(texts.begin(), texts.end(),
                       [&](const DrawnText& t) { return t.text == text && inside(t.rect, view); });
}

}  // namespace

// Each long list as a player crosses it: End and Home, Page Down page after page to the last
// row, a press on the track that pages, and one drag of the thumb from top to foot; then the
// last row's control, wholly in view, takes its press. The bar covers no text and no control.
TEST_F(Clicks, EveryLongListIsCrossedByItsBarAndTheKeys) {
    using chairman::CONTENT;
    const int body = SeasonScreen::BODY, body_h = SeasonScreen::BODY_BOTTOM - SeasonScreen::BODY;
    const auto none = [](GameState&) {};
    const auto changed = [this](const GameState& before) { return !(state() == before); };
    // The holdings by value, largest first (ties in the book's order), as PORTFOLIO sorts them.
    const auto holdings = [](const GameState& st) {
        std::vector<std::pair<int64_t, std::string>> out;
        for (const auto& [ticker, shares] : st.stocks)
            if (shares > 0) out.emplace_back(economy::stock_value(st, ticker), ticker);
        std::stable_sort(out.begin(), out.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        return out;
    };
    // The cabinet: earned awards latest first, then the locked ones in table order.
    const auto cabinet = [](const GameState& st) {
        std::vector<std::pair<int64_t, std::string>> earned;
        std::vector<std::string> locked;
        for (const auto& a : achievements::ACHIEVEMENTS) {
            const auto it = st.achievements.find(a.id);
            if (it != st.achievements.end())
                earned.emplace_back(it->second, a.title);
            else
                locked.emplace_back(a.title);
        }
        std::stable_sort(earned.begin(), earned.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        std::vector<std::string> out;
        for (const auto& e : earned) out.push_back(e.second);
        out.insert(out.end(), locked.begin(), locked.end());
        return out;
    };
    const auto legend = [](const DriverRecord* r) {
        return r->retired ? r->name + "  \xE2\x80\xA0" : r->name;
    };
    const auto race_tag = [](const RaceHistoryEntry& h) {
        return "S" + std::to_string(h.season) + " R" + std::to_string(h.round);
    };
    const std::vector<LongList> lists = {
        {"PORTFOLIO", "chairman", "PORTFOLIO", none,
         [&](const GameState& st) { return holdings(st).front().second; },
         [&](const GameState& st) { return holdings(st).back().second; }, Rect{34, 264, 736, 476},
         Rect{767, 264, 6, 470}, "sell", changed},
        {"VENTURES market", "chairman", "VENTURES",
         [](GameState& st) {
             while (st.venture_market.size() < 12)
                 st.venture_market.push_back(ventures::gen_startup());
             st.venture_market.front().name = "FirstOffer";
             st.venture_market.back().name = "LastOffer";
         },
         [](const GameState&) { return std::string("FirstOffer"); },
         [](const GameState&) { return std::string("LastOffer"); }, Rect{34, 242, 592, 498},
         Rect{621, 242, 6, 498}, "fund", changed},
        {"VENTURES holdings", "chairman", "VENTURES",
         [](GameState& st) {
             st.ventures.front().name = "FirstStake";
             st.ventures.back().name = "LastStake";
         },
         [](const GameState&) { return std::string("FirstStake"); },
         [](const GameState&) { return std::string("LastStake"); }, Rect{654, 242, 592, 498},
         Rect{1241, 242, 6, 498}, "sell", changed},
        {"AWARDS", "chairman", "AWARDS", none,
         [&](const GameState& st) { return cabinet(st).front(); },
         [&](const GameState& st) { return cabinet(st).back(); }, Rect{28, 240, 1224, 506},
         Rect{CONTENT.right() - 11, 244, 6, 498}, std::nullopt, nullptr},
        {"drivers market", "drivers", "",
         [](GameState& st) {
             const auto order = market_order(st);
             st.driver_market[order.front()].name = "First Driver";
             st.driver_market[order.back()].name = "Last Driver";
             while (st.drivers.size() >= racing::MAX_ROSTER) st.drivers.pop_back();
         },
         [](const GameState&) { return std::string("First Driver"); },
         [](const GameState&) { return std::string("Last Driver"); },
         DriversScreen::MARKET_PANEL.inflate(-4, -4), DriversScreen::MARKET_TRACK, "hire", changed},
        {"SALES models", "sales", "",
         // Nothing built of the last line, so its MAX, the card's lowest control, has work.
         [](GameState& st) { st.motor_models.at(motors::MOTOR_MODELS.back().key).units = 0; },
         [](const GameState& st) {
             return motors::model_name(st, motors::MOTOR_MODELS.front().key);
         },
         [](const GameState& st) {
             return motors::model_name(st, motors::MOTOR_MODELS.back().key);
         },
         SalesScreen::MODELS, SalesScreen::MODELS_TRACK, "", changed},
        {"SEASON championship", "season", "", none,
         [](const GameState& st) {
             return racing::rank_points(st.standings.drivers).front().first;
         },
         [](const GameState& st) { return racing::rank_points(st.standings.drivers).back().first; },
         Rect{668, body + 52, 584, body_h - 64}, Rect{1249, body + 52, 6, body_h - 64},
         std::nullopt, nullptr},
        {"SEASON race archive", "season", "RACE RESULTS", none,
         [&](const GameState& st) { return race_tag(st.race_history.front()); },
         [&](const GameState& st) { return race_tag(st.race_history.back()); },
         Rect{28, body + 44, 504, body_h - 56}, Rect{529, body + 44, 6, body_h - 56}, "race",
         [this](const GameState&) {
             auto* season = dynamic_cast<SeasonScreen*>(game_->current_screen());
             return season && season->selected == state().race_history.size() - 1;
         }},
        {"SEASON driver records", "season", "DRIVER RECORDS", none,
         [&](const GameState& st) { return legend(records_ranking(st).front()); },
         [&](const GameState& st) { return legend(records_ranking(st).back()); },
         Rect{28, body + 64, 1224, body_h - 86}, Rect{1249, body + 64, 6, body_h - 86},
         std::nullopt, nullptr},
        {"SEASON hall of fame", "season", "HALL OF FAME", none,
         [&](const GameState& st) { return legend(hall_of_fame(st).front()); },
         [&](const GameState& st) { return legend(hall_of_fame(st).back()); },
         Rect{28, body + 50, 1224, body_h - 58}, Rect{1249, body + 50, 6, body_h - 58},
         std::nullopt, nullptr},
        {"WORLD cities", "world", "",
         // The chairman in the first city, so a press on the last one views it.
         [](GameState& st) { st.city = economy::CITIES.front().key; },
         [](const GameState&) { return std::string(economy::CITIES.front().name); },
         [](const GameState&) { return std::string(economy::CITIES.back().name); },
         WorldScreen::CITY_COL, WorldScreen::CITY_TRACK, "city",
         [this](const GameState&) {
             auto* world = dynamic_cast<WorldScreen*>(game_->current_screen());
             return world && world->view_city == economy::CITIES.back().key;
         }},
        {"WORLD property market", "world", "", none,
         [](const GameState& st) { return economy::city_listings(st, st.city).front().name; },
         [](const GameState& st) { return economy::city_listings(st, st.city).back().name; },
         WorldScreen::MARKET_VIEW, WorldScreen::MARKET_TRACK, "trade", changed},
    };

    for (const LongList& c : lists) {
        SCOPED_TRACE(c.name);
        game_->state = std::make_shared<GameState>(late_career());
        c.prepare(state());
        open(c.screen);
        if (c.screen == "chairman") {
            click(ChairmanScreen::tab_rect(ChairmanScreen::tab_index(c.tab)).center());
        } else if (!c.tab.empty()) {
            const auto texts = drawn();
            const DrawnText* tab = find(texts, c.tab);
            ASSERT_NE(tab, nullptr);
            click(tab->rect.center());
        }
        const std::string first = c.first(state()), last = c.last(state());
        const auto at_top = [&] {
            const auto texts = drawn();
            return shown(texts, first, c.view) && !shown(texts, last, c.view);
        };
        const auto at_end = [&] {
            const auto texts = drawn();
            return shown(texts, last, c.view) && !shown(texts, first, c.view);
        };
        // The bar lies clear of every text and control, at either end of the list.
        const auto bar_is_clear = [&] {
            std::vector<const kit::HitList*> hit_lists;
            kit::record_hit_lists(&hit_lists);
            const auto texts = drawn();
            kit::record_hit_lists(nullptr);
            for (const DrawnText& t : texts)
                EXPECT_TRUE(t.rect.intersect(c.track).empty()) << "over \"" << t.text << "\"";
            for (const kit::HitList* l : hit_lists)
                for (const kit::Hit& h : l->items())
                    EXPECT_TRUE(h.rect.intersect(c.track).empty())
                        << "over the " << h.kind << " area at " << h.rect.x << "," << h.rect.y;
        };
        ASSERT_TRUE(at_top());
        bar_is_clear();

        // The keys, with the pointer over the list.
        game_->post_logical_event(Event::motion(c.view.center()));
        frames(IDLE_FRAMES);
        key(SDLK_END);
        EXPECT_TRUE(at_end());
        bar_is_clear();
        key(SDLK_HOME);
        EXPECT_TRUE(at_top());
        int pages = 0;
        for (; pages < 40 && !shown(drawn(), last, c.view); ++pages) key(SDLK_PAGEDOWN);
        EXPECT_TRUE(at_end()) << "after " << pages << " pages";

        // A press on the track above the thumb pages back; the thumb dragged from the top to
        // below its foot reaches the last row.
        click({c.track.centerx(), c.track.y + 2});
        EXPECT_FALSE(shown(drawn(), last, c.view));
        key(SDLK_HOME);
        drag_down({c.track.centerx(), c.track.y + 4}, c.track.bottom() + 30, 40);
        EXPECT_TRUE(at_end());
        if (!c.control) continue;

        // The last row's control: the lowest of its kind, wholly in view, on the last row.
        std::vector<const kit::HitList*> hit_lists;
        kit::record_hit_lists(&hit_lists);
        const auto texts = drawn();
        kit::record_hit_lists(nullptr);
        std::optional<Rect> lowest;
        for (const kit::HitList* l : hit_lists)
            for (const kit::Hit& h : l->items())
                if (h.kind == *c.control && inside(h.rect, c.view) &&
                    (!lowest || h.rect.y >= lowest->y))
                    lowest = h.rect;
        ASSERT_TRUE(lowest);
        const auto last_text = std::find_if(texts.begin(), texts.end(), [&](const DrawnText& t) {
            return t.text == last && inside(t.rect, c.view);
        });
        ASSERT_TRUE(last_text != texts.end()) << last;
        EXPECT_GT(lowest->bottom(), last_text->rect.y);
        const GameState before = state();
        click(lowest->center());
        EXPECT_TRUE(c.acted(before));
    }
}
