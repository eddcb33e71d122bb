/*
 * Ends racing seasons with end_season and checks both the summary it returns and the career it
 * leaves behind. The season tests take a career whose rounds are marked done, book points straight
 * into the standings, and keep copies of what they compare later, since ending the season empties
 * the standings. Gold cups are kept in the profile in the save folder, not in the career, so they
 * add up across the careers of one test.
 */
#include "rules/season.h"
#include "base/random.h"
#include "record/new_career.h"
#include "record/profile.h"
#include "rules/drivers.h"
#include "rules/league.h"
#include "rules/normalise.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace kestavo::racing {
namespace {
namespace fs = std::filesystem;

// Every test gets its own save folder: a won cup writes the profile.
class Season : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs running side by side out of each other's folder.
        dir_ = fs::temp_directory_path() / ("kestavo-season-test-" + std::to_string(::getpid()));
        // A run that died before TearDown can leave a folder under a reused process id, and its
        // old profile would upset the cup count.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        ::setenv("KESTAVO_SAVE_DIR", dir_.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("KESTAVO_SAVE_DIR");
        fs::remove_all(dir_);
    }

    // A league whose season has been run; the standings are the caller's to fill.
    static GameState finished(const std::string& tier = "bronze") {
        rng::seed(17);
        auto s = new_career("Apex Motor Racing", "Ada", "Balanced", tier, 0, "shield");
        EXPECT_TRUE(s);
        economy::normalise(*s);
        // end_season goes by these flags: a single round left undone is enough for a refusal.
        for (auto& r : s->calendar) r.done = true;
        s->race_index = 10;
        s->week = 31;
        return *s;
    }

    // Books points in all three tables, so that driver and team totals agree and the driver's team
    // is known. Repeated calls add up, and the first call for a name fixes its place in the key
    // order, which decides ties.
    static void score(GameState& s, const std::string& driver, const std::string& team,
                      int64_t pts) {
        s.standings.drivers[driver] += pts;
        s.standings.teams[team] += pts;
        s.standings.driver_team.insert_or_assign(driver, team);
    }

    fs::path dir_;
};

TEST_F(Season, HallOfFameScoresOfTheLegends) {
    GameState s;
    seed_records(s);
    const std::vector<std::pair<std::string, double>> expected = {
        {"Enzo Castellani", 11580.75}, {"Viktor Ragnarsson", 8777.0},
        {"Hiro Tanaka", 7277.25},      {"S\u00e9bastien Laurent", 5957.0},
        {"Dominic Vale", 5633.5},      {"Rafael Moreno", 4254.25},
    };
    for (const auto& [name, score] : expected)
        EXPECT_DOUBLE_EQ(hof_score(s.driver_records.at(name)), score) << name;
    // One title weighs as much as forty wins, so with all other figures blank the two records must
    // tie.
    DriverRecord one_title = blank_record("X");
    one_title.titles = 1;
    DriverRecord forty_wins = blank_record("Y");
    forty_wins.wins = 40;
    EXPECT_DOUBLE_EQ(hof_score(one_title), hof_score(forty_wins));
}

TEST_F(Season, RefusedWhileRoundsRemain) {
    GameState s = finished();
    s.calendar[9].done = false;
    const GameState before = s;
    EXPECT_FALSE(end_season(s));
    EXPECT_EQ(s, before);
    // An empty calendar has no round left undone, yet it must be refused too and not pass as a
    // finished season.
    s.calendar.clear();
    EXPECT_FALSE(end_season(s));
}

