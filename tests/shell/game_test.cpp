#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "shell/fx.h"
#include "shell/game.h"

using namespace kestavo;

namespace {

struct Recorder : Screen {
    using Screen::Screen;
    int entered = 0, updates = 0, draws = 0;
    std::vector<Event> events;
    void on_enter() override { ++entered; }
    void handle_event(const Event& e) override { events.push_back(e); }
    void update(int) override { ++updates; }
    void draw(Surface&) override { ++draws; }
};

class GameTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 1); }
    std::unique_ptr<Game> make(Size window = {1280, 800}) {
        return std::make_unique<Game>(
            GameOptions{.window_size = window, .hidden = true, .vsync = false});
    }
};

}  // namespace

TEST(WindowSizing, FitsTheDesktop) {
    struct Case {
        std::optional<Size> desktop;
        Size window;
    } cases[] = {
        {Size{1920, 1080}, {1574, 984}}, {Size{3840, 2160}, {2560, 1600}},
        {Size{600, 400}, {640, 400}},    {std::nullopt, {1280, 800}},
        {Size{0, 900}, {1280, 800}},
    };
    for (const Case& c : cases) EXPECT_EQ(fit_window_size(c.desktop), c.window);
    EXPECT_NEAR(fit_factor(Size{1920, 1080}), 1.23, 1e-9);
}

TEST_F(GameTest, FaderDarkensSwitchesAndClears) {
    auto g = make();
    Fader f;
    f.start(std::make_unique<Recorder>(*g));
    EXPECT_TRUE(f.busy());
    int frames = 0;
    std::unique_ptr<Screen> got;
    while (!got) {
        got = f.update(16);
        ++frames;
        ASSERT_LT(frames, 100);
    }
    // 0.0512 per 16 ms frame: full black on the 20th frame, where the switch happens.
    EXPECT_EQ(frames, 20);
    EXPECT_DOUBLE_EQ(f.alpha, 1.0);
    EXPECT_EQ(f.direction, -1);
    while (f.busy()) f.update(16);
    EXPECT_DOUBLE_EQ(f.alpha, 0.0);
    // Starting while clearing reverses from the current alpha.
    f.alpha = 0.5;
    f.direction = -1;
    f.start(nullptr);
    EXPECT_EQ(f.direction, 1);
    EXPECT_DOUBLE_EQ(f.alpha, 0.5);
}

TEST_F(GameTest, MouseTranslationTruncatesAtTheEdges) {
    auto g = make({1574, 984});
    auto* rec = new Recorder(*g);
    g->change_screen(std::unique_ptr<Screen>(rec), true);
    g->post_window_event(Event::mouse_down({1573, 983}));
    g->post_window_event(Event::motion({0, 0}, {-3, 7}));
    g->post_window_event(Event::key_down(SDLK_a));
    g->frame(16);
    ASSERT_EQ(rec->events.size(), 3u);
    EXPECT_EQ(rec->events[0].pos, (Point{1279, 799}));
    // Relative motion is divided and truncated toward zero.
    EXPECT_EQ(rec->events[1].rel, (Point{-2, 5}));
    EXPECT_EQ(rec->events[2].key, SDLK_a);
    EXPECT_EQ(g->mouse(), (Point{0, 0}));

    auto same = make({1280, 800});
    EXPECT_EQ(same->to_logical(Event::mouse_down({1279, 799})).pos, (Point{1279, 799}));
}

