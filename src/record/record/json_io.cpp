/*
 * Turns JSON values into text and text back into values. Writing goes through one recursive
 * function, which serves the pretty and the one-line forms and lays out reals with format_real.
 * Reading hands the text to nlohmann's SAX parser, whose events DomBuilder assembles into a
 * document while it watches the nesting depth and notes why a parse failed. DomBuilder keeps a
 * stack of open containers, and for each a MemberIndex that finds repeated keys without scanning
 * large objects.
 */
#include "record/json_io.h"

#include "base/text_util.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <vector>

namespace kestavo {
namespace {

void append_hex4(std::string& out, unsigned v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\u%04x", v & 0xFFFFu);
    out += buf;
}

// Writes a quoted string in pure ASCII: whatever is not printable ASCII leaves as an escape, so
// the output does not depend on the reader's encoding. The loop moves on by the size decode
// reports, not by single bytes.
void append_string(std::string& out, std::string_view s) {
    out += '"';
    std::size_t i = 0;
    while (i < s.size()) {
        const utf8::Decoded d = utf8::decode(s, i);
        const char32_t cp = d.cp;
        i += d.size;
        switch (cp) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (cp >= 0x20 && cp < 0x7F) {
                    out += static_cast<char>(cp);
                } else if (cp >= 0x10000) {
                    char32_t v = cp - 0x10000;
                    append_hex4(out, 0xD800 + static_cast<unsigned>(v >> 10));
                    append_hex4(out, 0xDC00 + static_cast<unsigned>(v & 0x3FF));
                } else {
                    append_hex4(out, static_cast<unsigned>(cp));
                }
        }
    }
    out += '"';
}

// indent < 0: one line with ", " / ": " separators; otherwise pretty with that step. A real
// that is not finite clears `finite`, when given.
void append_value(std::string& out, const Json& v, int indent, int level, bool* finite) {
    switch (v.type()) {
        case Json::value_t::null:
            out += "null";
            return;
        case Json::value_t::boolean:
            out += v.get<bool>() ? "true" : "false";
            return;
        case Json::value_t::number_integer:
            out += std::to_string(v.get<int64_t>());
            return;
        case Json::value_t::number_unsigned:
            out += std::to_string(v.get<uint64_t>());
            return;
        case Json::value_t::number_float:
            // The flag is cleared and never set back, so one bad real anywhere in the tree is
            // still known when the recursion ends. The text is written regardless.
            if (finite && !std::isfinite(v.get<double>())) *finite = false;
            out += format_real(v.get<double>());
            return;
        case Json::value_t::string:
            append_string(out, v.get_ref<const std::string&>());
            return;
        case Json::value_t::array:
        case Json::value_t::object: {
            bool is_obj = v.is_object();
            if (v.empty()) {
                out += is_obj ? "{}" : "[]";
                return;
            }
            out += is_obj ? '{' : '[';
            std::string inner_pad, outer_pad;
            if (indent >= 0) {
                // Each pad carries its own line break. With indent 2 at level 1, members start
                // after four spaces and the closing bracket after two. In one-line form both pads
                // stay empty.
                inner_pad.assign(1, '\n').append(static_cast<std::size_t>(indent * (level + 1)),
                                                 ' ');
                outer_pad.assign(1, '\n').append(static_cast<std::size_t>(indent * level), ' ');
            }
            const char* sep = indent >= 0 ? "," : ", ";
            bool first = true;
            if (is_obj) {
                for (const auto& [key, item] : v.items()) {
                    if (!first) out += sep;
                    first = false;
                    out += inner_pad;
                    append_string(out, key);
                    out += ": ";
                    append_value(out, item, indent, level + 1, finite);
                }
            } else {
                for (const auto& item : v) {
                    if (!first) out += sep;
                    first = false;
                    out += inner_pad;
                    append_value(out, item, indent, level + 1, finite);
                }
            }
            out += outer_pad;
            out += is_obj ? '}' : ']';
            return;
        }
        case Json::value_t::binary:
        case Json::value_t::discarded:
            out += "null";
            return;
    }
}

// The members of one open object, found by hashing: ordered_json keeps an object as a vector
// and looks a key up by scanning it, so a file with one object of a million keys would take
// minutes. The table holds positions in the vector (plus one; 0 is empty) and is built only once
// the object outgrows a short scan.
class MemberIndex {
  public:
    using Members = Json::object_t::Container;

