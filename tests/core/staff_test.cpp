/*
 * Checks the staff rules in two groups. The first sets head counts, tiers, training levels and
 * executives by hand in a GameState and compares the bonuses, discounts, wages and dividends
 * computed from them with worked numbers. The second runs the operations that change the state:
 * filling in missing maps, refilling candidate pools, cycling pay tiers and training. Refused
 * operations are compared with a copy of the state taken beforehand, so a refusal has to leave
 * everything as it was. Where candidates are drawn and their figures checked, the generator is
 * seeded first.
 */
#include "rules/staff.h"
#include "base/random.h"
#include "rules/normalise.h"

#include <gtest/gtest.h>

namespace kestavo::staff {
namespace {

// Rating alone drives the role effects, so most callers leave salary and equity at their defaults.
// Equity is a fraction: 0.1 means ten percent.
Executive exec(int64_t rating, int64_t salary = 100000, double equity = 0.0) {
    Executive e;
    e.name = "Quinn Osei";
    e.rating = rating;
    e.salary = salary;
    e.equity = equity;
    return e;
}

TEST(StaffEffects, ExecutiveFiguresRoundDownAndVacantRolesCountZero) {
    struct Case {
        int64_t rating;
        int64_t car_bonus;
        int64_t scout_floor;
    };
    // The ratings sit on both sides of each step. The results fit rating / 8 for the car and
    // rating / 10 for the scouts, rounded down: 87 gives 10 and 8, 88 lifts only the car to 11, 90
    // lifts only the scouts to 9, and 96 brings the car to 12.
    const Case cases[] = {{0, 0, 0},   {60, 7, 6},  {87, 10, 8}, {88, 11, 8}, {89, 11, 8},
                          {90, 11, 9}, {95, 11, 9}, {96, 12, 9}, {99, 12, 9}};
    for (const auto& c : cases) {
        GameState s;
        // Rating 0 stands for a vacant role, so no entry is made and the lookup has to cope with a
        // missing key.
        if (c.rating > 0) {
            s.execs["cto"] = exec(c.rating);
            s.execs["cso"] = exec(c.rating);
        }
        EXPECT_EQ(car_bonus(s), c.car_bonus) << c.rating;
        EXPECT_EQ(scout_floor(s), c.scout_floor) << c.rating;
    }
    // With nobody employed, multipliers fall back to 1.0 and discounts to 0.0, the values that
    // leave a price or an income unchanged.
    GameState empty;
    EXPECT_DOUBLE_EQ(income_mult(empty), 1.0);
    EXPECT_DOUBLE_EQ(sponsor_mult(empty), 1.0);
    EXPECT_DOUBLE_EQ(upgrade_discount(empty), 0.0);
    EXPECT_EQ(headcount(empty), 0);
}

TEST(StaffEffects, EffectiveHeadcountScalesWithTierAndTraining) {
    GameState s;
    s.staff["marketer"] = 10;
    s.dept_tier["marketer"] = 2;
    s.dept_train["marketer"] = 2;
    s.execs["cmo"] = exec(80);
    s.execs["cfo"] = exec(50);
    // Ten people x 1.35 for tier 2 x 1.16 for two training levels of 8% each gives 15.66. The
    // result stays fractional and is not rounded to whole people.
    EXPECT_NEAR(effective_headcount(s, "marketer"), 15.66, 1e-9);
    // The rating of 80 adds 0.24 and the 15.66 effective marketers add 0.01 each, 0.1566 in all.
    // The two parts are added to 1.0, not multiplied together.
    EXPECT_NEAR(sponsor_mult(s), 1.0 + 0.24 + 0.1566, 1e-9);
    EXPECT_NEAR(income_mult(s), 1.1, 1e-12);

    s.staff["mechanic"] = 4;  // tier absent: Standard
    s.staff["pitcrew"] = 2;
    s.dept_tier["pitcrew"] = 0;
    s.staff["analyst"] = 5;
    s.dept_train["analyst"] = 5;
    // Four mechanics at the default tier count as exactly four, worth 0.003 each.
    EXPECT_NEAR(dnf_reduction(s), 0.012, 1e-12);
    // Two people on tier 0 count 0.75 each, hence the 1.5. In the next check five analysts at
    // training level 5 count 1.4 each, hence 5 * 1.4.
    EXPECT_NEAR(race_bonus(s), 0.3 * 1.5, 1e-12);
    EXPECT_NEAR(quali_bonus(s), 0.4 * 5 * 1.4, 1e-12);
    // Headcount counts people, so tiers and training do not scale it. The final 2 is the pair of
    // executives.
    EXPECT_EQ(headcount(s), 10 + 4 + 2 + 5 + 2);
}

TEST(StaffEffects, DiscountsStopAtTheirCaps) {
    GameState s;
    s.staff["engineer"] = 10;
    EXPECT_NEAR(upgrade_discount(s), 0.15, 1e-12);
    s.execs["coo"] = exec(60);
    // The engineers' 0.15 and the executive's 0.09 add up. The facility discount below gets the
    // 0.09 alone, so engineers do not count towards it.
    EXPECT_NEAR(upgrade_discount(s), 0.24, 1e-12);
    EXPECT_NEAR(facility_discount(s), 0.09, 1e-12);
    s.staff["engineer"] = 500;
    // The cap applies to the sum of both sources, which 500 engineers push far beyond 0.4.
    EXPECT_DOUBLE_EQ(upgrade_discount(s), 0.4);
    s.execs["coo"] = exec(400);  // no real candidate rates this high, but the cap still holds
    EXPECT_DOUBLE_EQ(facility_discount(s), 0.15);
}

TEST(StaffEffects, WagesSumRealsAndTruncateOnce) {
    GameState s;
    s.staff["engineer"] = 3;
    s.dept_tier["engineer"] = 0;
    // Three engineers on tier 0 cost 17,500 each.
    EXPECT_EQ(staff_wages(s), 52500);
    s.staff["marketer"] = 1;
    s.dept_tier["marketer"] = 2;
    s.staff["janitor"] = 40;  // not a department: paid nothing
    // The marketer on tier 2 adds 25,200. The 40 entries under an unknown key add nothing, so
    // wages go by the known departments and not by whatever the map holds.
    EXPECT_EQ(staff_wages(s), 52500 + 25200);
    s.execs["cfo"] = exec(70, 200000);
    s.execs["cto"] = exec(70, 150000);
    // Executive pay is the plain sum of salaries and is kept apart from staff wages.
    EXPECT_EQ(exec_wages(s), 350000);
}

TEST(StaffEffects, EmployeeDividendsNeedAListingWithAYield) {
    GameState s;
    s.execs["cfo"] = exec(70, 1, 0.1);
    s.execs["cmo"] = exec(70, 1, 0.05);
    // The shares of all executives are added: 0.1 + 0.05. The dividend below is paid on this sum.
    EXPECT_NEAR(total_exec_equity(s), 0.15, 1e-12);
    EXPECT_EQ(employee_dividends(s), 0);  // private

    s.company_ticker = "KSTV";
    EXPECT_EQ(employee_dividends(s), 0);  // ticker but no listing
    Listing l;
    l.float_ = 1000000;
    l.yield = 0.0;
    s.dyn_stocks["KSTV"] = l;
    // A price of 52.0 cancels the 52 weeks of the year: 1,000,000 shares x 52.0 x 0.05 / 52 makes
    // the weekly pool of 50,000.
    s.stock_prices["KSTV"] = 52.0;
    EXPECT_EQ(employee_dividends(s), 0);  // listed, no dividend

    s.dyn_stocks["KSTV"].yield = 0.05;
    EXPECT_EQ(employee_dividends(s), 7500);  // pool 50,000 a week x 0.15
    s.stock_prices.erase("KSTV");
    EXPECT_EQ(employee_dividends(s), 0);  // no price
}

TEST(StaffEffects, RoleEffectTexts) {
    // The percentage is rounded for display: 63 points at 0.2% each make 12.6, shown as 13. An
    // unknown role gives an empty text, as the last check shows.
    EXPECT_EQ(role_effect_text("cfo", 63), "+13% operating income");
    EXPECT_EQ(role_effect_text("coo", 70), "-10% upgrade costs");
    EXPECT_EQ(role_effect_text("cto", 99), "+12 car rating");
    EXPECT_EQ(role_effect_text("cmo", 65), "+20% sponsorship");
    EXPECT_EQ(role_effect_text("cso", 0), "+0 market driver floor");
    EXPECT_EQ(role_effect_text("ceo", 80), "");
}

TEST(StaffOps, NormaliseCompletesMapsOnceAndKeepsWhatExists) {
    rng::seed(11);
    GameState s;
    // One department and one pool exist beforehand, so the test can tell completing a map from
    // rebuilding it.
    s.staff["analyst"] = 3;
    s.exec_market["cto"] = {};
    economy::normalise(s);
    // Keys come back in insertion order. The existing analyst entry stays first and the missing
    // departments are appended after it in their standard order.
    EXPECT_EQ(s.staff.keys(),
              (std::vector<std::string>{"analyst", "engineer", "mechanic", "pitcrew", "marketer"}));
    EXPECT_EQ(s.staff.at("analyst"), 3);
    EXPECT_EQ(s.dept_tier.size(), 5u);
    EXPECT_EQ(s.dept_train.size(), 5u);
    // A present (even empty) pool is left alone by normalise; the weekly churn refills it.
    EXPECT_TRUE(s.exec_market.at("cto").empty());
    EXPECT_EQ(s.exec_market.size(), 5u);
    for (const auto& [role, pool] : s.exec_market) {
        if (role == "cto") continue;
        ASSERT_EQ(pool.size(), 3u) << role;
        for (const auto& c : pool) {
            EXPECT_GE(c.rating, 60);
            EXPECT_LE(c.rating, 99);
            // Integer arithmetic rounds the salary down to whole thousands: rating 61 gives 3721 *
            // 40 = 148,840, which becomes 148,000.
            EXPECT_EQ(c.salary, c.rating * c.rating * 40 / 1000 * 1000);
            EXPECT_FALSE(c.equity.has_value());
        }
    }
    // Normalising twice must equal normalising once; otherwise each load of a save would change it
    // again.
    GameState again = s;
    economy::normalise(again);
    EXPECT_EQ(again, s);

    GameState fresh;
    economy::normalise(fresh);
    EXPECT_EQ(fresh.staff.keys(),
              (std::vector<std::string>{"engineer", "mechanic", "pitcrew", "analyst", "marketer"}));
    EXPECT_EQ(fresh.exec_market.keys(),
              (std::vector<std::string>{"cfo", "coo", "cto", "cmo", "cso"}));
}

TEST(StaffOps, RefreshCandidatesRefillsPoolsToThree) {
    rng::seed(5);
    GameState s;
    economy::normalise(s);
    // One pool is left with two candidates and another with none, so the first refresh has to top
    // up both a partial and an empty pool. The later weeks check that the size holds at three.
    s.exec_market["cfo"].erase(s.exec_market["cfo"].begin());
    s.exec_market["cto"].clear();
    for (int week = 0; week < 50; ++week) {
        refresh_candidates(s);
        for (const auto& [role, pool] : s.exec_market) EXPECT_EQ(pool.size(), 3u) << role;
    }
}

TEST(StaffOps, CycleTierWrapsThroughTheThreeTiers) {
    GameState s;
    // No tier is stored at first and an absent tier counts as Standard, so the first press gives
    // Premium. The stored value then runs 2, 0, 1, 2.
    const char* expected[] = {"Premium", "Budget", "Standard", "Premium"};
    for (const char* tier : expected) {
        auto r = cycle_dept_tier(s, "pitcrew");
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.message, std::string("Pit Crew pay set to ") + tier);
    }
    EXPECT_EQ(s.dept_tier.at("pitcrew"), 2);
    // Changing the tier is free: cash is still the amount a default GameState holds.
    EXPECT_EQ(s.team.cash, 5000000);

