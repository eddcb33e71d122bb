// A seeded monkey that plays like a hasty, curious player: it moves the pointer, rests for a
// moment (0-30 frames), then presses, mostly on a control of the picture on show it has not
// pressed before; it closes dialogs with Escape now and then; and now and then it
// double-clicks, presses twice in one frame, presses on the ticker, turns the wheel, types or
// uses a shortcut. The loop runs as it ships (frames redraw only what changed). After every
// move the career must still hold; at the end the monkey says where it has been.
// KESTAVO_LONG=1 makes 2,500 moves instead of 600, and must reach every screen, chairman tab
// and dialog.
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "base/random.h"
#include "protocol/registry.h"
#include "protocol/session.h"
#include "rules/cars.h"
#include "rules/drivers.h"
#include "screens/career_fixture.h"
#include "screens/load_game.h"
#include "screens/main_menu.h"
#include "screens/new_game.h"
#include "screens/race_weekend.h"
#include "screens/sales.h"
#include "screens/session.h"
#include "shell/ui.h"
#include "support/career_invariants.h"

using namespace kestavo;
using kestavo::testing::CareerFixture;

namespace {

class Monkey : public CareerFixture {
  protected:
    // The walk may stop early on a failed check; the sinks must not outlive it.
    void TearDown() override {
        kit::record_hit_lists(nullptr);
        record_buttons(nullptr);
        CareerFixture::TearDown();
    }
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen_); }
    Point anywhere() { return Point{pick(0, SCREEN_W - 1), pick(0, SCREEN_H - 1)}; }

    // One frame of the loop; a frame that drew in full shows new controls to aim at.
    void step() {
        lists_.clear();
        buttons_.clear();
        frames();
        if (game_->last_redraw() != Redraw::Full) return;
        targets_.clear();
        for (const kit::HitList* list : lists_)
            for (const kit::Hit& h : list->items())
                if (h.contains(h.rect.center())) targets_.push_back(h.rect.center());
        for (const DrawnButton& b : buttons_)
            if (b.enabled) targets_.push_back(b.rect.center());
        if (auto* c = career())
            for (const kit::Hit& t : c->tabs.items()) targets_.push_back(t.rect.center());
    }
    void post(const Event& e) {
        game_->post_logical_event(e);
        ++sent_;
    }
    void press_at(Point p, int clicks = 1) {
        Event down = Event::mouse_down(p);
        down.clicks = clicks;
        post(down);
        post(Event::mouse_up(p));
    }

    // One move of a hasty player.
    void move() {
        // A player done with a dialog closes it.
        if (CareerScreen* c = career();
            c && (c->overlay_open() || c->modal.is_open()) && pick(0, 3) == 0) {
            post(Event::key_down(SDLK_ESCAPE));
            step();
            return;
        }
        const int roll = pick(0, 99);
        if (roll < 80) {
            // Curious: mostly a control it has not pressed yet, on this page or, for the
            // header, the NAV bar and the chairman's tab strip, anywhere.
            const std::string here = where();
            auto place = [&](Point t) {
                const bool chrome =
                    t.y < CONTENT_TOP ||
                    (here.starts_with("chairman ") && t.y < ChairmanScreen::tab_rect(0).bottom());
                return std::tuple<std::string, int, int>{chrome ? "" : here, t.x, t.y};
            };
            std::vector<Point> fresh;
            for (const Point t : targets_)
                if (!pressed_.count(place(t))) fresh.push_back(t);
            const std::vector<Point>& aim = !fresh.empty() && pick(0, 9) < 7 ? fresh : targets_;
            Point p = roll < 62 && !aim.empty() ? aim[pick(0, static_cast<int>(aim.size()) - 1)]
                      : roll < 66               ? TIME_BUTTON
                      : roll < 69 ? Point{pick(0, SCREEN_W - 1), pick(TICKER_BAND.y, SCREEN_H - 1)}
                                  : anywhere();
            pressed_.insert(place(p));
            post(Event::motion(p));
            // Mostly a short rest, now and then a long one.
            const int rest = pick(0, 9) < 7 ? pick(0, 3) : pick(4, 30);
            for (int i = 0; i < rest; ++i) step();
            const int how = pick(0, 19);
            press_at(p);
            if (how == 0) {
                press_at(p, 2);  // a double-click's second press, in the same frame
            } else if (how == 1) {
                step();
                press_at(p, 2);  // ... or in the next
            } else if (how == 2) {
                press_at(targets_.empty()
                             ? anywhere()
                             : targets_[pick(0, static_cast<int>(targets_.size()) - 1)]);
            }
            step();
        } else if (roll < 88) {
            post(Event::motion(anywhere()));
            step();
            post(Event::wheel(pick(-3, 3)));
            step();
        } else if (roll < 95) {
            static constexpr SDL_Keycode keys[] = {
                SDLK_ESCAPE, SDLK_RETURN, SDLK_BACKSPACE, SDLK_TAB, SDLK_UP, SDLK_DOWN,
                SDLK_1,      SDLK_SPACE,  SDLK_4,         SDLK_9,   SDLK_s,  SDLK_a};
            const SDL_Keycode k = keys[pick(0, std::size(keys) - 1)];
            post(Event::key_down(k, k == SDLK_s ? KMOD_LCTRL : 0));
            step();
        } else {
            static const std::string typed[] = {"a", "Z", "7", " ", "\xC3\xA9", "$", "\xE2\x82\xAC",
                                                "12"};
            post(Event::text_input(typed[pick(0, std::size(typed) - 1)]));
            step();
        }
    }

    // Where the player is now: a screen, a chairman tab, a dialog.
    std::string where() {
        Screen* s = game_->current_screen();
        if (dynamic_cast<RaceWeekendScreen*>(s)) return "race weekend";
        CareerScreen* c = career();
        if (!c) return "";
        std::string at = c->screen_name();
        if (auto* ch = dynamic_cast<ChairmanScreen*>(c))
            at += " " + std::string(ch->current_label());
        if (c->modal.is_open()) return at + " + exit dialog";
        if (auto* m = dynamic_cast<SalesScreen*>(c)) {
            if (!m->rename_key.empty()) return at + " + rename";
            if (!m->num_key.empty()) return at + " + number entry";
        }
        if (c->overlay_open()) at += " + dialog";
        return at;
    }

    // Back into the career when the monkey found its way out to the menus or quit.
    void stay_in_career() {
        if (!game_->running) game_->running = true;
        if (game_->fader.busy()) return;
        Screen* s = game_->current_screen();
        if (dynamic_cast<MainMenuScreen*>(s) || dynamic_cast<NewGameScreen*>(s) ||
            dynamic_cast<LoadGameScreen*>(s)) {
            ++left_career_;
            open("hq");
        }
    }

    void run(long moves, uint64_t seed) {
        gen_.seed(seed);
        rng::seed(seed);
        GameState& st = start_career();
        st.team.cash = 2'000'000'000;  // enough to make most actions succeed
        racing::build_car(st);         // and a car and a driver, so race weekends come
        racing::hire_driver(st, 0);
        edited();
        start_session_log(*game_);
        kit::record_hit_lists(&lists_);
        record_buttons(&buttons_);
        step();
        for (long i = 0; i < moves; ++i) {
            const OrderedMap<int64_t> earned = game_->state->achievements;
            const int64_t weeks = game_->state->total_weeks;
            sent_ = 0;
            move();
            ASSERT_TRUE(game_->state);
            ASSERT_NE(game_->current_screen(), nullptr);
            news_.after_frame(game_->state->total_weeks > weeks, sent_);
            kestavo::testing::check_invariants(*game_->state, earned, news_.cap());
            ASSERT_GE(game_->state->total_weeks, weeks);
            if (::testing::Test::HasFatalFailure()) break;
            stay_in_career();
            if (game_->state->total_weeks > weeks) ++weeks_played_;
            if (const std::string at = where(); !at.empty()) ++seen_[at];
        }
        kit::record_hit_lists(nullptr);
        record_buttons(nullptr);
    }

    // Everything the monkey did is in the session log: the rules engine, given the log, ends
    // with the very career the game holds.
    void replay_matches() {
        ASSERT_TRUE(game_->career_file.log);
        std::printf("monkey: %zu operations in the session log\n",
                    game_->career_file.log->calls.size());
        const std::filesystem::path file =
            std::filesystem::temp_directory_path() /
            ("kestavo-monkey-" + std::to_string(::getpid()) + ".log");
        { std::ofstream(file, std::ios::binary) << game_->career_file.log->text(); }
        Registry registry;
        register_all(registry);
        SimSession sim(registry);
        const Json answer = sim.handle({{"op", "replay"}, {"path", file.string()}});
        std::filesystem::remove(file);
        ASSERT_TRUE(answer.value("ok", false)) << answer.dump().substr(0, 4000);
        EXPECT_TRUE(sim.state() == *game_->state)
            << "the log replays to another career (" << game_->career_file.log->calls.size()
            << " calls)";
    }

    std::mt19937_64 gen_;
    kestavo::testing::NewsBound news_;
    std::vector<const kit::HitList*> lists_;
    std::vector<DrawnButton> buttons_;
    std::vector<Point> targets_;
    std::set<std::tuple<std::string, int, int>> pressed_;  // where it stood, what it pressed
    size_t sent_ = 0;
    int left_career_ = 0;
    long weeks_played_ = 0;
    std::map<std::string, long> seen_;
};

