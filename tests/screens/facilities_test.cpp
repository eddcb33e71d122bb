// The FACILITIES tab: the fan-base panel, the schedule's buttons, clicks on the plan's
// buildings and the commissioning dialog, driven through the real loop.
#include "screens/facilities.h"
#include "art/campus.h"
#include "art/picture_cache.h"
#include "base/money_text.h"
#include "rules/facilities.h"
#include "rules/league.h"
#include "screens/career_fixture.h"

using namespace kestavo;
using kestavo::testing::CareerFixture;

namespace {

const std::string DOT = "\xC2\xB7";

class Facilities : public CareerFixture {
  protected:
    FacilitiesScreen* screen() { return dynamic_cast<FacilitiesScreen*>(game_->current_screen()); }
    GameState& start() {
        GameState& st = start_career("bronze", "facilities");
        EXPECT_NE(screen(), nullptr);
        return st;
    }
    // The centre of schedule row i's button (0-5 the facilities in plan order, 6 the signature).
    static Point row_button(int i) {
        const Rect& r = FacilitiesScreen::SCHEDULE_PANEL;
        const double pitch = (r.h - 58) / 7.0;
        const int y = static_cast<int>(r.y + 52 + i * pitch);
        return Point{r.x + 14 + 14 + (r.w - 42) / 2, y + static_cast<int>(pitch) - 8 - 14};
    }
    // A point on the plan, a few pixels off a grid point at height gz.
    static Point on_plan(double gx, double gy, double gz, int dx = 0, int dy = 0) {
        const PointF p = art::campus_point(FacilitiesScreen::SITE_PANEL, gx, gy, gz);
        return Point{static_cast<int>(std::lround(p.x)) + dx,
                     static_cast<int>(std::lround(p.y)) + dy};
    }
    // Every text of one frame, the cached plan drawn afresh so its texts are seen too.
    std::vector<DrawnText> drawn_with_plan() {
        art::clear_picture_caches();
        return drawn();
    }
    static int count(const std::vector<DrawnText>& texts, const std::string& text) {
        return static_cast<int>(std::count_if(texts.begin(), texts.end(),
                                              [&](const DrawnText& t) { return t.text == text; }));
    }
    void toast_is(const std::string& text, bool good) {
        EXPECT_EQ(career()->toast, text);
        EXPECT_EQ(career()->toast_good(), good);
        career()->toast.clear();
    }
};

TEST_F(Facilities, FanBaseShowsTierFansRankAndTheChangeOverFiveWeeks) {
    GameState& st = start();
    st.popularity = 50.0;
    auto texts = drawn();
    EXPECT_NE(find(texts, "RESPECTED  " + DOT + "  50/100"), nullptr);
    EXPECT_NE(find(texts, "4.5M"), nullptr);
    EXPECT_NE(find(texts, "3 / 7 BUILT"), nullptr);  // factory, design center and wind tunnel
    const auto table = racing::popularity_table(st);
    const auto me =
        std::find_if(table.begin(), table.end(), [](const auto& r) { return r.is_player; });
    const int64_t rank = me - table.begin() + 1;
    const DrawnText* ranked = find(texts, "#" + std::to_string(rank) + " MOST POPULAR TEAM");
    ASSERT_NE(ranked, nullptr);
    EXPECT_EQ(ranked->color, rank <= 3 ? pal().GOLD : pal().TEXT_MUTED);

    struct Case {
        std::vector<double> history;
        double pop;
        std::string tier, change;  // no change shown when empty
        bool up;
    } cases[] = {
        {{}, 27.9, "UNKNOWN", "", true},
        {{40.0}, 28.0, "EMERGING", "", true},            // one entry is not a trend
        {{40.0, 41.0}, 62.0, "POPULAR", "+22.0", true},  // fewer than five: the oldest
        {{10, 20, 30, 40, 50, 60, 70}, 79.9, "POPULAR", "+49.9", true},  // five entries back: 30
        {{80.0, 80.0}, 80.0, "BELOVED", "", true},
        {{80.04, 80.04}, 80.0, "BELOVED", "", true},  // |change| below 0.05
        {{45.0, 45.0}, 44.0, "EMERGING", "-1.0", false},
    };
    for (const Case& c : cases) {
        st.history.clear();
        for (const double pop : c.history) st.history.push_back(HistoryEntry{.pop = pop});
        st.popularity = c.pop;
        texts = drawn();
        char standing[32];
        std::snprintf(standing, sizeof standing, "%.0f/100", c.pop);
        EXPECT_NE(find(texts, c.tier + "  " + DOT + "  " + standing), nullptr) << c.pop;
        const bool shown = std::any_of(texts.begin(), texts.end(), [](const DrawnText& t) {
            return FacilitiesScreen::FAN_PANEL.contains(t.rect.center()) &&
                   (t.color == pal().GREEN || t.color == pal().RED);
        });
        if (c.change.empty()) {
            EXPECT_FALSE(shown) << c.pop;
            continue;
        }
        const DrawnText* change = find(texts, c.change);
        ASSERT_NE(change, nullptr) << c.change;
        EXPECT_EQ(change->color, c.up ? pal().GREEN : pal().RED);
    }
}

TEST_F(Facilities, ScheduleButtonsUpgradeRefuseWithoutCashAndStopAtMaxLevel) {
    GameState& st = start();
    const int64_t cost = racing::facility_upgrade_cost(1, st, "factory");
    auto texts = drawn();
    const DrawnText* label = find(texts, "UPGRADE  " + DOT + "  " + money_short(cost));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->color, text_on(pal().ACCENT));
    const int64_t cash = st.team.cash;
    click(row_button(0));
    EXPECT_EQ(racing::facility_level(st, "factory"), 2);
    EXPECT_EQ(st.team.cash, cash - cost);
    toast_is("Factory upgraded to Level 2", true);

