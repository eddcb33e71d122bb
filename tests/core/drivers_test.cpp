/*
 * Follows drivers through the game: how they are rated and priced, generated with a unique name,
 * put on the market, hired, trained, renewed, promoted and released. Hiring moves an entry from
 * s.driver_market to s.drivers and releasing moves it back, so several tests check both lists
 * along with the cash. Anything random is seeded first, which makes the draws repeatable, and
 * loops over many draws or seeds check ranges instead of single values. Names are shared state: a
 * new one must differ from those on the roster, market, AI teams, standings and records.
 */
#include "rules/drivers.h"
#include "base/random.h"
#include "rules/hiring.h"
#include "rules/sim_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <unordered_set>
#include <utility>
#include <vector>

namespace kestavo::racing {
namespace {

// The salary is taken as given and need not match the market rate for the skills. Contract and
// renewal fields are left as a new Driver has them.
Driver driver(std::string name, int64_t pace, int64_t consistency, int64_t racecraft,
              int64_t salary) {
    Driver d;
    d.name = std::move(name);
    d.age = 25;
    d.pace = pace;
    d.consistency = consistency;
    d.racecraft = racecraft;
    d.salary = salary;
    return d;
}

TEST(Drivers, RatingsSalariesAndPrices) {
    EXPECT_EQ(driver_overall(driver("A B", 71, 70, 69, 0)), 70);  // 35.5 + 17.5 + 17.25 = 70.25
    // 49.5 + 24.75 + 24.5 = 98.75 comes out as 98, so the overall is cut down, not rounded.
    EXPECT_EQ(driver_overall(driver("A B", 99, 99, 98, 0)), 98);
    struct Case {
        int64_t overall;
        int64_t salary;
        int64_t train_cost;
    };
    // Training costs 150 x the overall squared: 150 x 70 x 70 = 735,000.
    const Case cases[] = {{50, 30000, 375000}, {70, 58000, 735000}, {90, 97000, 1215000}};
    for (const auto& c : cases) {
        EXPECT_EQ(market_salary(c.overall), c.salary);
        EXPECT_EQ(driver_train_cost(driver("A B", c.overall, c.overall, c.overall, 0)),
                  c.train_cost);
    }

    Driver d = driver("A B", 70, 70, 70, 58000);
    GameState s;
    // The fee is four weeks' pay, 4 x 58,000. The overload that takes the state then applies the
    // manager's trait: 10% off for Balanced, 25% off for Negotiator and nothing for Engineer.
    EXPECT_EQ(signing_fee(d), 232000);
    EXPECT_EQ(signing_fee(d, s), 208800);  // Balanced
    s.manager.trait = "Negotiator";
    EXPECT_EQ(signing_fee(d, s), 174000);
    s.manager.trait = "Engineer";
    EXPECT_EQ(signing_fee(d, s), 232000);
}

TEST(Drivers, RenewalQuotesRoundToThousandsHalfToEven) {
    GameState s;
    struct Case {
        int64_t overall;
        int64_t salary;
        int64_t quote;
    };
    // The raised salary is cut to whole dollars before it is rounded to thousands, which is what
    // makes the ties: 57,590 x 1.12 = 64,500.8 becomes 64,500 and then goes to 64,000. Rounding in
    // a single step would give 65,000.
    const Case cases[] = {
        {70, 58000, 65000},   // 1.12 x 58,000 = 64,960
        {50, 57590, 64000},   // 64,500 exactly: to the even thousand below
        {50, 58483, 66000},   // 65,500 exactly: to the even thousand above
        {90, 30000, 109000},  // the market rate 97,000 x 1.12 = 108,640 beats the salary
    };
    for (const auto& c : cases)
        EXPECT_EQ(renewal_quote(s, driver("A B", c.overall, c.overall, c.overall, c.salary)),
                  c.quote)
            << c.salary;
}

TEST(Drivers, PayRiseRoundsToHundredsHalfToEven) {
    // 58,000 x 1.04 = 60,320 and, raised twice, 62,732.8; both round down to the hundred. The ties
    // at 60,350 and 60,250 go to 604 and 602 hundreds, the even neighbours.
    EXPECT_EQ(round_to_step_half_even(58000 * 1.04, 100.0), 60300);
    EXPECT_EQ(round_to_step_half_even(58000 * std::pow(1.04, 2.0), 100.0), 62700);
    EXPECT_EQ(round_to_step_half_even(60350.0, 100.0), 60400);
    EXPECT_EQ(round_to_step_half_even(60250.0, 100.0), 60200);
    EXPECT_EQ(round_to_step_half_even(60249.99, 100.0), 60200);
}

TEST(Drivers, GenerationRespectsTheFloor) {
    rng::seed(7);
    // 30 lies below the lowest skill of 40 and 120 above the highest of 95, so both clamps are
    // reached.
    for (int64_t floor : {30, 45, 50, 86, 120}) {
        for (int i = 0; i < 200; ++i) {
            Driver d = gen_driver(floor);
            // A floor above 95 counts as 95, which forces pace to exactly 95 for a floor of 120.
            EXPECT_GE(d.pace, std::min<int64_t>(floor, 95));
            EXPECT_LE(d.pace, 95);
            // Consistency may fall up to 5 below the floor but not under 40: floor 86 allows 81,
            // floor 30 allows 40. Racecraft is held to the 40 alone.
            EXPECT_GE(d.consistency, std::max<int64_t>(40, std::min<int64_t>(floor, 95) - 5));
            EXPECT_GE(d.racecraft, 40);
            EXPECT_LE(std::max(d.consistency, d.racecraft), 95);
            EXPECT_GE(d.age, 18);
            EXPECT_LE(d.age, 38);
            EXPECT_EQ(d.salary, market_salary(driver_overall(d)));
            EXPECT_FALSE(d.contract_until.has_value());
            EXPECT_NE(d.name.find(' '), std::string::npos);
        }
    }
}

// A career whose records hold every pair of the pools but `free`.
GameState pools_taken_but(const std::set<std::string>& free) {
    GameState s;
    for (auto first : DRIVER_FIRST_NAMES)
        for (auto last : DRIVER_LAST_NAMES) {
            std::string name = std::string(first) + " " + std::string(last);
            // Sets both the key and the name field, since a record can be stored under a key that
            // differs from the name in it.
            if (!free.contains(name)) s.driver_records[name].name = name;
        }
    return s;
}

TEST(Drivers, EveryPlaceADriverLivesTakesTheName) {
    const std::string name = "Kai Berg";
    // Each entry writes the one free name into a single place, so a place that names_in_use
    // overlooked would show up under its own label.
    const std::vector<std::pair<const char*, std::function<void(GameState&)>>> places = {
        {"roster", [&](GameState& s) { s.drivers.push_back(driver(name, 60, 60, 60, 1)); }},
        {"market", [&](GameState& s) { s.driver_market.push_back(driver(name, 60, 60, 60, 1)); }},
        {"AI seat",
         [&](GameState& s) {
             s.ai_teams.emplace_back().drivers.push_back(AiDriver{.name = name});
         }},
        {"standings", [&](GameState& s) { s.standings.drivers[name] = 3; }},
        {"record", [&](GameState& s) { s.driver_records[name].name = name; }},
        {"record under another key", [&](GameState& s) { s.driver_records["old"].name = name; }},
    };
    for (const auto& [where, put] : places) {
        GameState s = pools_taken_but({name});
        put(s);
        std::unordered_set<std::string> taken = names_in_use(s);
        EXPECT_TRUE(taken.contains(name)) << where;
        rng::seed(4);
        // Every pair is taken now: a middle initial sets each newcomer apart.
        for (int i = 0; i < 40; ++i) {
            // Adds the name it returns to the set, so calls in a row cannot repeat one another;
            // the size check after the loop relies on this.
            std::string fresh = fresh_driver_name(taken);
            EXPECT_NE(fresh, name) << where;
            // In a name such as "Kai A. Berg" the dot stands two characters after the first space.
            EXPECT_EQ(fresh.find(". "), fresh.find(' ') + 2) << fresh;
        }
        EXPECT_EQ(taken.size(), names_in_use(s).size() + 40) << where;
    }
}

TEST(Drivers, GeneratedDriversNeverTakeANameInPlayOrInTheRecords) {
    // With nothing taken the draws are the plain ones: careers without a clash are unchanged.
    rng::seed(3);
    std::vector<std::string> plain;
    for (int i = 0; i < 30; ++i) plain.push_back(random_driver_name());
    // Seeding again replays the same draws. An empty set must not use up extra random numbers, or
    // later draws in the game would shift.
    rng::seed(3);
    for (const std::string& name : plain) {
        // A new set for each name, because the plain draws may repeat and a repeat must not count
        // as a clash here.
        std::unordered_set<std::string> none;
        EXPECT_EQ(fresh_driver_name(none), name);
    }

    // Two pairs left: the market takes both, then names with a middle initial, all distinct.
    const std::set<std::string> free = {"Ivan Andersson", "Luca Rossi"};
    GameState s = pools_taken_but(free);
    // Already has a middle initial, so the fallback names have to be checked against the roster
    // too.
    s.drivers.push_back(driver("Luca A. Rossi", 60, 60, 60, 1000));
    rng::seed(8);
    refresh_market(s);
    const auto first_market = s.driver_market;
    std::set<std::string> names;
    for (const Driver& d : s.driver_market) {
        EXPECT_FALSE(s.driver_records.contains(d.name)) << d.name;
        EXPECT_TRUE(names.insert(d.name).second) << d.name;
    }
    EXPECT_TRUE(names.contains("Ivan Andersson") && names.contains("Luca Rossi"));
    EXPECT_FALSE(names.contains("Luca A. Rossi"));
    rng::seed(8);
    // The names of the market being replaced must count as free again, or the same seed would now
    // lead to different names.
    refresh_market(s);
    EXPECT_EQ(s.driver_market, first_market);  // the same draws make the same names

    // The weekly churn keeps every name in play distinct.
    for (int week = 0; week < 300; ++week) {
        recycle_market(s);
        // Starts with the roster driver, so a market newcomer sharing that name fails as well.
        std::set<std::string> seen = {s.drivers[0].name};
        for (const Driver& d : s.driver_market) {
            ASSERT_TRUE(seen.insert(d.name).second) << d.name << " week " << week;
            ASSERT_FALSE(s.driver_records.contains(d.name)) << d.name;
        }
    }
}

TEST(Drivers, MarketFloorAddsScoutingStaffAndTrait) {
    GameState s;
    EXPECT_EQ(market_floor(s), 49);  // Balanced +1
    s.manager.trait = "Motivator";
    EXPECT_EQ(market_floor(s), 48);
    s.manager.trait = "Talent Scout";
    s.facilities["scout"] = 5;
    s.execs["cso"] = Executive{.name = "Nadia Iyer", .rating = 99, .salary = 392000};
    // The base is 48 and each scouting level adds 5, so level 5 brings it to 73; the trait and the
    // executive supply the other 13 together.
    EXPECT_EQ(market_floor(s), 86);
}

TEST(Drivers, HiringFillsSeatsThenTheBench) {
    GameState s;
    s.team.name = "Apex";
    s.season = 4;
    s.team.cash = 100000000;
    for (int i = 0; i < 6; ++i)
        s.driver_market.push_back(driver("D" + std::to_string(i) + " X", 60, 60, 60, 43000));
    s.driver_market.push_back(
        driver("D0 X", 70, 70, 70, 58000));  // a namesake (an old save's clash) stays
    // Leftovers from an earlier contract. Hiring has to clear them and keep the salary of 43,000,
    // not take up the old ask.
    s.driver_market[0].needs_renewal = true;
    s.driver_market[0].ask_salary = 50000;

    // The contract runs two seasons past the current one, 4 + 2 = 6. The fee is 43,000 x 4 x 0.9 =
    // 154,800.
    EXPECT_EQ(hire_driver(s, 0),
              OpResult::good("D0 X signs for Apex (RACE SEAT 1) through Season 6"));
    EXPECT_EQ(s.team.cash, 100000000 - 154800);
    ASSERT_EQ(s.driver_market.size(), 6u);
    // The namesake is still there with its own salary, so the hired driver is removed by position
    // and not by name.
    EXPECT_EQ(s.driver_market.back().salary, 58000);
    EXPECT_EQ(s.drivers[0].salary, 43000);
    EXPECT_EQ(s.drivers[0].contract_until, 6);
    EXPECT_FALSE(s.drivers[0].needs_renewal.has_value());
    EXPECT_FALSE(s.drivers[0].ask_salary.has_value());
    // Index 0 again: the market closes up after each hire and the next driver moves to the front.
    EXPECT_EQ(hire_driver(s, 0).message, "D1 X signs for Apex (RACE SEAT 2) through Season 6");
    EXPECT_EQ(hire_driver(s, 0).message,
              "D2 X signs for Apex (the reserve bench) through Season 6");
    EXPECT_EQ(hire_driver(s, 0).message,
              "D3 X signs for Apex (the reserve bench) through Season 6");

    s.team.cash = 0;  // a full roster is refused before the fee is looked at
    GameState before = s;
    EXPECT_EQ(hire_driver(s, 0), OpResult::fail("Roster full (4 drivers max)"));
    // The roster is still full here, so this message shows that the index is tested before the
    // roster size.
    EXPECT_EQ(hire_driver(s, 9), OpResult::fail("No such driver"));
    EXPECT_EQ(s, before);

    s.drivers.pop_back();
    // One dollar below the fee, with a place now open on the roster.
    s.team.cash = 154799;
    before = s;
    EXPECT_EQ(hire_driver(s, 0), OpResult::fail("Not enough cash for signing fee"));
    EXPECT_EQ(s, before);
}

TEST(Drivers, ReleasedDriversReturnToTheMarketUnchanged) {
    GameState s;
    s.team.name = "Apex";
    s.team.cash = 10000;
    Driver d = driver("Kai Berg", 80, 75, 70, 70000);
    d.contract_until = 3;
    d.needs_renewal = true;
    s.drivers = {d, driver("Leo Vidal", 60, 60, 60, 43000)};
    EXPECT_EQ(release_driver(s, 0), OpResult::good("Kai Berg released (severance paid)"));
    // Severance is 2 x 70,000 and is paid even when it pushes the cash below zero.
    EXPECT_EQ(s.team.cash, 10000 - 140000);
    ASSERT_EQ(s.driver_market.size(), 1u);
    // The whole record is compared, so the old contract and renewal flag travel with the driver;
    // they are cleared on the next hire, not on release.
    EXPECT_EQ(s.driver_market[0], d);
    EXPECT_EQ(s.drivers.size(), 1u);
    EXPECT_EQ(release_driver(s, 3), OpResult::fail("No such driver"));

    s.team.cash = 1000000;
    EXPECT_TRUE(hire_driver(s, 0).ok);
    EXPECT_EQ(s.drivers.back().salary, 70000);
    EXPECT_FALSE(s.drivers.back().needs_renewal.has_value());
}

// Severance is twice the weekly wage, worked out without wrapping for any salary an odd save holds.
TEST(Drivers, SeveranceOfAbsurdSalariesSaturates) {
    constexpr int64_t MAX = std::numeric_limits<int64_t>::max();
    constexpr int64_t MIN = std::numeric_limits<int64_t>::min();
    struct Case {
        int64_t cash, salary, after;
    };
    // With cash 0 and salary MIN / 2, severance is exactly MIN, and taking it away gives 2^63, one
    // above MAX, so the cash stops at MAX. With cash -1 the same sum lands on MAX without any
    // clamping.
    const Case cases[] = {
        {10000, 70000, -130000}, {5000000, MAX, MIN}, {5000000, MIN, MAX},
        {-1, MIN / 2, MAX},  // twice the wage is exactly the floor, which has no negation
        {0, MIN / 2, MAX},       {MIN, 1, MIN},       {MAX, -1, MAX},
    };
    for (const Case& c : cases) {
        GameState s;
        s.team.cash = c.cash;
        s.drivers = {driver("Kai Berg", 80, 75, 70, c.salary)};
        EXPECT_TRUE(release_driver(s, 0).ok);
        EXPECT_EQ(s.team.cash, c.after) << "driver " << c.cash << " / " << c.salary;

        // Firing an executive must follow the same arithmetic, so the cash is put back and the
        // same row is run again.
        s.team.cash = c.cash;
        Executive e;
        e.name = "Avery Kaplan";
        e.salary = c.salary;
        s.execs["cfo"] = e;
        EXPECT_TRUE(staff::fire_exec(s, "cfo").ok);
        EXPECT_EQ(s.team.cash, c.after) << "executive " << c.cash << " / " << c.salary;
    }
}

TEST(Drivers, PromotionSwapsWithTheDriverAbove) {
    GameState s;
    s.drivers = {driver("A A", 60, 60, 60, 1), driver("B B", 60, 60, 60, 1),
                 driver("C C", 60, 60, 60, 1)};
    // Below the list, first in it and past its end all get the same answer. The index is signed,
    // so -1 must be caught before it is used.
    for (int64_t bad : {-1, 0, 3})
        EXPECT_EQ(promote_driver(s, bad), OpResult::fail("Already at the top"));
    EXPECT_EQ(promote_driver(s, 2), OpResult::good("C C moves up the lineup"));
    EXPECT_EQ(s.drivers[1].name, "C C");
    EXPECT_EQ(s.drivers[2].name, "B B");
}

TEST(Drivers, TrainingOncePerWeekInTheWeakestSkill) {
    bool saw_rise = false, saw_flat = false;
    // A session adds one or two points depending on the draw. Twenty seeds are tried so that both
    // outcomes turn up, which the two flags confirm afterwards.
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        rng::seed(seed);
        GameState s;
        s.total_weeks = 12;
        s.team.cash = 1000000;
        s.drivers = {driver("Kai Berg", 70, 70, 70, 58000)};  // tie: pace goes first
        OpResult r = train_driver(s, 0);
        const Driver& d = s.drivers[0];
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(s.team.cash, 1000000 - 735000);
        EXPECT_EQ(d.trained_week, 12);
        // Pace 72 gives 36 + 17.5 + 17.5 = 71, a higher overall, so pay goes up by 4%. Pace 71
        // gives 70.5, which is cut to 70 and leaves the pay alone.
        if (d.pace == 72) {  // overall 70 -> 71
            saw_rise = true;
            EXPECT_EQ(d.salary, 60300);
            EXPECT_EQ(r.message,
                      "Kai Berg trains pace to 72 ($735,000) \u2014 pay rises to $60,300/wk");
        } else {
            saw_flat = true;
            EXPECT_EQ(d.pace, 71);
            EXPECT_EQ(d.salary, 58000);
            EXPECT_EQ(r.message, "Kai Berg trains pace to 71 ($735,000)");
        }
        // Plenty of cash, so the refusal that follows can only come from having trained this week.
        s.team.cash = 10000000;
        GameState before = s;
        EXPECT_EQ(train_driver(s, 0), OpResult::fail("Kai Berg already trained this week"));
        EXPECT_EQ(s, before);
        s.total_weeks = 13;
        EXPECT_TRUE(train_driver(s, 0).ok);
    }
    EXPECT_TRUE(saw_rise && saw_flat);

