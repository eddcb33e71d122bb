/*
 * Checks the weekly finance report, the net worth by asset class, and the step that prepares or
 * repairs a saved world. The report and net worth cases fill a bare GameState by hand and read the
 * figures straight from it. The ensure_world cases start from incomplete or old-style holdings and
 * compare the state after the call. Amounts are whole dollars, and fractions are cut off, not
 * rounded up.
 */
#include "rules/ledger.h"
#include "rules/catalogue.h"
#include "rules/stocks.h"

#include "base/random.h"

#include <gtest/gtest.h>

namespace kestavo::economy {
namespace {

// The multiplier values fit 0.7 + 0.006 per point of popularity: 32 gives 0.892. Popularity 50
// gives exactly 1, so the level 3 row shows that level's base of 2,000,000 directly.
TEST(Ledger, SponsorshipByCommercialLevelAndPopularity) {
    EXPECT_NEAR(fan_mult(32.0), 0.892, 1e-12);
    EXPECT_NEAR(fan_mult(99.0), 1.294, 1e-12);
    struct Case {
        // An empty level means the facility has no entry at all, which must earn 0 just like level
        // 0.
        std::optional<int64_t> level;
        double pop;
        int64_t sponsorship;
    };
    const Case cases[] = {
        {std::nullopt, 99.0, 0}, {0, 99.0, 0},
        {1, 32.0, 89199},  // 0.892 is a hair below in binary and the figure is truncated
        {3, 50.0, 2000000},      {5, 99.0, 45290000},
        {9, 99.0, 45290000},  // above 5 earns level 5's base
        {-2, 99.0, 0},
    };
    for (const Case& c : cases) {
        GameState s;
        if (c.level) s.facilities["commercial"] = *c.level;
        s.popularity = c.pop;
        EXPECT_EQ(finance_report(s).sponsorship, c.sponsorship) << c.level.value_or(-99);
    }
}

TEST(Ledger, ReportAddsUpAndSkipsUnknownCatalogueKeys) {
    GameState s;
    // The second key is in no catalogue; it must add nothing and not stop the report.
    s.businesses = {BUSINESSES[0].key, "no_such_business"};
    s.sports_teams = {SPORTS_TEAMS[0].key};
    s.real_estate = {"newyork:office_small"};
    s.drivers.resize(2);
    s.drivers[0].salary = 30000;
    s.drivers[1].salary = 45000;
    s.stocks["VRB"] = 1000;
    s.stock_prices["VRB"] = 100.0;
    s.motors_stats.last = MotorsWeek{};
    s.motors_stats.last->revenue = 900;
    s.motors_stats.last->cost = 300;
    s.motors_stats.last->upkeep = 200;
    s.motors_stats.last->holding = 7777;  // a cost of the week like the others
    FinanceReport r = finance_report(s);
    EXPECT_EQ(r.businesses, BUSINESSES[0].income);
    EXPECT_EQ(r.sports, SPORTS_TEAMS[0].income);
    EXPECT_EQ(r.rent, 95000);
    // 22,000 / 52 is about 423.08, which the cast cuts to 423.
    EXPECT_EQ(r.dividends, static_cast<int64_t>(1000 * 100.0 * 0.22 / 52.0));
    EXPECT_EQ(r.income, r.businesses + r.sports + r.rent + r.dividends + r.sponsorship);
    EXPECT_EQ(r.driver_wages, 75000);
    EXPECT_EQ(r.wages, r.driver_wages + r.staff_wages + r.exec_wages);
    EXPECT_EQ(r.net, r.income - r.expenses);
    // Cost and upkeep make 500, and holding brings the total to 8,277. Against revenue of 900 the
    // week nets -7,377.
    EXPECT_EQ(r.motors_cost, 500 + 7777);
    EXPECT_EQ(r.motors_net, 900 - 500 - 7777);
    // net and income leave the motors business out; only the _all figures include it.
    EXPECT_EQ(r.net_all, r.net + 900 - 500 - 7777);
    EXPECT_EQ(r.income_all, r.income + 900);
}

TEST(Ledger, NetWorthSumsTheClassesAndNegativeCashLowersIt) {
    GameState s;
    s.team.cash = -1000;
    s.stocks["VRB"] = 3;
    s.stock_prices["VRB"] = 10.5;
    s.real_estate = {"newyork:office_small"};
    s.assets = {"no_such_asset"};
    AssetClasses a = asset_class_values(s);
    EXPECT_EQ(a.cash, -1000);
    // 3 x 10.5 = 31.5, cut to 31.
    EXPECT_EQ(a.stocks, 31);
    EXPECT_EQ(a.re, 12000000);
    EXPECT_EQ(a.lux, 0);
    EXPECT_EQ(net_worth(s), a.total());
    // motors and vent are read back from the result because this test sets up neither; the point
    // is that total() adds all six classes.
    EXPECT_EQ(a.total(), -1000 + 31 + 12000000 + a.motors + a.vent);
}

TEST(Ledger, EnsureWorldFillsOnceAndRepairsOldPositions) {
    rng::seed(5);
    GameState s;
    s.real_estate = {"loft", "paris:studio"};
    s.city = "";
    s.assets = {LUXURY[0].key};
    s.stocks["VRB"] = 10;
    // Shares held at a basis of 0 get one from the listing price: 10 x 92 = 920.
    s.stock_cost["VRB"] = 0;
    s.stocks["MISSING"] = 4;  // no live price, no listing: basis 0 stays
    ensure_world(s);
    // The unlisted holding must not gain a price entry, so the count equals the catalogue's.
    EXPECT_EQ(s.stock_prices.size(), STOCKS.size());
    EXPECT_EQ(s.stock_prices.at("VRB"), 92.0);
    EXPECT_EQ(s.stock_prev.at("VRB"), 92.0);
    EXPECT_EQ(s.stock_hist.at("VRB"), std::vector<double>{92.0});
    EXPECT_EQ(s.npc_wealth.size(), TYCOONS.size());
    EXPECT_EQ(s.stock_cost.at("VRB"), 920);
    // An id without a city is taken to be in New York, while "paris:studio" already names its
    // city.
    EXPECT_EQ(s.real_estate[0], "newyork:loft");
    EXPECT_EQ(s.city, "newyork");
    EXPECT_TRUE(s.re_meta.contains("newyork:loft"));
    EXPECT_TRUE(s.lux_meta.contains(LUXURY[0].key));
    // The second call must find nothing left to fill or repair.
    GameState once = s;
    ensure_world(s);
    EXPECT_EQ(s, once);
}

// An old save's bare ids take their headquarters and value records along to the New York form.
TEST(Ledger, LegacyPropertyIdsKeepTheirHeadquartersAndValueRecords) {
    GameState s;
    s.total_weeks = 40;
    s.real_estate = {"paris:studio", "office_mid", "loft"};
    s.hq_property = "office_mid";
    const ValueRecord studio{.week = 2, .mult = 1.1}, office{.week = 3, .mult = 1.3};
    const ValueRecord bare_loft{.week = 5, .mult = 0.9}, loft{.week = 30, .mult = 1.05};
    // Covers both outcomes: office_mid has no New York record, so its own is renamed, whereas loft
    // already has one, so the bare record stays beside it.
    s.re_meta = {{"paris:studio", studio},
                 {"office_mid", office},
                 {"loft", bare_loft},
                 {"newyork:loft", loft}};
    ensure_world(s);
    EXPECT_EQ(s.hq_property, "newyork:office_mid");
    // The renamed record keeps its place; a New York record already there is not overwritten.
    EXPECT_EQ(s.re_meta.keys(), (std::vector<std::string>{"paris:studio", "newyork:office_mid",
                                                          "loft", "newyork:loft"}));
    EXPECT_EQ(s.re_meta.at("newyork:office_mid"), office);
    EXPECT_EQ(s.re_meta.at("newyork:loft"), loft);
    EXPECT_EQ(s.re_meta.at("paris:studio"), studio);
}

}  // namespace
}  // namespace kestavo::economy
