#pragma once
// The SALES tab: factories and last week's division figures, the six road-car model lines
// with their price and build controls, and the car market against the listed automakers.
// Two overlays rename a model and take an exact price or weekly build.

#include <string>
#include <string_view>

#include "screens/career_frame.h"
#include "screens/kit/hits.h"
#include "screens/kit/modal.h"
#include "screens/kit/scroll.h"
#include "shell/ui.h"

namespace kestavo {

// `text` cut from the end until it and "…" fit `room` pixels in `font`, with trailing blanks,
// commas and dashes dropped before the "…"; unchanged when it fits already.
std::string shorten_to_fit(std::string_view text, int room, const TextStyle& font);

class SalesScreen : public CareerScreen {
  public:
    static constexpr int COLUMN_TOP = CONTENT_TOP + 92;
    // The columns end clear of the ticker band.
    static constexpr int COLUMN_BOTTOM = TICKER_BAND.y - 12;
    static constexpr Rect FACTORIES{20, COLUMN_TOP, 300, COLUMN_BOTTOM - COLUMN_TOP};
    static constexpr Rect MODELS{332, COLUMN_TOP, 610, COLUMN_BOTTOM - COLUMN_TOP};
    static constexpr Rect MARKET{954, COLUMN_TOP, 306, COLUMN_BOTTOM - COLUMN_TOP};
    static constexpr int CARD_PITCH = 210;
    static constexpr int CARD_H = 196;
    static constexpr int SCROLL_STEP = 48;
    // The wheel scrolls the models while the pointer is strictly between these.
    static constexpr int WHEEL_LEFT = 328, WHEEL_RIGHT = 948;
    // In the gap between the models and the market.
    static constexpr Rect MODELS_TRACK{MODELS.right() + 2, MODELS.y + 6, 6, MODELS.h - 12};

    explicit SalesScreen(Game& g) : CareerScreen(g, ScreenId::Sales) {}

    void enter_content() override;
    void content_event(const Event& e) override;
    void content_update(int dt) override;
    void draw_content(Surface& surface) override;
    void content_covers(std::vector<Rect>& out) const override;
    bool overlay_open() const override { return dialog.is_open(); }
    void draw_overlay(Surface& surface) override;
    bool text_focus() const override { return overlay_open(); }

    // The overlays: opened by RENAME and the steppers' value boxes.
    void open_rename(std::string_view key);
    void open_number(std::string_view key, std::string_view field);
    void apply_rename();
    void apply_number();
    void close_overlay();

    // The card's top for a model index at the current scroll.
    int card_top(size_t index) const {
        return COLUMN_TOP + static_cast<int>(index) * CARD_PITCH - scroll.offset;
    }

    kit::ScrollList scroll{.offset = 0, .step = SCROLL_STEP};
    kit::ScrollBar bar{MODELS_TRACK};
    std::string rename_key;  // the model being renamed; empty when closed
    TextInput name_in;
    std::string num_key;    // the model whose figure is being typed; empty when closed
    std::string num_field;  // "price" or "units"
    TextInput num_in;
    kit::HitList hits;  // rebuilt by every whole draw
    kit::Modal dialog;  // "rename" or "number" while an overlay is open

    // The overlays' panels and buttons (SAVE / APPLY first, then CANCEL).
    static constexpr Rect RENAME_PANEL{420, 290, 440, 220};
    static constexpr Rect RENAME_OK{470, 452, 154, 42}, RENAME_CANCEL{656, 452, 154, 42};
    static constexpr Rect NUMBER_PANEL{420, 282, 440, 236};
    static constexpr Rect NUMBER_OK{470, 462, 154, 40}, NUMBER_CANCEL{656, 462, 154, 40};

  private:
    void draw_factories(Surface& s);
    void draw_last_week(Surface& s, int y);
    void draw_models(Surface& s);
    void draw_card(Surface& s, size_t index, int y, kit::HitList& card_hits);
    void draw_card_controls(Surface& s, std::string_view key, int x, int y,
                            kit::HitList& card_hits);
    void draw_market(Surface& s);
    void draw_rename(Surface& s);
    void draw_number(Surface& s);
    // Enter and the OK / CANCEL buttons of the open overlay, and its field (Escape is the
    // dialog's).
    void handle_overlay_event(const Event& e);
    void forget_overlay();
};

}  // namespace kestavo
