#pragma once
// The chairman's summaries: the weekly income statement, the net-worth ledger by asset
// class, and the world top-up that completes every live-market field of a career.

#include "record/models.h"

#include <array>
#include <cstdint>

namespace kestavo::economy {

// Base weekly sponsorship by commercial facility level 0..5.
inline constexpr std::array<int64_t, 6> SPONSOR_INCOME{0,       100000,  500000,
                                                       2000000, 8000000, 35000000};

// The week's income statement, whole dollars per week.
struct FinanceReport {
    int64_t businesses = 0;
    int64_t sports = 0;
    int64_t rent = 0;
    int64_t dividends = 0;
    int64_t sponsorship = 0;
    int64_t income = 0;
    int64_t driver_wages = 0;
    int64_t staff_wages = 0;
    int64_t exec_wages = 0;
    int64_t emp_dividends = 0;
    int64_t wages = 0;
    int64_t expenses = 0;
    int64_t net = 0;
    int64_t motors_rev = 0;
    int64_t motors_cost = 0;
    int64_t motors_net = 0;
    int64_t income_all = 0;
    int64_t expenses_all = 0;
    int64_t net_all = 0;
    bool operator==(const FinanceReport&) const = default;
};

// What everything owned is worth now, by class.
struct AssetClasses {
    int64_t cash = 0;
    int64_t stocks = 0;
    int64_t re = 0;
    int64_t biz = 0;
    int64_t sports = 0;
    int64_t lux = 0;
    int64_t vent = 0;
    int64_t motors = 0;
    // Sum of the eight, saturating.
    int64_t total() const;
    bool operator==(const AssetClasses&) const = default;
};

// 0.7 + popularity / 100 x 0.6.
double fan_mult(double popularity);
// The week's income statement (completes the staff maps first).
FinanceReport finance_report(GameState& state);
// The eight asset classes at present prices.
AssetClasses asset_class_values(const GameState& state);
// The sum of the eight asset classes.
int64_t net_worth(const GameState& state);
// Idempotent top-up of live prices, histories, fortunes, cost bases, property keys, value
// records, staff and the motors division.
void ensure_world(GameState& state);

Json to_json(const FinanceReport& r);
Json to_json(const AssetClasses& a);

}  // namespace kestavo::economy
