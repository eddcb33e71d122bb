#pragma once
// The frame benchmarks' game: hidden, on SDL's dummy video driver, with a private save
// folder, the dark theme and the 1574x984 window a 1920x1080 desktop gets.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "record/models.h"
#include "screens/registry.h"
#include "shell/game.h"

namespace kestavo::bench {

enum class Frames {
    Full,  // every frame draws and presents the whole canvas: the cost of a frame after input
    Idle,  // the game's own loop, with nobody touching anything
};

inline std::unique_ptr<Game> bench_game(Frames frames = Frames::Full, Size window = {1574, 984}) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    const auto dir = std::filesystem::temp_directory_path() / "kestavo-bench";
    std::filesystem::create_directories(dir);
    setenv("KESTAVO_SAVE_DIR", dir.c_str(), 1);
    apply_theme("dark");
    return std::make_unique<Game>(GameOptions{.window_size = window,
                                              .hidden = true,
                                              .vsync = false,
                                              .redraw_only_changes = frames == Frames::Idle});
}

// A career in play on `screen`, past its first frames.
inline std::unique_ptr<Game> screen_game(GameState state, const std::string& screen,
                                         Frames frames = Frames::Full) {
    auto g = bench_game(frames);
    g->state = std::make_shared<GameState>(std::move(state));
    g->change_screen(make_screen(screen, *g), true);
    for (int i = 0; i < 10; ++i) g->frame(16);
    return g;
}

// A left click at a logical point, and the frame that takes it.
inline void click(Game& g, Point p) {
    g.post_logical_event(Event::motion(p));
    g.post_logical_event(Event::mouse_down(p));
    g.post_logical_event(Event::mouse_up(p));
    g.frame(16);
}

// A hand sweeping the mouse over the screen: six passes across, left and right in turn from
// the tab row down to the foot, 100 frames each, wavering a little as a hand does.
inline Point sweep_point(int i) {
    const int pass = (i / 100) % 6, k = i % 100;
    const int x = pass % 2 == 0 ? 20 + k * 12 : 1260 - k * 12;
    const int y = 92 + pass * 130 + (k % 20 < 10 ? k % 10 : 10 - k % 10) * 2;
    return {x, y};
}

// 600 frames of the sweep on the game's own loop, a motion every frame. The counters say how
// many frames drew in full and how many only the areas a hover changed.
inline void run_sweep(benchmark::State& st, Game& g) {
    int i = 0, full = 0, damage = 0;
    for (auto _ : st) {
        g.post_logical_event(Event::motion(sweep_point(i++)));
        g.frame(16);
        full += g.last_redraw() == Redraw::Full;
        damage += g.last_redraw() == Redraw::Damage;
    }
    st.counters["full"] = benchmark::Counter(full, benchmark::Counter::kAvgIterations);
    st.counters["damage"] = benchmark::Counter(damage, benchmark::Counter::kAvgIterations);
}

}  // namespace kestavo::bench
