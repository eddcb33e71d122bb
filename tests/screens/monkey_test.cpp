// A seeded monkey: random clicks, wheel notches, keys and typing across every career screen
// it can reach, checking after each step that nothing crashed and the career still holds.
// KESTAVO_LONG=1 sends 100,000 events instead of a few thousand.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <typeinfo>

#include "core/random.h"
#include "screens/career_fixture.h"
#include "screens/load_game.h"
#include "screens/main_menu.h"
#include "screens/new_game.h"
#include "support/career_invariants.h"

using namespace kestavo;
using kestavo::testing::CareerFixture;

namespace {

class Monkey : public CareerFixture {
protected:
    // The next random event, aimed more often at the chrome and the time button.
    Event next_event() {
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen_); };
        auto anywhere = [&]() { return Point{pick(0, SCREEN_W - 1), pick(0, SCREEN_H - 1)}; };
        const int roll = pick(0, 99);
        if (roll < 12) return Event::mouse_down(TIME_BUTTON);
        if (roll < 30) return Event::mouse_down({pick(0, SCREEN_W - 1), pick(0, 119)});
        if (roll < 62) return Event::mouse_down(anywhere(), roll < 60 ? BUTTON_LEFT : BUTTON_RIGHT);
        if (roll < 68) return Event::mouse_up(anywhere());
        if (roll < 78) return Event::motion(anywhere());
        if (roll < 86) return Event::wheel(pick(-3, 3));
        if (roll < 94) {
            static constexpr SDL_Keycode keys[] = {SDLK_ESCAPE, SDLK_RETURN, SDLK_BACKSPACE, SDLK_TAB,   SDLK_UP,
                                                   SDLK_DOWN,   SDLK_LEFT,   SDLK_RIGHT,     SDLK_a,     SDLK_1,
                                                   SDLK_SPACE,  SDLK_4,      SDLK_9,         SDLK_s};
            const SDL_Keycode k = keys[pick(0, std::size(keys) - 1)];
            return Event::key_down(k, k == SDLK_s ? KMOD_LCTRL : 0);
        }
        static const std::string typed[] = {"a", "Z", "7", " ", "\xC3\xA9", "$", "\xE2\x82\xAC"};
        return Event::text_input(typed[pick(0, std::size(typed) - 1)]);
    }

    // Back into the career when the monkey found its way out to the menus or quit.
    void stay_in_career() {
        if (!game_->running) game_->running = true;
        if (game_->fader.busy()) return;
        Screen* s = game_->current_screen();
        if (dynamic_cast<MainMenuScreen*>(s) || dynamic_cast<NewGameScreen*>(s) || dynamic_cast<LoadGameScreen*>(s)) {
            ++left_career_;
            open("hq");
        }
    }

    void run(long events, uint64_t seed) {
        gen_.seed(seed);
        rng::seed(seed);
        GameState& st = start_career();
        st.team.cash = 2'000'000'000;  // enough to make most actions succeed
        long sent = 0;
        while (sent < events) {
            // A few events between frames, as a quick player's clicks arrive.
            const int burst = std::uniform_int_distribution<int>(1, 10)(gen_);
            for (int i = 0; i < burst && sent < events; ++i, ++sent) {
                const Event e = next_event();
                if (e.has_pos()) game_->post_logical_event(Event::motion(e.pos));
                game_->post_logical_event(e);
            }
            const OrderedMap<int64_t> earned = game_->state->achievements;
            const int64_t weeks = game_->state->total_weeks;
            frames();
            ASSERT_TRUE(game_->state);
            ASSERT_NE(game_->current_screen(), nullptr);
            news_.after_frame(game_->state->total_weeks > weeks, static_cast<size_t>(burst));
            kestavo::testing::check_invariants(*game_->state, earned, news_.cap());
            ASSERT_GE(game_->state->total_weeks, weeks);
            if (::testing::Test::HasFatalFailure()) return;
            stay_in_career();
            if (game_->state->total_weeks > weeks) ++weeks_played_;
            std::string where = typeid(*game_->current_screen()).name();
            where += ':';
            if (career()) where += career()->screen_name();
            seen_.insert(std::move(where));
        }
    }

    std::mt19937_64 gen_;
    kestavo::testing::NewsBound news_;
    int left_career_ = 0;
    long weeks_played_ = 0;
    std::set<std::string> seen_;
};

TEST_F(Monkey, RandomInputNeverBreaksTheCareer) {
    const bool long_run = std::getenv("KESTAVO_LONG") != nullptr;
    run(long_run ? 100000 : 4000, 20261215);
    // The walk got around: weeks passed and several screens were visited.
    EXPECT_GT(weeks_played_, 5);
    EXPECT_GE(seen_.size(), 5u);
    std::string tour;
    for (const auto& s : seen_) {
        tour += ' ';
        tour += s.substr(s.find(':') + 1);
    }
    std::printf("monkey: %ld weeks, left the career %d times, screens:%s\n", weeks_played_, left_career_, tour.c_str());
}

}  // namespace
