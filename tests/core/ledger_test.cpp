#include "rules/ledger.h"
#include "rules/catalogue.h"
#include "rules/normalise.h"
#include "rules/property.h"
#include "rules/stocks.h"

#include "base/money_text.h"
#include "base/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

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

// The ledger past the int64 end: holdings worth more than int64 holds, and classes that each
// fit but sum past it. The stored ledger saturates and says so; the wide worth keeps the total
// and the shares of the book right (a saturated total would give cash 43 % beside equities'
// 100 %).
TEST(Ledger, PastTheInt64EndTheLedgerSaturatesAndTheWorthStaysRight) {
    constexpr int64_t hi = std::numeric_limits<int64_t>::max();
    const struct {
        int64_t cash;
        int64_t shares;
        double price;
        long double stocks;  // the holding's worth
        bool stocks_pinned;
    } cases[] = {
        {4'000'000'000'000'000'000, 1'000'000'000'000, 2e7, 2e19L, true},
        {6'000'000'000'000'000'000, 1'000'000'000'000, 6e6, 6e18L, false},
        {-4'000'000'000'000'000'000, 1'000'000'000'000, 2e7, 2e19L, true},  // in debt
        {1'000'000, 1'000, 2.5, 2500.0L, false},                            // an early game
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cash);
        GameState s;
        s.team.cash = c.cash;
        s.stocks["VRB"] = c.shares;
        s.stock_prices["VRB"] = c.price;
        const AssetWorth w = asset_worth(s);
        const AssetClasses a = asset_class_values(s);
        EXPECT_EQ(w.stocks, c.stocks);
        EXPECT_EQ(a, w.ledger());
        EXPECT_EQ(a.cash, c.cash);
        EXPECT_EQ(a.stocks == hi, c.stocks_pinned);
        const long double total = static_cast<long double>(c.cash) + c.stocks + w.motors;
        EXPECT_EQ(w.total(), total);
        EXPECT_EQ(net_worth_wide(s), total);
        const bool past = total >= 0x1p63L;
        EXPECT_EQ(a.saturated(), past || c.stocks_pinned);
        // A class at the end holds the total there, even with a debt beside it.
        EXPECT_EQ(net_worth(s) == hi, past || c.stocks_pinned);
        EXPECT_EQ(money_short(net_worth(s)).back() == '+', past || c.stocks_pinned);

        // Shares of what is worth more than nothing: whole, none outside 0..1, debt holding none.
        const long double book =
            std::max(0.0L, static_cast<long double>(c.cash)) + c.stocks + std::max(0.0L, w.motors);
        EXPECT_DOUBLE_EQ(w.share(w.stocks), static_cast<double>(c.stocks / book));
        EXPECT_DOUBLE_EQ(w.share(w.cash), c.cash > 0 ? static_cast<double>(c.cash / book) : 0.0);
        double sum = 0;
        for (long double v : {w.cash, w.stocks, w.re, w.biz, w.sports, w.lux, w.vent, w.motors}) {
            EXPECT_GE(w.share(v), 0.0);
            EXPECT_LE(w.share(v), 1.0);
            sum += w.share(v);
        }
        EXPECT_NEAR(sum, 1.0, 1e-12);
    }
}