    // The position of `members.back()`'s key among the earlier members, or NONE after adding it.
    std::size_t add_last(const Members& members) {
        // The caller has already appended the key, so members is not empty. When an earlier
        // position is returned nothing was added to the table, and the caller must remove the
        // duplicate again.
        const std::size_t last = members.size() - 1;
        const std::string& key = members[last].first;
        if (table_.empty()) {
            for (std::size_t i = 0; i < last; ++i)
                if (members[i].first == key) return i;
            // The 17th distinct key ends the scanning stage; the first table then has 128 slots,
            // the first doubling of 64 that reaches 4 x 17.
            if (members.size() > SCAN) rebuild(members);
            return NONE;
        }
        // Positions fit in 32 bits, which halves the table; no file the game reads comes near.
        if (last + 1 >= UINT32_MAX) throw std::length_error("JSON object too large");
        // The table size is a power of two, so the mask acts as a modulo. Collisions step to the
        // next slot, and the search ends because the table is at most half full on entry.
        std::size_t slot = hash(key) & (table_.size() - 1);
        for (; table_[slot] != 0; slot = (slot + 1) & (table_.size() - 1))
            if (members[table_[slot] - 1].first == key) return table_[slot] - 1;
        table_[slot] = static_cast<uint32_t>(last + 1);
        // Keeps at least half the slots empty. With 128 slots the 65th key triggers a rebuild to
        // 512.
        if (2 * members.size() > table_.size()) rebuild(members);
        return NONE;
    }

    static constexpr std::size_t NONE = static_cast<std::size_t>(-1);

  private:
    static constexpr std::size_t SCAN = 16;

    static std::size_t hash(const std::string& key) { return std::hash<std::string_view>{}(key); }

    // Places the members afresh, since a slot depends on the table's size. Keys are already
    // distinct here, so finding an empty slot is enough and no keys are compared.
    void rebuild(const Members& members) {
        std::size_t size = 64;
        while (size < 4 * members.size()) size *= 2;
        table_.assign(size, 0);
        for (std::size_t i = 0; i < members.size(); ++i) {
            std::size_t slot = hash(members[i].first) & (size - 1);
            while (table_[slot] != 0) slot = (slot + 1) & (size - 1);
            table_[slot] = static_cast<uint32_t>(i + 1);
        }
    }

    std::vector<uint32_t> table_;
};

// Builds the document as nlohmann's own DOM parser does (a repeated key keeps its first place
// and takes its last value), but with hashed keys, and stops at the first value nested deeper
// than MAX_JSON_DEPTH.
class DomBuilder : public nlohmann::json_sax<Json> {
  public:
    // Holds a reference to the root, which must outlive the builder.
    DomBuilder(Json& root, std::size_t text_size) : root_(root), text_size_(text_size) {}

