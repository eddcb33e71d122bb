// The STAFF tab: the capacity line, executive cards, candidates, departments and the
// negotiation table.
#include <random>

#include "base/money_text.h"
#include "base/random.h"
#include "rules/hiring.h"
#include "rules/listing.h"
#include "rules/property.h"
#include "rules/staff.h"
#include "screens/career_fixture.h"
#include "screens/kit/confirm.h"
#include "screens/staff.h"

using namespace kestavo;
using kestavo::testing::CareerFixture;

namespace {

// Checks the staff screen from two sides: the text and colours it draws, and what clicks on its
// hit areas do to the career. A typical test sets up the career directly, finds an area by kind,
// key and index, clicks its centre, then reads the toast, the career and a fresh drawing. The
// negotiation table keeps a hit list of its own, apart from the screen's, so it has a separate
// press helper. The last test sends seeded random input and checks that offers, equity and
// headcount stay within their limits.
const std::string DOT = "\xC2\xB7";
// Spelled as UTF-8 bytes, so the expected text doesn't depend on the encoding the compiler assumes
// for the source.
const std::string DASH = "\xE2\x80\x94";

// Rebuilds the whole line, with three spaces on each side of DOT, since the tests look it up as
// one text. For (11, 12, p) it starts with "capacity 11/12".
std::string capacity_line(int64_t used, int64_t cap, int64_t payroll) {
    return "capacity " + std::to_string(used) + "/" + std::to_string(cap) + "   " + DOT +
           "   payroll " + money(payroll) + "/wk";
}

class Staff : public CareerFixture {
  protected:
    // A career on the STAFF tab; with `office`, a 12-seat office in London.
    GameState& staffed_career(bool office) {
        // Seeded before the career starts, so what it draws at random is the same in every run.
        rng::seed(8);
        GameState& st = start_career("bronze", "staff");
        // Enough cash that a refusal comes from the rule under test; tests about money lower it
        // themselves.
        st.team.cash = 2'000'000'000;
        if (office) {
            st.city = "london";
            EXPECT_TRUE(economy::buy_real_estate(st, "london:office_small").ok);
        }
        edited();  // the test changed the career or the screen behind the loop's back
        frames();
        return st;
    }
    // Null when another screen is showing. The random test checks for that, while the other
    // helpers rely on the staff tab being open.
    StaffScreen* screen() { return dynamic_cast<StaffScreen*>(game_->current_screen()); }
    // Key and index must both match. An empty result means there is nothing to click, which is how
    // the tests recognise a disabled button. The hit is returned as a copy, so it stays usable
    // after a redraw.
    std::optional<kit::Hit> area(const std::string& kind, const std::string& key, int64_t index = 0,
                                 const kit::HitList* list = nullptr) {
        for (const auto& h : (list ? *list : screen()->hits).of_kind(kind))
            if (h.key == key && h.index == index) return h;
        return std::nullopt;
    }
    // The index depends on the kind: a signed step for "headcount" (1, 10, -1, -10), a position in
    // the candidate list for "negotiate", and 0 where it isn't needed.
    void press(const std::string& kind, const std::string& key, int64_t index = 0) {
        const auto h = area(kind, key, index);
        ASSERT_TRUE(h) << kind << " " << key << " " << index;
        click(h->rect.center());
    }
    // Areas of the table have an empty key. For "equity" the index is the direction, 1 or -1.
    void press_overlay(const std::string& kind, int64_t index = 0) {
        const auto h = area(kind, "", index, &screen()->negotiation.hits);
        ASSERT_TRUE(h) << kind;
        click(h->rect.center());
    }
    // Collects every exact match, for texts such as NEGOTIATE that are drawn once per card and
    // have to be counted.
    static std::vector<DrawnText> all(const std::vector<DrawnText>& texts,
                                      const std::string& text) {
        std::vector<DrawnText> out;
        for (const auto& t : texts)
            if (t.text == text) out.push_back(t);
        return out;
    }
};

TEST_F(Staff, WithoutAnOfficeNothingCanBeHiredAndARefusalSaysWhy) {
    GameState& st = staffed_career(false);
    const auto texts = drawn();
    const DrawnText* line = find(texts, capacity_line(0, 0, 0));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->color, pal().ACCENT);
    EXPECT_NE(find(texts, "You need an OFFICE building to hire " + DASH +
                              " buy one in the WORLD tab, then staff up here."),
              nullptr);
    const auto negotiate = all(texts, "NEGOTIATE");
    EXPECT_EQ(negotiate.size(), 3u);
    for (const auto& t : negotiate) EXPECT_EQ(t.color, pal().TEXT_DIM);
    // The grey label is still drawn but has no hit area, so the button looks disabled and can't be
    // clicked either.
    EXPECT_TRUE(screen()->hits.of_kind("negotiate").empty());

