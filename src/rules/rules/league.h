#pragma once
// The league around the player's team: nine AI rivals, the ten-round calendar, the season
// standings, every driver's career record, the Constructors' titles and team popularity.
// economy::normalise completes it where a career comes into play.

#include "record/models.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace kestavo::racing {

inline constexpr int64_t RACE_SPACING = 3;         // weeks between rounds
inline constexpr int64_t SEASON_BASE_YEAR = 2025;  // season 1 is 2026
inline constexpr int64_t ROUNDS_PER_SEASON = 10;
inline constexpr double PLAYER_POP_DEFAULT = 32.0;
inline constexpr double AI_POP_DEFAULT = 30.0;

struct TeamSeed {
    const char* name;
    Rgb color;
};

// The nine teams seven AI rivals are drawn from.
inline constexpr std::array<TeamSeed, 9> TEAM_POOL = {{
    {"Velocity Works", {40, 120, 235}},
    {"Ferran Automotive", {222, 45, 45}},
    {"Crimson Apex", {200, 30, 80}},
    {"Borealis GP", {45, 200, 215}},
    {"Titan Motorsport", {200, 205, 215}},
    {"Solaris Racing", {240, 195, 55}},
    {"Ironclad Racing", {120, 130, 150}},
    {"Mistral GP", {160, 95, 235}},
    {"Kestrel Racing", {245, 130, 40}},
}};

// The two rivals of every league, and the names they race under when the player took theirs.
inline constexpr std::array<TeamSeed, 2> FIXED_RIVALS = {{
    {"Varrowby Racing", {240, 190, 70}},
    {"Quellmarsh Racing", {0, 150, 136}},
}};
inline constexpr std::array<const char*, 2> FIXED_RIVAL_ALT_NAMES = {"Varrowby Capital GP",
                                                                     "Quellmarsh GP"};

// Eleven venues; nine race each season before the finale.
inline constexpr std::array<const char*, 11> RACE_NAMES = {
    "Azure Coast GP", "Kyoto Ring GP",      "Desert Falcon GP",   "Alpine Vale GP",
    "Harbor City GP", "Savanna Park GP",    "Northern Lights GP", "Marina Bay GP",
    "Iron Valley GP", "Monsoon Circuit GP", "Redwood Raceway GP",
};

struct Legend {
    const char* name;
    int64_t titles, wins, podiums, poles, races;
};
inline constexpr std::array<Legend, 6> LEGENDS = {{
    {"Enzo Castellani", 7, 103, 178, 91, 289},
    {"Viktor Ragnarsson", 5, 84, 152, 70, 271},
    {"Hiro Tanaka", 4, 71, 139, 58, 256},
    {"S\u00e9bastien Laurent", 3, 66, 121, 49, 242},
    {"Dominic Vale", 3, 58, 110, 44, 233},
    {"Rafael Moreno", 2, 49, 96, 38, 210},
}};

struct TitleCount {
    const char* team;
    int64_t titles;
};
// The Constructors' history a new league starts with.
inline constexpr std::array<TitleCount, 7> INITIAL_CONSTRUCTOR_TITLES = {{
    {"Varrowby Racing", 4},
    {"Quellmarsh Racing", 3},
    {"Ferran Automotive", 3},
    {"Velocity Works", 2},
    {"Titan Motorsport", 2},
    {"Borealis GP", 1},
    {"Crimson Apex", 1},
}};

struct TraitEffect {
    const char* trait;
    const char* text;
};
// Manager traits with the line the new-career screen shows, in display order.
inline constexpr std::array<TraitEffect, 5> TRAIT_EFFECTS = {{
    {"Balanced", "A bit of everything: -5% dev costs, -10% signing fees, +1 driver market floor"},
    {"Engineer", "-12% car part development costs"},
    {"Negotiator", "-25% driver signing fees"},
    {"Talent Scout", "Driver market quality floor +4"},
    {"Motivator", "+2 race pace for both your drivers"},
}};

// Nine new AI teams: the two fixed rivals (renamed when the player took a name), then seven
// drawn from the pool, rated from strongest to weakest in that order. Their eighteen drivers
// bear eighteen names, none of them in `taken` (which they join).
std::vector<AiTeam> gen_ai_teams(std::string_view player_name,
                                 std::unordered_set<std::string>& taken);
std::vector<AiTeam> gen_ai_teams(std::string_view player_name = "");
// A record with that name and every count at 0.
DriverRecord blank_record(std::string_view name);
// The driver's career record, created blank at the end of the map when missing.
DriverRecord& record_of(GameState& state, std::string_view name);
// Writes the six legends into driver_records (replacing records of the same name).
void seed_records(GameState& state);

// The calendar year of the current season.
int64_t season_year(const GameState& state);
// A running week number counted within the current season: 1 on the week the season's
// calendar was built (two weeks before its first round); the running week when there is no
// calendar.
int64_t season_week(const GameState& state, int64_t running_week);
// The current week within the season.
int64_t season_week(const GameState& state);
// A new ten-round calendar from two weeks after the current week; race_index back to 0.
void build_calendar(GameState& state);
// The first round not yet run, or nullptr when every round is done.
CalendarRace* next_race(GameState& state);
const CalendarRace* next_race(const GameState& state);
// A round is open and its week has come.
bool race_due(const GameState& state);
// The calendar is not empty and every round is done.
bool season_over(const GameState& state);

// Popularity of any team: the player's own, an AI team's (30.0 when unknown).
double team_pop(const GameState& state, std::string_view name);
struct PopularityRow {
    std::string name;
    double pop = 0.0;
    bool is_player = false;
    bool operator==(const PopularityRow&) const = default;
};
// The player's team and the nine AI teams, most popular first (ties: player, then league order).
std::vector<PopularityRow> popularity_table(const GameState& state);
// Fans behind a popularity: the integer part of pop * pop * 1800.
int64_t fans_count(double pop);
// The seeded popularity of an AI team of that rating with that many titles.
double seeded_team_pop(int64_t rating, int64_t titles);

// The trait's line, or nullptr for an unknown trait.
const char* trait_effect(std::string_view trait);

}  // namespace kestavo::racing
