#pragma once
// JSON text in and out. Saves are written exactly as Python's json.dumps(obj, indent=2)
// writes them (ASCII only, shortest round-trip reals that always show a decimal point),
// so files stay byte-identical across versions of the game and its tools.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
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
// `value` as dump_json writes it, or absent when it holds a real that is not finite: JSON has
// no NaN or infinity, so a file holding one could not be read back.
std::optional<std::string> dump_json_finite(const Json& value);
// A real as Python's repr writes it: "32.0", "0.1", "1e+16", "1.5e-05", "NaN", "Infinity".
std::string format_real(double value);

// Why a text did not parse.
struct JsonFault {
    enum class Kind {
        garbled,           // not JSON at `byte`
        ends_early,        // cut short
        too_deep,          // nested deeper than MAX_JSON_DEPTH
        number_too_large,  // the number starting at `byte` is beyond a double's range
        unreadable,        // the parser gave up (out of memory)
    };
    Kind kind = Kind::garbled;
    std::size_t byte = 0;  // counted from 1
};

// Parses `text` in time linear in its size; absent for invalid JSON, nesting deeper than
// MAX_JSON_DEPTH or a number beyond a double's range, with the reason in `fault` when given.
// A repeated key keeps its first place and takes its last value. Never throws.
std::optional<Json> parse_json(std::string_view text, JsonFault* fault = nullptr);

// Appends `key` to `object` without looking for it first: for a key the caller knows is new
// (ordered_json's own insert scans every member, which makes building a big object quadratic).
void append_member(Json& object, std::string key, Json value);

// The whole number `map` holds at `key` (a real cut toward zero; a whole number past int64_t's
// top reads as the top), or `fallback` when the key is absent or holds no number that fits.
int64_t whole_or(const Json& map, const char* key, int64_t fallback);

}  // namespace kestavo
