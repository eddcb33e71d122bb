#pragma once
// The chassis workshop: a full-screen overlay over the garage that renames a car and sets its
// paint, accent, livery style, racing number, wheels, halo and wing. Every choice is written to
// the car record at once; there is no cancel.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "record/models.h"
#include "screens/kit/hits.h"
#include "screens/kit/modal.h"
#include "shell/ui.h"

namespace kestavo {

class CareerScreen;

class Workshop {
  public:
    explicit Workshop(CareerScreen& owner) : owner_(owner) {}

    bool is_open() const { return dialog_.is_open(); }
    // The garage place of the car being customized.
    std::optional<size_t> car() const { return car_; }
    // Opens on the garage's car at `car`: gives it its place as a number when it has none.
    void open(size_t car);
    void close();

    void handle_event(const Event& e) { dialog_.handle_event(e); }
    void update(int dt);
    // Closes instead when the car has left the garage.
    void draw(Surface& s);

    // The racing number one up or down, wrapping within 1-99.
    void step_number(int delta);
    // RENAME: the trimmed input becomes the name unless it is empty.
    void rename();

    static constexpr Rect PANEL{265, 74, 750, 662};
    static constexpr int PANEL_CORNER = 14;
    static constexpr int LEFT_X = PANEL.x + 28;
    static constexpr int RIGHT_X = PANEL.x + 420;
    static constexpr int Y0 = PANEL.y + 64 + 124 + 14;  // below the preview inset
    static constexpr Rect RENAME{LEFT_X + 262, Y0 + 18, 96, 40};
    static constexpr Rect DONE{PANEL.x + (PANEL.w - 220) / 2, PANEL.y + PANEL.h - 52, 220, 38};
    static constexpr int NUMBER_Y = Y0 + 152;
    static constexpr Rect MINUS{RIGHT_X, NUMBER_Y + 18, 44, 36};
    static constexpr Rect PLUS{RIGHT_X + 206, NUMBER_Y + 18, 44, 36};

    TextInput name;
    // Set by every whole draw: the kept picture's areas, then the live controls'.
    kit::HitList hits;

  private:
    // The car being customized, or null when it has left the garage.
    Car* current();
    // Follows the car when an earlier one left the garage; false when it is gone itself.
    bool locate();
    // Applies an edit to the car being customized, if it is still in the garage.
    template <class F>
    void edit(F&& f) {
        if (Car* c = current()) {
            f(*c);
            seen_ = *c;
        }
    }
    // Forgets the car and the kept picture.
    void forget();
    // The panel over the wash: the kept picture of the static parts, then the live controls.
    void draw_dialog(Surface& s);
    void panel(Surface& s, const Color& paint);
    // The dialog without its live controls, recording its clickable areas.
    void draw_static(Surface& s, const Color& paint, const Color& accent);
    // The name field, RENAME, the style's description, the number stepper and DONE.
    void draw_live(Surface& s, const Color& paint);
    void draw_left(Surface& s);
    void draw_right(Surface& s, const Color& paint, const Color& accent);
    // A choice button with a colour dot and its name, BG_PANEL_HI with a paint outline when active.
    void option_button(Surface& s, const Rect& r, std::string_view label, const Color& dot,
                       bool active, const Color& paint);

    CareerScreen& owner_;
    std::optional<size_t> car_;
    Car seen_;               // the car as the workshop last left it
    size_t seen_count_ = 0;  // and the garage's size then
    kit::Modal dialog_;
    SurfacePtr layer_;  // the static parts at the canvas's resolution
    std::string layer_key_;
    kit::HitList layer_hits_;
};

}  // namespace kestavo
