/*
 * Checks the stock market rules: the built-in tables, the figures derived from a ticker, buying
 * and selling, share splits and the weekly price step. Tests start from listed_state, or from an
 * empty GameState with one listing, and overwrite single prices or holdings so that each expected
 * figure can be worked out by hand. Listings in dyn_stocks take precedence over the built-in
 * table, and a split stores its changed listing there. The price tests draw from the global random
 * generator, so they seed it first and their results depend on the order of the draws.
 */
#include "base/random.h"
#include "rules/stocks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

using namespace kestavo;
using namespace kestavo::economy;

namespace {

// The live-market fields a career gets on its first entry.
GameState listed_state() {
    // Previous price and history start out equal to the live price, with one history point per
    // ticker. Prices matter most: move_prices only touches tickers that have a live one.
    GameState s;
    for (const StockRow& row : STOCKS) {
        s.stock_prices[row.ticker] = row.price;
        s.stock_prev[row.ticker] = row.price;
        s.stock_hist[row.ticker] = {row.price};
    }
    return s;
}

}  // namespace

TEST(EconomyStocks, Tables) {
    // A set, so that the count of 39 at the end also proves that no ticker is listed twice.
    std::set<std::string> tickers;
    for (const StockRow& row : STOCKS) {
        tickers.insert(row.ticker);
        EXPECT_LE(std::string(row.ticker).size(), 5u);
        EXPECT_EQ(row.always_up, std::string(row.ticker) == "VRB");
        // Every built-in industry has a sector of its own.
        EXPECT_NE(sector_of(row.industry), std::string(row.industry)) << row.industry;
    }
    EXPECT_EQ(tickers.size(), 39u);
    EXPECT_EQ(std::string(STOCKS.front().ticker), "VRB");
    EXPECT_EQ(std::string(STOCKS.back().ticker), "QMRH");
    EXPECT_GE(builtin_listing("MRB")->price, SPLIT_PRICE);
    // The holdings refer to the other tables by text alone, so a misspelt ticker or tycoon would
    // compile; this loop looks up both ends of each row.
    for (const TycoonHolding& h : TYCOON_HOLDINGS) {
        EXPECT_NE(builtin_listing(h.ticker), nullptr) << h.ticker;
        bool in_cast = false;
        for (const TycoonRow& t : TYCOONS) in_cast |= std::string(t.name) == h.tycoon;
        EXPECT_TRUE(in_cast) << h.tycoon;
    }
    EXPECT_EQ(TYCOONS.front().fortune, 284000000000);
    EXPECT_EQ(std::string(stake_holder("QMRH")->tycoon), "Orvastel");
    // Not every stock has a tycoon behind it, so callers must expect a null pointer here.
    EXPECT_EQ(stake_holder("TOB"), nullptr);
}

TEST(EconomyStocks, SectorOf) {
    struct Case {
        const char* industry;
        const char* sector;
    } cases[] = {
        {"EV & Autos", "AUTOMOTIVE"},
        {"Shipping & Logistics", "TRANSPORT"},
        {"Space Tech", "AEROSPACE & DEFENSE"},
        {"Sports & Media", "MEDIA & SPORT"},
        {"Startup", "STARTUP"},
        {"", "OTHER"},
        {"Motorsport", "MOTORSPORT"},
        {"Chemicals", "MATERIALS"},
    };
    // An empty industry becomes OTHER instead of an empty heading, and "Startup" and "Motorsport"
    // come back as their own name in capitals.
    for (const Case& c : cases) EXPECT_EQ(sector_of(c.industry), c.sector) << c.industry;
}

