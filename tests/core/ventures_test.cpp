/*
 * Tests startup investments from the first offer to the end of a holding. Offers are drawn into a
 * market, funding one turns it into a holding, and weekly advances then raise rounds, close the
 * company down or list it on the stock market under a newly made ticker. Small cases use a fixed
 * holding with round figures, while the random parts are checked over many draws against limits
 * and shares. The generator is shared, so tests that draw seed it first to be repeatable.
 */
#include "rules/ventures.h"
#include "base/money_text.h"
#include "base/random.h"
#include "rules/normalise.h"
#include "rules/stocks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace kestavo;
using namespace kestavo::ventures;

namespace {

// The figures agree with each other: a stake of 0.1 in a valuation of 10,000,000 is worth the
// 1,000,000 invested, so gains and losses start from zero. Every holding gets the same id, so a
// test that needs to tell two apart must change one.
VentureHolding holding(const char* tier, int64_t weeks, const char* status = "Private") {
    VentureHolding v;
    v.id = "v123456";
    v.name = "NovaLabs";
    v.sector = "AI";
    v.tier = tier;
    v.ask = 1000000;
    v.stake = 0.1;
    v.valuation = 10000000;
    v.entry_val = 10000000;
    v.invested = 1000000;
    v.status = status;
    v.weeks = weeks;
    v.peak = 10000000;
    return v;
}

}  // namespace

// Halves go to the even digit: 1500 and 2500 both give $2K. Millions and billions keep one
// decimal, and a minus sign stands before the dollar sign.
TEST(Ventures, MoneyText) {
    struct Case {
        double amount;
        const char* text;
    } cases[] = {{950, "$950"},     {999, "$999"},       {1500, "$2K"},      {2500, "$2K"},
                 {250000, "$250K"}, {1500000, "$1.5M"},  {2500000, "$2.5M"}, {2000000000, "$2.0B"},
                 {0, "$0"},         {-1500000, "-$1.5M"}};
    for (const Case& c : cases) EXPECT_EQ(money_brief(c.amount), c.text) << c.amount;
}

TEST(Ventures, OffersFollowTheirTier) {
    rng::seed(1);
    std::map<std::string, int> tiers;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        VentureOffer o = gen_startup();
        ++tiers[o.tier];
        ASSERT_EQ(o.id.size(), 7u);
        ASSERT_EQ(o.id[0], 'v');
        int64_t num = std::stoll(o.id.substr(1));
        ASSERT_TRUE(num >= 100000 && num <= 999999);
        // The stake is a whole number of thousandths. The valuation is worked out from the rounded
        // stake, so the two agree exactly.
        ASSERT_EQ(o.stake, std::round(o.stake * 1000) / 1000);
        // The valuation is the price divided by the share it buys, with the fraction cut off:
        // 1,000,000 for 0.08 makes 12,500,000. A new offer has the same figure as its entry value.
        ASSERT_EQ(o.valuation, static_cast<int64_t>(static_cast<double>(o.ask) / o.stake));
        ASSERT_EQ(o.entry_val, o.valuation);
        ASSERT_EQ(o.name.find(' '), std::string::npos);
        if (o.tier == "Seed") {
            ASSERT_TRUE(o.stake >= 0.08 && o.stake <= 0.2);
            ASSERT_TRUE(o.ask == 250000 || o.ask == 500000 || o.ask == 1000000 || o.ask == 2000000);
        } else if (o.tier == "Series A") {
            ASSERT_TRUE(o.stake >= 0.05 && o.stake <= 0.12);
            ASSERT_TRUE(o.ask == 3000000 || o.ask == 5000000 || o.ask == 8000000);
        } else {
            ASSERT_EQ(o.tier, "Series B");
            ASSERT_TRUE(o.stake >= 0.03 && o.stake <= 0.08);
            ASSERT_TRUE(o.ask == 12000000 || o.ask == 20000000 || o.ask == 35000000);
        }
    }
    // With 20,000 draws the share of a tier varies by about 0.0035 at most as a standard
    // deviation, so the margin of 0.02 is wide enough for chance but not for a wrong weight.
    EXPECT_NEAR(tiers["Seed"] / double(n), 0.5, 0.02);
    EXPECT_NEAR(tiers["Series A"] / double(n), 0.3, 0.02);
    EXPECT_NEAR(tiers["Series B"] / double(n), 0.2, 0.02);
}

