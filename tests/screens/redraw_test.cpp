// Frames that redraw only what changed must show exactly what a full redraw shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/random.h"

#include "record/save.h"
#include "screens/career_fixture.h"
#include "screens/chairman/screen.h"
#include "screens/load_game.h"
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
    each_view_in_both_themes([&](const std::string& name, const std::string&) {
        const bool in_career = career() != nullptr;
        // Every hover is asked through the pointer; only the diagnostic readout follows it.
        EXPECT_EQ(game_->hover_log().tracked(), name != "diagnostic");
        const int band = band_frames(40);
        // Every career screen lies still between inputs but for the ticker.
        if (in_career) {
            EXPECT_GT(band, 30);
        }
        EXPECT_TRUE(matches_full_redraw());
    });
}

TEST_F(RedrawTest, HoverRedrawsOnlyWhatItChangesAndEasingSettles) {
    start_career();
    band_frames(5);
    // Over a NAV tab: drawn hovered at once, and only the tab is drawn again.
    game_->post_logical_event(Event::motion({420, 97}));
    game_->frame(16);
    ASSERT_EQ(game_->last_redraw(), Redraw::Damage);
    ASSERT_EQ(game_->damaged().size(), 1u);
    EXPECT_TRUE(game_->damaged()[0].contains(420, 97));
    EXPECT_LT(game_->damaged()[0].area(), 200 * 60);
    EXPECT_TRUE(matches_full_redraw());
    // Moving within the tab changes no answer: nothing but the ticker is drawn.
    game_->post_logical_event(Event::motion({424, 99}));
    game_->frame(16);
    EXPECT_EQ(game_->last_redraw(), Redraw::Band);
    // Onto the time button, whose hover eases in: its own area each frame until it lands, then
    // the ticker alone.
    game_->post_logical_event(Event::motion(TIME_BUTTON));
    int eased = 0;
    for (int i = 0; i < 30; ++i) {
        game_->frame(16);
        if (game_->last_redraw() == Redraw::Damage) {
            ++eased;
            Rect all;
            for (const Rect& r : game_->damaged()) all = all.unite(r);
            EXPECT_TRUE(all.contains(TIME_BUTTON));
            EXPECT_LT(all.area(), 400 * 80) << "the button and the tab it left, not the screen";
        } else {
            EXPECT_EQ(game_->last_redraw(), Redraw::Band) << "frame " << i;
        }
        if (i == 4) {
            EXPECT_TRUE(matches_full_redraw());
        }
    }
    EXPECT_GT(eased, 5);
    EXPECT_EQ(band_frames(10), 10);
    EXPECT_TRUE(matches_full_redraw());
}

TEST_F(RedrawTest, DragsAndPressesRedrawEverything) {
    start_career();
    band_frames(5);
    game_->post_logical_event(Event::mouse_down({640, 500}));
    game_->frame(16);
    EXPECT_EQ(game_->last_redraw(), Redraw::Full);
    game_->post_logical_event(Event::motion({650, 500}));
    game_->frame(16);
    EXPECT_EQ(game_->last_redraw(), Redraw::Full) << "a motion with a button held may drag";
    game_->post_logical_event(Event::mouse_up({650, 500}));
    game_->frame(16);
    EXPECT_EQ(game_->last_redraw(), Redraw::Full);
    Event drag = Event::motion({660, 500});
    drag.dragging = true;  // held since before the window saw the press
    game_->post_logical_event(drag);
    game_->frame(16);
    EXPECT_EQ(game_->last_redraw(), Redraw::Full);
}

