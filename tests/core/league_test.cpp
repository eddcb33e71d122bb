/*
 * Covers the racing league around the player: the nine AI teams, the season calendar, the records
 * and titles, and how popular each team is. gen_ai_teams draws the rivals, and normalise puts them
 * into a founded career together with everything else the league needs, adding what is absent and
 * leaving alone what is already there. The calendar queries and the popularity table then read
 * that state. Draws come from the shared random generator, so tests that depend on them seed it
 * first, which makes a failure repeatable.
 */
#include "rules/league.h"
#include "base/random.h"
#include "record/json_io.h"
#include "record/new_career.h"
#include "rules/drivers.h"
#include "rules/normalise.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace kestavo::racing {
namespace {

// EXPECT_TRUE is used because ASSERT macros return without a value and so need a void function. If
// founding fails, value_or hands back an empty state and the test goes on to report what is wrong.
GameState founded(const std::string& team = "Apex Motor Racing") {
    auto s = new_career(team, "Ada", "Balanced", "bronze", 0, "shield");
    EXPECT_TRUE(s);
    return s.value_or(GameState{});
}

TEST(League, FixedRivalsAreRenamedOnlyForTheirOwnName) {
    struct Case {
        const char* player;
        const char* first;
        const char* second;
    };
    // The player's name is compared as a whole, ignoring case and the blanks around it. "Varrowby"
    // alone matches nothing, so no rival is renamed, and a rename leaves the colour as it was.
    const std::vector<Case> cases = {
        {"", "Varrowby Racing", "Quellmarsh Racing"},
        {"Varrowby Racing", "Varrowby Capital GP", "Quellmarsh Racing"},
        {"  vARROWBY racing\t", "Varrowby Capital GP", "Quellmarsh Racing"},
        {"QUELLMARSH RACING", "Varrowby Racing", "Quellmarsh GP"},
        {"Varrowby", "Varrowby Racing", "Quellmarsh Racing"},
        {"Velocity Works", "Varrowby Racing", "Quellmarsh Racing"},
    };
    rng::seed(5);
    for (const auto& c : cases) {
        auto teams = gen_ai_teams(c.player);
        ASSERT_EQ(teams.size(), 9u);
        EXPECT_EQ(teams[0].name, c.first) << c.player;
        EXPECT_EQ(teams[1].name, c.second) << c.player;
        EXPECT_EQ(teams[0].color, (Rgb{240, 190, 70}));
        EXPECT_EQ(teams[1].color, (Rgb{0, 150, 136}));
    }
}

TEST(League, GeneratedTeamsAreRatedStrongestFirst) {
    // The ranges have to hold for any draw, so many seeds are tried.
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        rng::seed(seed);
        auto teams = gen_ai_teams("Velocity Works");
        ASSERT_EQ(teams.size(), 9u);
        EXPECT_GE(teams[0].rating, 105);
        EXPECT_GE(teams[1].rating, 103);
        std::vector<std::string> drawn;
        std::set<std::string> driver_names;
        for (const auto& t : teams)
            for (const auto& d : t.drivers) driver_names.insert(d.name);
        // Nine teams with two seats each: a name drawn twice would make the set smaller than 18.
        EXPECT_EQ(driver_names.size(), 18u) << seed;
        for (std::size_t i = 0; i < teams.size(); ++i) {
            if (i > 0) {
                EXPECT_LE(teams[i].rating, teams[i - 1].rating);
            }
            EXPECT_GE(teams[i].rating, 70);
            EXPECT_LE(teams[i].rating, 106);
            ASSERT_EQ(teams[i].drivers.size(), 2u);
            for (const auto& d : teams[i].drivers) {
                EXPECT_GE(d.rating, 58);
                EXPECT_LE(d.rating, 92);
                EXPECT_NE(d.name.find(' '), std::string::npos);
            }
            // The first two places belong to the fixed rivals. The other seven come from the pool,
            // each at most once, and the colour must belong to the same pool entry as the name.
            if (i >= 2) {
                bool in_pool = false;
                for (const auto& p : TEAM_POOL)
                    if (teams[i].name == p.name && teams[i].color == p.color) in_pool = true;
                EXPECT_TRUE(in_pool) << teams[i].name;
                for (const auto& n : drawn) EXPECT_NE(n, teams[i].name);
                drawn.push_back(teams[i].name);
            }
        }
    }
}

