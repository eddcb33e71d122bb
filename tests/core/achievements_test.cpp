/*
 * Runs check on small game states and compares two results: the titles it returns, which are those
 * earned by that call, and s.achievements, which maps each earned id to the week it was earned.
 * The tests change a few fields of a prepared state and call check again on the same state, so
 * what was earned earlier carries over. Order matters because titles come back in table order.
 */
#include "rules/achievements.h"
#include "rules/catalogue.h"
#include "rules/ledger.h"
#include "rules/normalise.h"

#include <gtest/gtest.h>

namespace kestavo::achievements {
namespace {

// Holds 5,000,000 in cash and is normalised, which earns nothing by itself, so whatever check
// reports later comes from the test's own change.
GameState fresh() {
    GameState s;
    s.team.cash = 5000000;
    economy::normalise(s);
    return s;
}

TEST(Achievements, TableOrderAndIds) {
    ASSERT_EQ(ACHIEVEMENTS.size(), 28u);
    EXPECT_EQ(ACHIEVEMENTS.front().id, "first_toy");
    EXPECT_EQ(ACHIEVEMENTS[13].id, "nw_1b");
    EXPECT_EQ(ACHIEVEMENTS[14].id, "nw_100b");
    EXPECT_EQ(ACHIEVEMENTS.back().id, "scrap_1");
}

TEST(Achievements, EarnedOnceWithTheWeekAndNeverLost) {
    GameState s = fresh();
    EXPECT_TRUE(check(s).empty());
    s.assets.push_back(economy::LUXURY[0].key);
    s.total_weeks = 7;
    EXPECT_EQ(check(s), std::vector<std::string>{"Business Expense"});
    EXPECT_EQ(s.achievements.at("first_toy"), 7);
    s.assets.clear();
    // The asset is gone and the week has moved on, yet the entry must stay at 7: neither losing
    // the cause nor checking again may rewrite it.
    s.total_weeks = 8;
    EXPECT_TRUE(check(s).empty());
    EXPECT_EQ(s.achievements.at("first_toy"), 7);
}

TEST(Achievements, SeveralInOneWeekComeInTableOrder) {
    GameState s = fresh();
    s.team.cash = 150000000000;
    s.total_donated = 1;
    s.cars_scrapped = 1;
    auto titles = check(s);
    // Other titles may sit between the third and the last, so just the ends of the list are
    // pinned. The assertion stops the test before it could index past a shorter list.
    ASSERT_GE(titles.size(), 4u);
    EXPECT_EQ(titles[0], "Three Comma Club");
    EXPECT_EQ(titles[1], "Decacorn Rancher");
    EXPECT_EQ(titles[2], "Signature Gift");
    EXPECT_EQ(titles.back(), "Ship of Theseus");
}

// The week hands over the net worth it has just worked out; every wealth condition goes by it.
TEST(Achievements, AGivenNetWorthIsTheOneTheWealthConditionsSee) {
    // The cash stays at 5,000,000, so a title for two billion can come from the argument alone.
    GameState s = fresh();
    GameState given = s;
    // Dravmir is worth far more than two billion.
    EXPECT_EQ(check(given, 2'000'000'000), std::vector<std::string>{"Three Comma Club"});

    s.team.cash = 2'000'000'000;
    check(s);
    EXPECT_EQ(s.achievements, given.achievements);

    GameState top = fresh();
    check(top, INT64_MAX);
    EXPECT_TRUE(top.achievements.contains("nw_100b"));
    EXPECT_TRUE(top.achievements.contains("richest"));
}

TEST(Achievements, Measures) {
    GameState s = fresh();
    // Two properties in one city count once; eight cities earn cities_8.
    s.real_estate = {"paris:loft", "paris:studio"};
    check(s);
    EXPECT_FALSE(s.achievements.contains("cities_8"));
    // Paris and these seven make eight cities but nine properties, one short of props_10.
    for (const char* c : {"newyork", "london", "tokyo", "dubai", "singapore", "sydney", "berlin"})
        s.real_estate.push_back(std::string(c) + ":studio");
    check(s);
    EXPECT_TRUE(s.achievements.contains("cities_8"));
    EXPECT_FALSE(s.achievements.contains("props_10"));

    RaceHistoryEntry won;
    won.winner_team = s.team.name;
    RaceHistoryEntry lost;
    lost.winner_team = "Somebody Else";
    s.race_history = {lost, won};
    s.constructor_titles[s.team.name] = 4;
    check(s);
    EXPECT_TRUE(s.achievements.contains("win_1"));
    EXPECT_FALSE(s.achievements.contains("win_25"));
    EXPECT_FALSE(s.achievements.contains("cups_5"));
    EXPECT_FALSE(s.achievements.contains("whale"));
    EXPECT_FALSE(s.achievements.contains("div_10m"));
}

}  // namespace
}  // namespace kestavo::achievements
