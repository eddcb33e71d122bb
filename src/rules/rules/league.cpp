/*
 * Sets up the racing league inside a GameState and answers questions about its calendar and
 * popularity. migrate patches tables that an older save already holds, while fill_in generates
 * those that are empty, drawing on gen_ai_teams, build_calendar, seed_records and seeded_team_pop.
 * The calendar queries rest on each round's done flag and week: next_race picks the open round and
 * race_due compares its week with the current one. Team and calendar generation draw from the rng
 * helpers, so their results vary with its state.
 */
#include "rules/league.h"

#include "base/brand.h"
#include "base/random.h"
#include "base/text_util.h"
#include "record/news.h"
#include "rules/drivers.h"
#include "rules/normalise_steps.h"
#include "rules/sim_math.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>

namespace kestavo::racing {

namespace {}  // namespace

// Empty facility and title tables are left alone on purpose: adding a single entry here would make
// fill_in take the table for complete and skip the rest of its starting values.
void migrate(GameState& state) {
    // Older careers lack the Durability Center (a new campus gets it from the fill-in).
    if (!state.facilities.empty() && !state.facilities.contains("durability"))
        state.facilities.insert_or_assign("durability", 0);
    // A racing number from an edited save is brought into 1-99, as the workshop shows it.
    for (Car& car : state.cars)
        if (car.num && (*car.num < 1 || *car.num > 99))
            car.num = std::clamp<int64_t>(*car.num, 1, 99);
    // Contracts for drivers signed before contracts existed.
    for (auto& d : state.drivers)
        if (!d.contract_until) d.contract_until = sat_add(state.season, 2);
    // Saves whose title table predates Quellmarsh Racing's three titles.
    if (!state.constructor_titles.empty() &&
        !state.constructor_titles.contains("Quellmarsh Racing"))
        state.constructor_titles.insert_or_assign("Quellmarsh Racing", 3);
}

// Each step is guarded by a check for what is absent, so a running career keeps its data. Order
// matters at the end: the popularity loop reads both ai_teams and constructor_titles, so those
// must be filled before it.
void fill_in(GameState& state) {
    // Facilities of a new campus.
    if (state.facilities.empty()) {
        state.facilities = OrderedMap<int64_t>{
            {"factory", 1},    {"design", 1}, {"wind", 1},
            {"durability", 0}, {"scout", 0},  {"commercial", 0},
        };
    }
    if (state.ai_teams.empty()) {
        // Starting from the names already in the save keeps the new rivals' drivers from
        // duplicating people the career knows.
        std::unordered_set<std::string> taken = names_in_use(state);
        state.ai_teams = gen_ai_teams(state.team.name, taken);
    }
    if (state.driver_market.empty()) refresh_market(state);
    if (state.calendar.empty()) build_calendar(state);
    if (state.standings.empty()) state.standings.reset();
    if (state.driver_records.empty()) seed_records(state);
    if (state.constructor_titles.empty())
        for (const auto& t : INITIAL_CONSTRUCTOR_TITLES)
            state.constructor_titles.insert_or_assign(t.team, t.titles);
    // Every team the popularity table lacks gets its seeded figure.
    for (const auto& team : state.ai_teams)
        if (!state.team_popularity.contains(team.name))
            state.team_popularity.insert_or_assign(
                team.name,
                seeded_team_pop(team.rating, state.constructor_titles.get(team.name, 0)));
    if (state.news.empty()) state.news = welcome_feed(state.team.name, state.manager.name);
}

double seeded_team_pop(int64_t rating, int64_t titles) {
    // A rating of 95 with 3 titles gives 30 + 11 + 12 = 53. A rating of 70 without titles gives
    // 13.5, which the lower bound lifts to 14.
    double pop = 30.0 + static_cast<double>(rating - 85) * 1.1 + static_cast<double>(titles) * 4.0;
    return std::max(14.0, std::min(78.0, pop));
}

std::vector<AiTeam> gen_ai_teams(std::string_view player_name) {
    // With an empty set, the driver names are unique only among the teams generated here.
    std::unordered_set<std::string> taken;
    return gen_ai_teams(player_name, taken);
}

std::vector<AiTeam> gen_ai_teams(std::string_view player_name,
                                 std::unordered_set<std::string>& taken) {
    // Trimming and lowering both sides makes the clash test ignore case and the player's
    // surrounding spaces.
    const std::string player = ascii_lower(trim(player_name));
    std::vector<TeamSeed> entries;
    for (std::size_t i = 0; i < FIXED_RIVALS.size(); ++i) {
        TeamSeed seed = FIXED_RIVALS[i];
        if (player == ascii_lower(seed.name)) seed.name = FIXED_RIVAL_ALT_NAMES[i];
        entries.push_back(seed);
    }
    for (const auto& seed : rng::sample(TEAM_POOL, 7)) entries.push_back(seed);

    std::vector<int64_t> ratings;
    for (std::size_t i = 0; i < entries.size(); ++i) ratings.push_back(rng::randint(70, 106));
    // Ratings are paired with entries by position, so sorting them downwards hands the two highest
    // to the fixed rivals, which were pushed first.
    std::stable_sort(ratings.begin(), ratings.end(), std::greater<>());
    // These floors keep the descending order, as the first is the higher one: top draws of 101 and
    // 98 become 105 and 103.
    ratings[0] = std::max<int64_t>(ratings[0], 105);
    ratings[1] = std::max<int64_t>(ratings[1], 103);

    std::vector<AiTeam> teams;
    teams.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        AiTeam team;
        team.name = entries[i].name;
        team.color = entries[i].color;
        team.rating = ratings[i];
        for (int k = 0; k < 2; ++k) {
            AiDriver d;
            d.name = fresh_driver_name(taken);
            d.rating = rng::randint(58, 92);
            team.drivers.push_back(std::move(d));
        }
        teams.push_back(std::move(team));
    }
    return teams;
}

