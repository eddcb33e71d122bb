// AWARDS: the trophy cabinet. Earned achievements first, latest first, then the locked ones
// in table order.

#include <algorithm>
#include <optional>
#include <vector>

#include "rules/achievements.h"
#include "screens/chairman/screen.h"
#include "screens/kit/scroll.h"
#include "shell/draw.h"

namespace kestavo::chairman {

namespace {

// The area ends at y 746 and shows about nine rows at a time (506 / 56). Events and drawing must
// both use its height as the view size, or the bar and the cards would disagree on how far the
// list scrolls.
constexpr Rect LIST{28, 240, 1224, 506};
// A 48 pixel card plus an 8 pixel gap.
constexpr int PITCH = 56;
constexpr int CARD_H = 48;
// In the margin right of the cards, where the catalog tabs have theirs.
constexpr Rect TRACK{CONTENT.right() - 11, LIST.y + 4, 6, LIST.h - 8};

using achievements::ACHIEVEMENTS;

struct Entry {
    size_t row;                   // index into ACHIEVEMENTS
    std::optional<int64_t> week;  // the week it was earned
};

// Earned by week, latest first (a stable sort keeps table order on ties), then the locked ones.
std::vector<Entry> cabinet(const GameState& st) {
    std::vector<Entry> earned, locked;
    for (size_t i = 0; i < ACHIEVEMENTS.size(); ++i) {
        // The career maps an achievement's id to the week it was earned. Walking the table and not
        // the map gives each award exactly one entry, and a stored id that the table lacks is not
        // shown.
        const auto it = st.achievements.find(ACHIEVEMENTS[i].id);
        if (it != st.achievements.end())
            earned.push_back({i, it->second});
        else
            locked.push_back({i, std::nullopt});
    }
    // The comparison reads both weeks unchecked, which holds because locked entries are still in
    // their own list; append them only after sorting. Weeks 3, 9, 9 in table order come out as
    // second, third, first.
    std::stable_sort(earned.begin(), earned.end(),
                     [](const Entry& a, const Entry& b) { return *a.week > *b.week; });
    earned.insert(earned.end(), locked.begin(), locked.end());
    return earned;
}

void medal(Surface& s, PointF c, bool earned) {
    const Palette& p = pal();
    draw::circle(s, earned ? p.GOLD : p.BG_INSET, c, 12);
    draw::circle(s, earned ? p.GOLD : p.BORDER, c, 12, 2);
    // The diamond reaches 6 up and down and 5 to each side, well inside the disc of radius 12.
    if (earned)
        draw::polygon(s, text_on(p.GOLD),
                      {PointF(c.x, c.y - 6), PointF(c.x + 5, c.y), PointF(c.x, c.y + 6),
                       PointF(c.x - 5, c.y)});
}

class AwardsPage final : public Page {
  public:
    // The bar has first claim on an event, then the keys, and the wheel gets what neither took.
    // All three move the screen's one scroll list, which draw reads back.
    void event(ChairmanScreen& cs, const Event& e) override {
        kit::ScrollList& list = cs.scroll();
        if (bar_.handle(e, list, content_height(), LIST.h)) return;
        if (list.key(e, content_height(), LIST.h)) return;
        list.wheel(e);
    }

    void draw(ChairmanScreen& cs, Surface& s) override {
        const Palette& p = pal();
        // Rebuilt on every draw, so an award earned since the last one moves up among the earned
        // without any cache to reset.
        const std::vector<Entry> rows = cabinet(cs.state());
        const auto earned = std::count_if(rows.begin(), rows.end(),
                                          [](const Entry& e) { return e.week.has_value(); });
        panel_title(s, "Trophy Cabinet", PointF(36, 204), 18);
        draw_text(s, std::to_string(earned) + " / " + std::to_string(rows.size()) + " unlocked",
                  PointF(1244, 214),
                  {.size = 12, .color = p.GOLD, .bold = true, .right = true, .mono = true});

        kit::ScrollList& list = cs.scroll();
        // Clamped before the bar and the rows read the offset, so both show the same valid
        // position.
        list.clamp(content_height(), LIST.h);
        bar_.draw(s, content_height(), LIST.h, list.offset, cs.pointer());
        // Set only after the title, the count and the bar are drawn: the title at y 204 lies above
        // the area and would be cut off.
        kit::ClipScope clip(s, LIST);
        // Cards sit 4 pixels in from the area's top, so the last one ends 4 above its bottom.
        list.visible_rows(rows.size(), LIST.y + 4, PITCH, CARD_H, LIST, [&](size_t k, int y) {
            // Two indexes are in play: k counts in cabinet order, while entry.row points into the
            // achievements table.
            const Entry& entry = rows[k];
            const auto& a = ACHIEVEMENTS[entry.row];
            const bool got = entry.week.has_value();
            const Rect card{34, y, 1212, CARD_H};
            draw::rect(s, got ? p.BG_PANEL_HI : p.BG, card, 0, 8);
            draw::rect(s, got ? p.GOLD : p.BORDER, card, 1, 8);
            medal(s, PointF(card.x + 26, card.y + CARD_H / 2.0), got);
            draw_text(
                s, a.title, PointF(card.x + 50, card.y + 8),
                {.size = 16, .color = got ? p.TEXT : p.TEXT_MUTED, .bold = true, .serif = true});
            draw_text(s, a.description, PointF(card.x + 50, card.y + 29),
                      {.size = 12, .color = got ? p.TEXT_MUTED : p.TEXT_DIM});
            const PointF at(card.right() - 16, card.y + CARD_H / 2.0 - 7);
            if (got)
                draw_text(s, "WEEK " + std::to_string(*entry.week), at,
                          {.size = 11, .color = p.GOLD, .bold = true, .right = true, .mono = true});
            else
                draw_text(
                    s, "LOCKED", at,
                    {.size = 11, .color = p.TEXT_DIM, .bold = true, .right = true, .tracking = 2});
        });
    }

  private:
    // Every award has a row, earned or locked.
    static int content_height() { return static_cast<int>(ACHIEVEMENTS.size()) * PITCH; }

    // Holds the bar itself; the scroll offset lives in the screen's list.
    kit::ScrollBar bar_{TRACK};
};

}  // namespace

std::unique_ptr<Page> make_awards_page() {
    return std::make_unique<AwardsPage>();
}

}  // namespace kestavo::chairman
