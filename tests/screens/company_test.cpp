// The company screen: reading its number fields, taking the company public and private
// through the real loop, the dividend policy, renames and the way back.
#include "screens/company.h"
#include <random>
#include "base/money_text.h"
#include "screens/chairman/screen.h"

#include "rules/economy_money.h"
#include "rules/listing.h"
#include "rules/stocks.h"
#include "screens/career_fixture.h"

using namespace kestavo;
using kestavo::testing::CareerFixture;

namespace {

constexpr Point COMPANY_FIELD{200, 247};
constexpr Point RENAME_COMPANY{496, 247};
constexpr Point TICKER_FIELD{120, 431};
constexpr Point DIVIDEND_FIELD{739, 401};
constexpr Point FLOAT_FIELD{1035, 401};
constexpr Point BIG_BUTTON{952, 485};  // TAKE COMPANY PUBLIC / UPDATE DIVIDEND POLICY
constexpr Point TAKE_PRIVATE{952, 544};
constexpr Point BACK{95, 753};
constexpr Point CHAIRMAN_TAB{830, 97};

class Company : public CareerFixture {
  protected:
    GameState& open_company() {
        GameState& st = start_career("bronze", "company");
        EXPECT_NE(screen(), nullptr);
        return st;
    }
    CompanyScreen* screen() { return dynamic_cast<CompanyScreen*>(game_->current_screen()); }
    // Clicks the field, clears it and types `text`.
    void type_into(Point field, const std::string& text) {
        click(field);
        for (int i = 0; i < 30; ++i) game_->post_logical_event(Event::key_down(SDLK_BACKSPACE));
        game_->post_logical_event(Event::text_input(text));
        key(SDLK_RETURN);
    }
    // The first text drawn in the listing panel (right of x 640).
    static const DrawnText* in_listing(const std::vector<DrawnText>& texts,
                                       const std::string& text) {
        for (const auto& t : texts)
            if (t.text == text && t.rect.x >= 640) return &t;
        return nullptr;
    }
    static std::string raise_line(int64_t valuation, double share) {
        return "You'll raise ~" + money_short(trunc_money(static_cast<double>(valuation) * share)) +
               " in cash at this float.";
    }
};

TEST(NumberField, KeepsDigitsAndPointsElseTheDefault) {
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"8", 8},  {"12.5", 12.5}, {"1.2.5", 8}, {"", 8},     {".", 8},   {"abc", 8},
        {"-5", 5}, {"5.", 5},      {".5", 0.5},  {"1e3", 13}, {"$9%", 9}, {"007", 7},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(read_number_field(c.text, 8), c.expected) << '"' << c.text << '"';
}

TEST_F(Company, DefaultFieldsListAtAHundredWithEightPercentAndAQuarterSold) {
    GameState& st = open_company();
    const int64_t valuation = economy::company_valuation(st);
    const int64_t cash = st.team.cash;
    auto texts = drawn();
    ASSERT_NE(find(texts, raise_line(valuation, 0.25)), nullptr);
    EXPECT_NE(find(texts, "set when you take the company public"), nullptr);
    EXPECT_NE(find(texts, money(valuation)), nullptr);

    // A click where the hidden ticker field would be gives it no keyboard.
    click(TICKER_FIELD);
    EXPECT_FALSE(screen()->text_focus());

    click(BIG_BUTTON);
    ASSERT_EQ(st.company_ticker, "VEGA");  // the first four letters of "Vega Racing"
    EXPECT_TRUE(screen()->toast_good());
    const Listing& rec = st.dyn_stocks.at("VEGA");
    const int64_t total = valuation / 100;
    EXPECT_DOUBLE_EQ(rec.price, 100.0);
    EXPECT_DOUBLE_EQ(rec.yield, 0.08);
    EXPECT_EQ(rec.float_, total);
    EXPECT_EQ(economy::stock_available(st, "VEGA"), total / 4);
    EXPECT_EQ(st.stocks.get("VEGA", 0), total - total / 4);
    EXPECT_EQ(st.team.cash, cash + total / 4 * 100);
    EXPECT_EQ(screen()->ticker.value, "VEGA");

    // The listed figures take the private lines' place.
    texts = drawn();
    EXPECT_EQ(find(texts, raise_line(valuation, 0.25)), nullptr);
    ASSERT_NE(in_listing(texts, "VEGA"), nullptr);
    EXPECT_EQ(in_listing(texts, "VEGA")->color, pal().GOLD);
    EXPECT_NE(find(texts, "$100"), nullptr);
    EXPECT_NE(find(texts, commas(total - total / 4) + " sh (" +
                              money_short(trunc_money((total - total / 4) * 100.0)) + ")"),
              nullptr);
    EXPECT_NE(find(texts, money(economy::stock_weekly_div(st, "VEGA")) + "/wk"), nullptr);
}

