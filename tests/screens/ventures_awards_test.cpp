// The chairman's VENTURES and AWARDS tabs through the real loop: funding and selling, the
// dim FUND button, the IPO line, the two scrolls, and the trophy cabinet's order.
#include <algorithm>

#include "rules/achievements.h"
#include "rules/ventures.h"
#include "screens/career_fixture.h"
#include "screens/chairman/screen.h"

using namespace kestavo;
using kestavo::testing::CareerFixture;

namespace {

// Fixed screen positions of the two tab labels' click points; open_tab clicks one of them, so a
// change to the tab strip's layout has to be matched here.
constexpr Point VENTURES_TAB{583, 162};
constexpr Point AWARDS_TAB{1098, 162};
// The row buttons of row k: FUND on the left, SELL / CASH OUT / CLEAR on the right.
Point fund_button(int k) {
    // Rows are 80 pixels apart and the list starts at y 242, so 281 is about the middle of row 0
    // and row 1 is hit at y 361. This holds only while the list is unscrolled.
    return {553, 281 + 80 * k};
}
Point sell_button(int k) {
    return {1151, 281 + 80 * k};
}

// The valuation is ten times the ask and the stake is 10%, so at par the stake is worth exactly
// what it cost: an ask of 500,000 gives a valuation of 5,000,000.
VentureOffer offer(const std::string& name, int64_t ask, const std::string& tier = "Seed") {
    return {.id = "v" + name,
            .name = name,
            .sector = "AI",
            .tier = tier,
            .ask = ask,
            .stake = 0.1,
            .valuation = ask * 10,
            .entry_val = ask * 10};
}

// Builds a holding that starts at par, since valuation, entry value and peak are all ten times the
// sum invested. A test changes the valuation afterwards to get a gain or a loss.
VentureHolding holding(const std::string& name, int64_t invested,
                       const std::string& status = "Private", const std::string& tier = "Seed",
                       int64_t weeks = 0) {
    VentureHolding h;
    // Assigns only the offer part of the holding; the holding's own fields are set one by one
    // below.
    static_cast<VentureOffer&>(h) = offer(name, invested, tier);
    h.invested = invested;
    h.status = status;
    h.weeks = weeks;
    h.peak = h.valuation;
    return h;
}

class VenturesAwards : public CareerFixture {
  protected:
    // Starts a career on the chairman's screen and empties both venture lists, so the rows a test
    // adds are the only ones and row k is known. The returned reference is the live career, which
    // the tests go on changing.
    GameState& open_tab(Point tab) {
        GameState& st = start_career("bronze", "chairman");
        st.venture_market.clear();
        st.ventures.clear();
        click(tab);
        return st;
    }
    // Null while another screen is current, so it is meant for use after open_tab.
    ChairmanScreen* chairman() { return dynamic_cast<ChairmanScreen*>(game_->current_screen()); }
    // Positive notches scroll towards the start of a list, negative ones towards its end. The
    // pointer is moved first because its position decides which list scrolls.
    void wheel_at(Point p, int notches) {
        game_->post_logical_event(Event::motion(p));
        for (int i = 0; i < std::abs(notches); ++i)
            game_->post_logical_event(Event::wheel(notches > 0 ? 1 : -1));
        // The loop takes one notch a frame.
        do frames();
        while (game_->input_pending());
    }
    // The drawn texts equal to one of `wanted`, in drawing order.
    static std::vector<std::string> drawn_of(const std::vector<DrawnText>& texts,
                                             const std::vector<std::string>& wanted) {
        std::vector<std::string> out;
        // Walking the drawn texts, not the wanted ones, keeps the drawing order and repeats a text
        // as often as it was drawn.
        for (const auto& t : texts)
            if (std::find(wanted.begin(), wanted.end(), t.text) != wanted.end())
                out.push_back(t.text);
        return out;
    }
};

TEST_F(VenturesAwards, AnUnaffordableFundIgnoresClicksUntilASaleCoversIt) {
    GameState& st = open_tab(VENTURES_TAB);
    st.venture_market = {offer("NovaLabs", 1'000'000)};
    st.ventures = {holding("OrbitAI", 2'000'000)};  // sells for 1,400,000
    st.team.cash = 0;

    auto texts = drawn();
    ASSERT_NE(find(texts, "FUND"), nullptr);
    EXPECT_EQ(find(texts, "FUND")->color, pal().TEXT_DIM);
    // With no cash the click must do nothing at all: the offer stays and no refusal toast appears.
    click(fund_button(0));
    EXPECT_EQ(st.venture_market.size(), 1u);
    EXPECT_TRUE(chairman()->toast.empty());

    click(sell_button(0));
    EXPECT_TRUE(st.ventures.empty());
    EXPECT_EQ(st.team.cash, 1'400'000);
    // The bracket is the sale less the sum invested: 1,400,000 - 2,000,000.
    EXPECT_EQ(chairman()->toast, "Sold stake in OrbitAI for $1.4M (-$600,000)");
    EXPECT_EQ(find(drawn(), "FUND")->color, text_on(pal().GREEN));
    click(fund_button(0));
    // The last open round is gone and the market restocked with fresh ones.
    EXPECT_EQ(st.venture_market.size(), ventures::MARKET_SIZE);
    // The size alone can't show that the funded offer left, because the restock fills the market
    // again; the id can.
    EXPECT_TRUE(std::none_of(st.venture_market.begin(), st.venture_market.end(),
                             [](const VentureOffer& o) { return o.id == "vNovaLabs"; }));
    ASSERT_EQ(st.ventures.size(), 1u);
    // 1,400,000 from the sale less the 1,000,000 ask.
    EXPECT_EQ(st.team.cash, 400'000);
}

TEST_F(VenturesAwards, FundingRemovesTheOfferAndAppendsTheHolding) {
    GameState& st = open_tab(VENTURES_TAB);
    // Funding the middle one of three shows the gap closing, and the offers left over mean no
    // restock hides the removal.
    st.venture_market = {offer("NovaLabs", 250'000), offer("ApexBio", 500'000, "Series A"),
                         offer("KiteAI", 1'000'000)};
    st.ventures = {holding("OrbitAI", 2'000'000)};
    st.team.cash = 10'000'000;
    auto texts = drawn();
    // ApexBio's line: an ask of 500,000 makes the valuation 5,000,000.
    EXPECT_NE(find(texts, "AI  \xC2\xB7  10% stake  \xC2\xB7  val $5.0M"), nullptr);
    EXPECT_NE(find(texts, "cheque $500,000"), nullptr);

    click(fund_button(1));
    ASSERT_EQ(st.venture_market.size(), 2u);
    EXPECT_EQ(st.venture_market[0].name, "NovaLabs");
    EXPECT_EQ(st.venture_market[1].name, "KiteAI");
    ASSERT_EQ(st.ventures.size(), 2u);
    EXPECT_EQ(st.ventures.back().name, "ApexBio");
    EXPECT_EQ(chairman()->toast, "Funded ApexBio for $500K");
    EXPECT_TRUE(chairman()->toast_good());
    // The holdings list shows it last, the market has closed the gap.
    texts = drawn();
    // The market is drawn before the holdings, so its two remaining offers lead.
    EXPECT_EQ(drawn_of(texts, {"NovaLabs", "KiteAI", "OrbitAI", "ApexBio"}),
              (std::vector<std::string>{"NovaLabs", "KiteAI", "OrbitAI", "ApexBio"}));
    // Second row: the list's top, one row of 80, then the name's inset of 8, which makes 330.
    EXPECT_EQ(find(texts, "KiteAI")->rect.y, 242 + 80 + 8);
}

TEST_F(VenturesAwards, HoldingsShowTheirWindowOddsMultipleAndButton) {
    GameState& st = open_tab(VENTURES_TAB);
    VentureHolding up = holding("ApexAI", 1'000'000, "IPO'd");
    up.valuation = up.entry_val * 3;
    VentureHolding down = holding("KiteBio", 1'000'000, "Private", "Series A", 11);
    // The valuation falls from 10,000,000 to 6,000,000, so the stake is worth 600,000 and sells
    // for 420,000 after the private discount, or 0.42x. Multiplying before dividing keeps the
    // integer result exact.
    down.valuation = down.entry_val * 6 / 10;
    // The order matters: the failed holding is row 3, which is indexed and clicked below.
    st.ventures = {holding("NovaLabs", 1'000'000, "Private", "Series A", 15), down, up,
                   holding("FluxFoods", 1'000'000, "Failed")};
    auto texts = drawn();
    EXPECT_NE(find(texts, "IPO odds 6%/wk"), nullptr);  // three weeks past maturity: 4.5 + 1.5
    EXPECT_EQ(find(texts, "IPO odds 6%/wk")->color, pal().CYAN);
    EXPECT_NE(find(texts, "IPO window in 1w"), nullptr);
    // The multiple is what the stake would fetch over what went in: a private stake at par
    // sells at a discount, so it reads as the loss it would be.
    const struct {
        const char* text;
        Color color;
    } multiples[] = {
        {"0.70x", pal().RED}, {"0.42x", pal().RED}, {"3.00x", pal().GREEN}, {"0.00x", pal().RED}};
    for (const auto& m : multiples) {
        ASSERT_NE(find(texts, m.text), nullptr) << m.text;
        EXPECT_EQ(find(texts, m.text)->color, m.color) << m.text;
    }
    // No row may show the undiscounted par value.
    EXPECT_EQ(find(texts, "1.00x"), nullptr);
    EXPECT_NE(
        find(texts, "in $1.0M  \xE2\x86\x92  now $3.0M   \xC2\xB7   Seed \xC2\xB7 val $30.0M"),
        nullptr);
    // A listed stake is paid in full, 10% of 30,000,000, while the private one at par below gets
    // 700,000 for its 1,000,000.
    EXPECT_NE(find(texts, "CASH OUT $3.0M"), nullptr);
    EXPECT_NE(find(texts, "SELL $700K"), nullptr);
    EXPECT_NE(find(texts, "IPO'D"), nullptr);
    EXPECT_NE(find(texts, "portfolio $4.1M"), nullptr);  // 0.7 + 0.42 + 3.0 + 0

    // Only the two private holdings carry an IPO line.
    int lines = 0;
    for (const auto& t : texts)
        lines += t.text.starts_with("IPO odds") || t.text.starts_with("IPO window");
    EXPECT_EQ(lines, 2);

    // A failed holding is always red, and CLEAR writes it off.
    st.ventures[3].valuation *= 4;
    // Even at four times its entry valuation, the failed stake still counts as nothing.
    EXPECT_EQ(find(drawn(), "0.00x")->color, pal().RED);
    click(sell_button(3));
    EXPECT_EQ(st.ventures.size(), 3u);
    EXPECT_EQ(chairman()->toast, "Wrote off FluxFoods \xE2\x80\x94 total loss");
    EXPECT_FALSE(chairman()->toast_good());

    st.ventures.clear();
    texts = drawn();
    EXPECT_NE(find(texts, "No startups funded yet."), nullptr);
    EXPECT_NE(find(texts, "portfolio $0"), nullptr);
}

TEST_F(VenturesAwards, EachListScrollsOnItsOwnSideAndClamps) {
    GameState& st = open_tab(VENTURES_TAB);
    // Eight rows of 80 plus 12 pixels make 652 against a view of 510, so each list can scroll by
    // 142 at most.
    for (int i = 0; i < 8; ++i) {
        st.venture_market.push_back(offer("Offer" + std::to_string(i), 1'000'000));
        st.ventures.push_back(holding("Stake" + std::to_string(i), 1'000'000));
    }
    // Gives -1 for a text that was not drawn, which lets a test assert that a row is out of view.
    auto y_of = [](const std::vector<DrawnText>& texts, const std::string& name) {
        const DrawnText* t = find(texts, name);
        return t ? t->rect.y : -1;
    };
    // x 900 lies over the holdings, so only they move, by 44 pixels for one notch.
    wheel_at({900, 400}, -1);
    auto texts = drawn();
    EXPECT_EQ(y_of(texts, "Offer0"), 250);
    EXPECT_EQ(y_of(texts, "Stake0"), 250 - 44);

    // A button cut by the list's edge takes clicks only on its visible part.
    wheel_at({300, 400}, -1);
    st.team.cash = 100'000'000;
    // After one notch Offer0's button is centred at y 237, across the list's top edge at 242. The
    // click at 230 falls above the edge and is ignored; the one at 245 funds the offer.
    click({553, 230});
    EXPECT_EQ(st.venture_market.size(), 8u);
    click({553, 245});
    EXPECT_EQ(st.venture_market.size(), 7u);
    EXPECT_EQ(st.ventures.back().name, "Offer0");
    // Undoes the purchase so that both lists have eight rows again for the clamping checks.
    st.ventures.pop_back();
    st.venture_market.insert(st.venture_market.begin(), offer("Offer0", 1'000'000));

    // Far past the end both lists stop with the last row 12 pixels above the bottom.
    wheel_at({900, 400}, -20);
    // 639 still belongs to the market and 640, used further down, to the holdings, which pins the
    // dividing line between the two sides.
    wheel_at({639, 400}, -20);
    texts = drawn();
    // The last row starts at 242 + 560 - 142 = 660 and its name is drawn at 668.
    const int last = 242 + 7 * 80 - (8 * 80 + 12 - 510) + 8;
    EXPECT_EQ(y_of(texts, "Offer7"), last);
    EXPECT_EQ(y_of(texts, "Stake7"), last);
    EXPECT_EQ(y_of(texts, "Offer0"), -1);  // scrolled wholly out of view

    // More notches than needed: the holdings stop at the top, and the market keeps its own offset.
    wheel_at({640, 400}, 20);
    texts = drawn();
    EXPECT_EQ(y_of(texts, "Stake0"), 250);
    EXPECT_EQ(y_of(texts, "Offer7"), last);
}

TEST_F(VenturesAwards, AnEmptyCabinetListsEveryAwardLockedInTableOrder) {
    open_tab(AWARDS_TAB);
    std::vector<std::string> titles;
    for (const auto& a : achievements::ACHIEVEMENTS) titles.emplace_back(a.title);
    auto texts = drawn();
    EXPECT_NE(find(texts, "0 / 28 unlocked"), nullptr);
    auto shown = drawn_of(texts, titles);
    // Guards the comparison below, which would pass on an empty list.
    ASSERT_GE(shown.size(), 8u);
    EXPECT_TRUE(std::equal(shown.begin(), shown.end(), titles.begin()));
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const DrawnText& t) { return t.text == "LOCKED"; }),
              static_cast<long>(shown.size()));

    // The wheel reaches the last one and stops there.
    wheel_at({640, 500}, -100);
    texts = drawn();
    ASSERT_NE(find(texts, titles.back()), nullptr);
    EXPECT_EQ(find(texts, titles.back())->rect.y, 240 + 506 - 4 - 48 + 8);
    // 28 rows of 56 less the view's height of 506, so 1062.
    EXPECT_EQ(chairman()->scroll().offset, 28 * 56 - 506);
}