// Input during a fade is lost, but F11 acts at once and a close request waits for the screen
// the fade leads to, which answers it.
TEST_F(GameTest, InputDuringFadeIsLostButF11AndQuitAct) {
    auto g = make();
    auto* a = new Recorder(*g);
    g->change_screen(std::unique_ptr<Screen>(a), true);
    EXPECT_EQ(a->entered, 1);
    auto* b = new Recorder(*g);
    g->change_screen(std::unique_ptr<Screen>(b));
    EXPECT_EQ(g->current_screen(), a);
    g->post_logical_event(Event::mouse_down({5, 5}));
    g->post_logical_event(Event::key_down(SDLK_F11));
    g->frame(16);
    EXPECT_TRUE(a->events.empty());
    EXPECT_TRUE(g->fullscreen);
    g->post_logical_event(Event::quit());
    g->frame(16);
    EXPECT_TRUE(g->running);
    EXPECT_GE(a->draws, 2);  // the frame of the quit request is still drawn
    for (int i = 0; i < 60 && g->running; ++i) g->frame(16);
    EXPECT_EQ(g->current_screen(), b);
    EXPECT_FALSE(g->running);
}

TEST_F(GameTest, InstantChangeDuringFadeThenFadeCompletes) {
    auto g = make();
    auto* a = new Recorder(*g);
    g->change_screen(std::unique_ptr<Screen>(a), true);
    auto* b = new Recorder(*g);
    g->change_screen(std::unique_ptr<Screen>(b));
    for (int i = 0; i < 5; ++i) g->frame(16);
    auto* c = new Recorder(*g);
    g->change_screen(std::unique_ptr<Screen>(c), true);
    EXPECT_EQ(g->current_screen(), c);
    EXPECT_EQ(c->entered, 1);
    int frames = 0;
    while (g->current_screen() == c) {
        g->frame(16);
        ASSERT_LT(++frames, 100);
    }
    EXPECT_EQ(g->current_screen(), b);
    EXPECT_EQ(b->entered, 1);
    // The new screen is drawn in the frame it is entered, under full black.
    EXPECT_EQ(b->draws, 1);
    EXPECT_DOUBLE_EQ(g->fader.alpha, 1.0);
    EXPECT_EQ(g->canvas->pixel(100, 100) & 0xffffff, 0u);
}

TEST_F(GameTest, FrameFillsWithBackgroundAndPresentsEveryWindowSize) {
    apply_theme("dark");
    for (Size s : {Size{1574, 984}, Size{640, 400}, Size{2560, 1600}}) {
        auto g = make(s);
        g->change_screen(std::make_unique<Recorder>(*g), true);
        g->frame(16);
        EXPECT_EQ(g->window_surface_size(), s);
        EXPECT_EQ(g->canvas->pixel(5, 5) & 0xffffff, 0x10141bu);  // dark BG 16,20,27
    }
}

TEST_F(GameTest, ScreenLeftDuringItsOwnEventStaysAliveUntilFrameEnd) {
    auto g = make();
    struct Leaver : Screen {
        using Screen::Screen;
        int after = 0;
        void handle_event(const Event&) override {
            game.change_screen(std::make_unique<Recorder>(game), true);
            after = 42;  // still running on the old object
        }
    };
    g->change_screen(std::make_unique<Leaver>(*g), true);
    g->post_logical_event(Event::mouse_down({1, 1}));
    g->frame(16);
    EXPECT_NE(dynamic_cast<Recorder*>(g->current_screen()), nullptr);
}

TEST_F(GameTest, PresentShowsTheCanvasInTheWindow) {
    struct Pattern : Screen {
        using Screen::Screen;
        void draw(Surface& s) override {
            s.fill(Color(255, 0, 0), Rect{0, 0, 640, 800});
            s.fill(Color(0, 0, 255), Rect{640, 0, 640, 800});
        }
    };
    for (Size size : {Size{1574, 984}, Size{2560, 1600}}) {
        auto g = make(size);
        g->change_screen(std::make_unique<Pattern>(*g), true);
        g->frame(16);
        auto shot = g->read_window();
        ASSERT_EQ(shot->real_width(), size.w);
        EXPECT_EQ(shot->pixel(10, 10) & 0xffffff, 0xff0000u);
        EXPECT_EQ(shot->pixel(size.w - 10, size.h - 10) & 0xffffff, 0x0000ffu);
        // The seam is averaged, not dropped.
        const uint32_t seam = shot->pixel(size.w / 2, 5);
        EXPECT_TRUE((seam & 0xffffff) == 0xff0000u || (seam & 0xffffff) == 0x0000ffu ||
                    (((seam >> 16) & 255) > 0 && (seam & 255) > 0));
    }
}

