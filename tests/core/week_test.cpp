/*
 * Steps small hand-built careers through advance_week and checks three things against each other:
 * the report it returns, the history entry it appends and the state it leaves behind. Each test
 * seeds the shared generator before building its career, so the random parts of a week repeat from
 * run to run. Set-up goes through the real rules, such as ipo_company, or writes fields of the
 * state directly; figures that the week itself changes are read before the step. The last test
 * carries the report on into the message shown to the player.
 */
#include "rules/week.h"
#include "base/money_text.h"
#include "base/random.h"
#include "record/news.h"
#include "rules/hiring.h"
#include "rules/ledger.h"
#include "rules/listing.h"
#include "rules/normalise.h"
#include "rules/play.h"
#include "rules/property.h"
#include "rules/stocks.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kestavo::economy {
namespace {

// normalise runs last, over the fields set here. The tests depend on the result being ready to
// play: the long run reads the VRB price straight away without ever setting one. The two
// popularities sit near the ends of the 1 to 99 range that the long run checks.
GameState career() {
    GameState s;
    s.team.name = "Apex Racing";
    s.team.cash = 50000000;
    s.facilities["commercial"] = 2;
    s.team_popularity["Volt GP"] = 90.0;
    s.team_popularity["Slow Co"] = 2.0;
    normalise(s);
    return s;
}

// Builds only the listing record, at age zero and flagged as a startup. The caller must also enter
// a price under the same ticker in stock_prices.
Listing startup(std::string name) {
    Listing l;
    l.name = std::move(name);
    l.price = 20.0;
    l.float_ = 1000000;
    l.shares_out = 1000000;
    l.industry = "Software";
    l.ipo = true;
    l.weeks = 0;
    return l;
}

TEST(Week, ReportTotalIsTheBankedNetAndTheClockMovesOnce) {
    rng::seed(11);
    GameState s = career();
    s.drivers.resize(1);
    s.drivers[0].salary = 70000;
    // The forecast has to be taken before the step, because advance_week changes the cash and
    // state it is computed from.
    FinanceReport expected = finance_report(s);
    int64_t cash = s.team.cash;
    int64_t week = s.week;
    WeeklyReport r = advance_week(s);
    EXPECT_EQ(s.week, week + 1);
    EXPECT_EQ(s.total_weeks, 1);
    EXPECT_EQ(r.total, expected.net);
    EXPECT_EQ(r.sponsor, expected.sponsorship);
    EXPECT_EQ(r.wages, 70000);
    EXPECT_EQ(r.biz, expected.businesses + expected.sports);
    EXPECT_EQ(r.rent, expected.rent);
    // The toast's parts add up to the total it shows.
    EXPECT_EQ(r.biz + r.rent + r.div + r.sponsor - r.wages - r.equity, r.total);
    EXPECT_EQ(s.team.cash - cash, r.total);  // nothing else moves cash in this career
    ASSERT_EQ(s.history.size(), 1u);
    const HistoryEntry& h = s.history.back();
    EXPECT_EQ(h.w, 1);
    EXPECT_EQ(h.inc, expected.income);
    EXPECT_EQ(h.exp, expected.expenses);
    // Net worth is stored beside its eight parts, and the two must agree to the unit.
    EXPECT_EQ(h.nw, h.cash + h.stocks + h.re + h.biz + h.sports + h.lux + h.vent + h.motors);
    EXPECT_EQ(h.pop, round_to(s.popularity, 1));
}

TEST(Week, LongRunKeepsListsCappedAndValuesInBounds) {
    rng::seed(3);
    GameState s = career();
    s.stocks["VRB"] = 100;
    for (int i = 0; i < 450; ++i) {
        // Read before the step so that each week is compared with the one just before it, not with
        // the starting price.
        double vrb = s.stock_prices.at("VRB");
        advance_week(s);
        EXPECT_GE(s.stock_prices.at("VRB"), vrb);  // always up, whatever the mood
        ASSERT_LE(s.news.size(), NEWS_KEEP);
        for (const auto& [t, p] : s.stock_prices) ASSERT_GE(p, 1.0) << t;
        for (const auto& [t, h] : s.stock_hist) ASSERT_LE(h.size(), PRICE_HISTORY_LEN) << t;
        ASSERT_GE(s.popularity, 1.0);
        ASSERT_LE(s.popularity, 99.0);
        for (const auto& [n, p] : s.team_popularity) ASSERT_TRUE(p >= 1.0 && p <= 99.0) << n;
        for (const auto& [n, w] : s.npc_wealth) ASSERT_GE(w, 1000000.0) << n;
    }
    EXPECT_EQ(s.history.size(), HISTORY_KEEP);
    // Entries are numbered from 1, so after 450 weeks a front of 51 means the 50 oldest were
    // dropped from the front and 400 remain, 51 to 450.
    EXPECT_EQ(s.history.front().w, 51);
    EXPECT_EQ(s.history.back().w, 450);
}

TEST(Week, PopularityDriftsTowardFortyPlusTheSignatureLift) {
    for (int64_t level : {0, 5}) {
        // Seeding inside the loop starts both levels from the same random sequence.
        rng::seed(21);
        GameState s = career();
        if (level > 0) s.signature.level = level;
        // Each run starts far on the other side of its target: level 0 falls from 95 towards 40,
        // level 5 climbs from 5 towards 45.5.
        s.popularity = level > 0 ? 5.0 : 95.0;
        double sum = 0;
        int n = 0;
        for (int i = 0; i < 2000; ++i) {
            advance_week(s);
            // The first 1000 weeks let the starting value fade; only the later 1000 are averaged.
            if (i >= 1000) {
                sum += s.popularity;
                ++n;
            }
        }
        // With a tolerance of 1.5 the accepted bands are 38.5 to 41.5 and 44 to 47. They don't
        // overlap, so a missing lift can't pass at level 5.
        EXPECT_NEAR(sum / n, 40.0 + 1.1 * static_cast<double>(level), 1.5) << level;
    }
}

TEST(Week, StartupsAreBoughtOutOnlyFromTheirFourteenthWeekAndNeverThePlayer) {
    rng::seed(8);
    GameState s = career();
    s.dyn_stocks["HELD"] = startup("Held Labs");
    s.stock_prices["HELD"] = 20.0;
    s.stocks["HELD"] = 1000;
    // The cost matches the holding: 1000 shares at 20.0.
    s.stock_cost["HELD"] = 20000;
    s.dyn_stocks["LOOSE"] = startup("Loose Labs");
    s.stock_prices["LOOSE"] = 20.0;
    // The ticker is given in lower case, and the listing is then found under APEX.
    ASSERT_TRUE(ipo_company(s, "apex", 10.0, 0, 0.5).ok);
    s.dyn_stocks.at("APEX").ipo = true;  // even a stray flag does not expose the player company
    for (int i = 0; i < 13; ++i) {
        WeeklyReport r = advance_week(s);
        EXPECT_TRUE(r.buyouts.empty()) << i;
    }
    std::vector<std::string> texts;
    // Buyouts come at random, so the loop runs until both startups are gone, with 600 weeks as the
    // limit that keeps it finite.
    for (int i = 0; i < 600 && (s.dyn_stocks.contains("HELD") || s.dyn_stocks.contains("LOOSE"));
         ++i) {
        int64_t cash = s.team.cash;
        WeeklyReport r = advance_week(s);
        for (const std::string& t : texts_of(r.buyouts)) {
            texts.push_back(t);
            if (t.find("(HELD)") != std::string::npos) {
                EXPECT_NE(t.find(" — you received $"), std::string::npos);
                // The payment for the held shares reaches cash outside the weekly total, so cash
                // must rise by more than r.total.
                EXPECT_GT(s.team.cash - cash, r.total);
            }
            if (t.find("(LOOSE)") != std::string::npos) {
                EXPECT_EQ(t.find("you received"), std::string::npos) << t;
                // rfind from position 0 can only match at the start, which makes this a prefix
                // test.
                EXPECT_EQ(t.rfind("BUYOUT: Loose Labs (LOOSE) taken private at $", 0), 0u) << t;
            }
        }
    }
    // One text per startup; a buyout of the flagged player company would make a third.
    EXPECT_EQ(texts.size(), 2u);
    EXPECT_FALSE(s.stocks.contains("HELD") || s.stock_prices.contains("LOOSE") ||
                 s.stock_hist.contains("LOOSE"));
    EXPECT_TRUE(s.dyn_stocks.contains("APEX"));
}

TEST(Week, ReclassificationMakesAHeadline) {
    rng::seed(4);
    GameState s = career();
    ASSERT_TRUE(ipo_company(s, "apex", 10.0, 0, 0.5).ok);
    ASSERT_EQ(s.dyn_stocks.at("APEX").industry, "Motorsport");
    // Written straight into the state, so cash is untouched and the new label has to come from the
    // weekly step.
    s.real_estate = {"newyork:office_park", "london:office_park", "paris:office_park",
                     "tokyo:office_park"};
    advance_week(s);
    EXPECT_EQ(s.dyn_stocks.at("APEX").industry, "Real Estate");
    EXPECT_NE(std::find(s.news.begin(), s.news.end(),
                        "Apex Racing (APEX) reclassified as a Real Estate company by the exchange"),
              s.news.end());
}

// The week values everything once, before the exchange reclassifies the company, and reuses it
// for the history: what changes after it (the label, the executive market, popularity) is not
// in the ledger. So the week ends on exactly the ledger its history shows, under the label the
// exchange would give it now.
TEST(Week, TheHistoryAndTheLabelAreTheLedgerTheWeekEndsWith) {
    rng::seed(9);
    GameState s = career();
    s.team.cash = 3'000'000'000;
    ASSERT_TRUE(ipo_company(s, "apex", 10.0, 5, 0.4).ok);
    s.stocks["VRB"] = 50000;
    s.real_estate = {"newyork:office_park", "london:office_park", "paris:loft"};
    for (const std::string& id : s.real_estate) s.re_meta[id].mult = 1.0;
    for (int week = 0; week < 30; ++week) {
        // Both changes happen before the step, so that same week's valuation must already include
        // them.
        if (week == 10) s.real_estate.push_back("tokyo:office_park");  // bought between weeks
        if (week == 20) s.stocks.erase("VRB");
        advance_week(s);
        const AssetClasses a = asset_class_values(s);
        const HistoryEntry& h = s.history.back();
        // The braces fill AssetClasses by position, so the order here must follow its declaration.
        ASSERT_EQ((AssetClasses{h.cash, h.stocks, h.re, h.biz, h.sports, h.lux, h.vent, h.motors}),
                  a)
            << week;
        ASSERT_EQ(h.nw, net_worth(s)) << week;
        ASSERT_EQ(s.dyn_stocks.at("APEX").industry, player_industry(s)) << week;
    }
}

}  // namespace
}  // namespace kestavo::economy