// Two teams have entries and the player's is not one of them. The player is then placed tenth, not
// third, takes the tenth-place prize of 5,000,000 and loses two points of popularity, from 40 to
// 38.
TEST_F(Season, PlayerWhoNeverRaced) {
    GameState s = finished();
    const std::string rival = s.ai_teams[3].name;
    score(s, "AI One", rival, 120);
    score(s, "AI Two", s.ai_teams[0].name, 90);
    s.popularity = 40.0;
    const int64_t cash = s.team.cash;
    const double rival_pop = s.team_popularity.at(rival);
    const int64_t titles_before = s.constructor_titles.get(rival, 0);

    auto sum = end_season(s);
    ASSERT_TRUE(sum);
    EXPECT_EQ(sum->champ_driver, "AI One");
    EXPECT_EQ(sum->champ_team, rival);
    EXPECT_EQ(sum->player_pos, 10);
    EXPECT_EQ(sum->prize, 5000000);
    EXPECT_EQ(s.team.cash, cash + 5000000);
    EXPECT_DOUBLE_EQ(s.popularity, 38.0);
    EXPECT_DOUBLE_EQ(s.team_popularity.at(rival), rival_pop + 3.5);
    EXPECT_EQ(s.driver_records.at("AI One").titles, 1);
    EXPECT_EQ(s.constructor_titles.at(rival), titles_before + 1);
}

TEST_F(Season, TitlesPrizesAndPopularityByPlace) {
    struct Case {
        int place;  // player's rank, from 0
        int64_t prize;
        double pop_change;
    };
    // The rows sit around the popularity steps: ranks 1 and 2 gain 2.5, ranks 3 and 5 stay level,
    // ranks 6 and 9 lose 2. Ranks count from 0 here but from 1 in player_pos.
    const std::vector<Case> cases = {{0, 30000000, 5.0}, {1, 24000000, 2.5}, {2, 20000000, 2.5},
                                     {3, 16000000, 0.0}, {5, 11000000, 0.0}, {6, 9000000, -2.0},
                                     {9, 5000000, -2.0}};
    for (const auto& c : cases) {
        GameState s = finished();
        // Ten teams on distinct points, the player at `place`.
        int ai = 0;
        for (int rank = 0; rank < 10; ++rank) {
            const int64_t pts = 200 - rank * 10;
            if (rank == c.place)
                score(s, "Pat Quick", "Apex Motor Racing", pts);
            else {
                // The index ai moves on only when an AI team takes a rank, so these teams close up
                // around the player. With place 3, ranks 0 to 2 go to teams 0 to 2 and rank 4 goes
                // to team 3.
                score(s, "AI " + std::to_string(ai), s.ai_teams[static_cast<std::size_t>(ai)].name,
                      pts);
                ++ai;
            }
        }
        s.popularity = 50.0;
        const int64_t cash = s.team.cash;
        // Rank 0 was scored first, so the first key is the leader. It is copied now because
        // end_season clears the table.
        const std::string champ = s.standings.teams.keys()[0];
        const int64_t titles_before = s.constructor_titles.get(champ, 0);
        auto sum = end_season(s);
        ASSERT_TRUE(sum);
        EXPECT_EQ(sum->player_pos, c.place + 1);
        EXPECT_EQ(sum->prize, c.prize);
        EXPECT_EQ(s.team.cash, cash + c.prize);
        EXPECT_DOUBLE_EQ(s.popularity, 50.0 + c.pop_change);
        EXPECT_EQ(s.constructor_titles.at(champ), titles_before + 1);
        EXPECT_EQ(sum->champ_team, champ);
    }
}

TEST_F(Season, LevelOnPointsTheEarlierKeyWins) {
    GameState s = finished();
    // Zero points create the entries in a chosen order before both are set to 77. Team 2 goes in
    // ahead of team 1, so a tie settled by position in ai_teams would crown the wrong one.
    score(s, "First Seen", s.ai_teams[2].name, 0);
    score(s, "Second Seen", s.ai_teams[1].name, 0);
    s.standings.drivers["First Seen"] = 77;
    s.standings.drivers["Second Seen"] = 77;
    s.standings.teams[s.ai_teams[2].name] = 77;
    s.standings.teams[s.ai_teams[1].name] = 77;
    auto sum = end_season(s);
    ASSERT_TRUE(sum);
    EXPECT_EQ(sum->champ_driver, "First Seen");
    EXPECT_EQ(sum->champ_team, s.ai_teams[2].name);
}

