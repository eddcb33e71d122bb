// Hover questions a draw asks decide which motions draw anything, and where.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "shell/game.h"
#include "shell/hover.h"

using namespace kestavo;

namespace {

constexpr Rect A{100, 100, 50, 20};
constexpr Rect B{130, 110, 50, 20};  // overlaps A
constexpr Rect TIP{100, 60, 120, 30};

std::vector<Rect> changed(const HoverLog& log, Point p) {
    const auto out = log.changed_at(p);
    EXPECT_TRUE(out.has_value());
    return out.value_or(std::vector<Rect>{});
}

}  // namespace

TEST(HoverLog, OnlyAnswersThatChangeDamageTheirArea) {
    struct Case {
        const char* what;
        Point drawn_at, now;
        std::vector<Rect> damage;
    } cases[] = {
        {"moving outside both", {10, 10}, {20, 30}, {}},
        {"moving within A", {105, 105}, {120, 112}, {}},
        {"entering A", {90, 105}, {101, 105}, {A}},
        {"leaving A across its right edge (half-open)", {149, 105}, {150, 105}, {A}},
        {"from A alone into the overlap", {110, 105}, {140, 115}, {TIP}},
        {"from the overlap to B alone", {140, 115}, {160, 125}, {A}},
        {"jumping from A to B's own part", {110, 105}, {170, 125}, {A, TIP}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HoverLog log;
        log.begin();
        const Pointer p(c.drawn_at, &log);
        p.over(A);
        p.over(B, TIP);  // B's answer shows in a tooltip
        EXPECT_EQ(changed(log, c.now), c.damage);
    }
}

TEST(HoverLog, ANewDrawForgetsTheOldQuestionsAndAPositionReadStopsTracking) {
    HoverLog log;
    log.begin();
    Pointer(Point{0, 0}, &log).over(A);
    // The next draw laid the control out elsewhere: only its new place counts.
    log.begin();
    const Rect moved = A.move(300, 0);
    Pointer(Point{0, 0}, &log).over(moved);
    EXPECT_TRUE(changed(log, A.center()).empty());
    EXPECT_EQ(changed(log, moved.center()), std::vector<Rect>{moved});
    EXPECT_EQ(log.size(), 1u);

    // A picture that follows the pointer cannot be judged by rectangles.
    EXPECT_EQ(Pointer(Point{3, 4}, &log).position(), (Point{3, 4}));
    EXPECT_FALSE(log.changed_at({5, 5}).has_value());
    log.begin();
    EXPECT_TRUE(log.tracked());
    // Outside a draw a pointer records nothing.
    EXPECT_TRUE(Pointer(A.center()).over(A));
}

namespace {

// A screen whose picture depends on the pointer through one control that moves when a key is
// pressed, and optionally on the pointer's position itself.
struct HoverScreen : Screen {
    using Screen::Screen;
    Rect control{200, 200, 100, 40};
    bool follows = false;
    int draws = 0;
    void handle_event(const Event& e) override {
        if (e.type == EventType::KeyDown) control = control.move(400, 0);
    }
    bool animating() const override { return false; }
    void draw(Surface& s) override {
        ++draws;
        const Pointer mouse = game.pointer();
        s.fill(mouse.over(control) ? Color(200, 0, 0) : Color(0, 0, 200), control);
        if (follows) mouse.position();
    }
};

class HoverLoop : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        game_ = std::make_unique<Game>(
            GameOptions{.window_size = Size{640, 400}, .hidden = true, .vsync = false});
        auto s = std::make_unique<HoverScreen>(*game_);
        screen_ = s.get();
        game_->change_screen(std::move(s), true);
        game_->frame(16);
        game_->frame(16);
    }
    Redraw move(Point p) {
        game_->post_logical_event(Event::motion(p));
        game_->frame(16);
        return game_->last_redraw();
    }
    std::unique_ptr<Game> game_;
    HoverScreen* screen_ = nullptr;
};

}  // namespace

TEST_F(HoverLoop, MotionsDrawOnlyWhenAnAnswerChanges) {
    EXPECT_EQ(move({10, 10}), Redraw::Nothing);
    const int draws = screen_->draws;
    EXPECT_EQ(move({20, 10}), Redraw::Nothing);
    EXPECT_EQ(screen_->draws, draws) << "a motion that changes nothing draws nothing";
    EXPECT_EQ(move({210, 210}), Redraw::Damage);
    EXPECT_EQ(game_->damaged(), std::vector<Rect>{screen_->control});
    EXPECT_EQ(move({250, 220}), Redraw::Nothing);
    EXPECT_EQ(move({600, 220}), Redraw::Damage);

    // The control moves under the pointer with a key press (a full frame): leaving its new place
    // counts, moving about its old one does not.
    game_->post_logical_event(Event::key_down(SDLK_a));
    game_->frame(16);
    EXPECT_EQ(game_->last_redraw(), Redraw::Full);
    EXPECT_EQ(move({250, 220}), Redraw::Damage);
    EXPECT_EQ(game_->damaged(), std::vector<Rect>{screen_->control});
    EXPECT_EQ(move({260, 225}), Redraw::Nothing) << "its old place asks nothing any more";
    EXPECT_EQ(move({610, 220}), Redraw::Damage);

    // A picture that follows the pointer redraws in full on every motion.
    screen_->follows = true;
    game_->redraw_all();
    game_->frame(16);
    EXPECT_EQ(move({20, 10}), Redraw::Full);
}

TEST(HoverPresent, ADamagedAreaShowsWhatAFullRedrawShowsOnEveryPresentPath) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // Through the window's framebuffer (scaled, 1:1, letterboxed) and through a renderer.
    const struct {
        Size size;
        bool renderer;
    } cases[] = {
        {{1000, 625}, false}, {{2560, 1600}, false}, {{1000, 800}, false}, {{1000, 625}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size.w) + "x" + std::to_string(c.size.h) +
                     (c.renderer ? " renderer" : ""));
        auto g = std::make_unique<Game>(GameOptions{
            .window_size = c.size, .hidden = true, .vsync = false, .use_renderer = c.renderer});
        g->change_screen(std::make_unique<HoverScreen>(*g), true);
        g->frame(16);
        g->frame(16);
        g->post_logical_event(Event::motion({250, 215}));
        g->frame(16);
        ASSERT_EQ(g->last_redraw(), Redraw::Damage);
        const SurfacePtr partial = g->read_window();
        g->redraw_all();
        g->frame(0);
        const SurfacePtr full = g->read_window();
        int differ = 0;
        for (int y = 0; y < g->window_surface_size().h; ++y)
            for (int x = 0; x < g->window_surface_size().w; ++x)
                differ += partial->pixel(x, y) != full->pixel(x, y);
        EXPECT_EQ(differ, 0);
    }
}
