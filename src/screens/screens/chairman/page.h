#pragma once
// The chairman's office: one screen, twelve tabs. The frame (screen.h) draws the tab strip,
// the content panel and the hint and routes events; each tab is a Page made afresh on
// every entry to the screen, so a page's own state (filters, sorts, selections) starts
// over each time and lives through weekly ticks taken on the screen.

#include <memory>
#include <string_view>

#include "screens/career_frame.h"

namespace kestavo {

class ChairmanScreen;

namespace chairman {

// The panel every tab draws in.
inline constexpr Rect CONTENT{20, CONTENT_TOP + 66, 1240, 560};
// Pixels a wheel notch scrolls a page's list.
inline constexpr int WHEEL_STEP = 44;

class Page {
  public:
    virtual ~Page() = default;
    // Once per frame, before drawing.
    virtual void update(ChairmanScreen&, int /*dt*/) {}
    virtual void draw(ChairmanScreen&, Surface&) = 0;
    // An event the tab strip and the chips did not take.
    virtual void event(ChairmanScreen&, const Event&) {}
    // True while one of the page's text fields has focus (keys type there).
    virtual bool text_focus() const { return false; }
};

// One row of the page table: the tab's label and its page's factory.
struct PageRow {
    std::string_view label;
    std::unique_ptr<Page> (*make)();
};

// The page factories, one per tab, each in its own file.
std::unique_ptr<Page> make_lifestyle_page();
std::unique_ptr<Page> make_stocks_page();
std::unique_ptr<Page> make_portfolio_page();
std::unique_ptr<Page> make_net_worth_page();
std::unique_ptr<Page> make_finance_page();
std::unique_ptr<Page> make_ventures_page();
std::unique_ptr<Page> make_real_estate_page();
std::unique_ptr<Page> make_business_page();
std::unique_ptr<Page> make_sports_page();
std::unique_ptr<Page> make_giving_page();
std::unique_ptr<Page> make_awards_page();
std::unique_ptr<Page> make_rich_list_page();

}  // namespace chairman
}  // namespace kestavo