    // "+" and "+10" say what is missing, and TRAIN has nobody to train; "-" at zero is silent.
    const int64_t cash = st.team.cash;
    const struct {
        const char* kind;
        int64_t index;
        const char* refusal;  // empty: no message
    } presses[] = {
        {"headcount", 1, "Buy an office building first (WORLD tab)"},
        {"headcount", 10, "Buy an office building first (WORLD tab)"},
        {"headcount", -1, ""},
        {"train", 0, "No Engineers to train \xE2\x80\x94 buy an office building first (WORLD tab)"},
    };
    for (const auto& p : presses) {
        // Cleared before each press, or the message of the previous one could pass for this one's,
        // above all where silence is expected.
        career()->toast.clear();
        press(p.kind, "engineer", p.index);
        EXPECT_EQ(st.staff.get("engineer", -1), 0);
        EXPECT_EQ(staff::dept_train(st, "engineer"), 0);
        EXPECT_EQ(st.team.cash, cash);
        EXPECT_EQ(career()->toast, p.refusal) << p.kind << " " << p.index;
        // Tests the first character, so the good-or-bad flag is checked only where a message is
        // due.
        if (*p.refusal) {
            EXPECT_FALSE(career()->toast_good());
        }
    }
}

TEST_F(Staff, FullOfficeTurnsTheLineGoldUntilStaffAreReleased) {
    GameState& st = staffed_career(true);
    EXPECT_EQ(find(drawn(), capacity_line(0, 12, 0))->color, pal().GREEN);
    press("headcount", "engineer", 10);
    EXPECT_EQ(career()->toast, "Hired Engineers " + DASH + " now 10");
    // Ten engineers leave 2 of 12 seats, so a request for ten mechanics is cut to two and not
    // refused.
    press("headcount", "mechanic", 10);  // only two seats left
    EXPECT_EQ(career()->toast, "Hired Mechanics " + DASH + " now 2");

    auto texts = drawn();
    const DrawnText* line = find(texts, capacity_line(12, 12, staff::staff_wages(st)));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->color, pal().GOLD);
    for (const auto& t : all(texts, "NEGOTIATE")) EXPECT_EQ(t.color, pal().TEXT_DIM);
    EXPECT_TRUE(screen()->hits.of_kind("negotiate").empty());
    // With no seat left, even one more is refused outright, unlike the partly filled request
    // above.
    press("headcount", "analyst", 1);
    EXPECT_EQ(st.staff.get("analyst", -1), 0);
    EXPECT_EQ(career()->toast, "Office at capacity " + DASH + " acquire more office space");
    EXPECT_FALSE(career()->toast_good());

    press("headcount", "mechanic", -1);
    EXPECT_EQ(career()->toast, "Released Mechanics " + DASH + " now 1");
    // One release gives 11/12, which is enough to turn the line green and make the three
    // candidates negotiable again.
    EXPECT_EQ(find(drawn(), capacity_line(11, 12, staff::staff_wages(st)))->color, pal().GREEN);
    EXPECT_EQ(screen()->hits.of_kind("negotiate").size(), 3u);
    press("headcount", "engineer", -10);
    EXPECT_EQ(st.staff.get("engineer", -1), 0);
}

