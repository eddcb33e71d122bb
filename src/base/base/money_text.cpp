/*
 * Turns amounts and plain numbers into display text, keeping no state between calls. The money
 * forms first turn away amounts at or past the int64 ends, then pick a unit or drop the cents,
 * format the digits and attach the sign. Whole-number forms take an unsigned digit string and
 * group it in threes; scaled forms walk a table of units from largest to smallest and stop at the
 * first that fits. The range test must come before a cast to int64, which is undefined for a
 * double that does not fit.
 */
#include "base/money_text.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>

namespace kestavo {

namespace {

// Takes digits only, since a sign would be counted as a digit. A comma goes wherever the digits
// left are a multiple of three: "1250000" has seven, so before indexes 1 and 4, giving
// "1,250,000".
std::string group_digits(std::string digits) {
    std::string out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[static_cast<std::size_t>(i)];
    }
    return out;
}

std::string money_digits(bool negative, std::string digits) {
    return std::string("$") + (negative ? "-" : "") + group_digits(std::move(digits));
}

// The magnitude of `v`; the most negative value cannot be negated in int64_t.
uint64_t magnitude(int64_t v) {
    // Unsigned subtraction wraps, so INT64_MIN gives 2^63 with no signed overflow.
    return v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
}

// 2^63: the first real past INT64_MAX, and what INT64_MAX becomes as a double.
constexpr double INT64_END = 9223372036854775808.0;

// What every money form writes for an amount at or past the int64 ends.
std::string over_range(bool negative) {
    return negative ? "-$9.22Qn+" : "$9.22Qn+";
}

// Expects a formatted number before its sign and suffix are added: "0.0" shows zero, "0.04" does
// not.
bool shows_zero(std::string_view digits) {
    return digits.find_first_not_of("0.") == std::string_view::npos;
}

// money_compact from a million up; below, whole dollars.
std::string compact(bool negative, double a) {
    struct Unit {
        double size;
        const char* suffix;
        int digits;
    };
    // Order matters: the first size not above the amount wins, so the largest unit must stay
    // first.
    static constexpr Unit units[] = {
        {1e18, "Qn", 2}, {1e15, "Q", 2}, {1e12, "T", 2}, {1e9, "B", 1}, {1e6, "M", 1}};
    for (const Unit& u : units) {
        if (a >= u.size) {
            // printf rounds the exact binary value; an exact tie goes to the even digit.
            char buf[400];
            std::snprintf(buf, sizeof buf, "%s$%.*f%s", negative ? "-" : "", u.digits, a / u.size,
                          u.suffix);
            return buf;
        }
    }
    return std::string(negative ? "-$" : "$") + commas(static_cast<int64_t>(a));
}

}  // namespace

// ---- money ----

bool money_over_range(int64_t amount) {
    return amount == std::numeric_limits<int64_t>::max() ||
           amount == std::numeric_limits<int64_t>::min();
}

// An infinity counts as over range. NaN fails the comparison, so callers that want "$0" for it
// test isnan themselves.
bool money_over_range(double amount) {
    return std::fabs(amount) >= INT64_END;  // NaN is not
}

std::string money(int64_t amount) {
    if (money_over_range(amount)) return over_range(amount < 0);
    return money_digits(amount < 0, std::to_string(magnitude(amount)));
}

std::string money(double amount) {
    if (std::isnan(amount)) return "$0";
    if (money_over_range(amount)) return over_range(amount < 0);
    double t = std::trunc(amount);
    if (t == 0) return "$0";
    // 9.2e18 lies a little below 2^63, so the cast always fits.
    if (std::fabs(t) < 9.2e18) return money(static_cast<int64_t>(t));
    // Near the int64 end: print the whole number the double holds.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", std::fabs(t));
    return money_digits(t < 0, buf);
}

namespace {

// money_short of an amount within range.
std::string short_form(double amount) {
    const char* sign = amount < 0 ? "-" : "";
    double a = std::fabs(amount);
    struct Unit {
        double size;
        const char* suffix;
        int digits;
    };
    static constexpr Unit units[] = {
        {1e18, "Qn", 2}, {1e15, "Q", 2}, {1e12, "T", 2},
        {1e9, "B", 1},   {1e6, "M", 1},  {1e3, "K", 0},
    };
    double value = a;
    const char* suffix = "";
    int digits = 0;
    for (const Unit& u : units) {
        // The unit is settled before rounding: 999,999 stays in thousands and reads "$1000K",
        // while 1,250,000 becomes 1.25, an exact tie that prints as "$1.2M".
        if (a >= u.size) {
            value = a / u.size;
            suffix = u.suffix;
            digits = u.digits;
            break;
        }
    }
    // printf rounds the exact binary value, exact ties going to even.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", digits, value);
    // A loss too small to show is no loss ("$0", not "-$0").
    if (shows_zero(buf)) sign = "";
    return std::string(sign) + "$" + buf + suffix;
}

}  // namespace

std::string money_short(double amount) {
    if (money_over_range(amount)) return over_range(amount < 0);
    return short_form(amount);
}

// An int64 is over range only at its ends: one just inside them converts to the real 2^63.
std::string money_short(int64_t amount) {
    if (money_over_range(amount)) return over_range(amount < 0);
    return short_form(static_cast<double>(amount));
}

