#pragma once
// Retained buttons pressed safely, the full-screen dimming and the modal dialog built on them.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "shell/event.h"
#include "shell/surface.h"
#include "shell/ui.h"

namespace kestavo::kit {

// Runs the button's action when it is enabled, as a click on it would (keyboard shortcuts use
// it); the action may rebuild or drop the button it came from. True when it ran.
bool activate(const Button& b);
// Hands `e` to `buttons`: motion reaches every one (hover); a left press runs the callback of
// the first enabled button under the pointer after the walk is over, so a callback may rebuild
// or drop the very buttons it came from. True when a press hit a button.
bool press_buttons(std::span<Button* const> buttons, const Event& e);
inline bool press_buttons(std::initializer_list<Button*> buttons, const Event& e) {
    return press_buttons(std::span<Button* const>(buttons.begin(), buttons.size()), e);
}
bool press_buttons(std::vector<Button>& buttons, const Event& e);

// Real-pixel rectangles of `s` washed with a tint at an alpha (0-255).
void wash_real(Surface& s, std::initializer_list<Rect> real, const Color& tint, int alpha);

// The whole screen washed with a tint at an alpha. With a hole,
// the inside of an opaque dialog drawn over it next (rounded by `corner`) is left alone.
class Dimmer {
  public:
    void draw(Surface& s, const Color& tint, int alpha, std::optional<Rect> hole = std::nullopt,
              int corner = 0);
};

// A modal dialog: while open it owns every event (Escape closes it) and the screen behind waits.
class Modal {
  public:
    bool is_open() const { return !id_.empty(); }
    const std::string& id() const { return id_; }
    void open(std::string id, std::vector<Button> buttons);
    void close() { id_.clear(); }

    // True when the modal was open and took the event.
    bool handle_event(const Event& e);
    void update(int dt);
    // The dimmed screen; the dialog's panel and texts are the caller's, then `draw_buttons`.
    void dim(Surface& s, const Color& tint, int alpha) { dimmer_.draw(s, tint, alpha); }
    void draw_buttons(Surface& s) const;

    std::vector<Button> buttons;

  private:
    std::string id_;
    Dimmer dimmer_;
};

}  // namespace kestavo::kit
