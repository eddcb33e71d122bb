#pragma once
// The economy's value records and the number helpers the wealth economy shares:
// saturating conversions and decimal rounding.

#include "base/money_text.h"
#include "record/models.h"
#include "rules/message.h"
#include "rules/sim_math.h"

#include <cstdint>
#include <string>

#include <string_view>

namespace kestavo::economy {

// What a player operation answers: success and a finished sentence for a toast.
using kestavo::OpResult;

// The value record of `key` in `store`, created at this week with multiplier 1.0 when absent.
ValueRecord& meta_for(OrderedMap<ValueRecord>& store, std::string_view key, const GameState& state);
// One weekly step of every record: mult x (1 + gauss(drift, sigma)), clamped to [lo, hi].
void walk_records(OrderedMap<ValueRecord>& store, double drift, double sigma, double lo = 0.4,
                  double hi = 6.0);
// Whole weeks since the record of `key` was made; 0 without a record, never negative.
int64_t weeks_owned(const GameState& state, const OrderedMap<ValueRecord>& store,
                    std::string_view key);

// ---- shared number helpers ----

// The rules' shared saturating arithmetic, under the names this module uses.
using kestavo::sat_add;
using kestavo::sat_mul;
inline int64_t sat_i64(double x) {
    return trunc_money(x);
}
double round_to(double x, int digits);

}  // namespace kestavo::economy