std::string money_compact(double amount) {
    if (std::isnan(amount)) return "$0";
    if (money_over_range(amount)) return over_range(amount < 0);
    double a = std::fabs(amount);
    // Below a million only whole dollars show; -0.4 is "$0", not "-$0".
    if (a < 1e6) a = std::trunc(a);
    // Testing the truncated amount as well drops the minus from a loss under one dollar.
    return compact(amount < 0 && a > 0, a);
}

std::string money_compact(int64_t amount) {
    if (money_over_range(amount)) return over_range(amount < 0);
    // Small amounts stay in integers, and within this range the negation cannot overflow.
    if (amount > -1000000 && amount < 1000000)
        return std::string(amount < 0 ? "-$" : "$") + commas(amount < 0 ? -amount : amount);
    return compact(amount < 0, std::fabs(static_cast<double>(amount)));
}

// Unlike money_short, cents are truncated below a thousand (999.9 is "$999"), and there is no unit
// above B, so 1e12 reads "$1000.0B".
std::string money_brief(double amount) {
    if (std::isnan(amount)) return "$0";
    if (money_over_range(amount)) return over_range(amount < 0);
    const char* sign = amount < 0 ? "-" : "";
    double a = std::fabs(amount);
    char buf[400];
    if (a >= 1e9)
        std::snprintf(buf, sizeof buf, "%s$%.1fB", sign, a / 1e9);
    else if (a >= 1e6)
        std::snprintf(buf, sizeof buf, "%s$%.1fM", sign, a / 1e6);
    else if (a >= 1000)
        std::snprintf(buf, sizeof buf, "%s$%.0fK", sign, a / 1000);
    else if (std::trunc(a) == 0)
        return "$0";
    else
        return std::string(sign) + "$" + commas(static_cast<int64_t>(a));
    return buf;
}

std::string money_axis(double value) {
    if (money_over_range(value)) return over_range(value < 0);
    struct Unit {
        double size;
        const char* suffix;
    };
    static constexpr Unit units[] = {{1e12, "T"}, {1e9, "B"}, {1e6, "M"}, {1e3, "K"}};
    // The range test above keeps the text short: the longest scaled figure is about 9223372.04T.
    char buf[64];
    for (const Unit& u : units)
        if (std::fabs(value) >= u.size) {
            // The value keeps its sign through the division, so the minus follows the dollar:
            // -2,500,000 is "$-2.50M".
            std::snprintf(buf, sizeof buf, "$%.2f%s", value / u.size, u.suffix);
            return buf;
        }
    std::snprintf(buf, sizeof buf, "$%.0f", value);
    return buf;
}

std::string signed_money(int64_t value, Flow flow, MoneyText text) {
    if (value == 0) return "$0";  // nothing in or out carries no sign
    // Income and Expense ignore the value's own sign; only Net looks at it. The magnitude is
    // printed afterwards, so an Expense of 1250 or of -1250 reads "-$1,250".
    const bool plus = flow == Flow::Income || (flow == Flow::Net && value > 0);
    std::string out(plus ? "+" : "-");
    // The sign is already in `out`, so the bound is asked for without one.
    if (money_over_range(value)) return out + over_range(false);
    // Calls short_form directly because the int64 test is done; money_short(double) would take a
    // value just inside the end for 2^63.
    if (text == MoneyText::Short) return out + short_form(static_cast<double>(magnitude(value)));
    return out + money_digits(false, std::to_string(magnitude(value)));
}

// ---- numbers ----

std::string commas(int64_t value) {
    // No over-range form here: the int64 ends are written out in full.
    std::string out = value < 0 ? "-" : "";
    out += group_digits(std::to_string(magnitude(value)));
    return out;
}

std::string whole_with_commas(double value) {
    if (!std::isfinite(value)) return "0";
    // Rounds in the current mode, by default ties to even: 2.5 gives "2". A value such as -0.4
    // becomes negative zero, which the cast turns into a plain "0".
    double r = std::nearbyint(value);
    if (std::fabs(r) < 9.2e18) return commas(static_cast<int64_t>(r));
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", std::fabs(r));
    std::string out = r < 0 ? "-" : "";
    out += group_digits(buf);
    return out;
}

std::string fixed(double value, int decimals) {
    if (!std::isfinite(value)) value = 0.0;
    // The largest double has 309 digits before the point, leaving room for some 80 decimals;
    // snprintf cuts off the rest.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return buf;
}

std::string signed_fixed(double value, int decimals) {
    if (!std::isfinite(value)) value = 0.0;
    char buf[400];
    // The magnitude is rounded first and the sign chosen from the result: at one decimal -0.04
    // gives "0.0" and -0.06 gives "-0.1".
    std::snprintf(buf, sizeof buf, "%.*f", decimals, std::fabs(value));
    return std::string(shows_zero(buf) ? "" : value < 0 ? "-" : "+") + buf;
}

std::string percent(double pct, int decimals) {
    return fixed(pct, decimals) + "%";
}

std::string signed_pct(double pct, int decimals) {
    return signed_fixed(pct, decimals) + "%";
}

// Thousands are the smallest unit, so 1,600 reads "2K" and 400 reads "0K". The unit is chosen
// before rounding, so 999,999 is "1000K".
std::string count_short(int64_t count) {
    const double v = static_cast<double>(count);
    if (count >= 1'000'000'000) return fixed(v / 1e9, 0) + "B";
    if (count >= 1'000'000) return fixed(v / 1e6, 1) + "M";
    return fixed(v / 1e3, 0) + "K";
}

}  // namespace kestavo
