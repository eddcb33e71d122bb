#pragma once
// Reading a call's argument list: every number has a range, and a missing, mistyped or
// out-of-range argument is refused with ArgError naming it.

#include "record/json_io.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kestavo {

// Thrown by handlers for missing or wrong arguments; answered as {"ok": false, "error": ...}.
struct ArgError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The values a number argument may take, both ends included. Every number a call reads has
// one, so no rule meets a figure its arithmetic was never meant to hold.
struct IntRange {
    int64_t lo, hi;
};
struct RealRange {
    double lo, hi;
};

// Argument readers: throw ArgError naming the argument when it is missing, of the wrong kind
// or outside its range (a real must also be finite).
std::size_t arg_count(const Json& args);
bool has_arg(const Json& args, std::size_t i);
const Json& arg(const Json& args, std::size_t i, std::string_view name);
int64_t arg_int(const Json& args, std::size_t i, std::string_view name, IntRange range);
double arg_real(const Json& args, std::size_t i, std::string_view name, RealRange range);
bool arg_bool(const Json& args, std::size_t i, std::string_view name);
std::string arg_str(const Json& args, std::size_t i, std::string_view name);
// A list index in [0, size): how records are passed (car, roster driver, offer, ...).
std::size_t arg_index(const Json& args, std::size_t i, std::string_view name, std::size_t size);
// Throws ArgError when more than `max` arguments were given.
void max_args(const Json& args, std::size_t max);

}  // namespace kestavo
