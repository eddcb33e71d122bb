/*
 * Turns the entries of a call's JSON argument list into checked C++ values, throwing ArgError at
 * the first thing wrong. The typed readers start from arg(), directly or through whole(), so a
 * missing argument is reported before its kind, and its kind before its range. Positions count
 * from 0 in the code but from 1 in the messages: index 0 is reported as "argument 1".
 */
#include "protocol/args.h"

#include "base/money_text.h"

#include <cmath>
#include <cstdio>
#include <optional>

namespace kestavo {

std::size_t arg_count(const Json& args) {
    return args.is_array() ? args.size() : 0;
}

// An explicit null counts as not given, so a caller can skip an optional argument and still pass a
// later one.
bool has_arg(const Json& args, std::size_t i) {
    return args.is_array() && i < args.size() && !args[i].is_null();
}

// Returns a reference into `args`, valid while that list lives. A null entry passes here, and the
// typed readers then refuse it for its kind rather than as missing.
const Json& arg(const Json& args, std::size_t i, std::string_view name) {
    if (!args.is_array() || i >= args.size())
        throw ArgError("missing argument " + std::to_string(i + 1) + " (" + std::string(name) +
                       ")");
    return args[i];
}

namespace {
[[noreturn]] void bad(std::size_t i, std::string_view name, const char* kind) {
    throw ArgError("argument " + std::to_string(i + 1) + " (" + std::string(name) + ") must be " +
                   kind);
}
}  // namespace

namespace {

std::string bound_text(int64_t v) {
    return commas(v);
}

std::string bound_text(double v) {
    // Below 1e15 a whole bound fits int64_t, so the cast is exact and 250000.0 prints as an
    // integer with commas. Other bounds, such as 0.25 or 1e15, take the %g form.
    if (v == std::trunc(v) && std::fabs(v) < 1e15) return commas(static_cast<int64_t>(v));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

template <class T>
[[noreturn]] void out_of_range(std::size_t i, std::string_view name, T lo, T hi) {
    throw ArgError("argument " + std::to_string(i + 1) + " (" + std::string(name) +
                   ") must be between " + bound_text(lo) + " and " + bound_text(hi));
}

// The argument as a whole number, or absent when it is one beyond int64_t.
std::optional<int64_t> whole(const Json& args, std::size_t i, std::string_view name) {
    const Json& v = arg(args, i, name);
    // Must come before is_number_integer(), which is also true for unsigned values:
    // 9223372036854775808 would otherwise be converted to int64_t and come out negative.
    if (v.is_number_unsigned()) {
        if (v.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
        return static_cast<int64_t>(v.get<uint64_t>());
    }
    if (v.is_number_integer()) return v.get<int64_t>();
    if (v.is_number_float()) {
        double d = v.get<double>();
        // 3.0 is taken as 3, while 3.5 falls through to the kind error. 1e300 is whole but too
        // large, so it gives nullopt.
        if (std::isfinite(d) && d == std::trunc(d)) {
            // -2^63 converts exactly; 2^63 and beyond do not fit.
            if (d >= -0x1p63 && d < 0x1p63) return static_cast<int64_t>(d);
            return std::nullopt;
        }
    }
    bad(i, name, "a whole number");
}

}  // namespace

int64_t arg_int(const Json& args, std::size_t i, std::string_view name, IntRange range) {
    std::optional<int64_t> k = whole(args, i, name);
    // A number too big for int64_t gets the same message as one outside the range, so the caller
    // is told the bounds. The empty case is tested first because *k needs a value.
    if (!k || *k < range.lo || *k > range.hi) out_of_range(i, name, range.lo, range.hi);
    return *k;
}

double arg_real(const Json& args, std::size_t i, std::string_view name, RealRange range) {
    const Json& v = arg(args, i, name);
    if (!v.is_number()) bad(i, name, "a number");
    // Integers are accepted and converted; beyond 2^53 they may be rounded before the range is
    // checked.
    double d = v.get<double>();
    if (!std::isfinite(d)) bad(i, name, "a finite number");
    if (!(d >= range.lo && d <= range.hi)) out_of_range(i, name, range.lo, range.hi);
    return d;
}

bool arg_bool(const Json& args, std::size_t i, std::string_view name) {
    const Json& v = arg(args, i, name);
    if (!v.is_boolean()) bad(i, name, "true or false");
    return v.get<bool>();
}

std::string arg_str(const Json& args, std::size_t i, std::string_view name) {
    const Json& v = arg(args, i, name);
    if (!v.is_string()) bad(i, name, "text");
    return v.get<std::string>();
}

std::size_t arg_index(const Json& args, std::size_t i, std::string_view name, std::size_t size) {
    std::optional<int64_t> w = whole(args, i, name);
    // A number beyond int64_t becomes -1 and is refused like a negative one. With size 3, indices
    // 0 to 2 pass; with size 0 none do.
    int64_t k = w.value_or(-1);
    if (k < 0 || static_cast<uint64_t>(k) >= size)
        throw ArgError("argument " + std::to_string(i + 1) + " (" + std::string(name) +
                       ") is not an index below " + std::to_string(size));
    return static_cast<std::size_t>(k);
}

void max_args(const Json& args, std::size_t max) {
    // Null entries count here, so [null] is one argument too many for a call that takes none.
    if (arg_count(args) > max)
        throw ArgError("too many arguments (at most " + std::to_string(max) + ")");
}

}  // namespace kestavo
