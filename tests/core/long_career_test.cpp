// The long-career player, checked after every season: a car market within its segments, drivers
// who are never two, money neither pinned at the limit nor made by a listing or a dividend; and
// on to two hundred seasons, where the holdings pass what int64 holds, every figure the ledger
// reports saying so rather than showing a pinned number.

#include "support/long_career.h"
#include "support/sanitized.h"

#include "support/career_invariants.h"

#include "base/money_text.h"
#include "rules/giving.h"
#include "rules/listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <string>

namespace kestavo {
namespace {

constexpr int64_t I64_MAX = std::numeric_limits<int64_t>::max();
constexpr int64_t I64_MIN = std::numeric_limits<int64_t>::min();

using kestavo::testing::sanitized_build;

void expect_bounded_market(const GameState& s) {
    for (const motors::MotorModel& m : motors::MOTOR_MODELS) {
        if (!motors::developed(s, m.key)) continue;
        ASSERT_LE(motors::demand(s, m.key), 25 * m.segment) << m.key;
        const auto& week = s.motors_stats.last->by_model;
        if (week && week->contains(m.key)) {
            ASSERT_LE(week->at(m.key).demand, 25 * m.segment);
        }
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
        if (!rec.retired) {
            ASSERT_LE(rec.races, rounds_run) << name;
        }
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

// Whether `narrow` is `wide` saturated into int64 (in range, to within `slack` dollars of
// truncation and a double's rounding): a figure at an int64 end only where the worth is there.
void expect_saturated_from(int64_t narrow, long double wide, long double slack, const char* what) {
    const bool past = wide >= 0x1p63L - 1 || wide <= -0x1p63L;
    ASSERT_EQ(money_over_range(narrow), past) << what << " " << static_cast<double>(wide);
    if (!past) {
        ASSERT_LE(std::fabs(static_cast<long double>(narrow) - wide),
                  slack + std::fabs(wide) * 0x1p-50L)
            << what;
    }
    // What the screens write for it.
    ASSERT_EQ(money_short(narrow).back() == '+', past) << what << " " << money_short(narrow);
}

// Every figure the ledger reports after a season: each class and the net worth saturated only
// where the unsaturated worth is past the int64 end (and then flagged), cash never there,
// allocation shares within 0..100 % adding up to 100 %, the rich list in order of whole worth,
// the quarter's change finite and of the sign of the change itself, no share count pinned, and
// the week's statement within range. Returns whether the net worth was past the end.
bool expect_figures_tell_the_truth(const GameState& s) {
    const economy::AssetWorth w = economy::asset_worth(s);
    const economy::AssetClasses a = economy::asset_class_values(s);
    EXPECT_EQ(a, w.ledger());
    // Cash is stored: at an end it would have lost money.
    EXPECT_FALSE(money_over_range(s.team.cash)) << s.team.cash;
    const struct {
        int64_t narrow;
        long double wide;
        const char* what;
    } classes[] = {{a.cash, w.cash, "cash"}, {a.stocks, w.stocks, "stocks"}, {a.re, w.re, "re"},
                   {a.biz, w.biz, "biz"},    {a.sports, w.sports, "sports"}, {a.lux, w.lux, "lux"},
                   {a.vent, w.vent, "vent"}, {a.motors, w.motors, "motors"}};
    bool class_past = false;
    for (const auto& c : classes) {
        expect_saturated_from(c.narrow, c.wide, 1, c.what);
        class_past = class_past || money_over_range(c.narrow);
    }
    const int64_t nw = economy::net_worth(s);
    EXPECT_EQ(nw, a.total());
    if (!class_past) expect_saturated_from(nw, w.total(), 8, "net worth");
    const bool past = money_over_range(nw);
    EXPECT_EQ(a.saturated(), past);
    if (class_past) {
        EXPECT_TRUE(past);
    }

    double shares = 0;
    for (const auto& c : classes) {
        const double share = w.share(c.wide);
        EXPECT_GE(share, 0.0) << c.what;
        EXPECT_LE(share, 1.0) << c.what;
        shares += share;
    }
    if (w.book() > 0) {
        EXPECT_NEAR(shares, 1.0, 1e-9);
    }

    const std::vector<economy::RichRow> rich = economy::rich_list(s);
    const auto me = std::find_if(rich.begin(), rich.end(),
                                 [](const economy::RichRow& r) { return r.is_player; });
    EXPECT_NE(me, rich.end());
    if (me != rich.end()) {
        EXPECT_EQ(me->worth, nw);
        EXPECT_NEAR(static_cast<double>(me->wide), static_cast<double>(w.total()),
                    past ? static_cast<double>(w.total()) * 1e-12 : 8.0);
    }
    for (const economy::RichRow& row : rich) {
        if (row.is_player) continue;
        // A fortune and a founder stake in the whole cap, however large.
        const economy::TycoonHolding* h = economy::tycoon_stake(row.name);
        const long double whole =
            static_cast<long double>(s.npc_wealth.get(row.name, 0.0)) +
            (h ? static_cast<long double>(h->fraction) * economy::market_cap_wide(s, h->ticker)
               : 0.0L);
        expect_saturated_from(row.worth, whole, 3, row.name.c_str());
    }
    for (std::size_t i = 1; i < rich.size(); ++i) {
        EXPECT_GE(rich[i - 1].wide, rich[i].wide) << rich[i].name;
        EXPECT_TRUE(rich[i - 1].worth >= rich[i].worth) << rich[i].name;
    }
    EXPECT_EQ(economy::player_tops_rich_list(s), rich.front().is_player);

    const economy::WorthChange q = economy::worth_change(s.history, w.total(), 13);
    const HistoryEntry& then = s.history[s.history.size() > 13 ? s.history.size() - 14 : 0];
    if (q.kind == economy::WorthChange::Kind::Known) {
        EXPECT_TRUE(std::isfinite(q.pct)) << q.pct;
        const long double past_nw = wide_sum({then.cash, then.stocks, then.re, then.biz,
                                              then.sports, then.lux, then.vent, then.motors});
        const long double change = w.total() - past_nw;
        // Within a dollar's rounding the sign is that of the change itself.
        if (std::fabs(static_cast<double>(change)) > 8) {
            EXPECT_EQ(q.pct > 0, change > 0);
        }
    } else if (q.kind == economy::WorthChange::Kind::Beyond) {
        // Only an entry that holds a bound leaves the change untold.
        EXPECT_TRUE(money_over_range(then.nw));
    }

    const int64_t valuation = economy::company_valuation(s);
    EXPECT_EQ(money_over_range(valuation), static_cast<double>(w.total()) * 0.6 >= 0x1p63)
        << valuation;

    for (const auto& [ticker, shares_held] : s.stocks)
        EXPECT_FALSE(money_over_range(shares_held)) << ticker;
    for (const auto& [ticker, listing] : s.dyn_stocks) {
        EXPECT_FALSE(money_over_range(listing.float_)) << ticker;
        EXPECT_FALSE(money_over_range(listing.shares_out)) << ticker;
    }

    const economy::FinanceReport r = economy::finance_report(s);
    for (int64_t v : {r.income_all, r.expenses_all, r.net_all, r.dividends, r.emp_dividends})
        EXPECT_FALSE(money_over_range(v)) << v;
    return past;
}

// Two hundred seasons under KESTAVO_LONG, a fast forty always: the holdings pass the int64 end
// near season 133, and from then on the figures say so.
TEST(LongCareer, EveryFigureTellsTheTruthForTwoHundredSeasons) {
    const int64_t seasons = std::getenv("KESTAVO_LONG") ? 200 : 40;
    career::LongCareer c(2026);
    int64_t first_past = 0;
    for (int64_t season = 1; season <= seasons; ++season) {
        c.play_season();
        SCOPED_TRACE("season " + std::to_string(season));
        const bool past = expect_figures_tell_the_truth(c.state());
        if (past && !first_past) first_past = season;
        if (::testing::Test::HasFailure()) return;
    }
    // The long run does reach the end, and stays past it once there.
    if (seasons == 200) {
        EXPECT_GT(first_past, 100);
        EXPECT_TRUE(money_over_range(economy::net_worth(c.state())));
    }
}

TEST(LongCareer, OneSeedPlaysOneCareer) {
    GameState a = career::long_career(3, 7);
    GameState b = career::long_career(3, 7);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == career::long_career(3, 8));
}

}  // namespace
}  // namespace kestavo