TEST_F(Staff, FilledRoleListsCandidatesGreyAndFireActsBeforeTheCard) {
    GameState& st = staffed_career(true);
    // A copy, because the hire may change the market, and the name is needed again after the exec
    // is fired.
    const Candidate cto = st.exec_market.at("cto").front();
    ASSERT_TRUE(staff::hire_exec(st, "cto", cto, 150000.0, 0.02).ok);
    press("role", "cto");
    EXPECT_EQ(screen()->role, "cto");
    auto texts = drawn();
    EXPECT_NE(find(texts, "CANDIDATES " + DASH + " CHIEF TECHNOLOGY OFFICER"), nullptr);
    EXPECT_NE(find(texts, "role filled " + DASH + " fire your current exec to replace them"),
              nullptr);
    EXPECT_EQ(all(texts, "NEGOTIATE").size(), st.exec_market.at("cto").size());
    EXPECT_TRUE(screen()->hits.of_kind("negotiate").empty());
    EXPECT_NE(find(texts, cto.name), nullptr);
    EXPECT_NE(find(texts, "$150,000/wk  " + DOT + "  2.00% equity"), nullptr);
    // One of the five roles is filled, so four cards read VACANT; after the firing below it is
    // five.
    EXPECT_EQ(all(texts, "VACANT " + DASH + " click to view candidates").size(), 4u);
    // The effect line carries the candidate's own figure.
    const Candidate& first = st.exec_market.at("cto").front();
    // Integer division drops the remainder: ratings of 80 and 87 both show +10.
    EXPECT_NE(find(texts, "+" + std::to_string(first.rating / 8) + " car rating"), nullptr);

    // Another role is selected first, so a click on "fire" that also reached the CTO card would
    // show as a changed role.
    press("role", "cfo");
    const int64_t cash = st.team.cash;
    press("fire", "cto");
    EXPECT_TRUE(st.execs.contains("cto"));  // it asks first
    click(kit::CONFIRM_BUTTON.center());
    EXPECT_EQ(career()->toast, cto.name + " released (severance paid)");
    EXPECT_FALSE(st.execs.contains("cto"));
    // The severance is 300,000, twice the weekly salary of 150,000 agreed above.
    EXPECT_EQ(st.team.cash, cash - 300000);
    EXPECT_EQ(screen()->role, "cfo");
    EXPECT_EQ(all(drawn(), "VACANT " + DASH + " click to view candidates").size(), 5u);
}

TEST_F(Staff, NegotiationVerdictFollowsTheOfferAndTheEquity) {
    GameState& st = staffed_career(true);
    // A reference into the market, edited before the table opens so that the terms start from
    // rating 80 and salary 100,000.
    Candidate& c = st.exec_market["cfo"][0];
    c.rating = 80;
    c.salary = 100000;
    press("negotiate", "cfo", 0);
    Negotiation& n = screen()->negotiation;
    ASSERT_TRUE(n.is_open());
    EXPECT_EQ(n.offer(), 100000);
    // For a salary of 100,000 the range runs from 60% to 150% of it, in steps of 2.5%.
    EXPECT_EQ(n.salary.min, 60000);
    EXPECT_EQ(n.salary.max, 150000);
    EXPECT_EQ(n.salary.step, 2500);
    auto texts = drawn();
    EXPECT_EQ(find(texts, "WILL ACCEPT")->color, pal().GREEN);
    EXPECT_NE(find(texts, "0.00%"), nullptr);
    // Four times the weekly offer of 100,000, with no equity in the package yet.
    EXPECT_NE(find(texts, "signing fee $400,000"), nullptr);
    EXPECT_TRUE(area("confirm", "", 0, &n.hits));

    click({n.salary.rect.x, n.salary.rect.centery()});  // the bottom of the range
    ASSERT_EQ(n.offer(), 60000);
    texts = drawn();
    EXPECT_EQ(find(texts, "WILL DECLINE " + DASH + " offer more")->color, pal().ACCENT);
    EXPECT_FALSE(area("confirm", "", 0, &n.hits));

    // Equity is added a quarter point at a time until the package is enough.
    const int64_t valuation = economy::company_valuation(st);
    // Counts the steps with the rule itself, so the screen's verdict is checked against
    // exec_accepts and not a fixed number. The limit of 16 is the cap: 16 times 0.0025 is 0.04.
    int steps = 0;
    while (!staff::exec_accepts(c, 60000, steps * 0.0025, valuation)) ++steps;
    ASSERT_LE(steps, 16);
    for (int i = 0; i < steps; ++i) {
        // The offer must still be declined before each press, and accepted only after the last
        // one.
        EXPECT_NE(find(drawn(), "WILL DECLINE " + DASH + " offer more"), nullptr) << i;
        press_overlay("equity", 1);
    }
    EXPECT_NE(find(drawn(), "WILL ACCEPT"), nullptr);
    // Twenty more presses are enough to reach the cap from any start, so equity must stop at 4%.
    for (int i = 0; i < 20; ++i) press_overlay("equity", 1);
    EXPECT_DOUBLE_EQ(n.equity, 0.04);
    EXPECT_NE(find(drawn(), "4.00%"), nullptr);
    press_overlay("equity", -1);
    EXPECT_NE(find(drawn(), "3.75%"), nullptr);

    // Copied before confirming, since `c` refers to a market entry that the hire may remove.
    const std::string name = c.name;
    press_overlay("confirm");
    EXPECT_FALSE(n.is_open());
    EXPECT_EQ(career()->toast, name + " joins as CFO for 3.75% equity");
    ASSERT_TRUE(st.execs.contains("cfo"));
    EXPECT_EQ(st.execs.at("cfo").salary, 60000);
    EXPECT_DOUBLE_EQ(*st.execs.at("cfo").equity, 0.0375);
}

