// Keyboard shortcuts through the real loop: each key does exactly what a click on its
// control does, and nothing wherever that click would do nothing.
#include <filesystem>
#include <functional>
#include <optional>
#include <typeinfo>

#include "base/random.h"
#include "rules/cars.h"
#include "rules/drivers.h"
#include "rules/league.h"
#include "screens/career_fixture.h"
#include "screens/new_game.h"

using namespace kestavo;
using kestavo::testing::CareerFixture;

namespace {

// Sends key events through the running game loop and compares what they leave behind with the
// result of a mouse click on the matching control. Each compared run rebuilds its career or title
// screen from scratch, applies one input and lets the game settle, so that two runs differ by that
// input alone. Another test works from the opposite side: it puts a probe screen into a state that
// blocks clicks, checks that no key changes anything, then lifts the block and checks that a key
// acts again.
constexpr uint16_t CTRL = KMOD_LCTRL;

// A career screen with a text field and an overlay switch.
class FieldProbe : public CareerScreen {
  public:
    explicit FieldProbe(Game& g) : CareerScreen(g, ScreenId::Staff) {}
    // The field spans x 300 to 700 and y 300 to 340, so the click at (500, 320) in the focus case
    // lands on its centre.
    void enter_content() override { field = TextInput({300, 300, 400, 40}); }
    void content_event(const Event& e) override { field.handle_event(e); }
    bool overlay_open() const override { return overlay; }
    bool text_focus() const override { return field.active; }

    TextInput field;
    bool overlay = false;
};

// What an input left behind.
struct Outcome {
    std::string screen;  // a career screen's module, else the screen's type
    std::string toast;
    // Like toast, this keeps its default when no career screen is showing, so two outcomes on
    // other screens still compare equal.
    bool good = true;
    bool saved = false;
    // Held by value, because the next run starts a new career and the outcomes are compared only
    // afterwards.
    GameState state;
};

class Shortcuts : public CareerFixture {
  protected:
    using Setup = std::function<void(GameState&)>;

    // Posts the key to the loop and runs frames() without settling, so a fade started by the key
    // can still be running on return. The title test depends on that.
    void press(SDL_Keycode k, uint16_t mod = 0, bool repeat = false) {
        Event e = Event::key_down(k, mod);
        e.repeat = repeat;
        game_->post_logical_event(e);
        frames();
    }
    // Needs a career screen to be showing. The index counts from 0, so the key "4" pairs with
    // tab_point(3).
    Point tab_point(size_t i) { return career()->tabs.items().at(i).rect.center(); }