// A press that starts a fade is often released during it: the loop must still know the button
// is up, or every later motion looks like a drag and redraws the whole picture. The player
// reaches HQ from the load screen, as players do.
TEST_F(RedrawTest, AReleaseDuringAFadeLeavesNoButtonHeld) {
    start_career();
    save_game(state(), std::string("fade"));
    open("load_game");
    auto* ls = dynamic_cast<LoadGameScreen*>(game_->current_screen());
    ASSERT_TRUE(ls);
    const Point load = ls->cards.at(0).load->rect.center();
    game_->post_logical_event(Event::motion(load));
    band_frames(3);
    game_->post_logical_event(Event::mouse_down(load));
    game_->frame(16);
    ASSERT_TRUE(game_->fader.busy());
    game_->frame(16);
    game_->post_logical_event(Event::mouse_up(load));
    while (game_->fader.busy()) game_->frame(16);
    band_frames(3);
    ASSERT_TRUE(career());
    int full = 0;
    for (int i = 0; i < 60; ++i) {
        game_->post_logical_event(Event::motion({20 + i * 20, 300 + (i % 7) * 40}));
        game_->frame(16);
        full += game_->last_redraw() == Redraw::Full;
    }
    EXPECT_EQ(full, 0) << "a sweep after the fade redrew the whole picture";
}

// A held F11 repeats its key; full screen flips once per press, not twenty times a second.
TEST_F(RedrawTest, AHeldF11FlipsFullScreenOnce) {
    start_career();
    const bool before = game_->fullscreen;
    Event f11 = Event::key_down(SDLK_F11);
    game_->post_logical_event(f11);
    f11.repeat = true;
    for (int i = 0; i < 5; ++i) game_->post_logical_event(f11);
    band_frames(3);
    EXPECT_NE(game_->fullscreen, before);
    game_->post_logical_event(Event::key_down(SDLK_F11));
    band_frames(1);
    EXPECT_EQ(game_->fullscreen, before);
}

TEST_F(RedrawTest, ToastsFadesAndThemeSwitchesRedrawEverything) {
    start_career();
    band_frames(5);
    career()->flash("Saved");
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
    game_->change_screen(make_screen("cars", *game_));
    while (game_->fader.busy()) {
        game_->frame(16);
        ASSERT_EQ(game_->last_redraw(), Redraw::Full);
    }
    EXPECT_GT(band_frames(5), 3);
    EXPECT_TRUE(matches_full_redraw());
}

namespace {

// The player's game beside a twin that draws every frame in full, both fed the same input and
// the same random numbers: after every frame the player's window must show what the twin's does.
class TwinTest : public CareerFixture {
  protected:
    void SetUp() override {
        CareerFixture::SetUp();
        make_games(0);
    }
    void TearDown() override {
        twin_.reset();
        CareerFixture::TearDown();
    }
    void make_games(int trim) {
        twin_.reset();
        game_.reset();
        const Size window{800, 500};
        game_ = std::make_unique<Game>(GameOptions{
            .window_size = window, .hidden = true, .vsync = false, .damage_trim = trim});
        twin_ = std::make_unique<Game>(GameOptions{
            .window_size = window, .hidden = true, .vsync = false, .redraw_only_changes = false});
    }

    // Both games on `name` (and a chairman tab) with the same career.
    void open_both(const GameState& st, const std::string& name, const std::string& tab) {
        const uint64_t seed = ++seed_;
        for (Game* g : {game_.get(), twin_.get()}) {
            // Screens that scatter things at random scatter them alike.
            rng::seed(seed);
            rng::looks::seed(seed);
            g->state = std::make_shared<GameState>(st);
            g->change_screen(make_screen(name, *g), true);
            if (auto* c = dynamic_cast<ChairmanScreen*>(g->current_screen()); c && !tab.empty())
                c->select_tab(tab);
        }
        step(std::nullopt);
    }