TEST(Ventures, ValuesAndChances) {
    VentureHolding v = holding("Seed", 0);
    // A private stake is worth 70% of its share: 0.1 x 10,000,000 x 0.7. Once the status is
    // "IPO'd" it counts in full, and a failed one counts nothing whatever its valuation.
    EXPECT_EQ(holding_value(v), 700000);
    v.status = "IPO'd";
    EXPECT_EQ(holding_value(v), 1000000);
    v.status = "Failed";
    EXPECT_EQ(holding_value(v), 0);
    v.valuation = 25000000;
    // The multiple is the valuation over the entry value, 25,000,000 / 10,000,000, and does not
    // look at the status. An entry value of zero gives 0.0 instead of a division by zero.
    EXPECT_DOUBLE_EQ(multiple(v), 2.5);
    v.entry_val = 0;
    EXPECT_EQ(multiple(v), 0.0);

    // The chance is zero before the tier's maturity of 16, 12 or 9 weeks, then grows by 0.005 a
    // week: a Seed holding has 0.035 at week 16 and 0.055 at week 20. By week 200 that would be
    // 0.955, so the limit of 0.5 applies.
    struct Case {
        const char* tier;
        int64_t weeks;
        double chance;
    } cases[] = {
        {"Seed", 15, 0.0},      {"Seed", 16, 0.035},    {"Seed", 20, 0.055},
        {"Seed", 200, 0.5},     {"Series A", 11, 0.0},  {"Series A", 12, 0.045},
        {"Series B", 8, 0.0},   {"Series B", 9, 0.055}, {"Series B", 10, 0.06},
        {"Series B", 500, 0.5},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ipo_chance(holding(c.tier, c.weeks)), c.chance, 1e-12) << c.tier << c.weeks;
    // A holding that is no longer private cannot list again, however old it is.
    EXPECT_EQ(ipo_chance(holding("Seed", 100, "IPO'd")), 0.0);

    GameState s;
    s.ventures = {holding("Seed", 0), holding("Seed", 0, "IPO'd"), holding("Seed", 0, "Failed")};
    // 700,000 for the private stake, 1,000,000 for the listed one and nothing for the failed one.
    EXPECT_EQ(portfolio_value(s), 1700000);
}

TEST(Ventures, InvestAndSell) {
    rng::seed(2);
    GameState s;
    economy::normalise(s);
    ASSERT_EQ(s.venture_market.size(), MARKET_SIZE);
    auto market = s.venture_market;
    economy::normalise(s);
    EXPECT_EQ(s.venture_market, market);  // a full market is left alone

    // A copy, because funding removes the offer from the market and the checks below still need
    // its figures.
    VentureOffer o = s.venture_market[1];
    // One short of the price, then the exact price: the first must change nothing, the second must
    // succeed and leave zero.
    s.team.cash = o.ask - 1;
    EXPECT_EQ(invest(s, o), (OpResult{false, "Not enough cash to fund this round"}));
    EXPECT_EQ(s.venture_market.size(), 4u);
    s.team.cash = o.ask;
    EXPECT_EQ(invest(s, o),
              (OpResult{true, "Funded " + o.name + " for " + money_brief(double(o.ask))}));
    EXPECT_EQ(s.team.cash, 0);
    EXPECT_EQ(s.venture_market.size(), 3u);
    ASSERT_EQ(s.ventures.size(), 1u);
    const VentureHolding& h = s.ventures[0];
    EXPECT_EQ(h.invested, o.ask);
    EXPECT_EQ(h.status, "Private");
    EXPECT_EQ(h.weeks, 0);
    // The peak starts at the valuation paid for, so it never begins below the holding's current
    // worth.
    EXPECT_EQ(h.peak, o.valuation);

    // Straight after funding a private stake fetches 70% of its share of the valuation.
    const int64_t back = static_cast<int64_t>(
        static_cast<double>(static_cast<int64_t>(o.stake * o.valuation)) * 0.7);
    EXPECT_EQ(sell_venture(s, "nope"), (OpResult{false, "Not found"}));
    // The expected amount is cut to a whole number twice, once for the share and once after the
    // 70%. Doing it once could differ by one from the amount paid.
    OpResult r = sell_venture(s, o.id);
    EXPECT_TRUE(r.ok);
    // A sale is told in the form every sale toast takes.
    EXPECT_EQ(r.message, "Sold stake in " + o.name + " for " + money_compact(back) + " (-" +
                             money_compact(o.ask - back) + ")");
    EXPECT_EQ(s.team.cash, back);
    EXPECT_TRUE(s.ventures.empty());

    s.ventures = {holding("Seed", 30, "IPO'd"), holding("Seed", 30, "Failed")};
    // Both holdings come with the same id, and a sale finds its holding by id.
    s.ventures[1].id = "v2";
    s.team.cash = 0;
    // Writing off a failed holding returns false because no money comes in, yet the holding is
    // still removed, as the empty list at the end shows.
    EXPECT_EQ(sell_venture(s, "v2"), (OpResult{false, "Wrote off NovaLabs — total loss"}));
    EXPECT_EQ(sell_venture(s, "v123456"), (OpResult{true, "Cashed out NovaLabs for $1.0M (+$0)"}));
    EXPECT_EQ(s.team.cash, 1000000);
    EXPECT_TRUE(s.ventures.empty());
}

