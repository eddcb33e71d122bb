#pragma once
// The CHAIRMAN tab's screen: the twelve-tab frame around the pages of page.h.

#include <array>
#include <memory>

#include "screens/chairman/page.h"
#include "screens/kit/hits.h"

namespace kestavo {

class ChairmanScreen : public CareerScreen {
public:
    static constexpr int TAB_COUNT = 12;

    explicit ChairmanScreen(Game& g);
    ~ChairmanScreen() override;

    void enter_content() override;
    void content_event(const Event& e) override;
    void content_update(int dt) override;
    void draw_content(Surface& s) override;
    bool text_focus() const override;

    // For the pages.
    // The chips drawn this frame: a click runs the chip's action and resets this tab's scroll.
    kit::HitList chips;
    // The row buttons drawn this frame.
    kit::HitList rows;
    // The current tab's scroll offset (each tab keeps its own).
    int& scroll();
    int current_tab() const { return current_; }
    // Makes the tab with this label current (nothing for an unknown label).
    void select_tab(std::string_view label);
    // The pointer in logical pixels.
    Point mouse() const { return game.mouse(); }

private:
    void draw_tabs(Surface& s);

    int current_ = 0;
    std::array<int, TAB_COUNT> scroll_{};
    std::array<std::unique_ptr<chairman::Page>, TAB_COUNT> pages_;
    kit::HitList tab_hits_;
};

}  // namespace kestavo
