// A seeded career of many seasons, raced and rolled over with a two-car team, checking the
// invariants that must hold whatever the draws.

#include "base/random.h"
#include "record/new_career.h"
#include "rules/cars.h"
#include "rules/drivers.h"
#include "rules/league.h"
#include "rules/normalise.h"
#include "rules/race.h"
#include "rules/season.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

namespace kestavo {
namespace {
namespace fs = std::filesystem;

// Keeps two usable cars and two drivers in the race seats, as an attentive player would.
void prepare_team(GameState& s) {
    // The index moves on only when a car is kept. Scrapping removes the entry and the next car
    // slides into its place, so stepping forward would skip it.
    for (std::size_t i = 0; i < s.cars.size();) {
        if (!racing::car_usable(s.cars[i])) {
            racing::scrap_car(s, i);
            continue;
        }
        // Servicing from 60 up keeps a car well away from the write-off at 100.
        if (racing::car_wear(s.cars[i]) >= 60.0) racing::service_car(s, i);
        ++i;
    }
    while (s.cars.size() < racing::MAX_CARS) ASSERT_TRUE(racing::build_car(s).ok);
    // Hiring takes the first driver on the market each time, and an empty market ends the loop.
    while (s.drivers.size() < 2 && !s.driver_market.empty())
        ASSERT_TRUE(racing::hire_driver(s, 0).ok);
}

TEST(RacingSoak, FiftySeasonsKeepTheirInvariants) {
    // The process id in the name keeps two runs at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("kestavo-soak-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    ::setenv("KESTAVO_SAVE_DIR", dir.c_str(), 1);

    rng::seed(2026);
    auto founded = new_career("Apex Motor Racing", "Ada", "Motivator", "gold", 3, "shield");
    ASSERT_TRUE(founded);
    GameState s = std::move(*founded);
    economy::normalise(s);
    // Large enough that building, servicing and hiring do not fail for lack of money in fifty
    // seasons.
    s.team.cash = 1'000'000'000'000;

    // A new career's records may already hold wins. They are counted now and taken off at the end.
    int64_t legend_wins = 0;
    for (const auto& [name, rec] : s.driver_records) legend_wins += rec.wins;
    int64_t races_run = 0, departures = 0;

    for (int season = 1; season <= 50; ++season) {
        ASSERT_EQ(s.season, season);
        int rounds = 0;
        while (!racing::season_over(s)) {
            // In a week without a race only the calendar week and the driver market move on. The
            // week has to advance here or the loop would never reach the next round.
            if (!racing::race_due(s)) {
                ++s.week;
                racing::recycle_market(s);
                continue;
            }
            prepare_team(s);
            auto r = race::simulate(s);
            ASSERT_TRUE(r);
            ++rounds;
            ++races_run;
            EXPECT_TRUE(r->player_raced);
            // The index counts this season's rounds and goes back to zero at the rollover.
            EXPECT_EQ(s.race_index, rounds);
            EXPECT_LE(s.race_history.size(), race::HISTORY_KEEP);
            EXPECT_LE(s.news.size(), 6u);
            EXPECT_GE(s.popularity, 1.0);
            EXPECT_LE(s.popularity, 99.0);
            for (const auto& [team, pop] : s.team_popularity) {
                EXPECT_GE(pop, 1.0) << team;
                EXPECT_LE(pop, 99.0) << team;
            }
            for (const auto& c : s.cars) EXPECT_LE(c.wear, 100.0);
        }
        EXPECT_EQ(rounds, 10);

        // Let every second season's expiring contracts lapse, renew the others.
        if (season % 2 == 0)
            for (std::size_t i = 0; i < s.drivers.size(); ++i)
                if (s.drivers[i].needs_renewal.value_or(false)) racing::renew_driver(s, i);

        // Runs after the renewals above, so the contracts left to lapse in odd seasons can lead to
        // departures.
        auto sum = racing::end_season(s);
        ASSERT_TRUE(sum);
        departures += static_cast<int64_t>(sum->departures.size());
        // The rollover may leave up to eight news lines, where a race leaves at most six.
        EXPECT_LE(s.news.size(), 8u);
        EXPECT_TRUE(s.standings.present);
        EXPECT_TRUE(s.standings.drivers.empty());
        EXPECT_TRUE(s.standings.teams.empty());
        EXPECT_EQ(s.driver_market.size(), 12u);
        EXPECT_EQ(s.calendar.size(), 10u);
        EXPECT_EQ(s.race_index, 0);
        ASSERT_EQ(s.ai_teams.size(), 9u);
        for (const auto& t : s.ai_teams) {
            EXPECT_GE(t.rating, 65);
            EXPECT_LE(t.rating, 115);
        }
        EXPECT_GE(s.popularity, 1.0);
        EXPECT_LE(s.popularity, 99.0);
    }

    int64_t wins = 0;
    for (const auto& [name, rec] : s.driver_records) wins += rec.wins;
    // One win per race over the whole career. This also shows that the rollovers lose no wins and
    // that no race ended without a finisher.
    EXPECT_EQ(wins - legend_wins, races_run);
    EXPECT_EQ(races_run, 500);
    // Of the 500 races only the last forty are kept, four seasons' worth.
    EXPECT_EQ(s.race_history.size(), 40u);
    // Shows that the soak did pass through seasons in which drivers left.
    EXPECT_GT(departures, 0);

    ::unsetenv("KESTAVO_SAVE_DIR");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace kestavo
