#pragma once
// Developer aid: every shared widget, effect and team emblem on one screen.

#include <array>
#include <string>

#include "shell/fx.h"
#include "shell/game.h"
#include "shell/ui.h"

namespace kestavo {

class GalleryScreen : public Screen {
  public:
    explicit GalleryScreen(Game& g);
    void handle_event(const Event& e) override;
    void update(int dt) override;
    void draw(Surface& surface) override;
    bool paints_whole_canvas() const override { return true; }

  private:
    void draw_logos(Surface& s);
    void draw_controls(Surface& s);
    void draw_effects(Surface& s);

    std::array<Button, 6> buttons_;
    std::array<TextInput, 2> inputs_;
    std::array<Slider, 2> sliders_;
    SpeedStreaks streaks_;
    Rect toggle_rect_{SCREEN_W - 60, 24, 36, 36};
    std::string status_ = "Click a button, type into a field, drag a slider.";
    bool demo_ = true;  // until the first click, hover and cursor are held on for screenshots
};

}  // namespace kestavo