namespace {

// A screen that is still but for a bar moving along one band, as the career ticker does.
struct Banded : Screen {
    using Screen::Screen;
    int x = 0, draws = 0, band_draws = 0;
    bool busy = false, has_band = true;
    void update(int dt) override { x = (x + dt) % 1200; }
    bool animating() const override { return busy; }
    std::optional<Rect> moving_band() const override {
        return has_band ? std::optional<Rect>(Rect{0, 700, 1280, 30}) : std::nullopt;
    }
    void draw(Surface& s) override {
        ++draws;
        s.fill(Color(20, 40, 60));
        s.fill(Color(200, 100, 0), Rect{200, 200, 300, 100});
        paint_band(s);
    }
    void draw_band(Surface& s, const Rect&) override {
        ++band_draws;
        paint_band(s);
    }
    void paint_band(Surface& s) const {
        s.fill(Color(30, 30, 30), Rect{0, 700, 1280, 30});
        s.fill(Color(250, 250, 250), Rect{x, 704, 40, 22});
    }
};

}  // namespace

TEST_F(GameTest, AStillScreenRedrawsOnlyItsBandAndMatchesAFullRedraw) {
    // Through the window's framebuffer and through a renderer; scaled and 1:1.
    for (const bool renderer : {false, true})
        for (Size size : {Size{1000, 625}, Size{2560, 1600}}) {
            SCOPED_TRACE(renderer ? "renderer" : "framebuffer");
            auto g = std::make_unique<Game>(GameOptions{
                .window_size = size, .hidden = true, .vsync = false, .use_renderer = renderer});
            g->change_screen(std::make_unique<Banded>(*g), true);
            auto& screen = *static_cast<Banded*>(g->current_screen());
            g->frame(16);
            EXPECT_EQ(g->last_redraw(), Redraw::Full) << "a new screen is drawn in full";
            for (int i = 0; i < 30; ++i) {
                g->frame(16);
                EXPECT_EQ(g->last_redraw(), Redraw::Band);
            }
            EXPECT_EQ(screen.draws, 1);
            EXPECT_EQ(screen.band_draws, 30);
            const SurfacePtr partial = g->read_window();
            g->redraw_all();
            g->frame(0);
            EXPECT_EQ(g->last_redraw(), Redraw::Full);
            const SurfacePtr full = g->read_window();
            for (int y = 0; y < size.h; ++y)
                for (int x = 0; x < size.w; ++x)
                    ASSERT_EQ(partial->pixel(x, y), full->pixel(x, y))
                        << size.w << "x" << size.h << " at " << x << "," << y;
        }
}

TEST(Letterbox, TheLargestSixteenByTenPartCentred) {
    const struct {
        Size window;
        Rect view;
    } cases[] = {
        {{1574, 984}, {0, 0, 1574, 984}},  // the fitted window: no bars
        {{1280, 800}, {0, 0, 1280, 800}},
        {{1920, 1080}, {96, 0, 1728, 1080}},  // wider: bars left and right
        {{1000, 800}, {0, 87, 1000, 625}},    // taller: bars above and below
        {{1, 1}, {0, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        const Rect r = letterbox(c.window);
        EXPECT_TRUE(r.x == c.view.x && r.y == c.view.y && r.w == c.view.w && r.h == c.view.h)
            << c.window.w << "x" << c.window.h << " gave " << r.x << "," << r.y << " " << r.w << "x"
            << r.h;
    }
}

TEST_F(GameTest, ALetterboxedWindowMapsTheMouseIntoThePicture) {
    auto g = make({1000, 800});
    g->change_screen(std::make_unique<Recorder>(*g), true);
    g->frame(16);
    EXPECT_DOUBLE_EQ(g->mouse_factor(), 1000 / 1280.0);
    g->post_window_event(Event::motion({500, 87 + 312}));
    g->frame(16);
    const auto& events = static_cast<Recorder*>(g->current_screen())->events;
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].pos, (Point{640, 399}));
    // The bars stay black.
    const SurfacePtr shot = g->read_window();
    EXPECT_EQ(shot->pixel(500, 40) & 0xffffff, 0u);
    EXPECT_EQ(shot->pixel(500, 760) & 0xffffff, 0u);
}