TEST_F(Company, TheFloatIsClampedWhileTypingAndWhenListing) {
    const struct {
        const char* typed;
        double share;
    } cases[] = {{"95", 0.9}, {"1", 0.05}, {"40", 0.4}};
    for (const auto& c : cases) {
        GameState& st = open_company();
        const int64_t valuation = economy::company_valuation(st);
        type_into(FLOAT_FIELD, c.typed);
        EXPECT_NE(find(drawn(), raise_line(valuation, c.share)), nullptr) << c.typed;
        click(BIG_BUTTON);
        ASSERT_FALSE(st.company_ticker.empty()) << c.typed;
        const int64_t total = valuation / 100;
        EXPECT_EQ(economy::stock_available(st, st.company_ticker), trunc_money(total * c.share))
            << c.typed;
    }
}

TEST_F(Company, ALetterlessNameListsAsTeamUnlessTheFieldSaysOtherwise) {
    GameState& st = open_company();
    st.team.name = "2024 #1";
    EXPECT_EQ(screen()->listing_ticker(), "TEAM");
    click(BIG_BUTTON);
    EXPECT_EQ(st.company_ticker, "TEAM");

    // Taken private, the ticker field still holds the old ticker and a relisting reuses it.
    st.team.cash = 1'000'000'000'000;
    click(TAKE_PRIVATE);
    ASSERT_TRUE(st.company_ticker.empty());
    EXPECT_EQ(screen()->ticker.value, "TEAM");
    click(BIG_BUTTON);
    EXPECT_EQ(st.company_ticker, "TEAM");

    // A ticker someone else holds is refused and nothing lists.
    click(TAKE_PRIVATE);
    screen()->ticker.value = "VRB";
    click(BIG_BUTTON);
    EXPECT_TRUE(st.company_ticker.empty());
    EXPECT_FALSE(screen()->toast_good());
    EXPECT_EQ(screen()->ticker.value, "VRB");
}

TEST_F(Company, DividendPolicyReadsTheFieldWithItsDefault) {
    const struct {
        const char* typed;
        double yield;
    } cases[] = {{"12.5", 0.125}, {"1.2.5", 0.08}, {"-5", 0.05}, {"", 0.08}};
    GameState& st = open_company();
    click(BIG_BUTTON);
    ASSERT_FALSE(st.company_ticker.empty());
    for (const auto& c : cases) {
        st.dyn_stocks.at(st.company_ticker).yield = 0.5;
        type_into(DIVIDEND_FIELD, c.typed);
        click(BIG_BUTTON);
        EXPECT_DOUBLE_EQ(st.dyn_stocks.at(st.company_ticker).yield, c.yield)
            << '"' << c.typed << '"';
    }
}

// Listed, the dividend field opens on the policy in force, so UPDATE without typing keeps it.
TEST_F(Company, TheDividendFieldOpensOnThePolicyInForce) {
    const struct {
        double yield;
        const char* shown;
    } cases[] = {{0.2, "20"}, {0.125, "12.5"}, {0.0725, "7.25"}, {0.0, "0"}};
    for (const auto& c : cases) {
        GameState& st = open_company();
        EXPECT_EQ(screen()->dividend.value, "8");  // private: the listing default
        click(BIG_BUTTON);
        ASSERT_FALSE(st.company_ticker.empty());
        st.dyn_stocks.at(st.company_ticker).yield = c.yield;
        open("company");
        EXPECT_EQ(screen()->dividend.value, c.shown);
        EXPECT_NE(find(drawn(), c.shown), nullptr) << c.shown;
        click(BIG_BUTTON);
        EXPECT_TRUE(screen()->toast_good()) << c.shown;
        EXPECT_DOUBLE_EQ(st.dyn_stocks.at(st.company_ticker).yield, c.yield) << c.shown;
    }
}