// Funding rounds thins the market; funding the last one restocks it with fresh offers at once,
// as signing the last free driver restocks the driver market.
TEST(Ventures, FundingTheLastOfferRestocksTheMarket) {
    rng::seed(3);
    GameState s;
    economy::normalise(s);
    s.team.cash = 1'000'000'000;
    // Counts the offers that should remain after each funding, down to one. Until then the market
    // only shrinks and is not topped up.
    for (std::size_t left = MARKET_SIZE - 1; left > 0; --left) {
        ASSERT_TRUE(invest(s, s.venture_market.back()).ok);
        EXPECT_EQ(s.venture_market.size(), left);
    }
    // Taking the last offer must bring the market back to full size within the same call. The
    // fresh offers may not reuse an id that is already held, or they could not be funded.
    ASSERT_TRUE(invest(s, s.venture_market.front()).ok);
    ASSERT_EQ(s.venture_market.size(), MARKET_SIZE);
    ASSERT_EQ(s.ventures.size(), MARKET_SIZE);
    for (const VentureOffer& o : s.venture_market)
        for (const VentureHolding& h : s.ventures) EXPECT_NE(o.id, h.id) << o.name;
}

TEST(Ventures, MakeTickerFallbacks) {
    rng::seed(9);
    GameState s;
    // The ticker is the first four letters in capitals. Other characters are dropped first, so
    // "Ab-c!" leaves three letters, which are enough.
    EXPECT_EQ(make_ticker(s, "HelixBio"), "HELI");
    EXPECT_EQ(make_ticker(s, "Kite"), "KITE");
    EXPECT_EQ(make_ticker(s, "Ab-c!"), "ABC");
    // NOVA is a built-in: the first three letters and a digit.
    std::string t = make_ticker(s, "NovaLabs");
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t.substr(0, 3), "NOV");
    EXPECT_TRUE(t[3] >= '1' && t[3] <= '9');
    // An earlier listing of the same name start blocks it too.
    s.dyn_stocks["HELI"] = Listing{};
    EXPECT_EQ(make_ticker(s, "HelixAI").substr(0, 3), "HEL");
    // Every digit taken: "IPO" and a number.
    for (int d = 1; d <= 9; ++d) s.dyn_stocks["HEL" + std::to_string(d)] = Listing{};
    t = make_ticker(s, "HelixAI");
    ASSERT_EQ(t.size(), 5u);
    // The last resort has two digits, from 10 to 99, so the ticker is five characters long.
    EXPECT_EQ(t.substr(0, 3), "IPO");
    int n = std::stoi(t.substr(3));
    EXPECT_TRUE(n >= 10 && n <= 99);
    // Too few letters for a four-letter ticker go straight to the digit tries.
    t = make_ticker(s, "X9");
    // Only one letter is left of "X9", as the digit is dropped. The result is that letter and one
    // digit.
    EXPECT_EQ(t.substr(0, 1), "X");
    EXPECT_EQ(t.size(), 2u);
}