TEST(League, NormaliseBuildsTheWholeLeagueOnceAndKeepsIt) {
    rng::seed(11);
    GameState s = founded();
    auto news = s.news;
    economy::normalise(s);

    // The keys are compared in order, as the container keeps the order in which they were added.
    EXPECT_EQ(s.facilities.keys(), (std::vector<std::string>{"factory", "design", "wind",
                                                             "durability", "scout", "commercial"}));
    EXPECT_EQ(s.facilities.at("factory"), 1);
    EXPECT_EQ(s.facilities.at("durability"), 0);
    EXPECT_EQ(s.ai_teams.size(), 9u);
    EXPECT_EQ(s.driver_market.size(), MARKET_SIZE);
    EXPECT_TRUE(s.standings.present);
    EXPECT_TRUE(s.standings.drivers.empty());
    EXPECT_EQ(s.news, news);  // a founded career already has its welcome feed

    // Calendar of a week-1 career: rounds on weeks 3, 6, ... 27, the finale on 30.
    ASSERT_EQ(s.calendar.size(), 10u);
    std::vector<std::string> names;
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(s.calendar[i].round, i + 1);
        EXPECT_EQ(s.calendar[i].week, 3 + 3 * i);
        EXPECT_FALSE(s.calendar[i].is_gp);
        EXPECT_FALSE(s.calendar[i].done);
        EXPECT_EQ(s.calendar[i].winner, "");
        for (const auto& n : names) EXPECT_NE(n, s.calendar[i].name);
        names.push_back(s.calendar[i].name);
    }
    EXPECT_EQ(s.calendar[9].name, "The Grand Prix");
    EXPECT_EQ(s.calendar[9].week, 30);
    EXPECT_TRUE(s.calendar[9].is_gp);
    EXPECT_EQ(s.race_index, 0);

    // Legends first, with their derived fields.
    ASSERT_EQ(s.driver_records.size(), 6u);
    const auto& enzo = s.driver_records.at("Enzo Castellani");
    EXPECT_EQ(enzo.fastest_laps, 91);
    EXPECT_EQ(enzo.points, 103 * 25 + 178 * 10);
    EXPECT_EQ(enzo.best, 1);
    EXPECT_TRUE(enzo.retired);
    EXPECT_EQ(s.driver_records.keys().back(), "Rafael Moreno");

    EXPECT_EQ(s.constructor_titles.size(), 7u);
    EXPECT_EQ(s.constructor_titles.at("Varrowby Racing"), 4);
    for (const auto& t : s.ai_teams)
        EXPECT_DOUBLE_EQ(s.team_popularity.at(t.name),
                         seeded_team_pop(t.rating, s.constructor_titles.get(t.name, 0)));

    // A second pass must change nothing. Normalise also runs on careers that are already complete,
    // and a pass that redrew teams or drivers would replace the player's league.
    GameState again = s;
    economy::normalise(again);
    EXPECT_EQ(again, s);
}

// The league's eighteen seats and the market's twelve drivers bear thirty names, none of them
// already in the records.
TEST(League, NewLeagueDriversAreNamedApartFromTheRecords) {
    std::set<std::string> free;
    // The 30 names are distinct by construction. The first 28 have different first names; i = 28
    // returns to first name 0, but its last name is (140 + 1) % 28 = 1, where i = 0 had 0. The
    // term i / 28 makes that shift.
    for (std::size_t i = 0; i < 30; ++i)
        free.insert(std::string(DRIVER_FIRST_NAMES[i % 28]) + " " +
                    std::string(DRIVER_LAST_NAMES[(i * 5 + i / 28) % 28]));
    ASSERT_EQ(free.size(), 30u);
    for (uint64_t seed : {1, 2, 3}) {
        rng::seed(seed);
        GameState s = founded();
        for (auto first : DRIVER_FIRST_NAMES)
            for (auto last : DRIVER_LAST_NAMES) {
                std::string name = std::string(first) + " " + std::string(last);
                // Every other combination goes into the records, which leaves exactly as many free
                // names as there are places to fill.
                if (!free.contains(name)) s.driver_records[name].name = name;
            }
        economy::normalise(s);
        std::set<std::string> drawn;
        for (const AiTeam& t : s.ai_teams)
            for (const AiDriver& d : t.drivers) drawn.insert(d.name);
        for (const Driver& d : s.driver_market) drawn.insert(d.name);
        // Equality checks both sides at once: a name taken from the records would be an extra one,
        // and a name used twice would leave a free one out.
        EXPECT_EQ(drawn, free) << seed;
    }
}