// The change over a span of the history, worked out wide: an entry whose figures sit at the
// int64 end tells only a bound, unless its classes each fit and add up past it.
TEST(Ledger, WorthChangeReadsTheHistoryWide) {
    constexpr int64_t hi = std::numeric_limits<int64_t>::max();
    using K = WorthChange::Kind;
    auto entry = [](int64_t nw, int64_t cash, int64_t stocks) {
        HistoryEntry e;
        e.nw = nw;
        e.cash = cash;
        e.stocks = stocks;
        return e;
    };
    const struct {
        const char* what;
        std::vector<HistoryEntry> history;
        long double now;
        K kind;
        double pct;
    } cases[] = {
        {"one entry", {entry(100, 100, 0)}, 200, K::None, 0},
        {"nothing then", {entry(0, 0, 0), entry(5, 5, 0)}, 200, K::None, 0},
        {"in debt then", {entry(-50, -50, 0), entry(5, 5, 0)}, 200, K::None, 0},
        {"a rise", {entry(400, 400, 0), entry(1, 1, 0)}, 500, K::Known, 25},
        {"a fall below zero", {entry(400, 400, 0), entry(1, 1, 0)}, -100, K::Known, -125},
        {"now past the end", {entry(1e18, 1e18, 0), entry(1, 1, 0)}, 2e19L, K::Known, 1900},
        {"then past the end, classes that fit",
         {entry(hi, 6e18, 6e18), entry(1, 1, 0)},
         1.8e19L,
         K::Known,
         50},
        {"then a class at the end", {entry(hi, 1, hi), entry(1, 1, 0)}, 1.8e19L, K::Beyond, 0},
        {"then at the end, no classes (an old save)",
         {entry(hi, 0, 0), entry(1, 1, 0)},
         1.8e19L,
         K::Beyond,
         0},
        {"now unknowable", {entry(400, 400, 0), entry(1, 1, 0)}, HUGE_VALL, K::Beyond, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const WorthChange ch = worth_change(c.history, c.now, 13);
        EXPECT_EQ(ch.kind, c.kind);
        EXPECT_DOUBLE_EQ(ch.pct, c.pct);
    }
    // The entry `weeks` before the latest, or the first of a shorter history.
    std::vector<HistoryEntry> weeks;
    for (int64_t i = 1; i <= 20; ++i) weeks.push_back(entry(i * 100, i * 100, 0));
    EXPECT_DOUBLE_EQ(worth_change(weeks, 1400, 13).pct, 100);   // against week 7's 700
    EXPECT_DOUBLE_EQ(worth_change(weeks, 1400, 40).pct, 1300);  // against week 1's 100
}

TEST(Ledger, NormaliseFillsOnceAndRepairsOldPositions) {
    rng::seed(5);
    GameState s;
    s.real_estate = {"loft", "paris:studio"};
    s.city = "";
    s.assets = {LUXURY[0].key};
    s.stocks["VRB"] = 10;
    s.stock_cost["VRB"] = 0;
    s.stocks["MISSING"] = 4;  // no live price, no listing: basis 0 stays
    normalise(s);
    EXPECT_EQ(s.stock_prices.size(), STOCKS.size());
    EXPECT_EQ(s.stock_prices.at("VRB"), 92.0);
    EXPECT_EQ(s.stock_prev.at("VRB"), 92.0);
    EXPECT_EQ(s.stock_hist.at("VRB"), std::vector<double>{92.0});
    EXPECT_EQ(s.npc_wealth.size(), TYCOONS.size());
    EXPECT_EQ(s.stock_cost.at("VRB"), 920);
    EXPECT_EQ(s.real_estate[0], "newyork:loft");
    EXPECT_EQ(s.city, "newyork");
    EXPECT_TRUE(s.re_meta.contains("newyork:loft"));
    EXPECT_TRUE(s.lux_meta.contains(LUXURY[0].key));
    GameState once = s;
    normalise(s);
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
    s.re_meta = {{"paris:studio", studio},
                 {"office_mid", office},
                 {"loft", bare_loft},
                 {"newyork:loft", loft}};
    normalise(s);
    EXPECT_EQ(s.hq_property, "newyork:office_mid");
    // The renamed record keeps its place; a New York record already there is not overwritten.
    EXPECT_EQ(s.re_meta.keys(), (std::vector<std::string>{"paris:studio", "newyork:office_mid",
                                                          "loft", "newyork:loft"}));
    EXPECT_EQ(s.re_meta.at("newyork:office_mid"), office);
    EXPECT_EQ(s.re_meta.at("newyork:loft"), loft);
    EXPECT_EQ(s.re_meta.at("paris:studio"), studio);
}

// The word-at-a-time compare reads overlapping words: every byte must still count, at every
// length around the word sizes.
TEST(Ledger, QuickTextCompareSeesEveryByte) {
    for (std::size_t n = 0; n <= 40; ++n) {
        std::string a(n, 'k');
        for (std::size_t i = 0; i < n; ++i) a[i] = static_cast<char>('a' + (i * 7) % 26);
        const std::string copy = a;
        EXPECT_TRUE(same_text(a, copy)) << n;
        EXPECT_FALSE(same_text(a, a + "x")) << n;
        EXPECT_FALSE(same_text(a + "x", a)) << n;
        for (std::size_t i = 0; i < n; ++i) {
            std::string b = a;
            b[i] = static_cast<char>(b[i] ^ 0x20);
            EXPECT_FALSE(same_text(a, b)) << n << " at " << i;
        }
    }
    // Equal text at different addresses, and a NUL inside.
    const std::string nul("london:\0studio", 14);
    EXPECT_TRUE(same_text(nul, std::string(nul)));
    EXPECT_FALSE(same_text(nul, std::string("london:\0studiO", 14)));
}

TEST(Ledger, HintedLookUpGivesWhatFindGives) {
    OrderedMap<double> m{{"VRB", 1.0}, {"NOVA", 2.0}, {"QMRH", 3.0}};
    std::size_t hint = 1;
    EXPECT_EQ(find_hinted(m, "NOVA", hint)->second, 2.0);  // at the hint
    EXPECT_EQ(hint, 1u);
    EXPECT_EQ(find_hinted(m, "QMRH", hint)->second, 3.0);  // elsewhere: found and remembered
    EXPECT_EQ(hint, 2u);
    hint = 99;
    EXPECT_EQ(find_hinted(m, "VRB", hint)->second, 1.0);  // a hint past the end
    EXPECT_EQ(hint, 0u);
    EXPECT_EQ(find_hinted(m, "NOV", hint), m.end());  // a prefix is not the key
    EXPECT_EQ(find_hinted(m, "NOVAS", hint), m.end());
    EXPECT_EQ(hint, 0u);
    m.erase("VRB");
    EXPECT_EQ(find_hinted(m, "NOVA", hint)->second, 2.0);  // everything moved down
}

// The ledger walks every kind of holding in order, remembering rows and records between walks;
// whatever changes in between, each class is still the sum of its holdings' own values.
TEST(Ledger, HoldingsAreValuedAsEachOneIsThroughEveryChange) {
    GameState s;
    s.assets = {LUXURY[3].key, LUXURY[0].key, "no_such_asset", LUXURY[9].key};
    s.businesses = {BUSINESSES[2].key, BUSINESSES[5].key};
    s.sports_teams = {SPORTS_TEAMS[1].key, SPORTS_TEAMS[0].key};
    s.lux_meta[LUXURY[9].key].mult = 1.7;  // records in another order than the holdings
    s.lux_meta[LUXURY[3].key].mult = 0.6;
    s.biz_meta[BUSINESSES[5].key].mult = 2.5;
    s.sports_meta[SPORTS_TEAMS[1].key].mult = 1.3;
    s.stocks["VRB"] = 10;
    s.stocks["NOVA"] = 5;
    s.stocks["APEX"] = 1000;  // the player's own company
    s.stocks["GONE"] = 7;     // no price and no listing
    s.stock_prices["NOVA"] = 12.25;
    s.stock_prices["APEX"] = 80.0;
    s.company_ticker = "APEX";  // VRB has no live price here: its listing's is used
    GameState other = s;
    other.assets = {LUXURY[9].key};
    other.stocks.erase("NOVA");

    auto expect_each = [](const GameState& g, const char* step) {
        const AssetClasses a = asset_class_values(g);
        int64_t lux = 0, biz = 0, sports = 0;
        for (const auto& k : g.assets) lux += asset_value(g, k);
        for (const auto& k : g.businesses) biz += biz_value(g, k);
        for (const auto& k : g.sports_teams) sports += sports_value(g, k);
        double st = 0.0;
        for (const auto& [t, n] : g.stocks)
            if (t != g.company_ticker) st += static_cast<double>(n) * live_price(g, t);
        EXPECT_EQ(a.lux, lux) << step;
        EXPECT_EQ(a.biz, biz) << step;
        EXPECT_EQ(a.sports, sports) << step;
        EXPECT_EQ(a.stocks, static_cast<int64_t>(st)) << step;
    };
    auto both = [&](const char* step) {
        expect_each(s, step);
        expect_each(other, step);
    };
    both("as bought");
    std::swap(s.assets[0], s.assets[3]);
    s.businesses[1] = BUSINESSES[7].key;
    s.sports_teams.pop_back();
    both("changed in place");
    s.stock_prices.erase("NOVA");
    s.stock_prices["VRB"] = 101.5;
    s.stock_prices["NOVA"] = 13.0;  // back, at the end
    s.company_ticker.clear();
    both("prices moved");
    s.stocks.erase("VRB");
    both("sold");
}

// For a read-only call right after the ledger was worked out: this state answers the pinned
// ledger, any other state its own, and the pin goes with its scope.
TEST(Ledger, APinnedLedgerAnswersOnlyForItsStateAndScope) {
    GameState s;
    s.team.cash = 1000;
    GameState t = s;
    t.team.cash = 5;
    AssetClasses known = asset_class_values(s);
    known.re = 777;
    {
        const LedgerPin pin(s, known);
        EXPECT_EQ(asset_class_values(s), known);
        EXPECT_EQ(net_worth(s), known.total());
        EXPECT_EQ(net_worth(t), 5);
        EXPECT_EQ(net_worth(GameState(s)), 1000);  // a copy is another state
        {
            AssetClasses inner = known;
            inner.cash = 1;
            const LedgerPin nested(t, inner);
            EXPECT_EQ(net_worth(t), inner.total());
            EXPECT_EQ(net_worth(s), 1000);  // the innermost pin is the one in force
        }
        EXPECT_EQ(net_worth(t), 5);
        EXPECT_EQ(asset_class_values(s), known);
    }
    EXPECT_EQ(net_worth(s), 1000);
}

}  // namespace
}  // namespace kestavo::economy
