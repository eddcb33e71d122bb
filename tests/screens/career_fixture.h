#pragma once
// A game with a career in play.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "record/new_career.h"
#include "record/save.h"
#include "rules/cars.h"
#include "rules/motors.h"
#include "rules/normalise.h"
#include "rules/play.h"
#include "rules/property.h"
#include "rules/stocks.h"
#include "rules/ventures.h"
#include "screens/career_frame.h"
#include "screens/chairman/screen.h"
#include "screens/game_fixture.h"
#include "screens/kit/hits.h"
#include "screens/main_menu.h"
#include "screens/new_game.h"
#include "screens/registry.h"

namespace kestavo::testing {

class CareerFixture : public GameFixture {
  protected:
    // A new career (no car, no driver) put in play, opened on `screen` ("hq" by default).
    GameState& start_career(const std::string& tier = "bronze", const std::string& screen = "hq") {
        auto st = new_career("Vega Racing", "Ann Lee", "Balanced", tier, 3, "star");
        EXPECT_TRUE(st);
        economy::normalise(*st);
        game_->state = std::make_shared<GameState>(std::move(*st));
        open(screen);
        return *game_->state;
    }
    // A career with something in every list: a car, a driver seat free, a stock, a venture,
    // a developed road car, an office and cash for most actions.
    GameState career_with_everything() {
        start_career("bronze", "hq");
        GameState st = state();
        economy::normalise(st);
        st.team.cash = 2'000'000'000;
        racing::build_car(st);
        if (!st.stock_prices.empty()) economy::buy_stock(st, st.stock_prices.begin()->first, 10);
        if (!st.venture_market.empty()) ventures::invest(st, st.venture_market.front());
        motors::develop_model(st, motors::MOTOR_MODELS.front().key);
        st.city = "london";  // an office, so executives can be hired
        economy::buy_real_estate(st, "london:office_small");
        return st;
    }
    // Opens a screen by module name, instantly.
    void open(const std::string& name) {
        auto screen = make_screen(name, *game_);
        ASSERT_TRUE(screen) << name;
        game_->change_screen(std::move(screen), true);
        frames();
    }

    // Opens every registered screen and every chairman tab, in both themes, and calls
    // check(screen, tab) on each (tab empty but for the chairman's).
    template <class Check>
    void each_view_in_both_themes(Check&& check) {
        std::vector<std::pair<std::string, std::string>> views;
        for (const std::string& name : screen_names()) views.emplace_back(name, "");
        for (const auto& row : ChairmanScreen::page_table())
            views.emplace_back("chairman", std::string(row.label));
        for (const char* theme : {"dark", "light"}) {
            for (const auto& [name, tab] : views) {
                SCOPED_TRACE(std::string(theme) + " " + name + " " + tab);
                // Before every view: the title screen puts its own dark theme on.
                apply_theme(theme);
                open(name);
                if (!tab.empty())
                    click(ChairmanScreen::tab_rect(ChairmanScreen::tab_index(tab)).center());
                check(name, tab);
            }
        }
    }

    // The centre of the first click area of `kind` (and `key`) the screen on show records.
    Point first_area(std::string_view kind, std::string_view key = {}) {
        std::vector<const kit::HitList*> lists;
        kit::record_hit_lists(&lists);
        edited();
        frames();
        kit::record_hit_lists(nullptr);
        for (const kit::HitList* list : lists)
            for (const kit::Hit& h : list->items())
                if (h.kind == kind && (key.empty() || h.key == key)) return h.rect.center();
        ADD_FAILURE() << "no area of kind " << kind;
        return {0, 0};
    }

    // From the title through NEW CAREER to HQ, as a player starts a career.
    void new_career_named(const std::string& company) {
        game_->change_screen(std::make_unique<MainMenuScreen>(*game_, nullptr), true);
        frames();
        click({640, 430});  // NEW CAREER
        settle();
        ASSERT_TRUE(dynamic_cast<NewGameScreen*>(game_->current_screen()));
        click({300, 270});
        game_->post_logical_event(Event::text_input(company));
        frames();
        click({1080, 750});  // START CAREER
        settle();
        ASSERT_TRUE(career());
    }

    CareerScreen* career() { return dynamic_cast<CareerScreen*>(game_->current_screen()); }
    GameState& state() { return *game_->state; }

    static constexpr Point TIME_BUTTON{1169, 97};
    static constexpr Point SAVE_BUTTON{1035, 97};
    static constexpr Point MENU_BUTTON{965, 97};
};

}  // namespace kestavo::testing
