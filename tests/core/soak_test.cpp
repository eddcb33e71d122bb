// A seeded career with an active chairman, pressed through the time button for many seasons,
// checking the invariants every press must keep. KESTAVO_LONG runs 100 seasons.

#include "base/random.h"
#include "record/new_career.h"
#include "record/news.h"
#include "rules/cars.h"
#include "rules/catalogue.h"
#include "rules/drivers.h"
#include "rules/giving.h"
#include "rules/hiring.h"
#include "rules/league.h"
#include "rules/ledger.h"
#include "rules/listing.h"
#include "rules/motors.h"
#include "rules/play.h"
#include "rules/property.h"
#include "rules/race.h"
#include "rules/staff.h"
#include "rules/stocks.h"
#include "rules/ventures.h"
#include "rules/week.h"

#include <gtest/gtest.h>

#include "support/career_invariants.h"

#include <unistd.h>
#include <cstdlib>
#include <filesystem>

namespace kestavo {
namespace {
namespace fs = std::filesystem;

// What a busy player does between presses; every refusal is fine, only crashes are not.
void act(GameState& s, int64_t press) {
    // The index moves on only when the car is kept. After scrap_car the next car sits at the same
    // i, so the loop relies on scrapping to shrink s.cars.
    for (std::size_t i = 0; i < s.cars.size();) {
        if (!racing::car_usable(s.cars[i])) {
            racing::scrap_car(s, i);
            continue;
        }
        if (racing::car_wear(s.cars[i]) >= 60.0) racing::service_car(s, i);
        ++i;
    }
    // At most one car and one driver are added per press, so the garage fills over several
    // presses.
    if (s.cars.size() < racing::MAX_CARS) racing::build_car(s);
    if (s.drivers.size() < 2 && !s.driver_market.empty()) racing::hire_driver(s, 0);
    // Remainders 0 to 11 each try one kind of deal and 12 does nothing. Everything follows from
    // press, so a run with the same seed makes the same moves.
    switch (press % 13) {
        case 0:
            economy::buy_real_estate(s, "newyork:office_small");
            break;
        case 1:
            // 13 and 5 share no factor, so successive visits reach different departments: presses
            // 1, 14, 27, 40 and 53 give indexes 1, 4, 2, 0 and 3.
            staff::set_headcount(s, staff::DEPARTMENTS[static_cast<std::size_t>(press % 5)].key, 2);
            break;
        case 2:
            if (!s.exec_market["cfo"].empty())
                staff::hire_exec(s, "cfo", s.exec_market["cfo"][0], std::nullopt, 0.01);
            break;
        case 3: {
            const auto& row =
                economy::STOCKS[static_cast<std::size_t>(press % economy::STOCKS.size())];
            economy::buy_stock(s, row.ticker, 1000);
            break;
        }
        case 4:
            // Sells half of what one purchase in case 3 buys, so holdings tend to build up and
            // partial sales are exercised.
            if (!s.stocks.empty()) economy::sell_stock(s, s.stocks.begin()->first, 500);
            break;
        case 5:
            if (!s.venture_market.empty()) ventures::invest(s, s.venture_market[0]);
            break;
        case 6:
            economy::buy_asset(
                s, economy::LUXURY[static_cast<std::size_t>(press % economy::LUXURY.size())].key);
            break;
        case 7:
            economy::buy_business(
                s, economy::BUSINESSES[static_cast<std::size_t>(press % economy::BUSINESSES.size())]
                       .key);
            break;
        case 8:
            motors::buy_factory(s, "assembly");
            motors::develop_model(s, motors::MOTOR_MODELS[static_cast<std::size_t>(press % 6)].key);
            break;
        case 9:
            // Moves the company between private and listed. If press 9 floats it, press 22 sets a
            // dividend of 1, press 35 sets 0, and press 48, divisible by 3, tries to take it
            // private.
            if (s.company_ticker.empty())
                economy::ipo_company(s, "apex", 40.0, 2.0, 0.3);
            else if (press % 3 == 0)
                economy::take_private(s);
            else
                economy::set_dividend(s, static_cast<double>(press % 7));
            break;
        case 10:
            economy::donate(s, "charity", "water", 60000000);
            break;
        case 11:
            // Of the presses that land here, 24 is the first divisible by 4. Firing the cfo
            // reopens the role that case 2 fills.
            if (press % 4 == 0) staff::fire_exec(s, "cfo");
            economy::buy_sports_team(
                s, economy::SPORTS_TEAMS[static_cast<std::size_t>(press % 8)].key);
            break;
        default:
            break;
    }
}

void run_seasons(int seasons, uint64_t seed) {
    const fs::path dir =
        fs::temp_directory_path() / ("kestavo-econ-soak-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    ::setenv("KESTAVO_SAVE_DIR", dir.c_str(), 1);
    // Seeded before new_career, so that anything random in the founding repeats as well.
    rng::seed(seed);
    auto founded = new_career("Apex Racing", "Ada", "Balanced", "bronze", 0, "shield");
    ASSERT_TRUE(founded);
    GameState s = std::move(*founded);
    economy::enter_career(s);
    // Far more than the purchases above need at first, so that they go through instead of being
    // refused for lack of cash.
    s.team.cash = 3'000'000'000;

    int64_t weeks = 0, races = 0, rollovers = 0, listed = 0, press = 0;
    while (s.season <= seasons) {
        act(s, press++);
        // The listing, achievements and week count are taken after act and before the press, so
        // the checks below measure the press alone.
        bool was_listed = !s.company_ticker.empty();
        OrderedMap<int64_t> earned = s.achievements;
        int64_t total_weeks = s.total_weeks;
        const economy::PressOutcome pressed = economy::press_time(s);
        if (std::holds_alternative<economy::pressed::Week>(pressed)) {
            ++weeks;
            ASSERT_EQ(s.total_weeks, total_weeks + 1);
        } else if (std::holds_alternative<economy::pressed::Season>(pressed)) {
            ++rollovers;
        } else {
            // RaceDue means that the race is still to be run, so it is simulated here. The
            // remaining outcomes count as a race without that step.
            if (std::holds_alternative<economy::pressed::RaceDue>(pressed)) {
                ASSERT_TRUE(race::simulate(s));
            }
            ++races;
        }
        if (was_listed) ++listed;
        testing::check_invariants(s, earned);
        // A fatal assertion inside check_invariants only leaves that function, so the loop has to
        // ask whether one happened.
        if (::testing::Test::HasFatalFailure()) return;
    }
    // The loop ends once season passes the target, so a career starting in season 1 rolls over
    // once per season. For 3 seasons that means 3 rollovers, 30 races and more than 60 weeks.
    EXPECT_EQ(rollovers, seasons);
    EXPECT_EQ(races, 10 * seasons);
    EXPECT_GT(weeks, 20 * seasons);
    // Proves that the listing branch of act was really reached and the listed state lived through
    // at least one press.
    EXPECT_GT(listed, 0);
    fs::remove_all(dir);
}

TEST(EconomySoak, ActiveCareerKeepsItsInvariants) {
    run_seasons(3, 77);
}

TEST(EconomySoak, HundredSeasons) {
    // Only the presence of the variable counts; its value is not read.
    if (!std::getenv("KESTAVO_LONG")) GTEST_SKIP() << "set KESTAVO_LONG to run 100 seasons";
    run_seasons(100, 2027);
}

}  // namespace
}  // namespace kestavo
