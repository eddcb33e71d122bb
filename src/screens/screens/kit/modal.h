#pragma once
// Retained buttons pressed safely, the full-screen dimming and the modal dialog built on them.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "screens/kit/backdrop.h"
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

// A modal dialog, the one every overlay is built on: the exit dialog, the chassis workshop, the
// negotiation table, the sales screen's name and number entries and the commissioning dialog.
// While open it takes every event and the screen behind waits: Escape cancels it (it closes, as
// CANCEL would), a press on one of its buttons runs that button, and everything else goes to the
// owner's `event` hook for the dialog's own controls. It draws the dimmed screen, then the
// owner's `draw` hook (panel, texts, controls), then its buttons.
class Modal {
  public:
    // What one dialog brings to the shared frame.
    struct Dialog {
        Color tint{14, 19, 27};
        int alpha = 178;
        // An opaque panel drawn over the wash, which leaves it (rounded by `corner`) alone.
        std::optional<Rect> hole;
        int corner = 0;
        // A still of the screen behind, washed once: while it is ready only the chrome around its
        // band is washed.
        const FrozenBackdrop* frozen = nullptr;
        std::function<void(Surface&)> draw;
        std::function<void(const Event&)> event;
        // Run when the dialog closes, however it closes: the owner forgets what it showed.
        std::function<void()> closed;
    };

    bool is_open() const { return !id_.empty(); }
    const std::string& id() const { return id_; }
    void open(std::string id, std::vector<Button> buttons, Dialog dialog);
    void open(std::string id, std::vector<Button> buttons) {
        open(std::move(id), std::move(buttons), Dialog{});
    }
    // Closes the dialog (nothing when it is not open) and runs its `closed` hook.
    void close();

    // True when the modal was open and took the event.
    bool handle_event(const Event& e);
    void update(int dt);
    // The dimmed screen, the owner's panel and controls, the buttons.
    void draw(Surface& s);

    std::vector<Button> buttons;

  private:
    std::string id_;
    Dialog dialog_;
    Dimmer dimmer_;
};

}  // namespace kestavo::kit