    Outcome outcome() {
        Outcome o;
        if (const CareerScreen* c = career()) {
            o.screen = c->screen_name();
            o.toast = c->toast;
            o.good = c->toast_good();
        } else {
            // typeid applied to a reference to a polymorphic class gives the type of the actual
            // object, which tells one screen from another.
            const Screen& s = *game_->current_screen();
            o.screen = typeid(s).name();
        }
        o.saved = !list_saves().empty();
        o.state = state();
        return o;
    }
    // The same career, screen and random draws every time, then `input`.
    Outcome after(const std::string& screen, const Setup& setup,
                  const std::function<void()>& input) {
        // Emptying the directory keeps a save made by one run from counting as `saved` in the
        // next.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        rng::seed(11);
        setup(start_career("bronze", screen));
        frames();
        // Seeded a second time so the input's own draws start from a known point, however many the
        // set-up and the first frames used.
        rng::seed(12);
        input();
        settle();
        return outcome();
    }
    static void expect_same(const Outcome& a, const Outcome& b, const std::string& what) {
        EXPECT_EQ(a.screen, b.screen) << what;
        EXPECT_EQ(a.toast, b.toast) << what;
        EXPECT_EQ(a.good, b.good) << what;
        EXPECT_EQ(a.saved, b.saved) << what;
        EXPECT_TRUE(a.state == b.state) << what;
    }
};

void nothing(GameState&) {}
// Jumps straight to the week of the next race without playing the weeks between, so there must be
// a race still to come.
void race_due(GameState& st) {
    st.week = racing::next_race(st)->week;
}
// The market is refreshed before driver 0 is hired from it. A failed ASSERT here returns from this
// helper only: the test is marked as failed, but the run goes on.
void race_ready(GameState& st) {
    ASSERT_TRUE(racing::build_car(st).ok);
    racing::refresh_market(st);
    ASSERT_TRUE(racing::hire_driver(st, 0).ok);
    race_due(st);
}
void season_over(GameState& st) {
    for (auto& race : st.calendar) race.done = true;
}

TEST_F(Shortcuts, EachKeyActsExactlyLikeAClickOnItsControl) {
    struct Case {
        std::string what;
        std::string screen;
        Setup setup;
        SDL_Keycode key;
        uint16_t mod;
        // A function and not a point, because tab positions can be read only once `after` has
        // opened the screen, long after this table is built.
        std::function<Point()> control;
        bool acts;  // false where the click itself does nothing
    };
    const auto time_btn = [] { return TIME_BUTTON; };
    std::vector<Case> cases = {
        {"Space: ADVANCE WEEK", "hq", nothing, SDLK_SPACE, 0, time_btn, true},
        {"Space: RACE WEEKEND without a car", "hq", race_due, SDLK_SPACE, 0, time_btn, true},
        {"Space: RACE WEEKEND, car and driver ready", "hq", race_ready, SDLK_SPACE, 0, time_btn,
         true},
        {"Space: END SEASON", "drivers", season_over, SDLK_SPACE, 0, time_btn, true},
        {"Ctrl+S: SAVE", "hq", nothing, SDLK_s, CTRL, [] { return SAVE_BUTTON; }, true},
        {"keypad 4", "hq", nothing, SDLK_KP_4, 0, [this] { return tab_point(3); }, true},
        {"1 on the board report, an HQ sub-screen", "board", nothing, SDLK_1, 0,
         [this] { return tab_point(0); }, false},
    };
    // Digit keycodes are consecutive: i = 3 gives "key 4 on HQ", SDLK_4 and the fourth tab. For i
    // = 0 the tab is HQ itself, already open, so nothing is expected to change.
    for (size_t i = 0; i < NAV.size(); ++i)
        cases.push_back({"key " + std::to_string(i + 1) + " on HQ", "hq", nothing,
                         SDLK_1 + static_cast<int>(i), 0, [this, i] { return tab_point(i); },
                         i != 0});

    for (const Case& c : cases) {
        // The run without input is the baseline. Without it, a key and a click that both did
        // nothing would count as a match.
        const Outcome idle = after(c.screen, c.setup, [] {});
        const Outcome clicked = after(c.screen, c.setup, [&] { click(c.control()); });
        const Outcome keyed = after(c.screen, c.setup, [&] { press(c.key, c.mod); });
        expect_same(keyed, clicked, c.what);
        const bool changed = clicked.screen != idle.screen || clicked.toast != idle.toast ||
                             clicked.saved != idle.saved || !(clicked.state == idle.state);
        EXPECT_EQ(changed, c.acts) << c.what;
    }
}

TEST_F(Shortcuts, InertWhereAClickWouldDoNothing) {
    struct Situation {
        std::string what;
        std::function<void(FieldProbe&)> block;    // run on a fresh probe screen
        // Null where the test has no way to lift the block; the second loop skips those
        // situations.
        std::function<void(FieldProbe&)> release;  // after which the keys work again
        bool held = false;                         // keys arrive as repeats of a held key
    };
    const std::vector<Situation> situations = {
        {"text field focused",
         [this](FieldProbe&) {
             click({500, 320});
         },
         [this](FieldProbe&) { press(SDLK_RETURN); }},
        {"overlay open", [](FieldProbe& p) { p.overlay = true; },
         [](FieldProbe& p) { p.overlay = false; }},
        {"exit modal open", [this](FieldProbe&) { click(MENU_BUTTON); },
         [this](FieldProbe&) { press(SDLK_ESCAPE); }},
        {"fading to the title",
         [this](FieldProbe&) {
             click(MENU_BUTTON);
             click({640, 469});  // EXIT WITHOUT SAVING
         },
         nullptr},
        {"a held key repeating", [](FieldProbe&) {}, nullptr, true},
    };
    struct Key {
        SDL_Keycode key;
        uint16_t mod;
    };
    std::vector<Key> keys = {{SDLK_SPACE, 0}, {SDLK_s, CTRL}, {SDLK_KP_2, 0}};
    // Adds SDLK_1 to SDLK_9, which makes twelve keys, each tried in all five situations.
    for (int i = 0; i < 9; ++i) keys.push_back({SDLK_1 + i, 0});

    // One career serves every pass of the first loop, since each pass requires the state to stay
    // as it was.
    start_career();
    for (const Situation& s : situations)
        for (const Key& k : keys) {
            const std::string what = s.what + ", key " + SDL_GetKeyName(k.key);
            // A new probe for each pass, so focus, an overlay or an open modal can't carry over
            // from the last one.
            game_->change_screen(std::make_unique<FieldProbe>(*game_), true);
            frames();
            auto* probe = dynamic_cast<FieldProbe*>(game_->current_screen());
            ASSERT_NE(probe, nullptr);
            s.block(*probe);
            // Already true in the fading case, so the check below asks that the key neither starts
            // nor ends a fade.
            const bool fading = game_->fader.busy();
            const GameState before = state();
            press(k.key, k.mod, s.held);
            // Checked before settle(), because settling can complete a fade to the title, and the
            // probe must not be used once it has been replaced.
            EXPECT_EQ(game_->current_screen(), probe) << what;
            EXPECT_EQ(game_->fader.busy(), fading) << what;
            EXPECT_TRUE(state() == before) << what;
            EXPECT_TRUE(probe->toast.empty()) << what;
            settle();
            // Looked at again after settling, to catch a save or a change that takes more than the
            // first frames to appear.
            EXPECT_FALSE(has_save()) << what;
            EXPECT_TRUE(state() == before) << what;
        }

    // Once the situation is over, the same key acts: the blocking above was the situation's.
    for (const Situation& s : situations) {
        if (!s.release) continue;
        game_->change_screen(std::make_unique<FieldProbe>(*game_), true);
        frames();
        auto* probe = dynamic_cast<FieldProbe*>(game_->current_screen());
        s.block(*probe);
        s.release(*probe);
        const GameState before = state();
        press(SDLK_SPACE);
        EXPECT_FALSE(state() == before) << s.what;
    }
}

TEST_F(Shortcuts, TitleScreenTakesNAndLLikeItsButtons) {
    struct Case {
        std::string what;
        bool saved_career;
        SDL_Keycode key;
        std::optional<Point> button;  // none: no click does the same
        bool acts;
    };
    const std::vector<Case> cases = {
        {"N: NEW CAREER", false, SDLK_n, Point{640, 437}, true},
        {"L: LOAD CAREER", true, SDLK_l, Point{640, 511}, true},
        {"L with LOAD CAREER disabled", false, SDLK_l, Point{640, 511}, false},
        {"Escape", true, SDLK_ESCAPE, std::nullopt, false},
    };
    // The save has to be on disk before the title opens, since the LOAD CAREER button depends on
    // it. Only the screen's type is returned, as the cases ask just where the input leads.
    auto title_after = [&](const Case& c, const std::function<void()>& input) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        if (c.saved_career)
            save_game(*new_career("Vega Racing", "Ann Lee", "Balanced", "bronze", 3, "star"));
        open("main_menu");
        input();
        settle();
        const Screen& s = *game_->current_screen();
        return std::string(typeid(s).name());
    };
    for (const Case& c : cases) {
        const std::string idle = title_after(c, [] {});
        const std::string keyed = title_after(c, [&] { press(c.key); });
        // Escape has no button to compare with, so it is held against the idle run alone.
        if (c.button) {
            EXPECT_EQ(keyed, title_after(c, [&] { click(*c.button); })) << c.what;
        }
        EXPECT_EQ(keyed != idle, c.acts) << c.what;
    }

    // During the fade to the new-career screen, L is lost as a click would be.
    std::filesystem::remove_all(dir_);
    // A save is present so that L would work on an idle title screen; only the fade can be what
    // stops it.
    std::filesystem::create_directories(dir_);
    save_game(*new_career("Vega Racing", "Ann Lee", "Balanced", "bronze", 3, "star"));
    open("main_menu");
    press(SDLK_n);
    ASSERT_TRUE(game_->fader.busy());
    press(SDLK_l);
    // Settling ends the fade: had L been queued instead of dropped, it could still lead away from
    // the new-career screen.
    settle();
    EXPECT_NE(dynamic_cast<NewGameScreen*>(game_->current_screen()), nullptr);
}

}  // namespace