    GameState s;
    s.team.cash = 100000000;
    // The second driver has a single point left to gain, so a two-point session must stop at 99.
    s.drivers = {driver("Max Out", 99, 99, 99, 1), driver("Nearly", 99, 99, 98, 1),
                 driver("Poor", 60, 60, 60, 1)};
    EXPECT_EQ(train_driver(s, 0), OpResult::fail("Max Out has nothing left to learn"));
    OpResult r = train_driver(s, 1);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(s.drivers[1].racecraft, 99);
    // Searching from position 0 only tests how the message begins; the price and any pay rise
    // after it are left open.
    EXPECT_EQ(r.message.rfind("Nearly trains racecraft to 99 ", 0), 0u) << r.message;
    // One dollar under 150 x 60 x 60 = 540,000.
    s.team.cash = 539999;
    EXPECT_EQ(train_driver(s, 2), OpResult::fail("Training costs $540,000"));
}

TEST(Drivers, RenewalUsesTheFixedAskOrTheQuote) {
    GameState s;
    s.season = 5;
    Driver d = driver("Kai Berg", 70, 70, 70, 58000);
    // The contract ended a season ago, yet renewal is refused until needs_renewal is set: the flag
    // decides, not the season.
    d.contract_until = 4;
    s.drivers = {d, d};
    GameState before = s;
    EXPECT_EQ(renew_driver(s, 0), OpResult::fail("Kai Berg's contract isn't up for renewal"));
    EXPECT_EQ(renew_driver(s, 5), OpResult::fail("No such driver"));
    EXPECT_EQ(s, before);

    s.drivers[0].needs_renewal = true;
    s.drivers[0].ask_salary = 61000;
    s.drivers[1].needs_renewal = true;
    // An ask of 0 counts as no ask, so the second driver gets the quote, 58,000 x 1.12 = 64,960
    // rounded to 65,000, while the first keeps the agreed 61,000.
    s.drivers[1].ask_salary = 0;
    EXPECT_EQ(renew_driver(s, 0),
              OpResult::good("Kai Berg re-signs for $61,000/wk through Season 7"));
    EXPECT_EQ(renew_driver(s, 1),
              OpResult::good("Kai Berg re-signs for $65,000/wk through Season 7"));
    for (const Driver& r : s.drivers) {
        EXPECT_EQ(r.contract_until, 7);
        EXPECT_FALSE(r.needs_renewal.has_value());
        EXPECT_FALSE(r.ask_salary.has_value());
    }
}

TEST(Drivers, MarketRefreshAndWeeklyChurn) {
    rng::seed(21);
    GameState s;
    s.facilities["scout"] = 4;  // floor 48 + 20 + 1
    refresh_market(s);
    ASSERT_EQ(s.driver_market.size(), MARKET_SIZE);
    for (const Driver& d : s.driver_market) EXPECT_GE(d.pace, 69);

    int changed_weeks = 0;
    for (int week = 0; week < 200; ++week) {
        auto before = s.driver_market;
        recycle_market(s);
        ASSERT_EQ(s.driver_market.size(), MARKET_SIZE);
        if (s.driver_market != before) ++changed_weeks;
        // Survivors keep their order; at most two leave.
        std::size_t kept = 0;
        // Walks the old market in order and moves on in the new one at each match, so kept counts
        // the survivors at its front. A survivor out of order would end the matching early and
        // lower the count.
        for (const Driver& d : before)
            if (kept < s.driver_market.size() && s.driver_market[kept] == d) ++kept;
        EXPECT_GE(kept, MARKET_SIZE - 2);
    }
    // About 118 changed weeks are expected out of 200; the limits are wide so that the test does
    // not hang on the exact draws.
    EXPECT_GT(changed_weeks, 80);  // p = 1 - 0.55 x 0.75 ~ 0.59
    EXPECT_LT(changed_weeks, 160);

    // Above twelve the churn removes at most two a week and adds nobody.
    for (int i = 0; i < 4; ++i) s.driver_market.push_back(gen_driver());
    for (int week = 0; week < 20; ++week) {
        std::size_t n = s.driver_market.size();
        recycle_market(s);
        EXPECT_LE(s.driver_market.size(), n);
        EXPECT_GE(s.driver_market.size() + 2, n);
        EXPECT_GE(s.driver_market.size(), MARKET_SIZE);
    }
    s.driver_market.clear();
    // A single call must fill an empty market completely, not add just a weekly one or two.
    recycle_market(s);
    EXPECT_EQ(s.driver_market.size(), MARKET_SIZE);
}

}  // namespace
}  // namespace kestavo::racing
