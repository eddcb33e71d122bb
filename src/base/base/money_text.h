#pragma once
// Every way the game writes money and numbers, in one place: rules' messages and screens
// use the same functions, so a figure reads the same wherever it is shown.
//
// Money                                    Numbers
//   money          "$1,250,000"              commas            "1,250,000"
//   money_short    "$1.2M"                   whole_with_commas "1,650" (a real, rounded)
//   money_compact  "$999,999"  "$1.3M"       fixed             "12.35"
//   money_brief    "$350K"  "$1.5M"          signed_fixed      "+1.2"  "0.0"
//   money_axis     "$1.25M"                  percent           "12.5%"
//   signed_money   "+$1,250"  "-$1.2M"       signed_pct        "+3.1%"  "0%"
//                                            count_short       "1.2M"  "350K"
//
// A sign is taken after rounding: a figure that shows as zero never carries one.
//
// Money is kept in int64 and the rules saturate at its ends, so an amount at or past them is
// only a bound: every money form writes it "$9.22Qn+" ("-$9.22Qn+" below zero).

#include <cstdint>
#include <string>

namespace kestavo {

// ---- money ----

// Whether an amount is at or past the int64 ends: an int64 at INT64_MAX or INT64_MIN (where the
// saturating arithmetic leaves what went past them), a real of magnitude 2^63 or more. Such a
// figure is a bound, not a value; the money forms below write it as over range.
bool money_over_range(int64_t amount);
bool money_over_range(double amount);

// Whole dollars, truncated toward zero, thousands separated, the sign after the dollar:
// "$1,250,000", "$-1,250".
std::string money(int64_t amount);
std::string money(double amount);
inline std::string money(int amount) {
    return money(static_cast<int64_t>(amount));
}

// Compact, the unit chosen before rounding, ties to even: "$950", "$12K", "$1.2M", "$3.4B",
// "$1.25T", and Q / Qn beyond; a loss as "-$1.2M".
std::string money_short(double amount);
std::string money_short(int64_t amount);
inline std::string money_short(int amount) {
    return money_short(static_cast<double>(amount));
}

// The wealth economy's messages: whole dollars below a million ("$999,999"), then "$1.3M",
// "-$3.0B", "$2.50Qn"; no K unit.
std::string money_compact(double amount);
std::string money_compact(int64_t amount);
inline std::string money_compact(int amount) {
    return money_compact(static_cast<int64_t>(amount));
}

// The startup market's messages: "$999", "$350K", "$1.5M", "$2.0B" (billions at any size).
std::string money_brief(double amount);

// A chart axis: two decimals with a unit from K up ("$1.25M", "$3.00B"), else "$950".
std::string money_axis(double value);

// How a signed amount is read.
enum class Flow {
    Income,   // "+"
    Expense,  // "-"
    Net,      // "+" from 0 up, "-" below
};
enum class MoneyText {
    Full,   // "$1,250,000"
    Short,  // "$1.2M"
};
// `value` with the sign its flow gives it; a zero is "$0" with no sign.
std::string signed_money(int64_t value, Flow flow, MoneyText text = MoneyText::Full);

// ---- numbers ----

// Thousands separated: "1,250,000", "-3,400".
std::string commas(int64_t value);
// A real rounded to no decimals (ties to even) with thousands separators: "1,650".
std::string whole_with_commas(double value);
// `decimals` decimals, rounded as printf rounds (ties to even); a NaN or infinity reads 0.
std::string fixed(double value, int decimals);
// `value` with `decimals` decimals and its sign written: "+1.2", "-0.4"; a value that rounds
// to zero carries no sign ("0.0"), and neither does NaN.
std::string signed_fixed(double value, int decimals);
// A percentage already scaled to 100: percent(12.5, 1) is "12.5%".
std::string percent(double pct, int decimals);
// A signed percentage: "+3.1%", "-0.4%", and "0%" / "0.0%" for what rounds to zero.
std::string signed_pct(double pct, int decimals = 1);
// A count in thousands, millions or billions: "350K", "1.2M", "3B".
std::string count_short(int64_t count);

}  // namespace kestavo