TEST(EconomyStocks, Queries) {
    GameState s = listed_state();
    EXPECT_EQ(stock_meta(s, "NOVA").name, "NovaDrive Motors");
    // An unknown ticker yields a listing with an empty name, not an error, so the name is what
    // tells the two apart.
    EXPECT_EQ(stock_meta(s, "NOPE").name, "");
    s.stock_prices["NOVA"] = 240;
    EXPECT_DOUBLE_EQ(*stock_pe(s, "NOVA"), 176.0);
    EXPECT_EQ(market_cap(s, "NOVA"), 3200000000LL * 240);
    EXPECT_FALSE(stock_pe(s, "NOPE"));

    // A listing without shares_out is valued on its float; one without a live price at its
    // listing price.
    Listing l;
    l.name = "Float Only";
    l.price = 10;
    l.float_ = 1000;
    l.pe = 20;
    s.dyn_stocks["FLT"] = l;
    // No shares_out and no live price: 1,000 shares of float at the listing price of 10 make
    // 10,000.
    EXPECT_EQ(market_cap(s, "FLT"), 10000);
    EXPECT_DOUBLE_EQ(*stock_pe(s, "FLT"), 20.0);

    s.stocks["TOB"] = 100;
    s.stock_cost["TOB"] = 20000;
    s.stock_prices["TOB"] = 250.5;
    // The fraction of the price counts: 100 x 250.5 is 25,050. Against a cost of 20,000 that is a
    // gain of 5,050, or 25.25 percent, while the dividend is cut to whole dollars.
    EXPECT_EQ(stock_value(s, "TOB"), 25050);
    EXPECT_EQ(stock_weekly_div(s, "TOB"), 40);  // 25050 x 0.085 / 52 = 40.9
    EXPECT_DOUBLE_EQ(avg_cost(s, "TOB"), 200.0);
    auto [pl, pct] = position_pl(s, "TOB");
    EXPECT_EQ(pl, 5050);
    EXPECT_DOUBLE_EQ(pct, 25.25);
    // What the player already holds is taken off the float.
    EXPECT_EQ(stock_available(s, "TOB"), 72000000 - 100);
    EXPECT_EQ(position_pl(s, "VRB"), (std::pair<int64_t, double>{0, 0.0}));
    EXPECT_EQ(avg_cost(s, "VRB"), 0.0);
    // A position that cost nothing has no meaningful percentage; the result is 0 instead of a
    // division by zero.
    s.stock_cost["TOB"] = 0;
    EXPECT_EQ(position_pl(s, "TOB").second, 0.0);

    // all_stocks: a shadowed built-in keeps its place, new listings go last.
    s.dyn_stocks["NOVA"] = stock_meta(s, "NOVA");
    s.dyn_stocks["NOVA"].price = 60;
    auto all = all_stocks(s);
    // 39 built-ins plus FLT. NOVA now exists in both places but counts once, and it keeps index 1
    // although FLT entered dyn_stocks before it.
    EXPECT_EQ(all.size(), 40u);
    EXPECT_EQ(all.keys()[1], "NOVA");
    EXPECT_EQ(all.at("NOVA").price, 60);
    EXPECT_EQ(all.keys().back(), "FLT");

    s.npc_wealth["Dravmir"] = 1;
    // The stake is 58 percent of the market cap of VRB; the fortune of 1 set above plays no part
    // in it. A tycoon without a holding gets 0.
    EXPECT_EQ(tycoon_stake_value(s, "Dravmir"),
              sat_i64(0.58 * static_cast<double>(market_cap(s, "VRB"))));
    EXPECT_EQ(tycoon_stake_value(s, "Hans Gruber-Stein"), 0);
}