TEST_F(Season, EmptyStandingsCrownNobody) {
    GameState s = finished();
    const auto titles = s.constructor_titles;
    auto sum = end_season(s);
    ASSERT_TRUE(sum);
    // The dash marks a title nobody won. It must not reach the title counts or the driver records
    // as though it were a name.
    EXPECT_EQ(sum->champ_driver, "\u2014");
    EXPECT_EQ(sum->champ_team, "\u2014");
    EXPECT_EQ(sum->player_pos, 10);
    EXPECT_EQ(s.constructor_titles, titles);
    EXPECT_FALSE(s.driver_records.contains("\u2014"));
}

// The cup count carries over from one tier's career to the next: it stays at 0 through bronze and
// silver, then gold, diamond and platinum bring it to 3.
TEST_F(Season, CupsCountOnlyFromTheHardTiers) {
    for (const std::string tier : {"bronze", "silver", "gold", "diamond", "platinum"}) {
        GameState s = finished(tier);
        score(s, "Pat Quick", "Apex Motor Racing", 100);
        score(s, "AI One", s.ai_teams[0].name, 50);
        const int64_t cups = gold_cups();
        auto sum = end_season(s);
        ASSERT_TRUE(sum);
        EXPECT_EQ(s.constructor_titles.at("Apex Motor Racing"), 1);
        const bool counts = tier != "bronze" && tier != "silver";
        EXPECT_EQ(gold_cups(), cups + (counts ? 1 : 0)) << tier;
        // The player's own fans rise by 5; no AI bonus for a team without an entry.
        EXPECT_FALSE(s.team_popularity.contains("Apex Motor Racing"));
    }
    EXPECT_EQ(gold_cups(), 3);
}

TEST_F(Season, NextSeasonIsSetUp) {
    GameState s = finished();
    score(s, "AI One", s.ai_teams[0].name, 100);
    // One team starts at each end of the rating range, where a drift outwards has to be held at
    // 115 or 65.
    s.ai_teams[0].rating = 115;
    s.ai_teams[1].rating = 65;
    std::vector<int64_t> ratings;
    for (const auto& t : s.ai_teams) ratings.push_back(t.rating);
    const auto ai_drivers = s.ai_teams[4].drivers;
    Driver released;
    released.name = "Released Earlier";
    // This extra name shows that the driver market is replaced and not topped up.
    s.driver_market.push_back(released);

    auto sum = end_season(s);
    ASSERT_TRUE(sum);
    EXPECT_EQ(s.season, 2);
    // Ending a season takes no time. The new calendar is laid out from this week, with its first
    // round two weeks on, in week 33, so no race is due yet.
    EXPECT_EQ(s.week, 31);
    EXPECT_TRUE(s.standings.present);
    EXPECT_TRUE(s.standings.drivers.empty());
    EXPECT_TRUE(s.standings.teams.empty());
    EXPECT_TRUE(s.standings.driver_team.empty());
    for (std::size_t i = 0; i < s.ai_teams.size(); ++i) {
        int64_t d = s.ai_teams[i].rating - ratings[i];
        EXPECT_GE(s.ai_teams[i].rating, 65);
        EXPECT_LE(s.ai_teams[i].rating, 115);
        // A rating resting on a bound may have been cut short there, so the drift of -4 to 5 is
        // checked only strictly between the bounds.
        if (s.ai_teams[i].rating != 65 && s.ai_teams[i].rating != 115) {
            EXPECT_GE(d, -4);
            EXPECT_LE(d, 5);
        }
    }
    EXPECT_EQ(s.ai_teams[4].drivers, ai_drivers);
    EXPECT_EQ(s.driver_market.size(), 12u);
    for (const auto& d : s.driver_market) EXPECT_NE(d.name, "Released Earlier");
    ASSERT_EQ(s.calendar.size(), 10u);
    EXPECT_EQ(s.calendar[0].week, 33);
    EXPECT_EQ(s.calendar[9].week, 60);
    EXPECT_EQ(s.race_index, 0);
    EXPECT_FALSE(race_due(s));
    EXPECT_FALSE(season_over(s));
    // Newest first: the gala, the constructors, the champion.
    ASSERT_GE(s.news.size(), 3u);
    EXPECT_EQ(s.news[0], "Dravmir of Varrowby Capital hands over the trophy at the season gala");
    EXPECT_EQ(s.news[1],
              s.ai_teams[0].name + " take the Constructors' title \u2014 Season 1 in the books");
    EXPECT_EQ(s.news[2], "AI One crowned World Champion after The Grand Prix");
    EXPECT_LE(s.news.size(), 6u);
}