TEST_F(Staff, UnaffordableFeeKeepsConfirmGreyAndCancelCloses) {
    GameState& st = staffed_career(true);
    press("negotiate", "cfo", 1);
    Negotiation& n = screen()->negotiation;
    ASSERT_TRUE(n.is_open());
    // One short of the fee, the closest amount that is still too little.
    st.team.cash = n.fee() - 1;
    auto texts = drawn();
    // The verdict looks at the offer alone: the candidate would accept even though the team can't
    // pay the fee.
    EXPECT_NE(find(texts, "WILL ACCEPT"), nullptr);
    EXPECT_EQ(find(texts, "signing fee " + money(n.fee()))->color, pal().ACCENT);
    EXPECT_EQ(find(texts, "CONFIRM HIRE")->color, pal().TEXT_DIM);
    // Aims at the drawn label, as a greyed button can't be counted on to have a hit area.
    click(find(texts, "CONFIRM HIRE")->rect.center());
    EXPECT_TRUE(n.is_open());
    EXPECT_TRUE(st.execs.empty());
    // Nothing behind the table reacts while it is open.
    click(area("headcount", "engineer", 1)->rect.center());
    EXPECT_EQ(st.staff.get("engineer", -1), 0);
    press_overlay("cancel");
    EXPECT_FALSE(n.is_open());
    EXPECT_TRUE(st.execs.empty());
}