TEST_F(VenturesAwards, EarnedAwardsComeFirstLatestFirstWithTiesInTableOrder) {
    GameState& st = open_tab(AWARDS_TAB);
    // The value is the week the award was earned. Two awards share week 5 to force a tie, and the
    // weeks are not entered in the expected order.
    st.achievements.insert_or_assign("win_1", 5);
    st.achievements.insert_or_assign("first_toy", 9);
    st.achievements.insert_or_assign("scrap_1", 12);
    st.achievements.insert_or_assign("give_first", 5);
    auto texts = drawn();
    EXPECT_NE(find(texts, "4 / 28 unlocked"), nullptr);
    // The four earned titles come first, then two locked ones in table order.
    const std::vector<std::string> expected = {"Ship of Theseus", "Business Expense",
                                               "Signature Gift",  "First Blood",
                                               "Landed Gentry",   "Concours d'Excess"};
    EXPECT_EQ(drawn_of(texts, expected), expected);
    // WEEK 5 is asked for once but comes back twice, one for each tied award.
    EXPECT_EQ(drawn_of(texts, {"WEEK 12", "WEEK 9", "WEEK 5"}),
              (std::vector<std::string>{"WEEK 12", "WEEK 9", "WEEK 5", "WEEK 5"}));
    EXPECT_EQ(find(texts, "WEEK 12")->color, pal().GOLD);
    EXPECT_EQ(find(texts, "Landed Gentry")->color, pal().TEXT_MUTED);
}

}  // namespace