TEST_F(Season, ContractsRunOutAndFlaggedDriversLeave) {
    GameState s = finished();
    s.season = 3;
    auto make = [](const std::string& name, std::optional<int64_t> until, bool flagged) {
        Driver d;
        d.name = name;
        d.pace = d.consistency = d.racecraft = 70;
        d.salary = 58000;
        d.contract_until = until;
        if (flagged) {
            d.needs_renewal = true;
            d.ask_salary = 65000;
        }
        return d;
    };
    // Season 3 is ending. Contracts until 3 and until 1 have both run out, so those drivers get
    // flagged with an asking salary. The driver already flagged leaves, while the one signed until
    // 5 and the one with no end date are left alone.
    s.drivers = {make("Expiring One", 3, false), make("Flagged Gone", 2, true),
                 make("Long Deal", 5, false), make("No Contract", std::nullopt, false),
                 make("Expiring Two", 1, false)};
    // The feed starts with eight lines and must still have eight after the new ones go in front,
    // so the oldest drop off.
    s.news = {"a", "b", "c", "d", "e", "f", "g", "h"};

    auto sum = end_season(s);
    ASSERT_TRUE(sum);
    EXPECT_EQ(sum->departures, (std::vector<std::string>{"Flagged Gone"}));
    EXPECT_EQ(sum->renewals, (std::vector<std::string>{"Expiring One", "Expiring Two"}));
    ASSERT_EQ(s.drivers.size(), 4u);
    EXPECT_EQ(s.drivers[0].name, "Expiring One");
    EXPECT_TRUE(s.drivers[0].needs_renewal.value_or(false));
    EXPECT_EQ(s.drivers[0].ask_salary, 65000);  // overall 70 on 58,000 a week
    EXPECT_FALSE(s.drivers[1].needs_renewal);
    EXPECT_FALSE(s.drivers[2].needs_renewal);
    EXPECT_EQ(s.drivers[3].ask_salary, renewal_quote(s, s.drivers[3]));
    for (const auto& d : s.driver_market) EXPECT_NE(d.name, "Flagged Gone");

    EXPECT_EQ(s.news.size(), 8u);
    EXPECT_EQ(s.news[0],
              "CONTRACT UP: Expiring Two wants a new deal \u2014 renew in DRIVERS or lose them "
              "next season");
    EXPECT_EQ(s.news[1],
              "CONTRACT UP: Expiring One wants a new deal \u2014 renew in DRIVERS or lose them "
              "next season");
    EXPECT_EQ(
        s.news[2],
        "Flagged Gone leaves Apex Motor Racing \u2014 contract not renewed, now a free agent");
    EXPECT_EQ(s.news[3], "Dravmir of Varrowby Capital hands over the trophy at the season gala");

    // A year later the unrenewed pair leaves.
    for (auto& r : s.calendar) r.done = true;
    // The new calendar had to be marked done as well, or this call would be refused. Season 4 is
    // ending, so the contract until 5 still holds and brings no new renewal.
    auto next = end_season(s);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->departures, (std::vector<std::string>{"Expiring One", "Expiring Two"}));
    EXPECT_EQ(next->renewals, (std::vector<std::string>{}));
    ASSERT_EQ(s.drivers.size(), 2u);
}

}  // namespace
}  // namespace kestavo::racing