TEST(EconomyStocks, BuyChecksInOrder) {
    GameState s = listed_state();
    Listing small;
    small.name = "Tiny Float";
    small.price = 10;
    small.float_ = 1000;
    s.dyn_stocks["TNY"] = small;
    s.stock_prices["TNY"] = 10.5;
    s.team.cash = 10500;

    EXPECT_EQ(buy_stock(s, "TNY", 0), (OpResult{false, "Enter a share amount"}));
    // 1,001 shares would cost 10,510.50, more than the cash at hand as well, so the message shows
    // that supply is checked before cash.
    EXPECT_EQ(buy_stock(s, "TNY", 1001), (OpResult{false, "Only 1,000 shares available"}));
    // One dollar below the 1,000 x 10.5 that the order costs. The refusal must not leave an empty
    // position behind either.
    s.team.cash = 10499;
    EXPECT_EQ(buy_stock(s, "TNY", 1000), (OpResult{false, "Need $10,500 — not enough cash"}));
    EXPECT_TRUE(s.stocks.empty());
    s.team.cash = 10500;
    // The message shows the price in whole dollars, but the charge uses the full 10.5, as the
    // recorded cost of 10,500 confirms.
    EXPECT_EQ(buy_stock(s, "TNY", 1000), (OpResult{true, "Bought 1,000 TNY @ $10"}));
    EXPECT_EQ(s.team.cash, 0);
    EXPECT_EQ(s.stocks.at("TNY"), 1000);
    EXPECT_EQ(s.stock_cost.at("TNY"), 10500);
    s.team.cash = 1000000;
    EXPECT_EQ(buy_stock(s, "TNY", 1), (OpResult{false, "No shares left on the market"}));
    // The float is sold out by now, yet the answer concerns the amount: that check comes first.
    EXPECT_EQ(buy_stock(s, "TNY", -5), (OpResult{false, "Enter a share amount"}));
    // An unknown ticker has no float to sell.
    EXPECT_EQ(buy_stock(s, "ZZZZ", 1), (OpResult{false, "No shares left on the market"}));
    EXPECT_EQ(s.team.cash, 1000000);
}

TEST(EconomyStocks, SellKeepsAverageAndBooksGain) {
    GameState s = listed_state();
    EXPECT_EQ(sell_stock(s, "TOB", 10), (OpResult{false, "No shares owned"}));
    s.stocks["TOB"] = 300;
    s.stock_cost["TOB"] = 63000;  // 210 a share
    s.team.cash = 0;
    EXPECT_EQ(sell_stock(s, "TOB", 0), (OpResult{false, "Enter a share amount"}));

    s.stock_prices["TOB"] = 250;
    // The shares leave at their average cost: 25,000 received less 100 x 210 is a gain of 4,000,
    // and 42,000 of cost stays with the other 200 shares.
    EXPECT_EQ(sell_stock(s, "TOB", 100), (OpResult{true, "Sold 100 TOB for $25,000 (+$4,000)"}));
    EXPECT_EQ(s.stocks.at("TOB"), 200);
    EXPECT_EQ(s.stock_cost.at("TOB"), 42000);
    EXPECT_DOUBLE_EQ(avg_cost(s, "TOB"), 210.0);
    EXPECT_EQ(s.realized_pl, 4000);

    // Selling more than held sells everything and forgets the position.
    s.stock_prices["TOB"] = 200;
    // The order is cut to the 200 held: 40,000 less the remaining 42,000 is a loss of 2,000, which
    // brings the running total down from 4,000 to 2,000.
    EXPECT_EQ(sell_stock(s, "TOB", 1000000),
              (OpResult{true, "Sold 200 TOB for $40,000 (-$2,000)"}));
    EXPECT_FALSE(s.stocks.contains("TOB"));
    EXPECT_FALSE(s.stock_cost.contains("TOB"));
    EXPECT_EQ(s.realized_pl, 2000);
    EXPECT_EQ(s.team.cash, 65000);

    // A partial sale keeps the average up to whole-dollar truncation.
    s.stocks["BNK"] = 3;
    s.stock_cost["BNK"] = 100;
    sell_stock(s, "BNK", 1);
    EXPECT_EQ(s.stock_cost.at("BNK"), 67);  // 100 - truncate(33.33)
}

TEST(EconomyStocks, SplitRatios) {
    struct Case {
        double price;
        int64_t n;
    } cases[] = {{1650, 8}, {4510, 20},  {1600, 7},  {2150, 10},
                 {1, 2},    {99999, 20}, {2530, 12}, {2970, 14}};
    // The expected counts fit the price over 220, rounded and kept between 2 and 20: 1,600 / 220
    // is 7.27 and gives 7, 2,150 / 220 is 9.77 and gives 10, while 1 and 99,999 land on the two
    // limits.
    for (const Case& c : cases) EXPECT_EQ(split_ratio(c.price), c.n) << c.price;
}

