#pragma once
// Helpers for registering player operations: record indexes that an operation refuses itself,
// and the ranges of the number arguments the calls share.

#include "protocol/registry.h"
#include "rules/message.h"

#include <cstddef>
#include <cstdint>
#include <limits>

namespace kestavo {

// Any whole number: for a place the rule itself checks against its lists.
inline constexpr IntRange WHOLE{INT64_MIN, INT64_MAX};
// What a money text prints: any whole-dollar amount (as a real, the same span).
inline constexpr IntRange ANY_DOLLARS{INT64_MIN, INT64_MAX};
inline constexpr RealRange ANY_DOLLARS_REAL{-0x1p63, 0x1p63};
// Money and counts handed to a rule: a thousand trillion either way, beyond any fortune the game
// reaches, yet far enough from int64_t's ends that prices, weeks and fees cannot overflow.
inline constexpr int64_t AMOUNT_LIMIT = 1'000'000'000'000'000;
inline constexpr IntRange MONEY{-AMOUNT_LIMIT, AMOUNT_LIMIT};
inline constexpr RealRange MONEY_REAL{-1e15, 1e15};
inline constexpr IntRange COUNT{-AMOUNT_LIMIT, AMOUNT_LIMIT};
inline constexpr RealRange COUNT_REAL{-1e15, 1e15};
// A share of something: equity, a float.
inline constexpr RealRange FRACTION{0.0, 1.0};
// A yearly percentage such as a dividend yield.
inline constexpr RealRange PERCENT{-100.0, 100.0};
// Popularity is kept in [1, 99].
inline constexpr RealRange POPULARITY{0.0, 100.0};
// Executive ratings run 60-99; a vacant role counts as 0.
inline constexpr IntRange EXEC_RATING{0, 99};

// A list index passed to an operation; a negative one becomes an index no list has, so the
// operation answers its own "No such ..." refusal.
inline std::size_t arg_record(const Json& args, std::size_t i, std::string_view name) {
    int64_t k = arg_int(args, i, name, WHOLE);
    return k < 0 ? std::numeric_limits<std::size_t>::max() : static_cast<std::size_t>(k);
}

inline Json answer(const OpResult& r) {
    return answer_op(r.ok, r.message);
}

}  // namespace kestavo
