// Places where the drawn layout must stay readable: the finale's backdrop in the dark theme,
// the exit modal's tip, the cash chip with a short value, the NAV badges and the tier cells.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "record/new_career.h"
#include "rules/cars.h"
#include "rules/drivers.h"
#include "rules/league.h"
#include "rules/ledger.h"
#include "screens/career_fixture.h"
#include "screens/new_game.h"
#include "screens/race_weekend.h"
#include "support/contrast.h"

using namespace kestavo;

namespace {

using kestavo::testing::contrast;

// The first drawing of `text` whose top lies in [min_y, max_y).
const DrawnText* find_text(const std::vector<DrawnText>& texts, std::string_view text,
                           int min_y = 0, int max_y = SCREEN_H) {
    for (const DrawnText& t : texts)
        if (t.text == text && t.rect.y >= min_y && t.rect.y < max_y) return &t;
    return nullptr;
}

bool same_rgb(const Color& a, const Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

class Legibility : public kestavo::testing::CareerFixture {
  protected:
    // What the canvas shows at a logical point.
    Color pixel(int x, int y) { return game_->surface().get_at(x * SS, y * SS); }
};

TEST_F(Legibility, FinaleTextsKeepTheirContrastInTheDarkTheme) {
    GameState& st = start_career();
    ASSERT_TRUE(racing::build_car(st).ok);
    racing::refresh_market(st);
    ASSERT_TRUE(racing::hire_driver(st, 0).ok);
    for (CalendarRace& r : st.calendar) r.done = !r.is_gp;
    st.week = st.calendar.back().week;
    game_->change_screen(std::make_unique<RaceWeekendScreen>(*game_), true);
    frames();
    auto* weekend = dynamic_cast<RaceWeekendScreen*>(game_->current_screen());
    ASSERT_TRUE(weekend && weekend->race && weekend->race->is_gp);

    const auto texts = drawn();
    int checked = 0;
    for (const DrawnText& t : texts) {
        if (t.rect.y < 86 || t.rect.intersect(weekend->start_btn.rect).w > 0)
            continue;  // the header band, the button
        const int mid = t.rect.y + t.rect.h / 2;
        for (const Color& behind : {pixel(t.rect.x - 3, mid), pixel(t.rect.right() + 3, mid)})
            EXPECT_GE(contrast(t.color, behind), 4.5) << t.text;
        ++checked;
    }
    EXPECT_GE(checked, 4);  // title, host line, entries, grid line
}

TEST_F(Legibility, ExitModalTipSitsBelowTheButtonsInsideThePanel) {
    start_career();
    click(MENU_BUTTON);
    ASSERT_TRUE(career()->modal.is_open());
    const auto texts = drawn();
    const DrawnText* tip =
        find_text(texts, "Tip: F11 = fullscreen \xC2\xB7 drag the window edge to resize");
    ASSERT_NE(tip, nullptr);
    for (const Button& b : career()->modal.buttons)
        EXPECT_TRUE(tip->rect.intersect(b.rect).empty()) << b.text;
    EXPECT_EQ(tip->rect.intersect(Rect{390, 270, 500, 320}), tip->rect);
}

TEST_F(Legibility, CashChipIsNeverNarrowerThanItsLabel) {
    GameState& st = start_career();
    st.team.cash = -1250;
    const auto texts = drawn();
    const DrawnText* label = find_text(texts, "CASH ON HAND");
    const DrawnText* value = find_text(texts, "$-1,250");
    const DrawnText* next = find_text(texts, "SEASON " + std::to_string(st.season));
    ASSERT_TRUE(label && value && next);
    // The chip ends 8 before the calendar chip, whose label sits 12 inside it.
    const int chip_right = next->rect.x - 12 - 8;
    EXPECT_LE(label->rect.right() + 14, chip_right);
    EXPECT_LE(value->rect.right() + 14, chip_right);
}

TEST_F(Legibility, NavBadgesClearTheirLabels) {
    start_career();  // no car and no driver: both tabs carry a badge
    const auto texts = drawn();
    for (const char* tab : {"CARS", "DRIVERS"}) {
        const DrawnText* label = find_text(texts, tab, 74, 120);  // the NAV bar's, not a heading's
        ASSERT_NE(label, nullptr) << tab;
        const auto hit = career()->tabs.at(label->rect.center());
        ASSERT_TRUE(hit) << tab;
        const PointF c = CareerScreen::nav_badge_centre(hit->rect, tab);
        const Rect badge{static_cast<int>(c.x) - 5, static_cast<int>(c.y) - 5, 10, 10};
        EXPECT_TRUE(badge.intersect(label->rect).empty()) << tab;
        EXPECT_TRUE(same_rgb(pixel(static_cast<int>(c.x), static_cast<int>(c.y)), pal().ACCENT))
            << tab;
    }
}

TEST_F(Legibility, TierBandLiesOverTheCellOutline) {
    game_->change_screen(std::make_unique<NewGameScreen>(*game_), true);
    frames();
    // Tier 1 is neither selected nor locked: its band's top row is the tier tint, not the outline.
    const Rect r = NewGameScreen::tier_rect(1);
    EXPECT_TRUE(same_rgb(pixel(r.centerx(), r.y), START_TIERS[1].tint));
}

}  // namespace