TEST(EconomyStocks, SplitKeepsValueContinuous) {
    GameState s = listed_state();
    s.stock_prices["MRB"] = 1650;
    s.stock_prev["MRB"] = 1600;
    s.stock_hist["MRB"] = {1600.0, 1650.0, 1617.0};
    s.stocks["MRB"] = 10;
    s.stock_cost["MRB"] = 16000;
    // Read before the split, which changes the price, the share counts and the listing together.
    // Value, cap and P/E must come out the same: 10 x 1,650 and 80 x 206.25 are both 16,500.
    const int64_t value = stock_value(s, "MRB");
    const int64_t cap = market_cap(s, "MRB");
    const double pe = *stock_pe(s, "MRB");
    const double avg = avg_cost(s, "MRB");

    std::string h = stock_split(s, "MRB");
    EXPECT_EQ(h, "STOCK SPLIT: Morimoto Robotics (MRB) splits 8-for-1 — price resets to $206");
    EXPECT_EQ(s.news.front(), h);
    EXPECT_EQ(s.stocks.at("MRB"), 80);
    // The total paid does not change, only the number of shares it is spread over, so the average
    // falls from 1,600 to 200.
    EXPECT_EQ(s.stock_cost.at("MRB"), 16000);
    EXPECT_EQ(stock_value(s, "MRB"), value);
    EXPECT_EQ(market_cap(s, "MRB"), cap);
    EXPECT_DOUBLE_EQ(*stock_pe(s, "MRB"), pe);
    EXPECT_DOUBLE_EQ(avg_cost(s, "MRB"), avg / 8);
    // The previous price and the whole history are divided too; otherwise the chart and the weekly
    // change would show a crash that never took place.
    EXPECT_DOUBLE_EQ(s.stock_prev.at("MRB"), 200.0);
    EXPECT_EQ(s.stock_hist.at("MRB"), (std::vector<double>{200.0, 206.25, 202.125}));
    const Listing& l = s.dyn_stocks.at("MRB");
    EXPECT_EQ(l.float_, 18000000 * 8);
    EXPECT_EQ(l.shares_out, 240000000 * 8);
    // The listing price is scaled from its own 2,150, not from the live 1,650. Growth is a rate,
    // so it stays as it was.
    EXPECT_DOUBLE_EQ(l.price, 2150.0 / 8);
    EXPECT_EQ(l.growth, 0.0016);

    // The flagship keeps its flag through a split; a listing without shares_out takes its float.
    s.stock_prices["VRB"] = 4510;
    stock_split(s, "VRB");
    EXPECT_TRUE(s.dyn_stocks.at("VRB").always_up.value_or(false));
    Listing bare;
    bare.name = "Bare";
    bare.float_ = 500;
    s.dyn_stocks["BARE"] = bare;
    s.stock_prices["BARE"] = 2000;
    EXPECT_EQ(stock_split(s, "BARE"),
              "STOCK SPLIT: Bare (BARE) splits 9-for-1 — price resets to $222");
    // With no shares_out the float of 500 is used, and 9-for-1 makes that 4,500.
    EXPECT_EQ(s.dyn_stocks.at("BARE").shares_out, 4500);
    EXPECT_DOUBLE_EQ(s.dyn_stocks.at("BARE").price, 2000.0 / 9);  // the live price stood in
}

