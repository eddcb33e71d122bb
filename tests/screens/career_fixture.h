#pragma once
// A game with a career in play.

#include <memory>
#include <string>

#include "career/new_career.h"
#include "career/save.h"
#include "screens/base.h"
#include "screens/registry.h"
#include "screens/game_fixture.h"

namespace kestavo::testing {

class CareerFixture : public GameFixture {
protected:
    // A new career (no car, no driver) put in play, opened on `screen` ("hq" by default).
    GameState& start_career(const std::string& tier = "bronze", const std::string& screen = "hq") {
        auto st = new_career("Vega Racing", "Ann Lee", "Balanced", tier, 3, "star");
        EXPECT_TRUE(st);
        game_->state = std::make_shared<GameState>(std::move(*st));
        open(screen);
        return *game_->state;
    }
    // Opens a screen by module name, instantly.
    void open(const std::string& name) {
        auto screen = make_screen(name, *game_);
        ASSERT_TRUE(screen) << name;
        game_->change_screen(std::move(screen), true);
        frames();
    }

    CareerScreen* career() { return dynamic_cast<CareerScreen*>(game_->current_screen()); }
    GameState& state() { return *game_->state; }

    static constexpr Point TIME_BUTTON{1169, 97};
    static constexpr Point SAVE_BUTTON{1035, 97};
    static constexpr Point MENU_BUTTON{965, 97};
};

}  // namespace kestavo::testing