TEST_F(Staff, TierCyclesBackAndTrainingStopsAtTheTop) {
    GameState& st = staffed_career(true);
    // The cycle starts from Standard, so the third press brings it back. Against the Standard wage
    // of 25,000, Premium is 1.4 times and Budget 0.7 times as much.
    const std::pair<const char*, Color> tiers[] = {
        {"Premium", pal().GOLD}, {"Budget", pal().TEXT_MUTED}, {"Standard", pal().BLUE}};
    const int64_t wages[] = {35000, 17500, 25000};
    for (size_t i = 0; i < 3; ++i) {
        press("tier", "engineer");
        EXPECT_EQ(career()->toast, std::string("Engineers pay set to ") + tiers[i].first);
        const auto texts = drawn();
        const auto shown = all(texts, tiers[i].first);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front().color, tiers[i].second);
        EXPECT_NE(find(texts, money_short(wages[i]) + "/wk each"), nullptr);
    }
    EXPECT_EQ(staff::dept_tier(st, "engineer"), 1);

    EXPECT_NE(find(drawn(), "L0 " + DOT + " $5.0M"), nullptr);
    press("train", "engineer");
    // With an office but no engineers the advice is to hire, not to buy a building as in the test
    // without an office.
    EXPECT_EQ(career()->toast, "No Engineers to train " + DASH + " hire some first");
    EXPECT_EQ(staff::dept_train(st, "engineer"), 0);
    press("headcount", "engineer", 1);
    press("train", "engineer");
    EXPECT_EQ(career()->toast, "Engineers trained to L1 (+8% effectiveness)");
    // Level 1 cost 5.0M and the next level costs 10,000,000, so an empty account has to be
    // refused.
    st.team.cash = 0;
    press("train", "engineer");
    EXPECT_EQ(career()->toast, "Training program costs 10,000,000");
    EXPECT_FALSE(career()->toast_good());

    // Set directly to the top level, where TRAINED takes the place of the price and the train area
    // disappears.
    st.dept_train["engineer"] = 5;
    const auto texts = drawn();
    EXPECT_NE(find(texts, "TRAINED"), nullptr);
    EXPECT_NE(find(texts, "L5"), nullptr);
    EXPECT_FALSE(area("train", "engineer"));
}

// Random input on the staff tab with the table open much of the time: nothing breaks and the
// offer never leaves its range.
TEST_F(Staff, RandomInputAroundTheNegotiationTable) {
    GameState& st = staffed_career(true);
    // The fixed seed makes a failing step repeatable, though uniform_int_distribution may give
    // other values with another standard library.
    std::mt19937_64 gen(77);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    int opened = 0;
    for (int step = 0; step < 200; ++step) {
        StaffScreen* s = screen();
        ASSERT_NE(s, nullptr);
        // While the table is closed, about one step in three tries to open it.
        if (!s->negotiation.is_open() && pick(0, 2) == 0) {
            if (const auto negotiate = s->hits.of_kind("negotiate"); !negotiate.empty()) {
                click(negotiate[pick(0, static_cast<int>(negotiate.size()) - 1)].rect.center());
                ++opened;
            } else if (!st.execs.empty()) {
                // No negotiable card can mean that the shown role is filled or the office full;
                // firing an exec frees a place so the table can open again later.
                staff::fire_exec(st, st.execs.begin()->first);
            }
        }
        // A quick player's burst: presses, releases, drags and keys between two frames.
        for (int burst = pick(1, 5); burst > 0; --burst) {
            const Point p{pick(300, 980), pick(130, 770)};
            // Half the rolls press the button, a fifth release it, a fifth only move, and a tenth
            // send Escape or Return. Presses and releases needn't pair up, so drags can run across
            // events and frames.
            const int roll = pick(0, 9);
            if (roll < 5) {
                game_->post_logical_event(Event::motion(p));
                game_->post_logical_event(Event::mouse_down(p));
            } else if (roll < 7) {
                game_->post_logical_event(Event::mouse_up(p));
            } else if (roll < 9) {
                game_->post_logical_event(Event::motion(p));
            } else {
                game_->post_logical_event(Event::key_down(pick(0, 1) ? SDLK_ESCAPE : SDLK_RETURN));
            }
        }
        edited();  // the test changed the career or the screen behind the loop's back
        frames();
        // Must hold before `s` is used again, since a replaced screen would leave the pointer
        // dangling.
        ASSERT_EQ(screen(), s) << "left the staff tab at step " << step;
        const Negotiation& n = s->negotiation;
        if (n.is_open()) {
            EXPECT_GE(n.offer(), n.salary.min);
            EXPECT_LE(n.offer(), n.salary.max);
            EXPECT_GE(n.equity, 0.0);
            // The small margin allows for rounding when 0.0025 is added again and again.
            EXPECT_LE(n.equity, 0.04 + 1e-12);
        }
        EXPECT_LE(staff::headcount(st), staff::capacity(st));
    }
    // Guards against an empty pass: if the table had hardly opened, the range checks above would
    // have proved little.
    EXPECT_GE(opened, 3);
}

}  // namespace
