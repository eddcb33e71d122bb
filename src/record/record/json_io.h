#pragma once
// JSON text in and out. Saves are written exactly as Python's json.dumps(obj, indent=2)
// writes them (ASCII only, shortest round-trip reals that always show a decimal point),
// so files stay byte-identical across versions of the game and its tools.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace kestavo {

// The one JSON type: objects keep their insertion order.
using Json = nlohmann::ordered_json;

// Deepest nesting a document may have; anything deeper is refused when parsing.
inline constexpr int MAX_JSON_DEPTH = 256;

// `value` as json.dumps(value, indent=2) text: no trailing newline.
std::string dump_json(const Json& value);
// `value` on one line, as json.dumps(value) writes it (", " and ": " separators).
std::string dump_json_line(const Json& value);
// A real as Python's repr writes it: "32.0", "0.1", "1e+16", "1.5e-05", "NaN", "Infinity".
std::string format_real(double value);

// Parses `text`; absent for invalid JSON or nesting deeper than MAX_JSON_DEPTH. Never throws.
std::optional<Json> parse_json(std::string_view text);

}  // namespace kestavo