DriverRecord blank_record(std::string_view name) {
    DriverRecord r;
    r.name = std::string(name);
    return r;
}

DriverRecord& record_of(GameState& state, std::string_view name) {
    auto it = state.driver_records.find(name);
    if (it != state.driver_records.end()) return it->second;
    DriverRecord& rec = state.driver_records[name];
    // The entry just created by operator[] does not carry the driver's name yet; this assignment
    // supplies it.
    rec = blank_record(name);
    return rec;
}

void seed_records(GameState& state) {
    for (const auto& l : LEGENDS) {
        DriverRecord r = blank_record(l.name);
        r.titles = l.titles;
        r.wins = l.wins;
        r.podiums = l.podiums;
        r.poles = l.poles;
        r.fastest_laps = l.poles;
        r.races = l.races;
        // Points are estimated from the totals, a podium adding 10 on top of a win's 25: 103 wins
        // and 178 podiums make 2575 + 1780 = 4355. Fastest laps likewise reuse the pole count,
        // since Legend has no figure for them.
        r.points = l.wins * 25 + l.podiums * 10;
        r.best = 1;
        r.retired = true;
        state.driver_records.insert_or_assign(l.name, std::move(r));
    }
}

int64_t season_year(const GameState& state) {
    return sat_add(SEASON_BASE_YEAR, state.season);
}

int64_t season_week(const GameState& state, int64_t running_week) {
    if (state.calendar.empty()) return running_week;
    // The calendar starts two weeks after the week it was built on; that week is the season's
    // first.
    const int64_t first = sat_add(state.calendar.front().week, -2);
    // With a first round in week 22, first is 20, so running week 20 gives 1 and week 22 gives 3;
    // earlier weeks are held at 1. INT64_MIN has no positive counterpart, hence the INT64_MAX
    // substitute before negating.
    return std::max<int64_t>(
        1, sat_add(sat_add(running_week, first == INT64_MIN ? INT64_MAX : -first), 1));
}