TEST_F(Monkey, APlayersInputNeverBreaksTheCareer) {
    const bool long_run = std::getenv("KESTAVO_LONG") != nullptr;
    // KESTAVO_MONKEY_SEED replays another walk.
    const char* seed = std::getenv("KESTAVO_MONKEY_SEED");
    // The default walk is one whose long run reaches every screen, tab and dialog.
    run(long_run ? 2500 : 600, seed ? std::strtoull(seed, nullptr, 10) : 2);
    std::printf("monkey: %ld weeks, left the career %d times; moves ended on:\n", weeks_played_,
                left_career_);
    for (const auto& [at, n] : seen_) std::printf("  %6ld  %s\n", n, at.c_str());
    // The walk got around: weeks passed and several screens were visited.
    EXPECT_GT(weeks_played_, 5);
    EXPECT_GE(seen_.size(), 5u);
    replay_matches();
    if (!long_run) return;
    std::set<std::string> every = {"race weekend",
                                   "board",
                                   "company",
                                   "hq + exit dialog",
                                   "cars + dialog",
                                   "staff + dialog",
                                   "facilities + dialog",
                                   "sales + number entry",
                                   "sales + rename"};
    for (const NavTab& tab : NAV)
        if (tab.screen != ScreenId::Chairman) every.insert(std::string(screen_name(tab.screen)));
    for (const auto& row : ChairmanScreen::page_table())
        every.insert("chairman " + std::string(row.label));
    for (const std::string& at : every) EXPECT_TRUE(seen_.count(at)) << "never reached " << at;
}

}  // namespace