TEST(EconomyStocks, PriceStepRules) {
    rng::seed(11);
    GameState s = listed_state();
    // A crash-sized mood every week: the flagship ignores it, the rest stop at 1.0.
    for (int w = 0; w < 200; ++w) {
        // A copy, because move_prices overwrites the live prices in place.
        OrderedMap<double> before = s.stock_prices;
        move_prices(s, -0.5);
        EXPECT_GT(s.stock_prices.at("VRB"), before.at("VRB"));
        for (const auto& [t, p] : s.stock_prices) ASSERT_GE(p, 1.0) << t;
    }
    EXPECT_EQ(s.stock_prices.at("NOVA"), 1.0);
    for (const auto& [t, h] : s.stock_hist) {
        EXPECT_EQ(h.size(), PRICE_HISTORY_LEN) << t;
        // The history keeps three decimals while the live price keeps its full precision, so the
        // two agree only after rounding.
        EXPECT_EQ(h.back(), round_to(s.stock_prices.at(t), 3));
    }
    // Only tickers with a live price move.
    s.stock_prices.erase("TOB");
    // The history is erased as well, so that a point added for a ticker without a price would
    // bring the entry back and be noticed.
    s.stock_hist.erase("TOB");
    move_prices(s, 0.0);
    EXPECT_FALSE(s.stock_hist.contains("TOB"));
}

TEST(EconomyStocks, VolatilityFollowsGrowth) {
    // Mean and spread of one week's move: growth g, deviation 0.008 + 2.2 g within [0.008, 0.032]
    // (the rare crash or jump adds about 0.000208 to the variance).
    struct Case {
        double growth;
        double sigma;
    } cases[] = {{0.0, 0.008}, {0.0035, 0.0157}, {0.008, 0.0256}, {0.02, 0.032}};
    rng::seed(5);
    for (const Case& c : cases) {
        // A fresh state per case, with T as its only listing, so that no other ticker or earlier
        // price enters the sample.
        GameState s;
        Listing l;
        l.name = "T";
        l.price = 100;
        l.growth = c.growth;
        s.dyn_stocks["T"] = l;
        double sum = 0, sq = 0;
        const int n = 40000;
        for (int i = 0; i < n; ++i) {
            // Put back to 100 before each step, which makes the 40,000 moves separate samples of
            // one week instead of one long walk.
            s.stock_prices["T"] = 100.0;
            move_prices(s, 0.0);
            double d = s.stock_prices.at("T") / 100.0 - 1.0;
            sum += d;
            sq += d * d;
        }
        double mean = sum / n, sd = std::sqrt(sq / n - mean * mean);
        EXPECT_NEAR(mean, c.growth, 0.0012) << c.growth;
        // Variances add, deviations do not. For zero growth this is sqrt(0.000064 + 0.000208),
        // about 0.0165, so there the rare jumps account for more of the spread than the weekly
        // noise. At growth 0.02 the formula would give 0.052 and the cap holds it at 0.032.
        EXPECT_NEAR(sd, std::sqrt(c.sigma * c.sigma + 0.000208), 0.001) << c.growth;
    }
}

TEST(EconomyStocks, LongRunStaysBoundedWithSplits) {
    rng::seed(20261215);
    GameState s = listed_state();
    for (const StockRow& row : STOCKS) s.stocks[row.ticker] = 1000;
    for (int week = 0; week < 5000; ++week) {
        const double flagship = s.stock_prices.at("VRB");
        double r = rng::random();
        double mood = r < 0.05   ? rng::uniform(-0.055, -0.02)
                      : r > 0.95 ? rng::uniform(0.015, 0.04)
                                 : 0.0;
        // Has to come before the move, or the previous price would equal the new one.
        s.stock_prev = s.stock_prices;
        move_prices(s, mood);
        // Compared before the splits below, because a split lowers the price of the flagship on
        // purpose.
        ASSERT_GE(s.stock_prices.at("VRB"), flagship) << week;
        for (const auto& t : s.stock_prices.keys())
            if (s.stock_prices.at(t) >= SPLIT_PRICE && rng::random() < SPLIT_CHANCE)
                stock_split(s, t);
        // Each split puts a headline at the front, so cutting at the back drops the oldest and
        // keeps the list short over 5,000 weeks.
        if (s.news.size() > 8) s.news.resize(8);
        for (const auto& [t, p] : s.stock_prices) {
            ASSERT_TRUE(std::isfinite(p)) << t;
            ASSERT_GE(p, 1.0) << t;
            ASSERT_LE(s.stock_hist.at(t).size(), PRICE_HISTORY_LEN);
            // A count that wrapped past the int64 range could turn up as a negative cap, float or
            // holding, which is what these lower bounds look for.
            ASSERT_GE(market_cap(s, t), 0) << t;
            ASSERT_GE(stock_meta(s, t).float_, 0) << t;
            ASSERT_GE(s.stocks.at(t), 0) << t;
        }
    }
    // Fast growers split again and again; their counts saturate rather than wrap.
    EXPECT_TRUE(s.dyn_stocks.contains("NOVA"));
    EXPECT_GT(stock_meta(s, "NOVA").shares_out, 3200000000LL);
}