int64_t season_week(const GameState& state) {
    return season_week(state, state.week);
}

void build_calendar(GameState& state) {
    auto names = rng::sample(RACE_NAMES, 9);
    // Built in week 10, the season opens in week 12, the nine sampled rounds run every third week
    // to week 36, and the finale falls in week 39.
    const int64_t start = sat_add(state.week, 2);
    std::vector<CalendarRace> cal;
    cal.reserve(ROUNDS_PER_SEASON);
    for (std::size_t i = 0; i < names.size(); ++i) {
        CalendarRace r;
        r.round = static_cast<int64_t>(i) + 1;
        r.name = names[i];
        r.week = sat_add(start, static_cast<int64_t>(i) * RACE_SPACING);
        cal.push_back(std::move(r));
    }
    CalendarRace gp;
    gp.round = ROUNDS_PER_SEASON;
    gp.name = GRAND_PRIX_NAME;
    gp.week = sat_add(start, 9 * RACE_SPACING);
    gp.is_gp = true;
    cal.push_back(std::move(gp));
    state.calendar = std::move(cal);
    // The index belongs to the calendar just replaced, so it restarts with the new one.
    state.race_index = 0;
}

const CalendarRace* next_race(const GameState& state) {
    // Round order, whatever order an edited save lists the entries in.
    const CalendarRace* best = nullptr;
    for (const auto& r : state.calendar)
        if (!r.done && (!best || r.round < best->round)) best = &r;
    // The result points into state.calendar, so it must not be kept across a build_calendar call.
    return best;
}

CalendarRace* next_race(GameState& state) {
    // Shares the const search; casting the const away is sound because the state was passed in as
    // non-const.
    return const_cast<CalendarRace*>(next_race(static_cast<const GameState&>(state)));
}

bool race_due(const GameState& state) {
    const CalendarRace* r = next_race(state);
    // An overdue round stays due until it is marked done, because the test is not for the exact
    // week.
    return r && state.week >= r->week;
}

bool season_over(const GameState& state) {
    // all_of is true for an empty range, so without this check a career with no calendar would
    // count as a finished season.
    if (state.calendar.empty()) return false;
    return std::all_of(state.calendar.begin(), state.calendar.end(),
                       [](const CalendarRace& r) { return r.done; });
}

double team_pop(const GameState& state, std::string_view name) {
    // The player's team is tested first, so its live figure wins over any table entry under the
    // same name.
    if (name == state.team.name) return state.popularity;
    return state.team_popularity.get(name, AI_POP_DEFAULT);
}

std::vector<PopularityRow> popularity_table(const GameState& state) {
    std::vector<PopularityRow> rows;
    rows.reserve(state.ai_teams.size() + 1);
    // The player goes in first and the sort is stable, which is what puts the player ahead on
    // ties.
    rows.push_back({state.team.name, state.popularity, true});
    for (const auto& t : state.ai_teams) rows.push_back({t.name, team_pop(state, t.name), false});
    std::stable_sort(rows.begin(), rows.end(),
                     [](const PopularityRow& a, const PopularityRow& b) { return a.pop > b.pop; });
    return rows;
}

int64_t fans_count(double pop) {
    // A popularity of 32 gives 1024 * 1800 = 1843200 fans. The negated comparison below also
    // catches NaN, which returns 0, while results too large for the cast return INT64_MAX.
    double fans = pop * pop * 1800.0;
    // An edited save could hold anything; keep the conversion defined.
    if (!(fans < 9.2e18)) return fans > 0 ? INT64_MAX : 0;
    return static_cast<int64_t>(fans);
}

const char* trait_effect(std::string_view trait) {
    // The match is exact, including case, and callers must be ready for the nullptr an unknown
    // trait gives.
    for (const auto& t : TRAIT_EFFECTS)
        if (trait == t.trait) return t.text;
    return nullptr;
}

}  // namespace kestavo::racing