TEST_F(Company, TakePrivateIsDisabledWhileCashIsShort) {
    GameState& st = open_company();
    click(BIG_BUTTON);
    const std::string tk = st.company_ticker;
    ASSERT_FALSE(tk.empty());
    const int64_t cost = economy::buyback_cost(st);
    EXPECT_EQ(cost,
              trunc_money(economy::stock_available(st, tk) * economy::live_price(st, tk) * 1.15));
    const std::string label = "TAKE PRIVATE \xE2\x80\x94 BUY BACK FLOAT " + money_short(cost);

    st.team.cash = cost - 1;
    auto texts = drawn();
    ASSERT_NE(find(texts, label), nullptr);
    EXPECT_EQ(find(texts, label)->color, pal().TEXT_DIM);
    screen()->toast.clear();
    click(TAKE_PRIVATE);
    EXPECT_EQ(st.company_ticker, tk);
    EXPECT_TRUE(screen()->toast.empty());

    // Enabled from the next frame on.
    st.team.cash = cost;
    frames();
    click(TAKE_PRIVATE);
    EXPECT_TRUE(st.company_ticker.empty());
    EXPECT_EQ(st.team.cash, 0);
    EXPECT_TRUE(screen()->toast_good());
    EXPECT_NE(find(drawn(), "set when you take the company public"), nullptr);
}

TEST_F(Company, RenamesRefillTheFieldOrKeepTheTextOnRefusal) {
    GameState& st = open_company();
    type_into(COMPANY_FIELD, "  Orbit GP  ");
    click(RENAME_COMPANY);
    EXPECT_EQ(st.team.name, "Orbit GP");
    EXPECT_EQ(screen()->company.value, "Orbit GP");

    const std::string rival = st.ai_teams.front().name;
    type_into(COMPANY_FIELD, rival);
    click(RENAME_COMPANY);
    EXPECT_EQ(st.team.name, "Orbit GP");
    EXPECT_FALSE(screen()->toast_good());
    EXPECT_EQ(screen()->company.value, rival);

    type_into({200, 339}, "Ada Chen");
    click({496, 339});
    EXPECT_EQ(st.manager.name, "Ada Chen");

    // Typing into a field is not a shortcut: a digit stays in the field.
    type_into(COMPANY_FIELD, "");
    click(COMPANY_FIELD);
    game_->post_logical_event(Event::key_down(SDLK_1));
    game_->post_logical_event(Event::text_input("1"));
    frames();
    EXPECT_NE(screen(), nullptr);
    EXPECT_EQ(screen()->company.value, "1");
}

TEST_F(Company, BackOpensAFreshChairmanScreenAndItsTabDoesNothingHere) {
    open_company();
    click(CHAIRMAN_TAB);
    ASSERT_NE(screen(), nullptr);
    click(BACK);
    ASSERT_NE(career(), nullptr);
    EXPECT_EQ(career()->screen_name(), "chairman");
    ASSERT_NE(dynamic_cast<ChairmanScreen*>(career()), nullptr);
    // Back where the player came from: the portfolio's company card.
    EXPECT_EQ(dynamic_cast<ChairmanScreen*>(career())->current_label(), "PORTFOLIO");
    EXPECT_FALSE(game_->fader.busy());
}

// The company card that opens this screen lives on another tab, so the UI monkey seldom gets
// here: random presses, typing and keys aimed at the two panels, listing and delisting at will.
TEST_F(Company, RandomInputKeepsTheListingConsistent) {
    GameState& st = open_company();
    st.team.cash = 5'000'000'000;
    std::mt19937_64 gen(20261215);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    static const std::string typed[] = {"9", "5", ".", "-", "a", "Z", "\xC3\xA9", " ", "0"};
    int changes = 0;
    for (int step = 0; step < 400; ++step) {
        const bool was_listed = !st.company_ticker.empty();
        // A few events between frames, as a quick player's input arrives.
        for (int burst = pick(1, 6); burst > 0; --burst) {
            const int roll = pick(0, 9);
            if (roll < 5) {
                const Point p{pick(20, 1260), pick(160, 570)};
                game_->post_logical_event(Event::motion(p));
                game_->post_logical_event(Event::mouse_down(p));
            } else if (roll < 8) {
                game_->post_logical_event(Event::text_input(typed[pick(0, std::size(typed) - 1)]));
            } else {
                game_->post_logical_event(
                    Event::key_down(roll == 8 ? SDLK_BACKSPACE : SDLK_RETURN));
            }
        }
        frames();
        ASSERT_NE(screen(), nullptr) << "step " << step;
        // Listed exactly while a listing stands under the ticker, and purchases never overdraw.
        ASSERT_EQ(screen()->listed(), !st.company_ticker.empty()) << "step " << step;
        ASSERT_GE(st.team.cash, 0) << "step " << step;
        changes += was_listed != !st.company_ticker.empty();
        for (const TextInput* f : {&screen()->dividend, &screen()->float_field, &screen()->ticker})
            ASSERT_LE(utf8_length(f->value), 5u);
    }
    // The walk went public and private again (most typed dividends are above the cap and refused).
    EXPECT_GE(changes, 2);
}

}  // namespace
