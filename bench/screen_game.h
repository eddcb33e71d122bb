#pragma once
// The frame benchmarks' game: hidden, on SDL's dummy video driver, with a private save
// folder, the dark theme and the 1574x984 window a 1920x1080 desktop gets.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "career/models.h"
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

}  // namespace kestavo::bench
