/*
 * Takes the player's own company through its life on the exchange: listing, dividend policy,
 * ticker and name changes, the founder buyback, and the industry class it falls under. Each test
 * starts from the same small career, calls the listing operations on a GameState that they change
 * in place, and compares the returned message, the cash and the records left behind. Order matters
 * inside a test: dividends, buybacks and ticker changes need a listing first, and a second listing
 * needs the company private again. The expected figures follow from one chain: net worth gives the
 * valuation, valuation over price gives the share count, and the float share of that gives the
 * shares sold.
 */
#include "rules/listing.h"
#include "base/money_text.h"
#include "record/news.h"
#include "rules/giving.h"
#include "rules/ledger.h"
#include "rules/normalise.h"
#include "rules/stocks.h"
#include "rules/week.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace kestavo::economy {
namespace {

// One million in cash is small on purpose: 0.6 x 1,000,000 + 50,000,000 is 50.6M, under the 80M
// floor, so a listing at 100 gives a round 800,000 shares. normalise fills in the live stock
// prices, so it has to run before a test trades or lists.
GameState small_career() {
    GameState s;
    s.team.name = "Apex Racing";
    s.team.cash = 1000000;
    normalise(s);
    return s;
}

TEST(Listing, TickersAreCleanedAndBuiltinsOrListingsAreTaken) {
    // Cleaning drops what is not a letter, puts the rest in capitals and cuts it at five, so the
    // digit, space and mark go here, and "ab-cdefgh" loses its last three letters.
    EXPECT_EQ(clean_ticker("f1 team!"), "FTEAM");
    EXPECT_EQ(clean_ticker("7"), "");
    EXPECT_EQ(clean_ticker("ab-cdefgh"), "ABCDE");
    GameState s = small_career();
    EXPECT_TRUE(ticker_taken(s, "VRB"));
    EXPECT_FALSE(ticker_taken(s, "ZZQ"));
    // An empty listing is enough: the key in dyn_stocks takes the ticker, whatever the record
    // holds.
    s.dyn_stocks["ZZQ"] = Listing{};
    EXPECT_TRUE(ticker_taken(s, "ZZQ"));
    GameState before = s;
    // "7" cleans to nothing, so it fails on length before the question of being taken arises. The
    // two below are typed in small letters and still clash, because the cleaned form is what gets
    // compared.
    EXPECT_EQ(ipo_company(s, "7", 100, 2, 0.25).message, "Ticker needs at least 2 letters");
    EXPECT_EQ(ipo_company(s, "vrb", 100, 2, 0.25).message, "VRB is already listed — pick another");
    EXPECT_EQ(ipo_company(s, "zzq", 100, 2, 0.25).message, "ZZQ is already listed — pick another");
    EXPECT_EQ(s, before);
}

// 80,000,000 at 100 a share makes 800,000 shares; a quarter, 200,000, is sold for 20,000,000 on
// top of the million in hand, and 600,000 stay with the player.
TEST(Listing, FloorValuationListingExampleAndGoingPrivate) {
    GameState s = small_career();
    EXPECT_EQ(company_valuation(s), 80000000);
    OpResult r = ipo_company(s, "apex", 100.0, 3.0, 0.25);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.message, "Apex Racing IPO'd as APEX — raised $20.0M, you retain 600,000 shares");
    EXPECT_EQ(s.team.cash, 21000000);
    EXPECT_EQ(s.stocks.at("APEX"), 600000);
    EXPECT_EQ(stock_available(s, "APEX"), 200000);
    const Listing& rec = s.dyn_stocks.at("APEX");
    // float_ holds the whole share count, not the part sold; what the market holds is 800,000 less
    // the player's 600,000.
    EXPECT_EQ(rec.float_, 800000);
    // The yield is asked for in percent and stored as a fraction.
    EXPECT_DOUBLE_EQ(rec.yield, 0.03);
    EXPECT_TRUE(rec.player.value_or(false));
    EXPECT_FALSE(rec.ipo.has_value());
    EXPECT_EQ(ipo_company(s, "other", 100, 0, 0.5).message, "Your company is already public");

    EXPECT_EQ(set_dividend(s, -4), OpResult::good("Dividend policy set to 0.0% / yr"));
    // 2.25 is exact in binary, so one decimal is a tie, and it prints as 2.2 rather than 2.3.
    EXPECT_EQ(set_dividend(s, 2.25), OpResult::good("Dividend policy set to 2.2% / yr"));