TEST(League, NormaliseCompletesAnOlderCareerPieceByPiece) {
    rng::seed(3);
    GameState s = founded();
    economy::normalise(s);
    // One entry is taken out of each of several tables, to show that normalise fills gaps one by
    // one and does not only build tables that are wholly absent.
    s.facilities.erase("durability");
    s.constructor_titles.erase("Quellmarsh Racing");
    s.team_popularity.erase(s.ai_teams[4].name);
    s.news.clear();
    Driver d;
    d.name = "Old Hand";
    s.season = 4;
    s.drivers.push_back(d);
    // Copies to compare with: filling the gaps must not redraw the rivals or move the races.
    const auto calendar = s.calendar;
    const auto teams = s.ai_teams;

    economy::normalise(s);
    EXPECT_EQ(s.facilities.at("durability"), 0);
    EXPECT_EQ(s.constructor_titles.at("Quellmarsh Racing"), 3);
    // A driver without a contract end gets two seasons beyond the current one: 4 + 2 = 6.
    EXPECT_EQ(s.drivers[0].contract_until, 6);
    EXPECT_EQ(s.calendar, calendar);
    EXPECT_EQ(s.ai_teams, teams);
    EXPECT_DOUBLE_EQ(s.team_popularity.at(teams[4].name),
                     seeded_team_pop(teams[4].rating, s.constructor_titles.get(teams[4].name, 0)));
    EXPECT_EQ(s.news.front(), "BREAKING: Apex Motor Racing announces entry into the Ostrel League");
}

// A rival saved without its strength is an average team: rated 85 for the grid and the fans.
TEST(League, RivalSavedWithoutARatingCountsAsEightyFive) {
    auto doc = parse_json(R"({"ai_teams": [
        {"name": "Old Guard", "color": [1, 2, 3], "drivers": []},
        {"name": "Back Markers", "color": [4, 5, 6], "rating": 70, "drivers": []}]})");
    ASSERT_TRUE(doc);
    auto s = from_dict(*doc);
    ASSERT_TRUE(s);
    economy::normalise(*s);
    EXPECT_EQ(s->ai_teams[0].rating, 85);
    EXPECT_EQ(s->ai_teams[1].rating, 70);
    EXPECT_DOUBLE_EQ(s->team_popularity.at("Old Guard"), 30.0);
    EXPECT_DOUBLE_EQ(s->team_popularity.at("Back Markers"), 14.0);
}

TEST(League, PlayerNamedLikeAFixedRival) {
    rng::seed(8);
    GameState s = founded("Varrowby Racing");
    economy::normalise(s);
    EXPECT_EQ(s.ai_teams[0].name, "Varrowby Capital GP");
    // The renamed rival has no titles; the history stays with the player's spelling.
    EXPECT_FALSE(s.constructor_titles.contains("Varrowby Capital GP"));
    EXPECT_EQ(s.constructor_titles.at("Varrowby Racing"), 4);
    EXPECT_DOUBLE_EQ(s.team_popularity.at("Varrowby Capital GP"),
                     seeded_team_pop(s.ai_teams[0].rating, 0));
}

TEST(League, SeededPopularity) {
    struct Case {
        int64_t rating, titles;
        double pop;
    };
    // The figures follow 30 + 1.1 x (rating - 85) + 4 x titles, held between 14 and 78. For 106
    // and 4 titles that is 30 + 23.1 + 16 = 69.1. A rating of 70 would give 13.5 and is raised to
    // 14; 115 with 4 titles would give 79 and is cut to 78.
    for (const auto& c : std::vector<Case>{
             {106, 4, 69.1}, {70, 0, 14.0}, {85, 0, 30.0}, {115, 4, 78.0}, {90, 1, 39.5}})
        EXPECT_NEAR(seeded_team_pop(c.rating, c.titles), c.pop, 1e-9)
            << c.rating << "/" << c.titles;
}

