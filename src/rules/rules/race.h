#pragma once
// One race weekend in a single call: grid, qualifying, retirements, classification, points,
// prizes, popularity, standings, career records, the event feed, race history, car wear,
// closing the round and the headline. The race weekend screen only replays the result.

#include "record/models.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestavo::race {

inline constexpr std::array<int64_t, 10> POINTS = {25, 18, 15, 12, 10, 8, 6, 4, 2, 1};
inline constexpr std::array<int64_t, 10> PRIZES = {8000000, 6000000, 5000000, 4000000, 3200000,
                                                   2600000, 2100000, 1700000, 1300000, 1000000};
inline constexpr int64_t PARTICIPATION_PRIZE = 500000;
inline constexpr double GP_PRIZE_FACTOR = 2.5;
inline constexpr std::size_t HISTORY_KEEP = 40;
inline constexpr double AI_POP_SHARE = 0.7;  // AI teams feel 70% of a result's swing
inline constexpr double AI_DNF_P = 0.07;
inline constexpr int64_t AI_CONSISTENCY = 75;

// One car in this race (not saved).
struct Entrant {
    std::string driver;
    std::string team;
    Rgb color{0, 0, 0};
    double base = 0.0;
    int64_t cons = AI_CONSISTENCY;
    double dnf_p = AI_DNF_P;
    bool is_player = false;
    std::string car;           // player's entries only
    double quali_bonus = 0.0;  // player's entries only
    double quali = 0.0;
    std::optional<double> score;  // finishers only
};

// One line of the result, in finishing order (retirements last).
struct ClassRow {
    int64_t pos = 0;
    std::string driver;
    std::string team;
    Rgb color{0, 0, 0};
    int64_t pts = 0;
    int64_t prize = 0;
    std::string status;  // "Finished" or "DNF"
    bool is_player = false;
};

struct RaceResult {
    std::vector<Entrant> grid;  // qualifying order, pole first
    std::vector<ClassRow> classification;
    std::vector<std::string> events;  // the feed, write-off lines included
    int64_t player_points = 0;
    int64_t player_prize = 0;
    bool player_raced = false;
};

// Points for a classified finisher at `pos` (1-based); 0 outside the top ten.
int64_t points_for(int64_t pos, bool is_gp);
// Prize paid to a player's entry: the position's prize for a top-ten finisher, otherwise the
// participation prize; 2.5 times at the finale, cut to whole dollars.
int64_t prize_for(int64_t pos, bool finished, bool is_gp);
// Popularity swing of a result before the finale's doubling.
double result_swing(int64_t pos, bool finished);
// `current` moved by `swing`, tapered towards 95 (gains) or 5 (losses), kept in [1, 99].
double apply_popularity(double current, double swing);

// The player's entrants for this state: usable cars paired in order with roster drivers.
std::vector<Entrant> player_entrants(const GameState& state);

// The running order at `progress` through the race (0 at the lights, 1 at the flag), as indexes
// into the classification: from the grid (the pole sitter leads into Turn 1, as the feed says)
// to the final order, each entrant moving in step between its grid place and its final one.
std::vector<std::size_t> running_order(const RaceResult& result, double progress);

// Runs `race`, an open round of the calendar (matched by round number when it is a copy).
// Absent, with nothing changed, when no open round matches.
std::optional<RaceResult> simulate(GameState& state, const CalendarRace& race);
// Runs the next open round; absent when the season is over.
std::optional<RaceResult> simulate(GameState& state);

Json to_json(const Entrant& e);
Json to_json(const ClassRow& r);
Json to_json(const RaceResult& r);

}  // namespace kestavo::race