    // Unaffordable: drawn dim, yet a click still answers.
    st.team.cash = 0;
    texts = drawn();
    label = find(texts, "UPGRADE  " + DOT + "  " +
                            money_short(racing::facility_upgrade_cost(0, st, "scout")));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->color, pal().TEXT_DIM);
    click(row_button(3));
    EXPECT_EQ(racing::facility_level(st, "scout"), 0);
    toast_is("Not enough cash", false);

    // At level 5 the row reads MAX LEVEL and its button takes no clicks.
    st.team.cash = 5'000'000'000;
    st.facilities["commercial"] = 5;
    texts = drawn();
    ASSERT_NE(find(texts, "MAX LEVEL"), nullptr);
    EXPECT_NE(find(texts, "L5"), nullptr);
    click(row_button(5));
    EXPECT_EQ(career()->toast, "");
    EXPECT_EQ(st.facilities["commercial"], 5);
}

// Each schedule line names what the next level brings, and a facility at the top what it has.
TEST_F(Facilities, ScheduleLinesNameWhatTheNextLevelUnlocks) {
    GameState& st = start();  // Factory L1, Durability Center L0
    st.facilities["design"] = 5;
    const auto texts = drawn();
    for (const std::string& line :
         {"Unlocks CHASSIS Lv3 " + DOT + " -4% upgrade costs per level",
          "Unlocks LONGEVITY Lv2 " + DOT + " chassis wear slows per level",
          std::string("ENGINE Lv6 unlocked")})
        EXPECT_NE(find(texts, line), nullptr) << line;
}

TEST_F(Facilities, PlanClicksHitTheRoofOnlyAndAnswerAtMaxLevel) {
    GameState& st = start();
    st.team.cash = 5'000'000'000;
    st.facilities["factory"] = 1;
    frames();
    // The factory's roof, at its left corner: just inside, and just below the roof's front edge
    // (still inside the roof's bounding box, but on the wall, which is not clickable).
    const double roof = 14 + 6.0;
    click(on_plan(0.5, 3.0, roof, 4, 6));
    EXPECT_EQ(racing::facility_level(st, "factory"), 1);
    EXPECT_EQ(career()->toast, "");
    click(on_plan(0.5, 3.0, roof, 4, 0));
    EXPECT_EQ(racing::facility_level(st, "factory"), 2);
    toast_is("Factory upgraded to Level 2", true);

    // A planned plot is clicked on its dashed footprint.
    click(on_plan(7.1 + 1.3, 4.3 + 1.3, 0));
    EXPECT_EQ(racing::facility_level(st, "commercial"), 1);

    st.facilities["wind"] = 5;
    frames();
    click(on_plan(7.3 + 1.5, 0.7 + 0.8, 9 + 5 * 4.5));
    toast_is("Already at max level", false);
    EXPECT_EQ(st.facilities["wind"], 5);

    // The signature site opens the dialog; once built, a click raises it.
    click(on_plan(4.0 + 1.3, 7.4 + 0.85, 0));
    EXPECT_TRUE(screen()->sig_open());
    key(SDLK_ESCAPE);
    EXPECT_FALSE(screen()->sig_open());
    ASSERT_TRUE(racing::build_signature(st, "museum", "Hall").ok);
    frames();
    click(on_plan(4.0 + 1.3, 7.4 + 1.7, 10));  // the front wall: the outline, not just the roof
    EXPECT_EQ(racing::signature_level(st), 2);
    st.signature.level = 5;
    frames();
    click(on_plan(4.0 + 1.3, 7.4 + 0.85, 15 + 5 * 8.5));
    toast_is("Already at max level", false);
    const auto texts = drawn();
    EXPECT_EQ(count(texts, "MAX LEVEL"), 2);  // wind tunnel and signature
}