TEST(League, FansCount) {
    struct Case {
        double pop;
        int64_t fans;
    };
    // Fans grow with the square of popularity, at 1,800 for each squared point: 32 x 32 x 1,800 =
    // 1,843,200.
    for (const auto& c : std::vector<Case>{
             {32.0, 1843200}, {1.0, 1800}, {99.0, 17641800}, {44.4, 3548448}, {0.5, 450}})
        EXPECT_EQ(fans_count(c.pop), c.fans) << c.pop;
}

TEST(League, CalendarQueries) {
    rng::seed(4);
    GameState s = founded();
    // An empty calendar has no race left to run, but that must not count as a finished season.
    EXPECT_FALSE(season_over(s));  // no calendar yet
    EXPECT_FALSE(race_due(s));
    EXPECT_EQ(next_race(s), nullptr);
    economy::normalise(s);

    EXPECT_EQ(next_race(s), &s.calendar[0]);
    EXPECT_FALSE(race_due(s));  // week 1, first round on week 3
    s.week = 3;
    EXPECT_TRUE(race_due(s));
    for (int i = 0; i < 9; ++i) s.calendar[i].done = true;
    EXPECT_EQ(next_race(s), &s.calendar[9]);
    // The week is still 3 and the finale is on week 30, so the next race exists but is not due
    // yet.
    EXPECT_FALSE(race_due(s));
    EXPECT_FALSE(season_over(s));
    s.calendar[9].done = true;
    // The week is far past every round, so race_due can only be false because no race is left.
    s.week = 500;
    EXPECT_EQ(next_race(s), nullptr);
    EXPECT_FALSE(race_due(s));
    EXPECT_TRUE(season_over(s));

    // A later season starts two weeks after the week it was built on.
    s.week = 41;
    build_calendar(s);
    // 41 + 2 = 43 for the first round, and nine steps of three weeks lead to the finale on 70.
    EXPECT_EQ(s.calendar.front().week, 43);
    EXPECT_EQ(s.calendar.back().week, 70);

    s.season = 3;
    EXPECT_EQ(season_year(s), 2028);
}

TEST(League, PopularityTableAndTeamPop) {
    rng::seed(6);
    GameState s = founded();
    economy::normalise(s);
    // Levelling every team wipes out the seeded values, so apart from the one raised team the
    // order rests on the tie rule alone.
    for (auto& [name, pop] : s.team_popularity) pop = 20.0;
    s.team_popularity.at(s.ai_teams[5].name) = 60.0;
    s.popularity = 20.0;
    auto rows = popularity_table(s);
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0].name, s.ai_teams[5].name);
    // Equal values: the player first, then the AI teams in league order.
    EXPECT_EQ(rows[1].name, "Apex Motor Racing");
    EXPECT_TRUE(rows[1].is_player);
    EXPECT_EQ(rows[2].name, s.ai_teams[0].name);
    // Team 5 has moved to the top, so the remaining eight close up behind the player and the last
    // league team ends the table.
    EXPECT_EQ(rows[9].name, s.ai_teams[8].name);

    EXPECT_DOUBLE_EQ(team_pop(s, "Apex Motor Racing"), 20.0);
    // A name the league does not know gets a middling 30, the same figure an untitled team rated
    // 85 is seeded with.
    EXPECT_DOUBLE_EQ(team_pop(s, "Nobody GP"), 30.0);
}

TEST(League, TraitEffects) {
    EXPECT_STREQ(trait_effect("Motivator"), "+2 race pace for both your drivers");
    EXPECT_STREQ(TRAIT_EFFECTS[0].trait, "Balanced");
    // An unknown trait gives a null pointer, not an empty text, so a caller must check before
    // using the result as a string.
    EXPECT_EQ(trait_effect("Gambler"), nullptr);
}

}  // namespace
}  // namespace kestavo::racing