    GameState before = s;
    EXPECT_FALSE(cycle_dept_tier(s, "drivers").ok);
    EXPECT_EQ(s, before);
}

TEST(StaffOps, TrainingChargesStepsAndStopsAtFive) {
    GameState s;
    s.staff["analyst"] = 1;
    // One short of the price of the first step. The refusal must neither take money nor create a
    // training entry for the department.
    s.team.cash = 4999999;
    auto r = train_dept(s, "analyst");
    EXPECT_EQ(r, OpResult::fail("Training program costs 5,000,000"));
    EXPECT_EQ(s.team.cash, 4999999);
    EXPECT_FALSE(s.dept_train.contains("analyst"));

    s.team.cash = 75000000;  // exactly the five steps 5 + 10 + 15 + 20 + 25 million
    for (int level = 1; level <= 5; ++level) {
        r = train_dept(s, "analyst");
        EXPECT_EQ(r.message, "Strategy Analysts trained to L" + std::to_string(level) + " (+" +
                                 std::to_string(8 * level) + "% effectiveness)");
    }
    // The step to level n costs n x 5,000,000, so the cash runs out exactly at level 5. A wrong
    // price at any step would leave a remainder or stop the training early.
    EXPECT_EQ(s.team.cash, 0);
    // Ample cash makes sure the next refusal comes from the level and not from the price.
    s.team.cash = 1000000000;
    GameState before = s;
    EXPECT_EQ(train_dept(s, "analyst"), OpResult::fail("Strategy Analysts are fully trained"));
    EXPECT_EQ(s, before);
}

// Training a department nobody works in is refused, free, with what to do first.
TEST(StaffOps, TrainingAnEmptyDepartmentIsRefused) {
    const struct {
        bool office;
        const char* message;
    } cases[] = {
        {false, "No Engineers to train — buy an office building first (WORLD tab)"},
        {true, "No Engineers to train — hire some first"},
    };
    for (const auto& c : cases) {
        GameState s;
        economy::normalise(s);
        // Money is no obstacle here, so only the missing staff can cause the refusal. The office
        // decides which advice the message gives.
        s.team.cash = 1000000000;
        if (c.office) s.real_estate.push_back("newyork:office_small");
        const GameState before = s;
        EXPECT_EQ(train_dept(s, "engineer"), OpResult::fail(c.message));
        EXPECT_EQ(s, before);
    }
}

}  // namespace
}  // namespace kestavo::staff