namespace kestavo::economy {
namespace {

// Rent, an executive's equity and the float's dividend are parts of the week's total: the toast
// names each, and its parts add up to the total it shows.
TEST(WeekToast, EveryPartOfTheTotalIsShownUnderItsOwnName) {
    rng::seed(12);
    GameState s = career();
    s.team.cash = 2'000'000'000;
    s.city = "london";
    ASSERT_TRUE(buy_real_estate(s, "london:office_small").ok);
    ASSERT_TRUE(buy_real_estate(s, "london:apts").ok);
    const auto& pool = s.exec_market.get("cfo", {});
    // Stops the test before pool.front() is called on an empty pool.
    ASSERT_FALSE(pool.empty());
    ASSERT_TRUE(staff::hire_exec(s, "cfo", pool.front(), std::nullopt, 0.02).ok);
    ASSERT_TRUE(ipo_company(s, "APEX", 10.0, 20.0, 0.25).ok);
    WeeklyReport r = advance_week(s);
    r.achievements.clear();  // their own toast would take the week's place
    EXPECT_GT(r.rent, 0);
    EXPECT_GT(r.equity, 0);
    // Wages and equity are costs held as positive amounts, hence the minus signs here and the "-$"
    // in the toast text.
    EXPECT_EQ(r.biz + r.rent + r.div + r.sponsor - r.wages - r.equity, r.total);
    const std::optional<Message> toast = press_message(s, pressed::Week{r});
    ASSERT_TRUE(toast);
    EXPECT_NE(toast->text.find(" rent $"), std::string::npos) << toast->text;
    EXPECT_NE(toast->text.find(" equity -$"), std::string::npos) << toast->text;
}

}  // namespace
}  // namespace kestavo::economy