TEST_F(GameTest, InputAnimationAndNothingAtAll) {
    auto g = make({640, 400});
    g->change_screen(std::make_unique<Banded>(*g), true);
    auto& screen = *static_cast<Banded*>(g->current_screen());
    g->frame(16);
    g->frame(16);
    ASSERT_EQ(g->last_redraw(), Redraw::Band);

    // A key, even one the screen ignores, redraws everything once; a motion over a picture that
    // asks nothing of the pointer draws nothing new.
    g->post_logical_event(Event::key_down(SDLK_a));
    g->frame(16);
    EXPECT_EQ(g->last_redraw(), Redraw::Full);
    g->frame(16);
    EXPECT_EQ(g->last_redraw(), Redraw::Band);
    g->post_logical_event(Event::motion({5, 5}));
    g->frame(16);
    EXPECT_EQ(g->last_redraw(), Redraw::Band);

    // An animating screen is drawn in full every frame.
    screen.busy = true;
    for (int i = 0; i < 3; ++i) {
        g->frame(16);
        EXPECT_EQ(g->last_redraw(), Redraw::Full);
    }
    screen.busy = false;

    // An eased value stepping anywhere counts as motion until it lands.
    Animated ease(0.0, 14.0);
    ease.target = 1.0;
    struct Easing : Banded {
        using Banded::Banded;
        Animated* a = nullptr;
        void update(int dt) override { a->update(dt); }
    };
    g->change_screen(std::make_unique<Easing>(*g), true);
    static_cast<Easing*>(g->current_screen())->a = &ease;
    int full = 0;
    for (int i = 0; i < 100 && ease.value != ease.target; ++i) {
        g->frame(16);
        full += g->last_redraw() == Redraw::Full;
    }
    EXPECT_EQ(ease.value, ease.target);
    EXPECT_GT(full, 10);
    g->frame(16);
    EXPECT_EQ(g->last_redraw(), Redraw::Band);

    // Without a band a still screen draws nothing; a theme switch redraws it all.
    static_cast<Banded*>(g->current_screen())->has_band = false;
    g->frame(16);
    EXPECT_EQ(g->last_redraw(), Redraw::Nothing);
    const std::string theme = CURRENT_THEME();
    apply_theme(theme == "dark" ? "light" : "dark");
    g->frame(16);
    EXPECT_EQ(g->last_redraw(), Redraw::Full);
    g->frame(16);
    EXPECT_EQ(g->last_redraw(), Redraw::Nothing);
    apply_theme(theme);
}

TEST_F(GameTest, EveryFrameInFullWhenAskedTo) {
    auto g = std::make_unique<Game>(GameOptions{.window_size = Size{640, 400},
                                                .hidden = true,
                                                .vsync = false,
                                                .redraw_only_changes = false});
    g->change_screen(std::make_unique<Banded>(*g), true);
    for (int i = 0; i < 3; ++i) {
        g->frame(16);
        EXPECT_EQ(g->last_redraw(), Redraw::Full);
    }
}

