#pragma once
// The economy's compact money text, its value records and the number helpers the
// wealth economy shares: saturating conversions, thousands separators, decimal rounding.

#include "career/models.h"
#include "sim/op_result.h"
#include "sim/sim_math.h"

#include <cstdint>
#include <string>

#include <string_view>

namespace kestavo::economy {

// What a player operation answers: success and a finished sentence for a toast.
using kestavo::OpResult;

// Compact money for messages: "$999,999", "$1.3M", "-$3.0B", "$2.50Qn". No K unit.
std::string _fmt(double amount);
std::string _fmt(int64_t amount);
inline std::string _fmt(int amount) {
    return _fmt(static_cast<int64_t>(amount));
}

// The value record of `key` in `store`, created at this week with multiplier 1.0 when absent.
ValueRecord& _meta_for(OrderedMap<ValueRecord>& store, std::string_view key,
                       const GameState& state);
// One weekly step of every record: mult x (1 + gauss(drift, sigma)), clamped to [lo, hi].
void _walk(OrderedMap<ValueRecord>& store, double drift, double sigma, double lo = 0.4,
           double hi = 6.0);
// Whole weeks since the record of `key` was made; 0 without a record, never negative.
int64_t weeks_owned(const GameState& state, const OrderedMap<ValueRecord>& store,
                    std::string_view key);

// ---- shared number helpers ----

// The rules' shared saturating arithmetic and digit grouping, under the names this module uses.
using kestavo::sat_add;
using kestavo::sat_mul;
inline int64_t sat_i64(double x) {
    return trunc_money(x);
}
inline std::string group_thousands(int64_t n) {
    return commas(n);
}
// A real rounded to no decimals (ties to even) with thousands separators: "1,650".
std::string whole_with_commas(double x);
// The nearest double to x rounded to `digits` decimals, exact ties to even (as a save shows it).
double round_to(double x, int digits);

}  // namespace kestavo::economy