TEST_F(Facilities, CommissioningWithABlankNameUsesTheConceptAndShowsOnTheMarqueeFromLevelThree) {
    GameState& st = start();
    click(row_button(6));
    ASSERT_TRUE(screen()->sig_open());
    auto texts = drawn();
    EXPECT_NE(find(texts, "Commission a Landmark"), nullptr);
    EXPECT_NE(find(texts, "+3.5 POP"), nullptr);

    // While the dialog is up nothing behind it reacts.
    click(row_button(0));
    EXPECT_EQ(racing::facility_level(st, "factory"), 1);
    EXPECT_TRUE(screen()->sig_open());

    const Rect d = FacilitiesScreen::DIALOG;
    click(Point{d.x + 100, d.y + 184 + 2 * 58 + 26});  // Fan Arena
    EXPECT_EQ(screen()->sig_sel, "arena");
    click(Point{d.right() - 32 - 150, d.bottom() - 36});  // COMMISSION
    EXPECT_FALSE(screen()->sig_open());
    toast_is("Fan Arena opens " + DOT + " popularity +3.5", true);
    ASSERT_EQ(st.signature.name.value_or(""), "Fan Arena");

    // The label names the building at every level; the marquee joins it at level 3.
    texts = drawn_with_plan();
    EXPECT_EQ(count(texts, "FAN ARENA"), 1);
    EXPECT_NE(find(texts, "4 / 7 BUILT"), nullptr);
    EXPECT_NE(find(texts, "Fan Arena " + DOT + " fan lift +1.1/wk " + DOT + " next: Plaza & Flags"),
              nullptr);
    st.signature.level = 3;
    texts = drawn_with_plan();
    EXPECT_EQ(count(texts, "FAN ARENA"), 2);
    st.signature.name = "Grand Tribune of Speed";
    texts = drawn_with_plan();
    EXPECT_NE(find(texts, "GRAND TRIBUNE "), nullptr);  // cut to 14 characters
    EXPECT_NE(find(texts, "GRAND TRIBUNE OF SPEED"), nullptr);
}

TEST_F(Facilities, TheDialogTakesATypedNameCancelsAndIgnoresAnUnaffordableCommission) {
    GameState& st = start();
    const Rect d = FacilitiesScreen::DIALOG;
    const Point commission{d.right() - 32 - 150, d.bottom() - 36};

    st.team.cash = racing::SIGNATURE_COSTS.front() - 1;
    click(row_button(6));
    ASSERT_TRUE(screen()->sig_open());
    const auto texts = drawn();
    const auto label = std::find_if(texts.begin(), texts.end(), [&](const DrawnText& t) {
        return t.text == "COMMISSION  " + DOT + "  $50.0M" && d.contains(t.rect.center());
    });
    ASSERT_NE(label, texts.end());
    EXPECT_EQ(label->color, pal().TEXT_DIM);
    click(commission);
    EXPECT_TRUE(screen()->sig_open());
    EXPECT_TRUE(st.signature.empty());
    EXPECT_EQ(career()->toast, "");
    click(Point{d.x + 32 + 65, d.bottom() - 36});  // CANCEL
    EXPECT_FALSE(screen()->sig_open());

    st.team.cash = racing::SIGNATURE_COSTS.front();
    click(row_button(6));
    click(Point{d.x + 100, d.y + 120});  // into the name field
    game_->post_logical_event(Event::text_input("  Vega Dome  "));
    key(SDLK_1);  // the dialog has the keyboard: no HQ shortcut
    ASSERT_NE(screen(), nullptr);
    key(SDLK_BACKSPACE);
    EXPECT_EQ(screen()->sig_name.value, "  Vega Dome ");
    key(SDLK_RETURN);  // leaves the field; the dialog stays
    EXPECT_TRUE(screen()->sig_open());
    click(commission);
    EXPECT_EQ(st.signature.name.value_or(""), "Vega Dome");
    EXPECT_EQ(st.signature.key.value_or(""), "museum");
    EXPECT_EQ(st.team.cash, 0);
}

}  // namespace

// The landmark's name field is as wide as the 14 characters it takes, says so, and counts them.
TEST_F(Facilities, TheLandmarkNameFieldFitsItsLimitAndSaysIt) {
    GameState& st = start();
    st.team.cash = racing::SIGNATURE_COSTS.front();
    click(row_button(6));
    ASSERT_TRUE(screen()->sig_open());
    const Rect field = screen()->sig_name.rect;
    const int fourteen = measure_text(std::string(14, 'W'), {.size = 18, .mono = true}).w;
    EXPECT_GE(field.w, fourteen + 28);
    EXPECT_LE(field.w, fourteen + 160);
    EXPECT_NE(find(drawn(), "At most 14 characters; leave blank to use the concept's own name."),
              nullptr);
    click(field.center());
    game_->post_logical_event(Event::text_input("A name far longer than fourteen"));
    frames();
    EXPECT_EQ(utf8::length(screen()->sig_name.value), 14u);
    EXPECT_NE(find(drawn(), "14 / 14"), nullptr);
}
