#pragma once
// The weekly tick: banks the income statement, drifts every market and valuation, moves the
// ventures and the motors division on, churns the executive market, drifts popularity,
// records a history entry and checks achievements.

#include "record/models.h"
#include "rules/message.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kestavo::economy {

inline constexpr std::size_t HISTORY_KEEP = 400;
inline constexpr int64_t BUYOUT_MIN_WEEKS = 14;
inline constexpr double BUYOUT_CHANCE = 0.045;
inline constexpr double FORTUNE_FLOOR = 1000000.0;

// What one tick returns to the time button.
struct WeeklyReport {
    int64_t biz = 0;   // businesses + sports
    int64_t rent = 0;  // real estate
    int64_t div = 0;
    int64_t sponsor = 0;
    int64_t wages = 0;
    int64_t equity = 0;  // dividends the company pays: executives' stakes and the float
    int64_t total = 0;   // the net banked at the start of the tick
    int64_t motors_net =
        0;  // what the motors division banked itself: sales - production - upkeep - holding
    // The week's market events, each with its tone (also put in the news).
    std::vector<Message> ventures;
    std::vector<Message> buyouts;
    std::vector<Message> splits;
    std::vector<std::string> motors;
    std::vector<std::string> achievements;
    bool operator==(const WeeklyReport&) const = default;
    // The week's whole operating result: the banked net plus the motors division's.
    int64_t week_net() const;
};

// Runs one whole non-race week.
WeeklyReport advance_week(GameState& state);

Json to_json(const WeeklyReport& r);

}  // namespace kestavo::economy
