#pragma once
// The typographic characters the game's texts use, one spelling each. Inside a longer literal
// they are written as the same escapes ("\u2014", "\u00B7", "\u2026"); standing alone, as these.

#include <string_view>

namespace kestavo {

inline constexpr const char* MIDDOT = "\u00B7";         // ·  between a line's parts
inline constexpr const char* EMDASH = "\u2014";         // —  a pause, or "nothing" in a table
inline constexpr std::string_view ELLIPSIS = "\u2026";  // …  where a text was cut

}  // namespace kestavo