// A split waits while any count it multiplies would leave int64: the ledger could not count the
// shares and the split would take them away.
TEST(EconomyStocks, SplitFitsOnlyWhileEveryCountStaysCountable) {
    // At 8-for-1 the limit is hi / 8, which is 2^60 - 1: times 8 that is 2^63 - 8 and still fits,
    // while one share more gives 2^63, one past the largest int64.
    constexpr int64_t hi = std::numeric_limits<int64_t>::max();
    const struct {
        int64_t float_, shares_out, held;
        bool fits;
    } cases[] = {
        {18000000, 240000000, 10, true},
        {hi / 8, 240000000, 10, true},  // 8-for-1 at 1650 reaches the end exactly
        {hi / 8 + 1, 240000000, 10, false},
        {18000000, hi / 8 + 1, 10, false},
        {18000000, 240000000, hi / 8 + 1, false},
        {18000000, 0, 10, true},  // no shares out: the float stands in, as in the split
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.float_);
        GameState s = listed_state();
        // Starts from the built-in listing and replaces only the two counts, so each case differs
        // from a normal split in a single number.
        Listing l = stock_meta(s, "MRB");
        l.float_ = c.float_;
        l.shares_out = c.shares_out;
        s.dyn_stocks["MRB"] = l;
        s.stock_prices["MRB"] = 1650;  // 8-for-1
        s.stocks["MRB"] = c.held;
        EXPECT_EQ(split_fits(s, "MRB"), c.fits);
    }
}

TEST(EconomyStocks, SaturatesInsteadOfOverflowing) {
    GameState s = listed_state();
    Listing l = stock_meta(s, "VRB");
    // The float, the shares out and the holding are set to a third, a half and a quarter of the
    // range, so a split at this price carries each of them past the end.
    l.float_ = std::numeric_limits<int64_t>::max() / 3;
    l.shares_out = std::numeric_limits<int64_t>::max() / 2;
    s.dyn_stocks["VRB"] = l;
    s.stock_prices["VRB"] = 4400;
    s.stocks["VRB"] = std::numeric_limits<int64_t>::max() / 4;
    EXPECT_EQ(market_cap(s, "VRB"), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(stock_value(s, "VRB"), std::numeric_limits<int64_t>::max());
    // Called without asking split_fits first: the split still goes through, and each count stops
    // at the maximum instead of wrapping.
    stock_split(s, "VRB");
    EXPECT_EQ(s.dyn_stocks.at("VRB").float_, std::numeric_limits<int64_t>::max());
    EXPECT_EQ(s.dyn_stocks.at("VRB").shares_out, std::numeric_limits<int64_t>::max());
    EXPECT_EQ(s.stocks.at("VRB"), std::numeric_limits<int64_t>::max());
    // A stake in a cap past the end is past it too, not a share of the saturated cap.
    EXPECT_EQ(tycoon_stake_value(s, "Dravmir"), std::numeric_limits<int64_t>::max());
    // Half a dollar times 2^63 - 1 shares comes to 2^62 in double precision, so nothing is clamped
    // and the plain 58 percent applies again.
    s.stock_prices["VRB"] = 0.5;  // a cap of 2^62, within range: the stake as ever
    EXPECT_EQ(tycoon_stake_value(s, "Dravmir"), sat_i64(0.58 * 4611686018427387904.0));
}
