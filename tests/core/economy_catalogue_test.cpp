/*
 * Checks the fixed tables for luxury goods, businesses and sports clubs, and the buying and
 * selling of what they list. A purchase takes the price from the cash, puts the key on an owned
 * list and starts a value record; the record's multiplier then scales the catalogue price, and a
 * sale pays that value and removes both. The three shelves follow the same rules, so one test runs
 * them all through function and member pointers.
 */
#include "rules/catalogue.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace kestavo;
using namespace kestavo::economy;

TEST(EconomyCatalogue, Tables) {
    std::map<std::string, int> by_cat;
    std::set<std::string> keys;
    for (const LuxuryItem& item : LUXURY) {
        ++by_cat[item.cat];
        keys.insert(item.key);
        EXPECT_GT(std::string(item.desc).size(), 10u) << item.key;
        EXPECT_GT(item.price, 0);
    }
    // The category counts below also add up to 64 items, so no two items share a key.
    EXPECT_EQ(keys.size(), 64u);
    EXPECT_EQ(by_cat, (std::map<std::string, int>{{"ESTATE", 18},
                                                  {"PLANE", 10},
                                                  {"BOAT", 9},
                                                  {"CAR", 8},
                                                  {"ART", 8},
                                                  {"WATCH", 6},
                                                  {"BIKE", 5}}));
    EXPECT_STREQ(find_luxury("boat_giga")->desc,
                 "One of the largest afloat — a private island at sea.");
    EXPECT_EQ(find_luxury("est_versailles")->price, 340000000);
    EXPECT_EQ(BUSINESSES.size(), 40u);
    EXPECT_EQ(find_business("sovereign")->income, 480000000);
    for (const SportsTeam& club : SPORTS_TEAMS)
        EXPECT_NE(find_stage(club.stage), nullptr) << club.key;
    EXPECT_STREQ(stage_of_club("esports").stage, "HYPER GROWTH");
    EXPECT_STREQ(stage_of_club("curling").stage, "MEDIUM GROWTH");
}

TEST(EconomyCatalogue, BuyAndSellEachShelf) {
    // Holds one shelf's functions and, as pointers to members, the owned list and value records of
    // GameState that they work on.
    struct Shelf {
        OpResult (*buy)(GameState&, std::string_view);
        OpResult (*sell)(GameState&, std::string_view);
        int64_t (*value)(const GameState&, std::string_view);
        const char* key;
        int64_t price;
        const char* bought;
        std::vector<std::string> GameState::*owned;
        OrderedMap<ValueRecord> GameState::*meta;
    } shelves[] = {
        {buy_asset, sell_asset, asset_value, "watch_chrono", 45000,
         "Purchased Steel Sports Chronograph", &GameState::assets, &GameState::lux_meta},
        {buy_business, sell_business, biz_value, "food_truck", 250000,
         "Acquired Taco Rocket Food Truck", &GameState::businesses, &GameState::biz_meta},
        {buy_sports_team, sell_sports_team, sports_value, "esports", 45000000,
         "You now own Apex Esports Org!", &GameState::sports_teams, &GameState::sports_meta},
    };
    for (const Shelf& sh : shelves) {
        SCOPED_TRACE(sh.key);
        GameState s;
        s.total_weeks = 7;
        s.team.cash = sh.price - 1;
        EXPECT_EQ(sh.value(s, sh.key), sh.price);  // not held: worth its price
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(sh.buy(s, sh.key), (OpResult{false, "Not enough cash"}));
        EXPECT_EQ(sh.sell(s, sh.key), (OpResult{false, "Not owned"}));
        s.team.cash = sh.price;
        EXPECT_EQ(sh.buy(s, sh.key), (OpResult{true, sh.bought}));
        EXPECT_EQ(s.team.cash, 0);
        EXPECT_EQ((s.*sh.owned), std::vector<std::string>{sh.key});
        EXPECT_EQ((s.*sh.meta).at(sh.key).week, 7);
        // Owned beats cash in the check order.
        EXPECT_EQ(sh.buy(s, sh.key), (OpResult{false, "Already owned"}));

        // Sold in the week of purchase: the price back, no gain clause.
        GameState same = s;
        // Selling from a copy leaves the purchase in s for the sale with a gain below.
        OpResult r = sh.sell(same, sh.key);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.message.find('('), std::string::npos) << r.message;
        EXPECT_EQ(same.team.cash, sh.price);
        EXPECT_TRUE((same.*sh.owned).empty());
        EXPECT_FALSE((same.*sh.meta).contains(sh.key));

        (s.*sh.meta).at(sh.key).mult = 1.5;
        // 45,000 x 1.5 = 67,500 for the watch, so its sale has a gain of 22,500 to report.
        EXPECT_EQ(sh.value(s, sh.key), sh.price * 3 / 2);
        r = sh.sell(s, sh.key);
        EXPECT_NE(r.message.find(" (+$"), std::string::npos) << r.message;
    }
    GameState fresh;
    EXPECT_EQ(buy_asset(fresh, "yacht_x"), (OpResult{false, "Unknown item"}));
}

TEST(EconomyCatalogue, SaleMessages) {
    GameState s;
    s.team.cash = 0;
    s.sports_teams = {"esports"};
    // The product falls a tiny fraction short of 44,000,000 and is cut to whole dollars. Rounding
    // to millions happens in the text alone, so the sale still reads $44.0M and the loss of
    // 1,000,001 reads $1.0M.
    s.sports_meta["esports"].mult = 44.0 / 45.0 - 1e-12;  // worth 43,999,999
    EXPECT_EQ(sell_sports_team(s, "esports"),
              (OpResult{true, "Sold Apex Esports Org for $44.0M (-$1.0M)"}));
    s.sports_teams = {"rugby"};
    s.sports_meta["rugby"].mult = 58.5 / 60.0;
    EXPECT_EQ(sell_sports_team(s, "rugby"),
              (OpResult{true, "Sold Thunder Rugby Union for $58.5M (-$1.5M)"}));
    s.assets = {"watch_gold"};
    // At six times the price the gain is five times the price; sale and gain are rounded
    // separately for the text.
    s.lux_meta["watch_gold"].mult = 6.0;
    EXPECT_EQ(sell_asset(s, "watch_gold"),
              (OpResult{true, "Sold Gold Perpetual Calendar for $1.4M (+$1.2M)"}));
    // A holding whose key left the catalogue sells for nothing under its key.
    s.businesses = {"zeppelin"};
    // Ownership is decided by the list in the state, not by the catalogue, so such a holding can
    // still be cleared out.
    EXPECT_EQ(sell_business(s, "zeppelin"), (OpResult{true, "Sold zeppelin for $0"}));
    EXPECT_TRUE(s.businesses.empty());
}
