#pragma once
// Helpers for registering player operations: record indexes that an operation refuses itself.

#include "protocol/registry.h"
#include "rules/message.h"

#include <cstddef>
#include <cstdint>
#include <limits>

namespace kestavo {

// A list index passed to an operation; a negative one becomes an index no list has, so the
// operation answers its own "No such ..." refusal.
inline std::size_t arg_record(const Json& args, std::size_t i, std::string_view name) {
    int64_t k = arg_int(args, i, name);
    return k < 0 ? std::numeric_limits<std::size_t>::max() : static_cast<std::size_t>(k);
}

inline Json answer(const OpResult& r) {
    return answer_op(r.ok, r.message);
}

}  // namespace kestavo