    // A handler that returns false stops the parser, and put returns null just when the value
    // would sit too deep.
    bool null() override { return put(nullptr) != nullptr; }
    bool boolean(bool v) override { return put(v) != nullptr; }
    bool number_integer(number_integer_t v) override { return put(v) != nullptr; }
    bool number_unsigned(number_unsigned_t v) override { return put(v) != nullptr; }
    bool number_float(number_float_t v, const string_t&) override { return put(v) != nullptr; }
    bool string(string_t& v) override { return put(std::move(v)) != nullptr; }
    bool binary(binary_t&) override { return false; }  // JSON text has none
    bool start_object(std::size_t) override { return open(Json::object()); }
    bool start_array(std::size_t) override { return open(Json::array()); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    // Appends the key with a null value and points member_ at it, for the value that follows.
    // Working on the underlying vector avoids the key scan that ordered_json's own insertion
    // makes.
    bool key(string_t& k) override {
        if (!room_for_value()) return false;
        Open& top = stack_.back();
        auto& vec = static_cast<MemberIndex::Members&>(top.value->get_ref<Json::object_t&>());
        vec.emplace_back(std::move(k), nullptr);
        const std::size_t earlier = top.index.add_last(vec);
        if (earlier == MemberIndex::NONE) {
            member_ = &vec.back().second;
        } else {
            // A repeated key keeps its first place and its value is overwritten:
            // {"a":1,"b":2,"a":3} becomes a 3, then b 2.
            vec.pop_back();
            member_ = &vec[earlier].second;
        }
        return true;
    }

    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& error) override {
        // Checked first, so that nesting takes precedence over whatever the parser complained
        // about.
        if (deepest_open_) {
            fault_.kind = JsonFault::Kind::too_deep;
        } else if (error.id == 406) {
            // A number out of range: the position is its last byte.
            fault_.kind = JsonFault::Kind::number_too_large;
            // Steps back from the last byte to the first, counting from 1: a five-byte number
            // ending at byte 8 starts at byte 4. The fallback to 1 keeps the unsigned subtraction
            // from wrapping.
            fault_.byte = position >= token.size() ? position - token.size() + 1 : 1;
        } else if (position > text_size_) {
            fault_.kind = JsonFault::Kind::ends_early;
        } else {
            fault_.kind = JsonFault::Kind::garbled;
            fault_.byte = position;
        }
        return false;
    }

    JsonFault fault() const {
        // A stop made by a handler does not pass through parse_error, so fault_ says nothing about
        // it and this flag has to answer.
        if (too_deep_) return JsonFault{JsonFault::Kind::too_deep, 0};
        return fault_;
    }

  private:
    struct Open {
        Json* value;
        MemberIndex index;  // of an object's keys
    };

    // A key or a value may sit at most MAX_JSON_DEPTH containers deep.
    bool room_for_value() {
        if (stack_.size() <= static_cast<std::size_t>(MAX_JSON_DEPTH)) return true;
        too_deep_ = true;
        return false;
    }