// The last-resort "IPO" tickers are checked like the others: a listed or priced ticker is never
// reused.
TEST(Ventures, IpoFallbackNeverReusesATicker) {
    GameState s;
    s.dyn_stocks["ABC"] = Listing{};
    // The plain ticker and its nine digit forms are all taken, which forces every call below into
    // the "IPO" numbers.
    for (int d = 1; d <= 9; ++d) s.dyn_stocks["ABC" + std::to_string(d)] = Listing{};
    for (int n = 10; n <= 99; ++n)
        if (n != 57 && n != 12) s.dyn_stocks["IPO" + std::to_string(n)] = Listing{};
    // IPO12 has no listing, so a check of the listings alone would hand it out. IPO57 is then the
    // only number left.
    s.stock_prices["IPO12"] = 30.0;  // a price left without its listing
    // Several seeds give different first picks, and each must still end at the one free number.
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        rng::seed(seed);
        EXPECT_EQ(make_ticker(s, "Abc"), "IPO57") << seed;
    }
    // With every "IPO" number gone the ticker is still a fresh one.
    s.dyn_stocks["IPO57"] = Listing{};
    rng::seed(1);
    const std::string t = make_ticker(s, "Abc");
    EXPECT_EQ(t.size(), 5u);
    // A new ticker must be absent from the listings, the prices and the built-in stocks alike.
    EXPECT_FALSE(s.dyn_stocks.contains(t) || s.stock_prices.contains(t) ||
                 economy::builtin_listing(t))
        << t;
}

TEST(Ventures, ListingShape) {
    rng::seed(4);
    for (int i = 0; i < 300; ++i) {
        // A new state for each round keeps ZENI free, so the ticker is the same every time.
        GameState s;
        VentureHolding v = holding("Series B", 40);
        v.name = "ZenithCompute";
        // The range starts at 1 so that some companies may be worth less than a single share. The
        // lower limit of one share then matters: a valuation of 20 at a price of 40 would
        // otherwise give none.
        v.valuation = rng::randint(1, 2000000000);
        // Alternates between a small and a large stake, so the player's part is tried at both
        // ends.
        v.stake = i % 2 ? 0.03 : 0.9;
        // A single round without a sector, to see the industry fall back to "Startup".
        if (i == 7) v.sector.clear();
        double price = 0;
        int64_t shares = 0;
        std::string t = list_on_market(s, v, &price, &shares);
        ASSERT_EQ(t, "ZENI");
        const Listing& l = s.dyn_stocks.at(t);
        ASSERT_TRUE(price >= 24 && price <= 140);
        ASSERT_EQ(price, std::round(price * 100) / 100);
        // The number of shares is the valuation divided by the price, cut to a whole number and at
        // least one.
        const int64_t total =
            std::max<int64_t>(1, static_cast<int64_t>(double(v.valuation) / price));
        ASSERT_EQ(l.float_, total);
        ASSERT_EQ(l.shares_out, total);
        // The player's part is computed from the valuation and not from the rounded total. It is
        // at least one share and never more than exist.
        ASSERT_EQ(
            shares,
            std::min(total, std::max<int64_t>(
                                1, static_cast<int64_t>(v.stake * double(v.valuation) / price))));
        ASSERT_EQ(s.stocks.at(t), shares);
        // The cost is the money once invested and not the market value, so the gain made while
        // private shows up as profit on the stock.
        ASSERT_EQ(s.stock_cost.at(t), v.invested);
        ASSERT_EQ(l.price, price);
        ASSERT_EQ(l.yield, 0.0);
        ASSERT_TRUE(l.ipo.value_or(false));
        ASSERT_FALSE(l.player.has_value());
        ASSERT_EQ(l.weeks, 0);
        ASSERT_TRUE(*l.growth >= 0.001 && *l.growth <= 0.005);
        ASSERT_TRUE(l.pe >= 35 && l.pe <= 90);
        ASSERT_EQ(l.industry, i == 7 ? "Startup" : "AI");
        // Price, previous price and history all begin with the same value, so the first day shows
        // no change.
        ASSERT_EQ(s.stock_prices.at(t), price);
        ASSERT_EQ(s.stock_prev.at(t), price);
        ASSERT_EQ(s.stock_hist.at(t), std::vector<double>{price});
        // The float is the whole company: what the player lacks is on the market.
        ASSERT_EQ(economy::stock_available(s, t), total - shares);
    }
}

