#pragma once
// A hidden game with a private save folder, driven through the real loop.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "shell/game.h"
#include "shell/text.h"

namespace kestavo::testing {

class GameFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("KESTAVO_UPDATE_URL", "http://127.0.0.1:1/", 1);  // never the network
        dir_ = std::filesystem::temp_directory_path() /
               ("kestavo-test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        setenv("KESTAVO_SAVE_DIR", dir_.c_str(), 1);
        apply_theme("dark");
        // The loop as it ships: frames redraw only what changed.
        game_ = std::make_unique<Game>(
            GameOptions{.window_size = Size{640, 400}, .hidden = true, .vsync = false});
    }
    void TearDown() override {
        record_text(nullptr);
        game_.reset();
        unsetenv("KESTAVO_SAVE_DIR");
        std::filesystem::remove_all(dir_);
    }

    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) game_->frame(16);
    }
    // A click as a player makes it: the pointer moves there, rests a few frames, presses and
    // lets go.
    void click(Point p) {
        game_->post_logical_event(Event::motion(p));
        frames(IDLE_FRAMES);
        press(p);
    }
    // A drag as a player makes it: the pointer rests at `from`, presses, moves down with the
    // button held in steps of `step` to `to_y`, and lets go there.
    void drag_down(Point from, int to_y, int step = 60) {
        game_->post_logical_event(Event::motion(from));
        frames(IDLE_FRAMES);
        game_->post_logical_event(Event::mouse_down(from));
        frames();
        for (int y = from.y; y <= to_y; y += step) {
            Event drag = Event::motion({from.x, y});
            drag.dragging = true;
            game_->post_logical_event(drag);
            frames();
        }
        game_->post_logical_event(Event::mouse_up({from.x, to_y}));
        frames();
    }
    // A press and release where the pointer already rests, handled in the next frame.
    void press(Point p, int clicks = 1) {
        Event down = Event::mouse_down(p);
        down.clicks = clicks;
        game_->post_logical_event(down);
        game_->post_logical_event(Event::mouse_up(p));
        frames();
    }
    // The test changed the career behind the loop's back: the next frame shows it all, as any
    // input the player made would.
    void edited() { game_->redraw_all(); }
    void key(SDL_Keycode k) {
        game_->post_logical_event(Event::key_down(k));
        frames();
    }
    // Runs frames until any fade has switched screens and cleared.
    void settle() {
        frames(2);
        for (int i = 0; i < 90 && game_->fader.busy(); ++i) frames();
    }

    // Every text a full frame draws now.
    std::vector<DrawnText> drawn() {
        std::vector<DrawnText> out;
        record_text(&out);
        game_->redraw_all();
        frames();
        record_text(nullptr);
        return out;
    }
    // The first drawn text equal to `text`, if any.
    static const DrawnText* find(const std::vector<DrawnText>& texts, const std::string& text) {
        for (const auto& t : texts)
            if (t.text == text) return &t;
        return nullptr;
    }

    // Frames a pointer rests before a press.
    static constexpr int IDLE_FRAMES = 3;

    std::filesystem::path dir_;
    std::unique_ptr<Game> game_;
};

}  // namespace kestavo::testing