    // Stores a value where the parse now stands: as the root, at the end of the open array, or in
    // the member that key() prepared. Returns its final address, which open() needs, or null when
    // it is too deep.
    Json* put(Json&& value) {
        if (!room_for_value()) return nullptr;
        if (stack_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Json& top = *stack_.back().value;
        if (top.is_array()) {
            auto& items = top.get_ref<Json::array_t&>();
            items.push_back(std::move(value));
            return &items.back();
        }
        *member_ = std::move(value);
        return member_;
    }

    bool open(Json&& container) {
        // An empty container one level deeper than MAX_JSON_DEPTH still passes; but once one
        // opens, a text that fails later reads as nested too deeply, whatever follows.
        if (stack_.size() >= static_cast<std::size_t>(MAX_JSON_DEPTH)) deepest_open_ = true;
        Json* placed = put(std::move(container));
        if (!placed) return false;
        // Pushed after put, which must still see the enclosing container on top of the stack.
        stack_.push_back(Open{placed, {}});
        return true;
    }

    bool close() {
        stack_.pop_back();
        return true;
    }

    Json& root_;
    std::size_t text_size_;
    // The pointers stay valid because new values go into the innermost container alone: a parent's
    // vector cannot grow, and so move its items, while a child is open.
    std::vector<Open> stack_;
    Json* member_ = nullptr;  // where the open object's next value goes
    bool too_deep_ = false;
    bool deepest_open_ = false;
    JsonFault fault_;
};

}  // namespace

// Takes the shortest digits that read back as the same double and places the decimal point by
// hand. 1234.5 arrives as 1.2345e+03, giving digits 12345 and decpt 4. Zero comes out as 0.0 and
// negative zero as -0.0.
std::string format_real(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Shortest round-trip digits, then laid out the way Python's float repr does.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string sci(buf, res.ptr);
    bool negative = !sci.empty() && sci[0] == '-';
    if (negative) sci.erase(0, 1);
    auto epos = sci.find('e');
    std::string mant = sci.substr(0, epos);
    int exp10 = std::atoi(sci.c_str() + epos + 1);
    std::string digits;
    for (char c : mant)
        if (c != '.') digits += c;
    int n = static_cast<int>(digits.size());
    int decpt = exp10 + 1;  // value = 0.d1d2... x 10^decpt
    std::string out;
    if (negative) out.push_back('-');
    // Plain notation covers decimal exponents from -4 to 15: 0.0001 has decpt -3 and stays plain,
    // while 0.00001 becomes 1e-05 and 1e16 becomes 1e+16.
    if (decpt > -4 && decpt <= 16) {
        if (decpt <= 0) {
            out.append("0.");
            // For 0.00025 decpt is -3, so three zeros come before the digits 25.
            out.append(static_cast<std::size_t>(-decpt), '0');
            out.append(digits);
        } else if (decpt < n) {
            out.append(digits, 0, static_cast<std::size_t>(decpt));
            out.push_back('.');
            out.append(digits, static_cast<std::size_t>(decpt));
        } else {
            out.append(digits);
            // Fills up to the decimal point: 1500 has digits 15 and decpt 4, so it gains two
            // zeros. The .0 makes it read back as a real, not an integer.
            out.append(static_cast<std::size_t>(decpt - n), '0');
            out.append(".0");
        }
    } else {
        out.push_back(digits[0]);
        if (n > 1) {
            out.push_back('.');
            out.append(digits, 1);
        }
        int e = decpt - 1;
        char ebuf[16];
        // The exponent has a sign and at least two digits, as in 2.5e-07.
        std::snprintf(ebuf, sizeof ebuf, "e%c%02d", e < 0 ? '-' : '+', e < 0 ? -e : e);
        out += ebuf;
    }
    return out;
}

// Reals that are not finite are written as NaN or Infinity, which JSON does not allow;
// dump_json_finite returns nothing in that case.
std::string dump_json(const Json& value) {
    std::string out;
    append_value(out, value, 2, 0, nullptr);
    return out;
}

std::optional<std::string> dump_json_finite(const Json& value) {
    std::string out;
    bool finite = true;
    append_value(out, value, 2, 0, &finite);
    if (!finite) return std::nullopt;
    return out;
}

// Line breaks inside strings are escaped, so the result is a single line whatever the value holds.
std::string dump_json_line(const Json& value) {
    std::string out;
    append_value(out, value, -1, 0, nullptr);
    return out;
}

// Appends without looking for the key, which keeps building a large object fast. The caller must
// know the key is new, as a repeated one would be stored twice.
void append_member(Json& object, std::string key, Json value) {
    Json::object_t& members = object.get_ref<Json::object_t&>();
    static_cast<Json::object_t::Container&>(members).emplace_back(std::move(key), std::move(value));
}

// The whole text must be one JSON value. On failure the half-built document is dropped and the
// reason goes to fault when given; on success fault is left as it was.
std::optional<Json> parse_json(std::string_view text, JsonFault* fault) {
    Json doc;
    DomBuilder builder(doc, text.size());
    try {
        if (Json::sax_parse(text.begin(), text.end(), &builder)) return doc;
        if (fault) *fault = builder.fault();
    } catch (...) {
        // Exceptions, such as running out of memory or MemberIndex's length_error, also end as an
        // absent result.
        if (fault) *fault = JsonFault{JsonFault::Kind::unreadable, 0};
    }
    return std::nullopt;
}

int64_t whole_or(const Json& map, const char* key, int64_t fallback) {
    auto it = map.find(key);
    if (it == map.end()) return fallback;
    // Must come before the integer test, which is true for unsigned numbers as well; a value above
    // INT64_MAX is capped here instead of turning negative.
    if (it->is_number_unsigned()) {
        uint64_t u = it->get<uint64_t>();
        return u > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(u);
    }
    if (it->is_number_integer()) return it->get<int64_t>();
    if (it->is_number_float()) {
        double d = it->get<double>();
        // Casting a real outside the int64_t range is undefined, so the bounds stay just inside
        // it; beyond them the fallback is returned, not a capped value.
        if (std::isfinite(d) && d > -9.2e18 && d < 9.2e18) return static_cast<int64_t>(d);
    }
    return fallback;
}

}  // namespace kestavo
