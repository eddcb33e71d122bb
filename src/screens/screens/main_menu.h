#pragma once
// The title screen: streaked backdrop, emblem, title, the three menu buttons,
// the theme toggle and, when a newer release exists, the update pill.

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "shell/fx.h"
#include "shell/game.h"
#include "shell/ui.h"
#include "shell/update_check.h"

namespace kestavo {

class MainMenuScreen : public Screen {
  public:
    // `check` is the run's update record unless a test gives its own.
    explicit MainMenuScreen(Game& g, UpdateCheck* check = nullptr);
    void on_enter() override;
    void handle_event(const Event& e) override;
    void update(int dt) override;
    void draw(Surface& surface) override;
    bool paints_whole_canvas() const override { return true; }

    // The site name in the pill: the host of the address it opens ("KESTAVO.NET").
    static std::string site_name(std::string_view url);
    // The pill's label and its width as laid out.
    static std::string pill_label(std::string_view url);
    static int pill_width(std::string_view url);

    std::array<Button, 3> buttons;  // NEW CAREER, LOAD CAREER, QUIT
    // SETTINGS, beside the theme toggle (S on the keyboard).
    static constexpr Rect SETTINGS_BUTTON{1090, 28, 106, 32};
    Button settings;
    std::optional<Rect> pill_rect;  // where the pill was drawn last frame
    // Hands an address to the browser; tests replace it.
    std::function<void(const std::string&)> open_url = open_in_browser;

    static constexpr Rect TOGGLE{1204, 28, 40, 32};

  private:
    void draw_emblem(Surface& s) const;

    UpdateCheck& check_;
    std::optional<SpeedStreaks> streaks_;
};

}  // namespace kestavo
