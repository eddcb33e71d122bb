// The long-career player, checked after every season: a car market within its segments, drivers
// who are never two, money neither pinned at the limit nor made by a listing or a dividend.

#include "support/long_career.h"

#include "support/career_invariants.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <set>
#include <string>

namespace kestavo {
namespace {

constexpr int64_t I64_MAX = std::numeric_limits<int64_t>::max();
constexpr int64_t I64_MIN = std::numeric_limits<int64_t>::min();

bool sanitized_build() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

void expect_bounded_market(const GameState& s) {
    for (const motors::MotorModel& m : motors::MOTOR_MODELS) {
        if (!motors::developed(s, m.key)) continue;
        ASSERT_LE(motors::demand(s, m.key), 25 * m.segment) << m.key;
        const auto& week = s.motors_stats.last->by_model;
        if (week && week->contains(m.key)) ASSERT_LE(week->at(m.key).demand, 25 * m.segment);
    }
}

// One name, one driver: in play, and in the records (a merged record races more rounds than
// the career has run).
void expect_distinct_drivers(const GameState& s, int64_t rounds_run) {
    std::set<std::string> names;
    for (const Driver& d : s.drivers) ASSERT_TRUE(names.insert(d.name).second) << d.name;
    for (const Driver& d : s.driver_market) ASSERT_TRUE(names.insert(d.name).second) << d.name;
    for (const AiTeam& t : s.ai_teams)
        for (const AiDriver& d : t.drivers) ASSERT_TRUE(names.insert(d.name).second) << d.name;
    for (const auto& [name, rec] : s.driver_records)
        if (!rec.retired) ASSERT_LE(rec.races, rounds_run) << name;
}

void expect_unpinned_money(const GameState& s) {
    const economy::AssetClasses a = economy::asset_class_values(s);
    for (int64_t v :
         {a.cash, a.stocks, a.re, a.biz, a.sports, a.lux, a.vent, a.motors, a.total()}) {
        ASSERT_NE(v, I64_MAX);
        ASSERT_NE(v, I64_MIN);
    }
    ASSERT_EQ(economy::net_worth(s), a.total());
}

// The player's own shares neither add to net worth nor earn a dividend: the same career
// without them is worth the same and is paid the same.
void expect_own_stake_is_no_money(const GameState& s) {
    if (s.company_ticker.empty()) return;
    GameState without = s;
    without.stocks.erase(s.company_ticker);
    ASSERT_EQ(economy::net_worth(without), economy::net_worth(s));
    const economy::FinanceReport with_stake = economy::finance_report(s);
    ASSERT_EQ(economy::finance_report(without).dividends, with_stake.dividends);
    ASSERT_GE(with_stake.float_dividends, 0);
    ASSERT_LE(with_stake.float_dividends, with_stake.emp_dividends);
}

void play(int64_t seasons) {
    career::LongCareer c(2026);
    for (int64_t season = 1; season <= seasons; ++season) {
        const OrderedMap<int64_t> earned = c.state().achievements;
        c.play_season();
        const GameState& s = c.state();
        SCOPED_TRACE("season " + std::to_string(season));
        testing::check_invariants(s, earned);
        expect_bounded_market(s);
        expect_distinct_drivers(s, racing::ROUNDS_PER_SEASON * season);
        expect_unpinned_money(s);
        expect_own_stake_is_no_money(s);
        if (::testing::Test::HasFatalFailure()) return;
    }
    const GameState& s = c.state();
    // The player reached everything the fixture promises.
    EXPECT_EQ(s.real_estate.size(), 966u);
    EXPECT_EQ(s.motor_models.size(), motors::MOTOR_MODELS.size());
    EXPECT_EQ(s.assets.size(), economy::LUXURY.size());
    EXPECT_EQ(s.businesses.size(), economy::BUSINESSES.size());
    EXPECT_EQ(s.sports_teams.size(), economy::SPORTS_TEAMS.size());
    EXPECT_FALSE(s.company_ticker.empty());
    EXPECT_EQ(c.rounds_missed(), 0);
    EXPECT_EQ(c.rounds_raced(), racing::ROUNDS_PER_SEASON * seasons);

    // Listing and going private move net worth by the cash they move, and no more.
    ASSERT_EQ(c.listings().size(), 3u);
    for (const career::ListingStep& step : c.listings()) {
        const int64_t cash = step.cash_after - step.cash_before;
        EXPECT_EQ(cash, step.what == "private" ? -step.raised : step.raised) << step.what;
        EXPECT_EQ(step.worth_after - step.worth_before, cash) << step.what;
    }
}

TEST(LongCareer, HundredSeasonsKeepTheirBounds) {
    // Under the sanitizers the full run is for KESTAVO_LONG.
    play(sanitized_build() && !std::getenv("KESTAVO_LONG") ? 30 : 100);
}

TEST(LongCareer, OneSeedPlaysOneCareer) {
    GameState a = career::long_career(3, 7);
    GameState b = career::long_career(3, 7);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == career::long_career(3, 8));
}

}  // namespace
}  // namespace kestavo
