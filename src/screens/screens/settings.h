#pragma once
// SETTINGS, reached from the title screen and from a career's MENU: the theme inside careers,
// the window, the autosave, the update check and the questions asked before destroying, each a
// pair of choices, kept in the profile. Mouse or keys: Up/Down pick a row, Left/Right, Space
// or Return switch it; Escape and BACK leave for where the player came from.

#include <functional>
#include <memory>
#include <string_view>

#include "record/settings.h"
#include "screens/kit/hits.h"
#include "shell/game.h"
#include "shell/ui.h"

namespace kestavo {

class SettingsScreen : public Screen {
  public:
    // `back` makes the screen BACK returns to (the title when absent).
    explicit SettingsScreen(Game& g, std::function<std::unique_ptr<Screen>(Game&)> back = {})
        : Screen(g), back_(std::move(back)) {}
    void on_enter() override;
    void handle_event(const Event& e) override;
    void update(int dt) override;
    void draw(Surface& surface) override;
    bool paints_whole_canvas() const override { return true; }

    static constexpr int ROWS = 6;
    static constexpr Rect PANEL{80, 150, 1120, 6 * 72 + 24};
    // Row i's band, and its two choices (0 is the left one).
    static Rect row_rect(int i) { return {PANEL.x + 12, PANEL.y + 12 + 72 * i, PANEL.w - 24, 64}; }
    static Rect choice_rect(int row, int choice) {
        const Rect r = row_rect(row);
        return {r.right() - 16 - 150 * (2 - choice) - 10 * (1 - choice), r.y + 14, 150, 36};
    }

    // Switches row `i` to `choice` (0 or 1), writes the profile and applies it now.
    void choose(int row, int choice);
    Settings settings;
    int focus = 0;  // the row the keys act on
    Button back;

  private:
    // Whether row `i` shows its left choice.
    bool left_chosen(int row) const;
    void leave();

    std::function<std::unique_ptr<Screen>(Game&)> back_;
    kit::HitList hits_;
    std::string problem_;  // why the profile could not be written, when it could not
};

}  // namespace kestavo