    // One frame of both games with the same input; false when their windows differ.
    bool step(const std::optional<Event>& e) {
        const uint64_t seed = ++seed_;
        for (Game* g : {game_.get(), twin_.get()}) {
            rng::seed(seed);
            rng::looks::seed(seed);
            if (e) g->post_logical_event(*e);
            g->frame(16);
        }
        const SurfacePtr mine = game_->read_window(), full = twin_->read_window();
        const Size size = game_->window_surface_size();
        for (int y = 0; y < size.h; ++y) {
            const uint32_t* a = mine->pixels() + static_cast<size_t>(y) * mine->stride_pixels();
            const uint32_t* b = full->pixels() + static_cast<size_t>(y) * full->stride_pixels();
            if (std::equal(a, a + size.w, b)) continue;
            first_difference_ =
                Point{static_cast<int>(std::mismatch(a, a + size.w, b).first - a), y};
            return false;
        }
        return true;
    }

    // A seeded walk as a player's hand makes it: glides and jumps, rests, wheel notches and the
    // odd press. Returns how many frames differed (the first noted in first_difference_).
    int random_path(uint32_t seed, int actions) {
        std::mt19937 r(seed);
        auto roll = [&](int n) { return static_cast<int>(r() % static_cast<uint32_t>(n)); };
        Point at{roll(SCREEN_W), roll(SCREEN_H)};
        int differ = 0;
        auto frame = [&](std::optional<Event> e) { differ += !step(e); };
        for (int i = 0; i < actions; ++i) {
            const int kind = roll(100);
            if (kind < 45) {  // a glide toward a point, a few pixels a frame
                const Point to{roll(SCREEN_W), roll(SCREEN_H)};
                const int n = 3 + roll(10);
                for (int k = 1; k <= n; ++k)
                    frame(Event::motion(
                        {at.x + (to.x - at.x) * k / n, at.y + (to.y - at.y) * k / n}));
                at = to;
            } else if (kind < 65) {  // a jump
                at = {roll(SCREEN_W), roll(SCREEN_H)};
                frame(Event::motion(at));
            } else if (kind < 85) {  // a rest
                for (int k = 1 + roll(6); k > 0; --k) frame(std::nullopt);
            } else if (kind < 95) {  // a wheel notch
                Event wheel;
                wheel.type = EventType::MouseWheel;
                wheel.wheel_y = roll(2) ? 1 : -1;
                frame(wheel);
            } else {  // a press and release where the pointer rests
                frame(Event::mouse_down(at));
                frame(Event::mouse_up(at));
            }
        }
        return differ;
    }

    std::unique_ptr<Game> twin_;
    uint64_t seed_ = 1000;
    Point first_difference_{-1, -1};
};

}  // namespace

TEST_F(TwinTest, RandomPointerPathsMatchAFullRedrawOnEveryScreenAndTab) {
    const GameState st = career_with_everything();
    std::vector<std::pair<std::string, std::string>> views;
    for (const std::string& name : screen_names()) views.emplace_back(name, "");
    for (const auto& row : ChairmanScreen::page_table())
        views.emplace_back("chairman", std::string(row.label));
    const int actions = std::getenv("KESTAVO_LONG") ? 40 : 20;
    uint32_t seed = 7;
    for (const char* theme : {"dark", "light"}) {
        apply_theme(theme);
        for (const auto& [name, tab] : views) {
            SCOPED_TRACE(std::string(theme) + " " + name + " " + tab + " path " +
                         std::to_string(seed));
            open_both(st, name, tab);
            const int differ = random_path(seed++, actions);
            EXPECT_EQ(differ, 0) << "first at " << first_difference_.x << ","
                                 << first_difference_.y;
        }
    }
}

TEST_F(TwinTest, ADamagedAreaOnePixelShortIsCaught) {
    // The check above must be able to fail: with every damaged area cut one pixel short, some
    // hover leaves a stale column behind.
    make_games(1);
    const GameState st = career_with_everything();
    int differ = 0;
    for (uint32_t seed = 1; seed <= 4 && differ == 0; ++seed) {
        open_both(st, "hq", "");
        differ += random_path(seed, 40);
    }
    EXPECT_GT(differ, 0);
}
