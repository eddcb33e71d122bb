/*
 * Runs a strip of tabs over one content panel, where each tab owns a page and a scroll offset. The
 * page table ties these together: a position in it is the tab's place on the strip, its page in
 * pages_ and its scroll slot. Clicks are matched against areas recorded earlier, tabs before
 * chips, and what neither takes goes to the current page. enter_content must run before a page can
 * act, since it makes the pages.
 */
#include "screens/chairman/screen.h"

#include "screens/chairman/coming.h"
#include "screens/kit/controls.h"
#include "shell/draw.h"

namespace kestavo {

namespace {

using chairman::CONTENT;
using chairman::PageRow;

constexpr int TAB_GAP = 6;
// The width left after the gaps, split evenly. Twelve tabs have eleven gaps, so 66 pixels go to
// gaps, and the integer division may leave up to 11 pixels spare on the right.
constexpr int TAB_W =
    (CONTENT.w - (ChairmanScreen::TAB_COUNT - 1) * TAB_GAP) / ChairmanScreen::TAB_COUNT;
constexpr int TAB_H = 40;

}  // namespace

// The array has TAB_COUNT rows whatever is listed, so a row too few still compiles and leaves an
// empty one at the end, which enter_content would then use. Labels must be unique, as tab_index
// takes the first match.
const std::array<PageRow, ChairmanScreen::TAB_COUNT>& ChairmanScreen::page_table() {
    // Tabs still being fitted out show a stand-in until their page lands in this table.
    static const std::array<PageRow, TAB_COUNT> table = {{
        {"LIFESTYLE", chairman::make_lifestyle_page},
        {"STOCKS", chairman::make_stocks_page},
        {"PORTFOLIO", [] { return chairman::make_coming_page("PORTFOLIO"); }},
        {"NET WORTH", [] { return chairman::make_coming_page("NET WORTH"); }},
        {"FINANCE", [] { return chairman::make_coming_page("FINANCE"); }},
        {"VENTURES", chairman::make_ventures_page},
        {"REAL ESTATE", chairman::make_real_estate_page},
        {"BUSINESS", chairman::make_business_page},
        {"SPORTS", chairman::make_sports_page},
        {"GIVING", chairman::make_giving_page},
        {"AWARDS", chairman::make_awards_page},
        {"RICH LIST", chairman::make_rich_list_page},
    }};
    return table;
}

int ChairmanScreen::tab_index(std::string_view label) {
    const auto& table = page_table();
    for (int i = 0; i < TAB_COUNT; ++i)
        if (table[i].label == label) return i;
    return -1;
}

Rect ChairmanScreen::tab_rect(int i) {
    return Rect{CONTENT.x + i * (TAB_W + TAB_GAP), CONTENT_TOP + 14, TAB_W, TAB_H};
}

ChairmanScreen::ChairmanScreen(Game& g) : CareerScreen(g, "CHAIRMAN", "chairman") {}

ChairmanScreen::~ChairmanScreen() = default;

void ChairmanScreen::enter_content() {
    // Every entry starts over: first tab, nothing scrolled, fresh pages.
    current_ = 0;
    scroll_.fill(0);
    const auto& table = page_table();
    for (int i = 0; i < TAB_COUNT; ++i) pages_[i] = table[i].make();
    chips.clear();
    rows.clear();
    tab_hits_.clear();
}

int& ChairmanScreen::scroll() {
    return scroll_[current_];
}

// Pages stay alive when the tab changes, so each one keeps its state and scroll until the next
// enter_content.
void ChairmanScreen::select_tab(std::string_view label) {
    const int i = tab_index(label);
    if (i < 0 || i == current_) return;
    current_ = i;
    // The hits of the tab left behind must not catch the next click.
    chips.clear();
    rows.clear();
}

bool ChairmanScreen::text_focus() const {
    return pages_[current_] && pages_[current_]->text_focus();
}

void ChairmanScreen::content_event(const Event& e) {
    if (e.is_left_press()) {
        if (auto tab = tab_hits_.pressed(e)) {
            select_tab(page_table()[tab->index].label);
            return;
        }
        if (auto chip = chips.pressed(e)) {
            // pressed returned a copy, so the action may clear or rebuild chips while it runs. The
            // reset comes after it and so hits the tab that is current by then, even if the action
            // switched tabs.
            if (chip->action) chip->action();
            scroll() = 0;
            return;
        }
    }
    if (pages_[current_]) pages_[current_]->event(*this, e);
}

void ChairmanScreen::content_update(int dt) {
    rows.clear();
    if (pages_[current_]) pages_[current_]->update(*this, dt);
}

void ChairmanScreen::draw_content(Surface& s) {
    const Palette& p = pal();
    draw_tabs(s);
    draw_panel(s, CONTENT);
    chips.clear();
    if (pages_[current_]) pages_[current_]->draw(*this, s);
    draw_text(s, "mouse wheel to scroll", PointF(1256, CONTENT.bottom() + 8),
              {.size = 12, .color = p.TEXT_DIM, .right = true});
}

void ChairmanScreen::draw_tabs(Surface& s) {
    const Palette& p = pal();
    tab_hits_.clear();
    std::array<Rect, TAB_COUNT> rects;
    std::array<std::string_view, TAB_COUNT> labels;
    for (int i = 0; i < TAB_COUNT; ++i) {
        rects[i] = tab_rect(i);
        labels[i] = page_table()[i].label;
    }
    const kit::TabLook look{.size = 11,
                            .radius = 8,
                            .fill_active = p.BG_PANEL_HI,
                            .fill_hover = p.BG_PANEL_HI,
                            .fill_idle = p.BG_PANEL,
                            .border_active = p.BORDER_HI,
                            .border_idle = p.BORDER,
                            .text_active = p.TEXT,
                            .text_idle = p.TEXT_MUTED,
                            .underline = p.GOLD,
                            .underline_inset = 10};
    kit::tab_strip(s, tab_hits_, rects, labels, current_, mouse(), look, "tab");
}

// Draws through a local list first, then records each chip again in chips with an action, because
// content_event runs the action and does not look at kinds. pick is copied into every chip, so
// what it captures must live until the click.
int ChairmanScreen::chip_strip(Surface& s, int x, int y, std::string_view caption,
                               std::span<const std::string_view> labels, int active,
                               std::function<void(int)> pick) {
    kit::HitList drawn;
    const int right = kit::chip_strip(s, drawn, x, y, caption, labels, active, "chip");
    for (const kit::Hit& h : drawn.items()) {
        const int i = static_cast<int>(h.index);
        chips.add(h.rect, [pick, i] {
            if (pick) pick(i);
        });
    }
    return right;
}

}  // namespace kestavo
