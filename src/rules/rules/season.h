#pragma once
// Closing a season: titles, the Constructors' prize, popularity, the profile cup, the
// headlines, and the next season's set-up (standings, AI strength, market, calendar,
// contract expiries). Also the Hall of Fame score every career record is ranked by.

#include "record/models.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestavo::racing {

inline constexpr std::array<int64_t, 10> CONSTRUCTOR_PRIZES = {
    30000000, 24000000, 20000000, 16000000, 13000000, 11000000, 9000000, 7500000, 6000000, 5000000};
inline constexpr int64_t AI_RATING_MIN = 65;
inline constexpr int64_t AI_RATING_MAX = 115;
inline constexpr const char* NO_CHAMPION = "\u2014";

struct SeasonSummary {
    std::string champ_driver = NO_CHAMPION;
    std::string champ_team = NO_CHAMPION;
    int64_t player_pos = 10;  // from 1; 10 when the team raced no round
    int64_t prize = 0;
    std::vector<std::string> departures;
    std::vector<std::string> renewals;
    bool operator==(const SeasonSummary&) const = default;
};

// A ranking of standings points, highest first; equal points keep the map's order.
std::vector<std::pair<std::string, int64_t>> rank_points(const OrderedMap<int64_t>& points);

// Ends the season and prepares the next. Absent, with nothing changed, unless every round
// of the calendar has been run.
std::optional<SeasonSummary> end_season(GameState& state);

// 1000 x titles + 25 x wins + 8 x podiums + 4 x poles + 0.05 x points.
double hof_score(const DriverRecord& record);

Json to_json(const SeasonSummary& s);

}  // namespace kestavo::racing