TEST(Ventures, AdvanceLifecycle) {
    rng::seed(77);
    GameState s;
    s.team.cash = 0;
    for (int i = 0; i < 40; ++i) {
        // Spreads the holdings over the three tiers, as each has its own path to a listing.
        VentureHolding v = holding(i % 3 == 0 ? "Seed" : i % 3 == 1 ? "Series A" : "Series B", 0);
        v.id = std::string(1, 'v') + std::to_string(100000 + i);
        // The two cycles of 24 and 16 repeat together only after 48 steps, so the 40 names are all
        // different.
        v.name = std::string(PREFIXES[i % 24]) + SUFFIXES[i % 16];
        s.ventures.push_back(v);
    }
    s.ventures.push_back(holding("Seed", 3, "IPO'd"));  // old-save statuses never move
    // Given its own id so that it can be recognised after the others have gone.
    s.ventures.back().id = "vold";
    int listed = 0, shut = 0, rounds = 0;
    std::vector<int64_t> listed_weeks;
    for (int week = 0; week < 300; ++week) {
        std::vector<int64_t> weeks_before;
        for (const auto& v : s.ventures) weeks_before.push_back(v.weeks);
        auto events = texts_of(advance(s));
        EXPECT_LE(s.news.size(), 8u);
        EXPECT_LE(s.venture_market.size(), MARKET_SIZE);
        EXPECT_GE(s.venture_market.size(), 1u);  // advance refills an emptied market first
        // Outcomes are counted from the event texts, so a change of wording in the rules has to be
        // made here too.
        for (const auto& e : events) {
            if (e.rfind("IPO! ", 0) == 0) ++listed;
            if (e.find("has SHUT DOWN — your stake is written off") != std::string::npos) ++shut;
            if (e.find(" round at ") != std::string::npos) ++rounds;
        }
        for (const auto& v : s.ventures) {
            ASSERT_GE(v.valuation, 1);
            ASSERT_GE(v.peak, 1);
            if (v.status == "Private") {
                ASSERT_LT(v.weeks, 400);
            }
        }
    }
    // Each of the 40 private holdings must end exactly once, by a listing or a shutdown, within
    // the 300 weeks.
    EXPECT_EQ(listed + shut, 40);
    EXPECT_GT(listed, 0);
    EXPECT_GT(shut, 0);
    EXPECT_GT(rounds, 0);
    // Ended holdings leave the list. The one with the old status remains, and its week count has
    // not moved from 3.
    ASSERT_EQ(s.ventures.size(), 1u);
    EXPECT_EQ(s.ventures[0].id, "vold");
    EXPECT_EQ(s.ventures[0].weeks, 3);
    // Every listing is a holding of the player, costed at the money invested.
    int ipo_listings = 0;
    for (const auto& [t, l] : s.dyn_stocks) {
        ASSERT_TRUE(l.ipo.value_or(false));
        ++ipo_listings;
        // The cost stays at the original 1,000,000 even for a company that raised further rounds
        // or lost value before listing.
        EXPECT_EQ(s.stock_cost.at(t), 1000000);
    }
    // Equal counts also show that no two companies were given the same ticker, since the second
    // would have replaced the first in the map.
    EXPECT_EQ(ipo_listings, listed);
}

TEST(Ventures, NoListingBeforeMaturity) {
    rng::seed(123);
    // A holding lists no earlier than the maturity of the tier it has in that week, a round
    // raised that same week counting already.
    std::map<std::string, int> earliest = {{"Seed", 1000}, {"Series A", 1000}, {"Series B", 1000}};
    // Many short runs are needed because a listing in its first possible week is rare: a Seed
    // holding has a chance of only 0.035 at week 16. The starting value of 1000 lies beyond the 60
    // weeks and means that no listing was seen.
    for (int trial = 0; trial < 3000; ++trial) {
        GameState s;
        // One offer keeps the market from being empty, so advance has no need to refill it first.
        s.venture_market = {gen_startup()};
        s.ventures = {holding("Seed", 0)};
        std::string tier = "Seed";
        for (int week = 1; week <= 60 && !s.ventures.empty(); ++week) {
            // The texts are read in the order they happened. A round raised in the same week
            // changes the tier before the listing is recorded, so the listing counts for the new
            // tier.
            for (const auto& e : texts_of(advance(s))) {
                if (e.find("raises its Series A round") != std::string::npos) tier = "Series A";
                if (e.find("raises its Series B round") != std::string::npos) tier = "Series B";
                if (e.rfind("IPO! ", 0) == 0) earliest[tier] = std::min(earliest[tier], week);
            }
        }
    }
    // Seed must reach its maturity week exactly, which shows both that nothing lists earlier and
    // that week 16 itself is allowed. The later tiers get only a lower limit, as a holding has to
    // raise a round before it can list there.
    EXPECT_EQ(earliest["Seed"], 16);
    EXPECT_GE(earliest["Series A"], 12);
    EXPECT_GE(earliest["Series B"], 9);
    // Shows that some Series A holding did list; otherwise the lower limit above would hold
    // without testing anything.
    EXPECT_LT(earliest["Series A"], 1000);
}
