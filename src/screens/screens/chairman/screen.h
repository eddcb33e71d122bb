#pragma once
// The CHAIRMAN tab's screen: the twelve-tab frame around the pages of page.h.

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "screens/chairman/page.h"
#include "screens/kit/hits.h"
#include "screens/kit/scroll.h"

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
    void content_covers(std::vector<Rect>& out) const override;
    bool text_focus() const override;

    // For the pages.
    // The chips of the picture on show: a click runs the chip's action and resets this tab's
    // scroll. Rebuilt, with `rows`, by every full draw of the page.
    kit::HitList chips;
    // The row buttons of the picture on show.
    kit::HitList rows;
    // The portfolio list's scroll: the wheel moves it on PORTFOLIO and on NET WORTH alike.
    kit::ScrollList portfolio_scroll{.offset = 0, .step = 40};
    // The current tab's list scroll (each tab keeps its own).
    kit::ScrollList& scroll();
    // A page's scrolled list, `content` pixels long in a view `view` high, told while the page
    // draws: the wheel hint shows only under a tab whose list is longer than its view.
    void list_extent(int content, int view) {
        list_told_ = true;
        list_scrolls_ = list_scrolls_ || content > view;
    }
    int current_tab() const { return current_; }
    // Makes the tab with this label current (nothing for an unknown label).
    void select_tab(std::string_view label);
    // The pointer in logical pixels.
    Point mouse() const { return game.mouse(); }
    Pointer pointer() const { return game.pointer(); }

    // The tabs in order: label and page factory.
    static const std::array<chairman::PageRow, TAB_COUNT>& page_table();
    // The index of the tab with this label; -1 when there is none.
    static int tab_index(std::string_view label);
    std::string_view current_label() const { return page_table()[current_].label; }
    // A chip strip at (x, y) with an optional caption; a click on chip i runs pick(i). Returns the
    // strip's right edge.
    int chip_strip(Surface& s, int x, int y, std::string_view caption,
                   std::span<const std::string_view> labels, int active,
                   std::function<void(int)> pick);
    // The current tab's page.
    chairman::Page& page() { return *pages_[current_]; }
    // The tab strip's rectangles.
    static Rect tab_rect(int i);

  private:
    void draw_tabs(Surface& s);

    bool current_list_scrolls();

    int current_ = 0;
    // What the page being drawn told of its list, and whether it read the tab's scroll.
    bool list_told_ = false, list_scrolls_ = false, scroll_read_ = false;
    std::array<kit::ScrollList, TAB_COUNT> scroll_{};
    std::array<std::unique_ptr<chairman::Page>, TAB_COUNT> pages_;
    kit::HitList tab_hits_;
};

}  // namespace kestavo
