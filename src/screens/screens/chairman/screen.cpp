/*
 * Shows one of twelve tab pages at a time and passes it updates, drawing and events. Each draw
 * empties the chip and row hit lists before the page fills them again, so a press is matched
 * against the last frame drawn. Left presses try the tabs, then the chips, and the page gets what
 * neither takes. Entering the screen makes the pages; until then the null checks on them keep the
 * other methods idle. While it draws, a page also reports its list's length, which settles whether
 * the wheel hint appears.
 */
#include "screens/chairman/screen.h"

#include <cstdio>

#include "art/picture_cache.h"
#include "screens/chairman/catalog.h"
#include "screens/kit/controls.h"
#include "shell/canvas.h"
#include "shell/draw.h"

namespace kestavo {

namespace {

using chairman::CONTENT;
using chairman::PageRow;

constexpr int TAB_GAP = 6;
// Whole pixels: (1240 - 11 * 6) / 12 = 97, so the tabs and gaps fill 1230 and 10 pixels stay free
// at the right.
constexpr int TAB_W =
    (CONTENT.w - (ChairmanScreen::TAB_COUNT - 1) * TAB_GAP) / ChairmanScreen::TAB_COUNT;
constexpr int TAB_H = 40;

// The strip's shapes for each active and hovered tab: redrawing twelve rounded tabs every
// frame costs more than the rest of a catalog page.
art::PictureCache& strip_pictures() {
    static art::PictureCache cache(32);
    return cache;
}

}  // namespace

// A row's position is the tab's index throughout: in pages_, scroll_, the tab rectangles and the
// hits. Reordering rows moves all of these together, but a row too few would compile and leave a
// null factory for enter_content to call.
const std::array<PageRow, ChairmanScreen::TAB_COUNT>& ChairmanScreen::page_table() {
    static const std::array<PageRow, TAB_COUNT> table = {{
        {"LIFESTYLE", chairman::make_lifestyle_page},
        {"STOCKS", chairman::make_stocks_page},
        {"PORTFOLIO", chairman::make_portfolio_page},
        {"NET WORTH", chairman::make_net_worth_page},
        {"FINANCE", chairman::make_finance_page},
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

ChairmanScreen::ChairmanScreen(Game& g) : CareerScreen(g, ScreenId::Chairman) {}

ChairmanScreen::~ChairmanScreen() = default;

void ChairmanScreen::enter_content() {
    // Every entry starts over: first tab, nothing scrolled, fresh pages.
    current_ = 0;
    scroll_.fill(kit::ScrollList{.offset = 0, .step = chairman::WHEEL_STEP});
    const auto& table = page_table();
    // All twelve are made at once, and assigning them destroys the pages of the previous visit
    // along with their filters and selections.
    for (int i = 0; i < TAB_COUNT; ++i) pages_[i] = table[i].make();
}

// Asking for the scroll is itself noted: a page that does so while drawing but reports no length
// still gets the wheel hint.
kit::ScrollList& ChairmanScreen::scroll() {
    scroll_read_ = true;
    return scroll_[current_];
}

void ChairmanScreen::select_tab(std::string_view label) {
    const int i = tab_index(label);
    // An unknown label and the tab already open both leave the screen as it is. Each tab has its
    // own scroll, so switching back finds its list where it was.
    if (i < 0 || i == current_) return;
    current_ = i;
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
            // A chip takes the press even without an action. The reset comes afterwards and
            // applies to the current tab's scroll(), since a new filter or order may leave the old
            // offset meaningless.
            if (chip->action) chip->action();
            scroll().reset();
            return;
        }
    }
    if (pages_[current_]) pages_[current_]->event(*this, e);
}

void ChairmanScreen::content_update(int dt) {
    if (pages_[current_]) pages_[current_]->update(*this, dt);
}

void ChairmanScreen::draw_content(Surface& s) {
    const Palette& p = pal();
    chips.rebuild();
    rows.rebuild();
    draw_tabs(s);
    draw_panel(s, CONTENT);
    // Cleared before the page draws and read after it, so the hint depends on this frame alone and
    // not on the tab shown before.
    list_told_ = list_scrolls_ = scroll_read_ = false;
    if (pages_[current_]) pages_[current_]->draw(*this, s);
    // Promised only where the wheel has something to move.
    if (current_list_scrolls())
        draw_text(s, "mouse wheel to scroll", PointF(1256, CONTENT.bottom() + 8),
                  {.size = 12, .color = p.TEXT_DIM, .right = true});
}

// For a catalog page the length is worked out here from its rows: 10 rows at a pitch of 60 would
// give 608 with the 8 extra pixels. For other pages the cast yields null and their own report
// counts.
bool ChairmanScreen::current_list_scrolls() {
    // The catalog tabs share one list whose geometry they publish.
    if (const auto* catalog = dynamic_cast<const chairman::CatalogPage*>(pages_[current_].get()))
        list_extent(static_cast<int>(catalog->rows().size()) * catalog->pitch() + 8,
                    CONTENT.bottom() - catalog->top());
    // A page that draws from the tab's scroll without saying how long its list is keeps the
    // hint.
    if (!list_told_ && scroll_read_) return true;
    return list_scrolls_;
}

void ChairmanScreen::content_covers(std::vector<Rect>& out) const {
    out.push_back(panel_cover(CONTENT));
}

void ChairmanScreen::draw_tabs(Surface& s) {
    const Palette& p = pal();
    tab_hits_.rebuild();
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
    const Pointer m = pointer();
    // Stays -1 when the pointer is over no tab, which gives the unhovered strip a cache key of its
    // own.
    int hover = -1;
    for (int i = 0; i < TAB_COUNT; ++i)
        if (m.over(tab_rect(i))) hover = i;

    const Rect strip{CONTENT.x, tab_rect(0).y, CONTENT.w, TAB_H};
    const int k = s.scale();
    // Everything that alters the cached shapes has to be in the key: scale, open tab, hovered tab
    // and the five colours used. A colour missing here would leave the old picture on screen after
    // a palette change. Text colours can stay out because the labels aren't in the picture.
    const std::string key = "chairman-tabs:" + std::to_string(k) + ":" + std::to_string(current_) +
                            ":" + std::to_string(hover) + ":" + art::colour_key(p.BG_PANEL) +
                            art::colour_key(p.BG_PANEL_HI) + art::colour_key(p.BORDER) +
                            art::colour_key(p.BORDER_HI) + art::colour_key(p.GOLD);
    const SurfacePtr shapes = strip_pictures().get(key, [&] {
        auto layer = Canvas::make(strip.w, strip.h, k, true);
        // The layer's origin is the strip's corner, so each tab is shifted back by it; the empty
        // label leaves the text to the live pass.
        for (int i = 0; i < TAB_COUNT; ++i)
            kit::draw_tab(*layer, tab_rect(i).move(-strip.x, -strip.y), "", i == current_,
                          i == hover, look);
        return layer;
    });
    // The position is multiplied by the scale to match the layer: at scale 2 the strip's x of 20
    // becomes 40.
    s.blit_real(*shapes, strip.x * k, strip.y * k);
    // Labels are drawn live: the text cache keeps them cheap.
    for (int i = 0; i < TAB_COUNT; ++i) {
        const Rect r = tab_rect(i);
        draw_text(s, page_table()[i].label, r.center(),
                  {.size = look.size,
                   .color = i == current_ ? look.text_active : look.text_idle,
                   .bold = true,
                   .center = true});
        // The index comes back in content_event, which looks up the tab's label in page_table by
        // it.
        tab_hits_.add(r, "tab", i);
    }
}

// Lets the kit draw the chips into a local list, then adds each one to the screen's chips with its
// index bound to pick. The returned right edge lets a caller set another strip beside this one.
int ChairmanScreen::chip_strip(Surface& s, int x, int y, std::string_view caption,
                               std::span<const std::string_view> labels, int active,
                               std::function<void(int)> pick) {
    kit::HitList drawn;
    const int right = kit::chip_strip(s, drawn, x, y, caption, labels, active, "chip");
    for (const kit::Hit& h : drawn.items()) {
        const int i = static_cast<int>(h.index);
        // Each hit holds its own copy of pick, which therefore outlives this call. An empty pick
        // is tested at the press, since calling an empty std::function throws.
        chips.add(h.rect, [pick, i] {
            if (pick) pick(i);
        });
    }
    return right;
}

}  // namespace kestavo