// A press must land on a picture drawn after the last press acted: one press or wheel notch
// reaches the screen per frame, keys and motion keep flowing, and nothing is lost.
TEST_F(GameTest, APressAfterAnotherInTheSameFrameWaitsForTheNextPicture) {
    auto g = make();
    auto* r = new Recorder(*g);
    g->change_screen(std::unique_ptr<Screen>(r), true);
    g->frame(16);
    const int drawn = r->draws;
    for (const Event& e :
         {Event::motion({1, 1}), Event::mouse_down({1, 1}), Event::mouse_up({1, 1}),
          Event::mouse_down({2, 2}), Event::mouse_up({2, 2}), Event::wheel(-1),
          Event::key_down(SDLK_a), Event::text_input("a")})
        g->post_logical_event(e);
    std::vector<size_t> per_frame;
    for (int i = 0; i < 4; ++i) {
        const size_t before = r->events.size();
        g->frame(16);
        per_frame.push_back(r->events.size() - before);
        EXPECT_EQ(r->draws, drawn + i + 1) << "every frame that took input was drawn";
    }
    // motion, press, release | press, release | wheel, key, text | nothing left
    EXPECT_EQ(per_frame, (std::vector<size_t>{3, 2, 3, 0}));
    EXPECT_FALSE(g->input_pending());
    ASSERT_EQ(r->events.size(), 8u);
    EXPECT_EQ(r->events[3].pos, (Point{2, 2}));
}

// A key press that acted (a shortcut) holds a press that follows it in the same frame too.
TEST_F(GameTest, APressAfterAKeyInTheSameFrameWaits) {
    auto g = make();
    auto* r = new Recorder(*g);
    g->change_screen(std::unique_ptr<Screen>(r), true);
    g->post_logical_event(Event::key_down(SDLK_SPACE));
    g->post_logical_event(Event::mouse_down({3, 3}));
    g->frame(16);
    EXPECT_EQ(r->events.size(), 1u);
    g->frame(16);
    EXPECT_EQ(r->events.size(), 2u);
}

// However the platform changes the window's size (a window manager, F11 with or without
// one), the next frame presents the whole picture at the new size and maps the mouse anew.
TEST_F(GameTest, TheWindowSizeIsFollowedThroughFullScreenAndBack) {
    // Shown: a hidden window does not go full screen. Above the smallest window allowed.
    auto g = std::make_unique<Game>(GameOptions{.window_size = Size{800, 500}, .vsync = false});
    auto* r = new Recorder(*g);
    g->change_screen(std::unique_ptr<Screen>(r), true);
    g->frame(16);
    const Size windowed = g->window_surface_size();
    g->post_logical_event(Event::key_down(SDLK_F11));
    g->frame(16);
    g->frame(16);
    EXPECT_TRUE(g->fullscreen);
    const Size full = g->window_surface_size();
    EXPECT_NE(full, windowed);  // the dummy driver's desktop is 1024x768
    EXPECT_EQ(g->last_redraw(), Redraw::Full);
    g->post_logical_event(Event::key_down(SDLK_F11));
    g->frame(16);
    g->frame(16);
    EXPECT_EQ(g->window_surface_size(), windowed);
    EXPECT_DOUBLE_EQ(g->mouse_factor(), 0.625);
    // The picture fills the window again: its bottom-right pixel is the screen's, not black.
    const SurfacePtr shown = g->read_window();
    ASSERT_EQ(shown->real_width(), windowed.w);
    ASSERT_EQ(shown->real_height(), windowed.h);
    EXPECT_NE(shown->pixel(windowed.w - 1, windowed.h - 1) & 0xffffff, 0u);
}

// A shown window is never smaller than the game can be read at, whatever it is asked for.
TEST_F(GameTest, AShownWindowKeepsItsMinimumSize) {
    auto g = std::make_unique<Game>(GameOptions{.window_size = Size{320, 200}, .vsync = false});
    auto* r = new Recorder(*g);
    g->change_screen(std::unique_ptr<Screen>(r), true);
    g->frame(16);
    const Rect place = g->window_place();
    EXPECT_GE(place.w, Game::MIN_WINDOW.w);
    EXPECT_GE(place.h, Game::MIN_WINDOW.h);
}