    s.team.cash = 22999999;  // 200,000 x 100 x 1.15 = 23,000,000
    EXPECT_EQ(buyback_cost(s), 23000000);
    EXPECT_EQ(take_private(s).message, "Buying back the float costs $23.0M");
    s.team.cash = 23000000;
    EXPECT_EQ(take_private(s),
              OpResult::good("Bought back the float for $23.0M — Apex Racing is private again"));
    EXPECT_EQ(s.team.cash, 0);
    EXPECT_TRUE(s.company_ticker.empty());
    // Price, holding and listing must all go with the ticker, or a later listing would meet
    // leftovers of this one.
    EXPECT_FALSE(s.stocks.contains("APEX") || s.stock_prices.contains("APEX") ||
                 s.dyn_stocks.contains("APEX"));
    EXPECT_EQ(s.news.front(), "Apex Racing goes PRIVATE again in a $23.0M founder buyback");
    EXPECT_EQ(take_private(s).message, "Your company isn't public");
    EXPECT_EQ(buyback_cost(s), 0);
    EXPECT_EQ(set_dividend(s, 1).message, "Your company isn't public yet");
}

// The valuation is taken from the whole net worth: classes that each fit but sum past the int64
// end value the company at 0.6 of that sum, not of the saturated figure.
TEST(Listing, ValuationPastTheInt64EndUsesTheWholeNetWorth) {
    const struct {
        int64_t cash;
        double stocks;
        bool over;
    } cases[] = {
        {6'000'000'000'000'000'000, 6e18, false},  // 0.6 x 1.2e19 fits
        {6'000'000'000'000'000'000, 1e19, true},   // 0.6 x 1.6e19 does not
        {1'000'000'000, 0.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stocks);
        GameState s = small_career();
        s.team.cash = c.cash;
        s.stocks["VRB"] = 1'000'000'000'000;
        // With 1e12 shares held, this price makes the holding worth c.stocks: 6e18 / 1e12 is
        // 6,000,000 a share.
        s.stock_prices["VRB"] = c.stocks / 1e12;
        const double want = static_cast<double>(net_worth_wide(s)) * 0.6 + 50000000;
        const int64_t v = company_valuation(s);
        EXPECT_EQ(money_over_range(v), c.over);
        // A valuation over the range is pinned at the end of int64 and can't match the wide
        // figure, so the amount is compared just for those that fit. The tolerance is relative
        // because a double near 7e18 can't hold single units.
        if (!c.over) {
            EXPECT_NEAR(static_cast<double>(v), want, want * 1e-12);
        }
    }
}

// Going private inserts its headline without cutting; the next cutting writer trims the list.
TEST(Listing, GoingPrivateKeepsTheWholeNewsList) {
    GameState s = small_career();
    ASSERT_TRUE(ipo_company(s, "apex", 100.0, 0, 0.25).ok);
    // The list starts two over NEWS_KEEP, so a cut on insert would show; one more headline has to
    // make it three over.
    s.news.assign(NEWS_KEEP + 2, "older headline");
    s.team.cash = 100000000;
    ASSERT_TRUE(take_private(s).ok);
    ASSERT_EQ(s.news.size(), NEWS_KEEP + 3);
    EXPECT_EQ(s.news.front(), "Apex Racing goes PRIVATE again in a $23.0M founder buyback");
}

TEST(Listing, FloatShareIsClampedAndBuyingBackTheFloatCostsNothing) {
    struct Case {
        double float_pct;
        int64_t sold;
    };
    // The ends show in the shares sold out of 800,000: 1 % is raised to 5 %, which is 40,000, and
    // 95 % is lowered to 90 %, which is 720,000.
    for (const Case& c : {Case{0.01, 40000}, Case{0.95, 720000}}) {
        GameState s = small_career();
        ASSERT_TRUE(ipo_company(s, "apex", 100.0, 0, c.float_pct).ok);
        EXPECT_EQ(stock_available(s, "APEX"), c.sold) << c.float_pct;
    }
    GameState s = small_career();
    ASSERT_TRUE(ipo_company(s, "apex", 100.0, 0, 0.25).ok);
    // Holding all 800,000 shares leaves none outside, so the buyback costs nothing and goes
    // through with no cash.
    s.stocks["APEX"] = 800000;
    s.team.cash = 0;
    EXPECT_TRUE(take_private(s).ok);
}

// A live price at or below zero (only an odd save holds one) must not turn a purchase into a
// payout.
TEST(Listing, PurchasesWithoutAPositivePriceAreRefused) {
    for (double price : {-50.0, 0.0}) {
        GameState s = small_career();
        ASSERT_TRUE(ipo_company(s, "apex", 100.0, 0, 0.25).ok);
        s.stock_prices["APEX"] = price;
        s.stock_prices["VRB"] = price;
        // Copied after the odd prices are set, so the comparison below covers what the refused
        // calls did and nothing else.
        const GameState before = s;
        EXPECT_EQ(buy_stock(s, "VRB", 10),
                  OpResult::fail("No market price for VRB — trading halted"))
            << price;
        EXPECT_EQ(take_private(s),
                  OpResult::fail("No market price for APEX — the buyback is on hold"))
            << price;
        EXPECT_EQ(s, before) << price;
    }
}

TEST(Listing, TickerChangeMovesEveryEntryToTheEnd) {
    GameState s = small_career();
    ASSERT_TRUE(ipo_company(s, "apex", 50.0, 0, 0.25).ok);
    // VRB goes in behind APEX, so FASTC can be the last key of the holdings only if the entry was
    // taken out and added again, not renamed in place.
    s.stocks["VRB"] = 5;
    EXPECT_EQ(rename_ticker(s, "a").message, "Ticker needs at least 2 letters");
    // The player's own ticker is itself a listed one, so this message shows that the check for it
    // comes before the check for a taken ticker.
    EXPECT_EQ(rename_ticker(s, "apex").message, "That's already your ticker");
    EXPECT_EQ(rename_ticker(s, "VRB").message, "VRB is already listed");
    EXPECT_EQ(rename_ticker(s, "fast car"), OpResult::good("Ticker changed to FASTC"));
    EXPECT_EQ(s.company_ticker, "FASTC");
    EXPECT_EQ(s.stocks.keys().back(), "FASTC");
    EXPECT_EQ(s.stock_prices.keys().back(), "FASTC");
    EXPECT_EQ(s.stock_hist.at("FASTC"), std::vector<double>{50.0});
    EXPECT_FALSE(s.stock_cost.contains("APEX") || s.stock_prev.contains("APEX") ||
                 s.dyn_stocks.contains("APEX"));
}

// The team's name serves as a key in some records and as a value in others, and both kinds have to
// follow a rename. The rival's entry is there to give a name that must be refused.
TEST(Listing, RenamesRewriteEveryRecordNamingTheTeam) {
    GameState s = small_career();
    AiTeam rival;
    rival.name = "Volt GP";
    s.ai_teams.push_back(rival);
    s.standings.teams["Apex Racing"] = 40;
    s.standings.teams["Volt GP"] = 30;
    s.standings.driver_team["A. Driver"] = "Apex Racing";
    s.constructor_titles["Apex Racing"] = 2;
    s.driver_records["A. Driver"].team = "Apex Racing";
    RaceHistoryEntry race;
    race.winner_team = "Apex Racing";
    race.podium.push_back(PodiumEntry{.pos = 1, .team = "Apex Racing"});
    s.race_history.push_back(race);
    ASSERT_TRUE(ipo_company(s, "apex", 10, 0, 0.5).ok);

    GameState before = s;
    EXPECT_EQ(rename_company(s, "Volt GP").message, "A rival team already uses that name");
    // Names are trimmed before they are compared, so the current name with spaces around it counts
    // as no change, and blanks alone count as empty.
    EXPECT_EQ(rename_company(s, "  Apex Racing ").message, "Enter a new company name");
    EXPECT_EQ(rename_company(s, "   ").message, "Enter a new company name");
    EXPECT_EQ(s, before);
    EXPECT_EQ(rename_company(s, " Nova Works "), OpResult::good("Company renamed to Nova Works"));
    EXPECT_EQ(s.team.name, "Nova Works");
    EXPECT_EQ(s.standings.teams.get("Nova Works", 0), 40);
    EXPECT_FALSE(s.standings.teams.contains("Apex Racing"));
    EXPECT_EQ(s.standings.driver_team.at("A. Driver"), "Nova Works");
    EXPECT_EQ(s.constructor_titles.get("Nova Works", 0), 2);
    EXPECT_EQ(s.driver_records.at("A. Driver").team, "Nova Works");
    EXPECT_EQ(s.race_history[0].winner_team, "Nova Works");
    EXPECT_EQ(s.race_history[0].podium[0].team, "Nova Works");
    // The listing keeps its ticker; just the name inside it changes.
    EXPECT_EQ(s.dyn_stocks.at("APEX").name, "Nova Works");

    EXPECT_EQ(rename_manager(s, " "), OpResult::fail("Enter a new name"));
    EXPECT_EQ(rename_manager(s, s.manager.name), OpResult::fail("Enter a new name"));
    EXPECT_EQ(rename_manager(s, " Ada Lind "), OpResult::good("You are now Ada Lind"));
}

// Listing is an exchange: net worth moves by the cash a step moves, the player's own shares
// count for nothing on top of the company and earn it nothing, and the float's dividend is a
// bill. The share price is held at 100 so every figure is exact.
TEST(Listing, NetWorthMovesOnlyByTheCashEachStepMoves) {
    GameState s = small_career();
    s.team.cash = 100'000'000;
    // The price is set before the week runs because the float's dividend is worked out from it:
    // 275,000 x 100 x 0.03 / 52 is 15,865 after truncation, and at 20 % it is 105,769. The week at
    // 0 % moves no cash, which shows that the dividend is the whole bill in the other two.
    auto week = [](GameState& g) {
        g.stock_prices.insert_or_assign(g.company_ticker, 100.0);
        advance_week(g);
    };
    struct Step {
        const char* what;
        std::function<void(GameState&)> act;
        int64_t cash;  // the change; net worth changes by the same
    };
    const std::vector<Step> steps = {
        // Valued at 0.6 x 100M + 50M: 1,100,000 shares, 275,000 sold.
        {"list 25 % at 100, 3 % dividend",
         [](GameState& g) { ASSERT_TRUE(ipo_company(g, "apex", 100.0, 3.0, 0.25).ok); },
         27'500'000},
        {"a week at 3 %: the float is paid, the own 825,000 shares are not", week, -15'865},
        {"a week at 0 %",
         [&](GameState& g) {
             ASSERT_TRUE(set_dividend(g, 0.0).ok);
             week(g);
         },
         0},
        {"a week at 20 %",
         [&](GameState& g) {
             ASSERT_TRUE(set_dividend(g, 20.0).ok);
             week(g);
         },
         -105'769},
        {"take private: 275,000 x 100 x 1.15, a hair under in binary and truncated",
         [](GameState& g) {
             // Set again because the weeks before may have left another price, and the buyback
             // cost is taken from the live one.
             g.stock_prices.insert_or_assign(g.company_ticker, 100.0);
             ASSERT_TRUE(take_private(g).ok);
         },
         -31'624'999},
        // Valued at 0.6 x 95,753,367 + 50M: 1,074,520 shares, 268,630 sold.
        {"list again", [](GameState& g) { ASSERT_TRUE(ipo_company(g, "apex", 100.0, 0, 0.25).ok); },
         26'863'000},
    };
    for (const Step& step : steps) {
        const int64_t cash = s.team.cash;
        const int64_t worth = net_worth(s);
        step.act(s);
        // An ASSERT inside a step returns from that lambda alone, so the loop has to look for the
        // failure itself and stop before later steps build on a broken state.
        ASSERT_FALSE(::testing::Test::HasFatalFailure()) << step.what;
        EXPECT_EQ(s.team.cash - cash, step.cash) << step.what;
        EXPECT_EQ(net_worth(s) - worth, step.cash) << step.what;
        EXPECT_EQ(asset_class_values(s).stocks, 0) << step.what;
        for (const RichRow& row : rich_list(s))
            if (row.is_player) {
                EXPECT_EQ(row.worth, net_worth(s)) << step.what;
            }
    }
    // The stake of 805,890 shares, worth 80,589,000, is reported here though the stocks class
    // above leaves it at nothing.
    EXPECT_EQ(own_stake_value(s), (1'074'520 - 268'630) * 100);
    const FinanceReport r = finance_report(s);
    EXPECT_EQ(r.dividends, 0);
    EXPECT_EQ(r.float_dividends, 0);  // listed at 0 %
    // A high yield tells the two sides apart: the player's own shares still earn nothing while the
    // float has to be paid.
    ASSERT_TRUE(set_dividend(s, 20.0).ok);
    EXPECT_EQ(stock_weekly_div(s, s.company_ticker), 0);  // what the position card shows
    EXPECT_GT(finance_report(s).float_dividends, 0);
}

TEST(Listing, ExchangeClassFollowsTheLargestBucket) {
    GameState s = small_career();
    EXPECT_EQ(player_industry(s), "Motorsport");  // 120,000,000 of racing value and nothing else
    // 210M of property against 120M of racing is about 64 % of the two together, well over the 45
    // % a class needs.
    s.real_estate = {"newyork:office_park", "london:office_park",
                     "paris:office_park"};  // 210,000,000
    normalise(s);
    EXPECT_EQ(player_industry(s), "Real Estate");
    s.real_estate = {"newyork:office_park"};
    s.businesses.clear();
    s.reputation = 0;
    // 120M racing vs 70M property vs 100M of shares: nothing reaches 45%.
    s.stocks["VRB"] = 1000000;
    // A million shares at 100 add 100M, so racing, the largest at 120M of 290M, holds about 41 %.
    s.stock_prices["VRB"] = 100.0;
    EXPECT_EQ(player_industry(s), "Diversified");
}

}  // namespace
}  // namespace kestavo::economy
