/*
 * Turns the rows a tab builds into a scrolling list of cards with clickable buttons. On update the
 * rows are rebuilt and the scroll offset is clamped to their new length; draw then paints them and
 * registers a hit area for each button, and event sends presses to those areas. Update therefore
 * has to run before draw, and a press can only reach what a draw has registered. The scroll
 * position and the hit areas live on the screen, while the rows and the scroll bar belong to the
 * page.
 */
#include "screens/chairman/catalog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "screens/kit/controls.h"
#include "screens/kit/scroll.h"
#include "shell/draw.h"

namespace kestavo::chairman {

double change_pct(int64_t value, int64_t base) {
    if (base == 0) return 0.0;
    // Both operands become doubles first, since an integer division of 150 by 120 would give 1 and
    // lose the 25% gain.
    return (static_cast<double>(value) / static_cast<double>(base) - 1.0) * 100.0;
}

std::string ranked(int rank, std::string_view name) {
    std::string out = "#";
    out += std::to_string(rank);
    out += "   ";
    out += name;
    return out;
}

// The view opens four pixels above the first row and closes four above the content's bottom edge.
Rect CatalogPage::clip() const {
    const int t = top();
    return Rect{CONTENT.x + 2, t - 4, CONTENT.w - 4, CONTENT.bottom() - t};
}

// The card is ten pixels shorter than the pitch, which leaves the gap between neighbours: a pitch
// of 64 gives a card of 54.
Rect CatalogPage::card(int y) const {
    return Rect{CONTENT.x + 14, y + 4, CONTENT.w - 28, pitch() - 10};
}

// The right edge always falls 34 pixels inside the content, whatever the width. Both draw and
// draw_row take the rectangle from here, so the painted button and its hit area coincide.
Rect CatalogPage::button_rect(const Rect& c, int width) const {
    return Rect{CONTENT.right() - 24 - (width + 10), c.y + (c.h - 30) / 2, width, 30};
}

void CatalogPage::update(ChairmanScreen& screen, int) {
    rows_ = build(screen);
    bar_.track.y = top();
    bar_.track.h = view_height() - 8;
    // Clamped after the rebuild because the list may just have become shorter, for example through
    // another chip or a sale.
    screen.scroll().clamp(content_height(), view_height());
}

void CatalogPage::event(ChairmanScreen& screen, const Event& e) {
    // A long list (966 properties) is crossed by the bar and the keys, not only the wheel.
    if (bar_.handle(e, screen.scroll(), content_height(), view_height())) return;
    if (screen.scroll().key(e, content_height(), view_height())) return;
    if (e.is_left_press()) {
        screen.rows.click(e);
    } else {
        // The bottom is clamped when the rows are next laid out.
        screen.scroll().wheel(e);
    }
}

void CatalogPage::draw(ChairmanScreen& screen, Surface& s) {
    // Drawn before the clip is set, because the strip lies above the view.
    if (chips()) draw_chips(screen, s);
    const kit::ScrollList& list = screen.scroll();
    const Pointer mouse = screen.pointer();
    bar_.draw(s, content_height(), view_height(), list.offset, mouse);
    const Rect view = clip();
    kit::ClipScope scope(s, view);
    list.visible_rows(rows_.size(), top(), pitch(), pitch(), view, [&](size_t i, int y) {
        const CatalogRow& row = rows_[i];
        draw_row(s, row, card(y), mouse);
        if (!row.button) return;
        const Rect r = button_rect(card(y), row.button->width);
        // The hit may be null, so it is filled in only when one is returned.
        if (kit::Hit* hit = screen.rows.add_clipped(r, view, "button", static_cast<int64_t>(i),
                                                    row.button->label)) {
            // A double-click whose first press turned BUY into SELL, or moved another row under
            // the pointer, acts once.
            hit->shows = row.title;
            // A disabled button still registers its area but gets no action.
            if (row.button->enabled) hit->action = row.button->action;
        }
    });
}

void CatalogPage::draw_row(Surface& s, const CatalogRow& row, const Rect& c, Pointer mouse) const {
    const Palette& p = pal();
    draw::rect(s, row.owned ? p.BG_PANEL_HI : p.BG, c, 0, 8);
    draw::rect(s, row.owned ? p.GOLD : p.BORDER, c, 1, 8);

    // A note makes room for three lines: title, sub beside a dot in the tag's colour, then the
    // note. Without one the sub sits directly below the title.
    const bool noted = !row.note.empty();
    const int title_y = c.y + (noted ? 8 : 7);
    const Rect title = draw_text(s, row.title, PointF(c.x + 18, title_y),
                                 {.size = 18, .color = p.TEXT, .bold = true});
    if (!row.tag.empty()) {
        // The pill starts after the measured width of the title, so the title has to be drawn
        // first.
        const Rect tag{c.x + 24 + title.w, title_y + 1, kit::pill_width(row.tag, 11, 16), 17};
        kit::pill(s, tag, row.tag, row.tag_color, 11);
    }
    if (noted) {
        if (!row.sub.empty()) {
            draw::circle(s, row.tag_color, PointF(c.x + 22, title_y + 32), 3);
            draw_text(s, row.sub, PointF(c.x + 32, title_y + 24),
                      {.size = 13, .color = p.TEXT_MUTED, .bold = true});
        }
        draw_text(s, row.note, PointF(c.x + 18, title_y + 46), {.size = 12, .color = p.TEXT_DIM});
    } else {
        draw_text(s, row.sub, PointF(c.x + 18, c.y + 31), {.size = 13, .color = p.TEXT_MUTED});
    }
    if (!row.figure.empty())
        draw_text(s, row.figure, PointF(c.right() - 22, c.y + 9),
                  {.size = 22, .color = row.owned ? p.GOLD : p.TEXT, .bold = true, .right = true});
    if (!row.button) return;
    const CatalogButton& b = *row.button;
    const Rect r = button_rect(c, b.width);
    const bool hover = mouse.over(r);
    kit::FlatLook look{
        .fill = p.BG_PANEL, .text = p.TEXT_DIM, .border = p.BORDER, .radius = 8, .size = 13};
    // A coloured button reacts to the pointer by its fill, a neutral one by a lighter panel. A
    // disabled one keeps the dim defaults above and ignores the pointer.
    if (b.enabled && b.color) {
        look.fill = kit::hover_fill(*b.color, hover, 25);
        // Picked from the fill after hovering has altered it, so the text colour follows the
        // colour really painted.
        look.text = text_on(look.fill);
        look.border = *b.color;
    } else if (b.enabled) {
        look.fill = hover ? p.BG_PANEL_HI : p.BG_PANEL;
        look.text = p.TEXT;
    }
    kit::flat_button(s, r, b.label, look);
}

}  // namespace kestavo::chairman
