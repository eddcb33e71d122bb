#pragma once
// The chairman's summaries: the weekly income statement, the net-worth ledger by asset
// class, and the world top-up that completes every live-market field of a career.

#include "record/models.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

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
    // Every dividend the company pays on its equity: the executives' stakes and the float's
    // outside holders (float_dividends). Never the player's own stake, which would be paid to
    // the payer.
    int64_t emp_dividends = 0;
    int64_t float_dividends = 0;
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

// What everything owned is worth now, by class. The player's shares in their own listed
// company are left out: they are a claim on these same assets.
struct AssetClasses {
    int64_t cash = 0;
    int64_t stocks = 0;
    int64_t re = 0;
    int64_t biz = 0;
    int64_t sports = 0;
    int64_t lux = 0;
    int64_t vent = 0;
    int64_t motors = 0;
    // Sum of the eight, saturating; a class at an int64 end keeps it there.
    int64_t total() const;
    // Whether a class or the total is at an int64 end (money_over_range): that figure is a bound.
    bool saturated() const;
    bool operator==(const AssetClasses&) const = default;
};

// The eight classes as reals, none cut at the int64 ends: what the holdings fetch at market can
// pass them in a long career, and so can the sum of classes that each fit. Totals, shares,
// changes and rankings are taken from these; AssetClasses is these saturated, as the history
// and the saves keep them.
struct AssetWorth {
    long double cash = 0;
    long double stocks = 0;
    long double re = 0;
    long double biz = 0;
    long double sports = 0;
    long double lux = 0;
    long double vent = 0;
    long double motors = 0;
    // Sum of the eight.
    long double total() const;
    // Sum of the classes worth more than nothing: what the allocation's shares are shares of.
    long double book() const;
    // `part`'s share of book(), 0..1; none for a part at or below zero or an empty book.
    double share(long double part) const;
    // Every class truncated into int64, saturating: asset_class_values.
    AssetClasses ledger() const;
};

// 0.7 + popularity / 100 x 0.6.
double fan_mult(double popularity);
// The week's income statement.
FinanceReport finance_report(const GameState& state);
// This week's dividend on the listed company's shares outside investors hold (the float less
// the player's stake); 0 while private.
int64_t float_dividends(const GameState& state);
// The eight asset classes at present prices.
AssetClasses asset_class_values(const GameState& state);
// The same, unsaturated.
AssetWorth asset_worth(const GameState& state);
// The sum of the eight asset classes, saturating.
int64_t net_worth(const GameState& state);
// The same, unsaturated: asset_worth(state).total().
long double net_worth_wide(const GameState& state);
// The net worth a history entry records: its nw, or where that is at an int64 end its classes
// summed wide; nullopt while one of those is at an end too (then only a bound is known).
std::optional<long double> recorded_worth(const HistoryEntry& entry);

// Net worth now against the history entry `weeks` before the latest one (the first when there
// are fewer), in percent of it, worked out wide.
struct WorthChange {
    enum class Kind {
        None,    // fewer than two entries, or nothing to compare with (worth then at or below 0)
        Known,   // pct holds the change
        Beyond,  // the entry then holds only a bound (past the int64 end): no change is told
    };
    Kind kind = Kind::None;
    double pct = 0;
};
WorthChange worth_change(const std::vector<HistoryEntry>& history, long double now,
                         std::size_t weeks);

// While alive, asset_class_values (and so net_worth, not the wide forms) of this one state answers
// `known` on this thread; the innermost pin is the one in force. For a read-only call made right
// after the ledger was worked out, so it does not walk every holding again: the state must not
// change while the pin lives.
class LedgerPin {
  public:
    LedgerPin(const GameState& state, const AssetClasses& known);
    ~LedgerPin();
    LedgerPin(const LedgerPin&) = delete;
    LedgerPin& operator=(const LedgerPin&) = delete;

  private:
    const GameState* prev_state_;
    const AssetClasses* prev_known_;
};

Json to_json(const FinanceReport& r);
Json to_json(const AssetClasses& a);

}  // namespace kestavo::economy
