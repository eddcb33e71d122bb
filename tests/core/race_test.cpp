/*
 * Races rounds on seeded careers and checks that the returned result agrees with everything the
 * race changed in the game state: cash, standings, records, calendar, history and news. Helpers
 * build a league, with or without a player team, and reseed the shared random generator each time,
 * so a seed stands for one repeatable race. Fixed tables cover points, prizes, popularity and
 * pairing. Outcomes that depend on luck are reached by looping over seeds, with a final check that
 * the outcome did occur. The last test replays the running order against the feed.
 */
#include "rules/race.h"
#include "base/random.h"
#include "record/new_career.h"
#include "rules/cars.h"
#include "rules/drivers.h"
#include "rules/league.h"
#include "rules/normalise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace kestavo::race {
namespace {

// Seeds before founding the career, so both the league and the races that follow come from the
// same seed. The career has no cars or drivers of the player's yet; tests add their own.
GameState league(uint64_t seed) {
    rng::seed(seed);
    auto s = new_career("Apex Motor Racing", "Ada", "Balanced", "bronze", 0, "shield");
    EXPECT_TRUE(s);
    economy::normalise(*s);
    // Unique AI names, so every record and standings entry belongs to one entrant.
    int k = 0;
    // The number runs on across teams, so no name repeats. Records and standings are keyed by
    // driver name, and two drivers sharing one would have their results merged.
    for (auto& t : s->ai_teams)
        for (auto& d : t.drivers) d.name = "AI Driver " + std::to_string(++k);
    return *s;
}

// Wear runs from 0 to 100, and a car at 100 can no longer be entered.
Car car(const std::string& name, double wear = 0.0) {
    Car c;
    c.name = name;
    c.wear = wear;
    return c;
}

// One skill value fills all three ratings, so a test can reason about a driver with a single
// number.
Driver driver(const std::string& name, int64_t skill = 70) {
    Driver d;
    d.name = name;
    d.pace = d.consistency = d.racecraft = skill;
    d.salary = 58000;
    return d;
}

// Two cars and two drivers of the player's.
GameState with_player(uint64_t seed) {
    GameState s = league(seed);
    s.cars = {car("AMR-01"), car("AMR-02")};
    s.drivers = {driver("Pat Quick", 90), driver("Sam Steady", 80)};
    return s;
}

// A Grand Prix doubles the points and pays two and a half times the prize: a win goes from 25 to
// 50 points and from 8,000,000 to 20,000,000. From eleventh place down there are no points and the
// prize stays flat.
TEST(Race, PointsAndPrizes) {
    struct Case {
        int64_t pos;
        bool finished;
        int64_t pts, gp_pts, prize, gp_prize;
    };
    const std::vector<Case> cases = {
        {1, true, 25, 50, 8000000, 20000000}, {2, true, 18, 36, 6000000, 15000000},
        {3, true, 15, 30, 5000000, 12500000}, {5, true, 10, 20, 3200000, 8000000},
        {7, true, 6, 12, 2100000, 5250000},   {10, true, 1, 2, 1000000, 2500000},
        {11, true, 0, 0, 500000, 1250000},    {20, true, 0, 0, 500000, 1250000},
        {4, false, 0, 0, 500000, 1250000},
    };
    for (const auto& c : cases) {
        // points_for is not told whether the car finished, so the zero for a retirement is
        // supplied here. prize_for is told, and pays a retired fourth place the flat 500,000.
        EXPECT_EQ(c.finished ? points_for(c.pos, false) : 0, c.pts) << c.pos;
        EXPECT_EQ(c.finished ? points_for(c.pos, true) : 0, c.gp_pts) << c.pos;
        EXPECT_EQ(prize_for(c.pos, c.finished, false), c.prize) << c.pos;
        EXPECT_EQ(prize_for(c.pos, c.finished, true), c.gp_prize) << c.pos;
    }
}

// A swing shrinks as popularity nears the end it moves toward. Upward the factor is (95 - current)
// / 55, downward (current - 5) / 55, never below 0.12, and the result is held within 1 to 99. From
// 98.9 a swing of 50 adds 6 and is cut back to 99.
TEST(Race, PopularityTaper) {
    struct Case {
        double current, swing, expected;
    };
    const std::vector<Case> cases = {
        {40.0, 4.4, 44.4},                     // finale win, far from the top
        {80.0, 4.4, 80.0 + 4.4 * 15.0 / 55},   // ~81.2
        {40.0, -0.9, 40.0 - 0.9 * 35.0 / 55},  // ~39.43
        {95.0, 2.2, 95.0 + 2.2 * 0.12},        // the taper never goes below 0.12
        {98.9, 50.0, 99.0},
        {5.0, -0.9, 5.0 - 0.9 * 0.12},
        {1.05, -30.0, 1.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(apply_popularity(c.current, c.swing), c.expected, 1e-9) << c.current;
    // 4.4 * 15 / 55 is 1.2, so this row can also be checked against a plain number.
    EXPECT_NEAR(apply_popularity(80.0, 4.4), 81.2, 1e-9);
}

// Usable cars and drivers are paired in list order until either runs out. A written-off car is
// skipped without using up a driver, so wear {100, 0} puts the first driver in the second car. At
// 99.9 a car still races.
TEST(Race, PlayerPairing) {
    struct Case {
        std::vector<double> wear;  // per car
        int drivers;
        std::vector<std::string> expected;  // "car/driver"
    };
    const std::vector<Case> cases = {
        {{0, 0}, 1, {"C0/D0"}},
        {{0}, 3, {"C0/D0"}},
        {{100, 0}, 2, {"C1/D0"}},
        {{100, 100}, 2, {}},
        {{0, 0}, 0, {}},
        {{}, 2, {}},
        {{0, 0}, 4, {"C0/D0", "C1/D1"}},
        {{0, 99.9}, 2, {"C0/D0", "C1/D1"}},
    };
    for (const auto& c : cases) {
        // Each case needs a fresh league, because cars and drivers are appended to it.
        GameState s = league(1);
        // Names built by appending: gcc 12 warns falsely on "C" + std::to_string(i).
        auto name = [](char letter, std::size_t i) {
            return std::string(1, letter) += std::to_string(i);
        };
        for (std::size_t i = 0; i < c.wear.size(); ++i)
            s.cars.push_back(car(name('C', i), c.wear[i]));
        for (int i = 0; i < c.drivers; ++i)
            s.drivers.push_back(driver(name('D', static_cast<std::size_t>(i))));
        std::vector<std::string> got;
        for (const auto& e : player_entrants(s)) got.push_back(e.car + "/" + e.driver);
        EXPECT_EQ(got, c.expected);
    }
}

TEST(Race, PlayerPace) {
    GameState s = league(1);
    s.cars = {car("AMR-01", 50.0)};
    s.cars[0].chassis = 3;
    s.drivers = {driver("Pat Quick", 70)};
    s.manager.trait = "Motivator";
    auto e = player_entrants(s);
    ASSERT_EQ(e.size(), 1u);
    const double rating = 40 + 7 * 5;
    // Worked through: the rating is 75, so 0.6 * 75 * 0.89 is 40.05, and with 35 for the driver
    // and 2 on top the pace is 77.05.
    EXPECT_NEAR(e[0].base, 0.6 * rating * (1 - 0.0022 * 50) + 0.5 * 70 + 2.0, 1e-9);
    // Chassis 3 takes 0.045 off the base risk of 0.15 and wear 50 adds 0.03, giving 0.135.
    EXPECT_NEAR(e[0].dnf_p, 0.15 - 0.045 + 0.03, 1e-12);
    EXPECT_EQ(e[0].cons, 70);
    // A strong chassis bottoms out at the 2% floor.
    s.cars[0].chassis = 6;
    s.cars[0].wear = 0;
    // Chassis 6 takes off 0.09 and there is no wear to add, so the risk is 0.06, still above the
    // floor.
    EXPECT_NEAR(player_entrants(s)[0].dnf_p, 0.06, 1e-12);
    // Enough mechanics to push the risk well under the floor, so the clamp is what gets tested.
    s.staff["mechanic"] = 30;
    EXPECT_NEAR(player_entrants(s)[0].dnf_p, 0.02, 1e-12);
}

// The player has a driver but no usable car. The other teams still race, the round closes, and the
// player's cash, popularity and car stay as they were.
TEST(Race, RoundWithoutThePlayerRunsInFull) {
    GameState s = league(21);
    s.cars = {car("AMR-01", 100.0)};  // written off: no entry
    s.drivers = {driver("Pat Quick")};
    const int64_t cash = s.team.cash;
    const double pop = s.popularity;

    auto r = simulate(s);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->player_raced);
    EXPECT_EQ(r->player_points, 0);
    EXPECT_EQ(r->player_prize, 0);
    EXPECT_EQ(s.team.cash, cash);
    EXPECT_EQ(s.popularity, pop);
    EXPECT_EQ(s.cars[0].wear, 100.0);
    // Only the AI teams' eighteen drivers are on the grid.
    EXPECT_EQ(r->grid.size(), 18u);
    EXPECT_EQ(s.standings.drivers.size(), 18u);
    // A team that did not race gets no row at all, not a row with zero points.
    EXPECT_FALSE(s.standings.teams.contains("Apex Motor Racing"));

    ASSERT_EQ(s.race_history.size(), 1u);
    const auto& h = s.race_history[0];
    EXPECT_FALSE(h.player.has_value());
    EXPECT_EQ(h.round, 1);
    EXPECT_EQ(h.season, 1);
    EXPECT_TRUE(s.calendar[0].done);
    EXPECT_EQ(s.calendar[0].winner, r->classification[0].driver);
    EXPECT_EQ(s.race_index, 1);
    // Compares addresses: next_race points into the calendar itself, not at a copy.
    EXPECT_EQ(racing::next_race(s), &s.calendar[1]);
    EXPECT_EQ(s.news.front(), r->classification[0].driver + " wins " + s.calendar[0].name +
                                  " for " + r->classification[0].team);
    EXPECT_LE(s.news.size(), 6u);
}

// Every rule that must hold for any draw, checked over many seeded races.
TEST(Race, ResultIsConsistentOverManySeeds) {
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        GameState s = with_player(seed);
        // Copied, because simulate changes the calendar. Every fifth seed runs the tenth round out
        // of turn, which simulate allows.
        const CalendarRace race = seed % 5 == 0 ? s.calendar[9] : s.calendar[0];  // some finales
        const bool gp = race.is_gp;
        const int64_t cash = s.team.cash;
        auto records = s.driver_records;

        auto r = simulate(s, race);
        ASSERT_TRUE(r);
        const auto& cls = r->classification;
        // Eighteen AI drivers and the player's two.
        ASSERT_EQ(cls.size(), 20u);
        ASSERT_EQ(r->grid.size(), 20u);
        EXPECT_TRUE(r->player_raced);
        for (std::size_t i = 1; i < r->grid.size(); ++i)
            EXPECT_GE(r->grid[i - 1].quali, r->grid[i].quali);

        int64_t prize = 0, points = 0, finishers = 0;
        for (std::size_t i = 0; i < cls.size(); ++i) {
            const auto& row = cls[i];
            EXPECT_EQ(row.pos, static_cast<int64_t>(i) + 1);
            if (row.status == "Finished") {
                ++finishers;
                // The count of finishers can only equal the position if no retired car was listed
                // earlier.
                EXPECT_EQ(finishers, row.pos) << "retirements come last";
                EXPECT_EQ(row.pts, points_for(row.pos, gp));
            } else {
                EXPECT_EQ(row.pts, 0);
            }
            if (row.is_player) {
                EXPECT_EQ(row.prize, prize_for(row.pos, row.status == "Finished", gp));
                prize += row.prize;
                points += row.pts;
            } else {
                EXPECT_EQ(row.prize, 0);
            }
            // The season is new, so the standings hold this race's points alone. A missing driver
            // makes at() throw and fails the test.
            EXPECT_EQ(s.standings.drivers.at(row.driver), row.pts);
            EXPECT_EQ(s.standings.driver_team.at(row.driver), row.team);
            const auto& rec = s.driver_records.at(row.driver);
            EXPECT_EQ(rec.races, 1);
            EXPECT_EQ(rec.team, row.team);
        }
        EXPECT_EQ(r->player_prize, prize);
        EXPECT_EQ(r->player_points, points);
        // The prize is the only money a race moves.
        EXPECT_EQ(s.team.cash, cash + prize);
        EXPECT_EQ(s.standings.teams.at("Apex Motor Racing"), points);

        const auto& h = s.race_history[0];
        EXPECT_EQ(h.pole, r->grid[0].driver);
        EXPECT_EQ(s.driver_records.at(h.pole).poles, 1);
        EXPECT_EQ(h.dnfs, 20 - finishers);
        // Needed before the winner checks: with no finisher the first row would be a retired car
        // and the winner's name empty.
        ASSERT_GT(finishers, 0);
        EXPECT_EQ(h.winner, cls[0].driver);
        EXPECT_EQ(s.driver_records.at(h.winner).wins, 1);
        // The fastest lap goes to one of the first eight finishers.
        auto fl = std::find_if(cls.begin(), cls.end(),
                               [&](const ClassRow& row) { return row.driver == h.fastest; });
        ASSERT_NE(fl, cls.end());
        EXPECT_EQ(fl->status, "Finished");
        EXPECT_LE(fl->pos, 8);
        EXPECT_EQ(h.podium.size(), static_cast<std::size_t>(std::min<int64_t>(3, finishers)));
        ASSERT_TRUE(h.player.has_value());
        // The classification is in finishing order, so the first player row is the better of the
        // two.
        auto best =
            std::find_if(cls.begin(), cls.end(), [](const ClassRow& row) { return row.is_player; });
        EXPECT_EQ(h.player->pos, best->pos);
        EXPECT_EQ(h.player->driver, best->driver);

        // Feed: (finale line), pole, lights out, overtakes, up to three DNFs, fastest lap, winner.
        const auto& ev = r->events;
        // k steps through the feed one line at a time, so both the order and the wording of the
        // lines are checked.
        std::size_t k = 0;
        if (gp) {
            EXPECT_EQ(ev[k++],
                      "Varrowby Capital presents The Grand Prix \u2014 Dravmir waves the "
                      "ceremonial flag!");
        }
        EXPECT_EQ(ev[k++], "Pole position: " + r->grid[0].driver + " (" + r->grid[0].team + ")");
        EXPECT_EQ(ev[k++], "LIGHTS OUT at " + race.name + "! " + r->grid[0].driver +
                               " leads the field into Turn 1");
        // One pass fewer than the finishers among the first six, at most three: two finishers give
        // one pass, twenty give three.
        const std::size_t overtakes = std::min<int64_t>(3, std::min<int64_t>(6, finishers) - 1);
        for (std::size_t i = 0; i < overtakes; ++i)
            EXPECT_NE(ev[k++].find(" pulls a stunning move on "), std::string::npos);
        const std::size_t dnf_lines = std::min<int64_t>(3, 20 - finishers);
        for (std::size_t i = 0; i < dnf_lines; ++i)
            EXPECT_EQ(ev[k++].rfind("DISASTER for ", 0), 0u);
        EXPECT_EQ(ev[k++], "Fastest lap: " + h.fastest + " (" + fl->team + ")");
        EXPECT_EQ(ev[k++], cls[0].driver + " WINS " + race.name + " for " + cls[0].team + "!");
        // Nothing may follow the winner's line. These cars started unworn, so no write-off line is
        // added.
        EXPECT_EQ(k, ev.size());
        EXPECT_EQ(h.events, ev);

        // Both player cars wore.
        for (const auto& c : s.cars) EXPECT_GT(c.wear, 0.0);
        const std::string headline =
            gp ? cls[0].driver + " conquers The Grand Prix \u2014 Dravmir presents the trophy"
               : cls[0].driver + " wins " + race.name + " for " + cls[0].team;
        EXPECT_EQ(s.news.front(), headline);
    }
}

// Retirement is a matter of luck, so seeds are tried until three retired player cars have been
// seen.
TEST(Race, PlayerRetirementIsPaidTheParticipationPrize) {
    int found = 0;
    for (uint64_t seed = 1; seed <= 400 && found < 3; ++seed) {
        GameState s = with_player(seed);
        s.cars[0].wear = s.cars[1].wear = 90.0;  // raises the retirement risk
        // Closes every round but the Grand Prix, so simulate without a race argument picks that
        // one.
        for (auto& c : s.calendar) c.done = !c.is_gp;
        auto r = simulate(s);
        ASSERT_TRUE(r);
        for (const auto& row : r->classification) {
            if (!row.is_player || row.status != "DNF") continue;
            // The flat 500,000 times the Grand Prix factor of 2.5.
            EXPECT_EQ(row.prize, 1250000);
            EXPECT_EQ(row.pts, 0);
            const auto& rec = s.driver_records.at(row.driver);
            EXPECT_EQ(rec.dnfs, 1);
            // A best of zero means the driver has no finish on record.
            EXPECT_EQ(rec.best, 0);
            ++found;
        }
    }
    EXPECT_GT(found, 0);
}

TEST(Race, WriteOffIsInTheFeedAndNewsButNotTheHistory) {
    GameState s = with_player(2);
    // Just under the limit: the car may still start, and the wear from this race takes it to the
    // cap of 100.
    s.cars[1].wear = 99.9;
    auto r = simulate(s);
    ASSERT_TRUE(r);
    EXPECT_EQ(s.cars[1].wear, 100.0);
    EXPECT_FALSE(racing::car_usable(s.cars[1]));
    EXPECT_EQ(r->events.back(), "AMR-02 limps home \u2014 that chassis has run its last race.");
    // The write-off line joins the returned feed after the round has been filed, so the history is
    // one line shorter.
    EXPECT_EQ(s.race_history[0].events.size() + 1, r->events.size());
    ASSERT_GE(s.news.size(), 2u);
    // The race headline is at the front and the write-off comes right behind it.
    EXPECT_EQ(s.news[1],
              "AMR-02 is worn out \u2014 the chassis is written off. Scrap it and build fresh.");
    EXPECT_LE(s.news.size(), 6u);

    // Written off once: the next round runs without it.
    auto next = simulate(s);
    ASSERT_TRUE(next);
    // Eighteen AI drivers and the one car left.
    EXPECT_EQ(next->grid.size(), 19u);
    for (const auto& line : next->events) EXPECT_EQ(line.find("AMR-02"), std::string::npos);
}

TEST(Race, DoneOrMissingRoundsAreRefused) {
    GameState s = with_player(3);
    s.calendar[0].done = true;
    // Taken after the round is marked done, so the comparison below shows that a refused race
    // changes nothing at all.
    const GameState before = s;
    EXPECT_FALSE(simulate(s, s.calendar[0]));
    CalendarRace stranger;
    stranger.round = 42;
    stranger.name = "Nowhere GP";
    EXPECT_FALSE(simulate(s, stranger));
    EXPECT_EQ(s, before);
    for (auto& c : s.calendar) c.done = true;
    // With every round done there is no next race to pick.
    EXPECT_FALSE(simulate(s));

    // A copy of an open round runs that round.
    GameState t = with_player(3);
    CalendarRace copy = t.calendar[0];
    ASSERT_TRUE(simulate(t, copy));
    EXPECT_TRUE(t.calendar[0].done);
}

// With nobody classified there is no winner, no fastest lap and no points, but the round
// still closes and is filed.
TEST(Race, EveryEntrantRetired) {
    // With the AI teams removed the lone player car is the whole field, so its retirement leaves
    // nobody classified. Seeds are tried until that happens.
    bool seen = false;
    for (uint64_t seed = 1; seed <= 400 && !seen; ++seed) {
        GameState s = league(seed);
        s.ai_teams.clear();
        s.cars = {car("AMR-01", 90.0)};  // risky, but not worn out by this race
        s.drivers = {driver("Lone Wolf")};
        auto r = simulate(s);
        ASSERT_TRUE(r);
        if (r->classification[0].status != "DNF") continue;
        seen = true;
        EXPECT_EQ(r->player_points, 0);
        // The participation prize is paid even when nobody finishes.
        EXPECT_EQ(r->player_prize, 500000);
        const auto& h = s.race_history[0];
        EXPECT_EQ(h.winner, "");
        EXPECT_EQ(h.winner_team, "");
        EXPECT_EQ(h.fastest, "");
        // Pole comes from qualifying, so it stands although the driver retired in the race.
        EXPECT_EQ(h.pole, "Lone Wolf");
        EXPECT_TRUE(h.podium.empty());
        EXPECT_EQ(h.dnfs, 1);
        EXPECT_TRUE(s.calendar[0].done);
        EXPECT_EQ(s.calendar[0].winner, "");
        EXPECT_EQ(s.race_index, 1);
        EXPECT_EQ(s.driver_records.at("Lone Wolf").wins, 0);
        EXPECT_EQ(s.driver_records.at("Lone Wolf").fastest_laps, 0);
        EXPECT_EQ(r->events.back(),
                  "Not a single car sees the chequered flag at " + s.calendar[0].name + "!");
        EXPECT_EQ(s.news.front(),
                  s.calendar[0].name + " ends without a finisher \u2014 every car retired");
    }
    EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace kestavo::race

namespace kestavo::race {
namespace {

// The feed's story and the map agree: the pole sitter leads at the lights, the winner at the
// flag; and the feed never tells the same pass twice in a row.
TEST(RaceStory, RunningOrderFollowsTheFeedAndPassesNeverStutter) {
    // Counts neighbouring passes in the feed. Without at least one such pair, the check against
    // repeated lines would never have been tried on passes.
    int consecutive_passes = 0;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        GameState s = with_player(seed);
        auto r = simulate(s, s.calendar[0]);
        ASSERT_TRUE(r);
        const auto& cls = r->classification;
        // running_order takes the share of the race run, from 0 to 1, and returns indexes into the
        // classification, not grid places.
        const auto start = running_order(*r, 0.0);
        EXPECT_EQ(cls[start.front()].driver, r->grid.front().driver) << seed;
        const auto end = running_order(*r, 1.0);
        // At the flag the order is the classification itself, so entry i must be i.
        for (std::size_t i = 0; i < end.size(); ++i) EXPECT_EQ(end[i], i) << seed;
        // Midway every entrant is on the track once.
        auto mid = running_order(*r, 0.5);
        // Once sorted, the indexes must read 0, 1, 2 and so on; a car listed twice or left out
        // breaks the run.
        std::sort(mid.begin(), mid.end());
        for (std::size_t i = 0; i < mid.size(); ++i) EXPECT_EQ(mid[i], i) << seed;
        for (std::size_t i = 1; i < r->events.size(); ++i) {
            EXPECT_NE(r->events[i], r->events[i - 1]) << seed;
            consecutive_passes +=
                r->events[i].find(" pulls a stunning move on ") != std::string::npos &&
                r->events[i - 1].find(" pulls a stunning move on ") != std::string::npos;
        }
    }
    EXPECT_GT(consecutive_passes, 0);
}

}  // namespace
}  // namespace kestavo::race
