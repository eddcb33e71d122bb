/*
 * Turns a Json tree into text with one recursive walker, append_value, and parses text back into a
 * tree. dump_json and dump_json_line differ only in the indent they pass: 2 for the pretty form,
 * -1 for one line. Strings and keys go through append_string and reals through format_real, which
 * together fix the exact bytes of a save. Parsing adds a depth check to nlohmann's parser and
 * reports failure as an absent value.
 */
#include "record/json_io.h"

#include "base/text_util.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kestavo {
namespace {

void append_hex4(std::string& out, unsigned v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\u%04x", v & 0xFFFFu);
    out += buf;
}

// Printable ASCII other than the quote and the backslash goes out as it is; everything else
// becomes an escape, 0x7F included, so the output is pure ASCII.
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
                    // One escape holds four hex digits, so a code point above 0xFFFF is split into
                    // a surrogate pair. For U+1F3C1, v is 0xF3C1: its upper bits 0x3C give d83c
                    // and its low ten bits 0x3C1 give dfc1.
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

// indent < 0: one line with ", " / ": " separators; otherwise pretty with that step.
void append_value(std::string& out, const Json& v, int indent, int level) {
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
            out += format_real(v.get<double>());
            return;
        case Json::value_t::string:
            append_string(out, v.get_ref<const std::string&>());
            return;
        case Json::value_t::array:
        case Json::value_t::object: {
            bool is_obj = v.is_object();
            // Empty containers return before any padding, so they stay "{}" or "[]" even in the
            // pretty form.
            if (v.empty()) {
                out += is_obj ? "{}" : "[]";
                return;
            }
            out += is_obj ? '{' : '[';
            std::string inner_pad, outer_pad;
            if (indent >= 0) {
                // Each pad begins with the line break: at indent 2 and level 1, items get a
                // newline and four spaces, the closing bracket a newline and two. Both stay empty
                // in the one-line form, so there sep carries the space.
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
                    append_value(out, item, indent, level + 1);
                }
            } else {
                for (const auto& item : v) {
                    if (!first) out += sep;
                    first = false;
                    out += inner_pad;
                    append_value(out, item, indent, level + 1);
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

}  // namespace

std::string format_real(double value) {
    // NaN and the infinities leave first: their to_chars text has no exponent for the split below
    // to find.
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
    // digits has lost its point and decpt says where it belongs: 32.5 arrives as 3.25e+01, giving
    // digits 325, n 3 and decpt 2.
    int decpt = exp10 + 1;  // value = 0.d1d2... x 10^decpt
    std::string out;
    if (negative) out.push_back('-');
    // Plain notation runs from 0.0001 (decpt -3) to values just under 1e16 (decpt 16); 0.00001
    // (decpt -4) and 1e16 (decpt 17) take the exponent form.
    if (decpt > -4 && decpt <= 16) {
        if (decpt <= 0) {
            out.append("0.");
            out.append(static_cast<std::size_t>(-decpt), '0');
            out.append(digits);
        } else if (decpt < n) {
            out.append(digits, 0, static_cast<std::size_t>(decpt));
            out.push_back('.');
            out.append(digits, static_cast<std::size_t>(decpt));
        } else {
            // Zeros fill up to the point, and ".0" keeps the number a real when read back: 1200.0
            // has digits 12 and decpt 4, so two zeros are added.
            out.append(digits);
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
        std::snprintf(ebuf, sizeof ebuf, "e%c%02d", e < 0 ? '-' : '+', e < 0 ? -e : e);
        out += ebuf;
    }
    return out;
}

std::string dump_json(const Json& value) {
    std::string out;
    append_value(out, value, 2, 0);
    return out;
}

std::string dump_json_line(const Json& value) {
    std::string out;
    append_value(out, value, -1, 0);
    return out;
}

std::optional<Json> parse_json(std::string_view text) {
    bool too_deep = false;
    // Returning true keeps every element in the tree; the guard only sets a flag, and the document
    // is refused after parsing. The limit also bounds how deep append_value recurses on a parsed
    // document.
    Json::parser_callback_t guard = [&too_deep](int depth, Json::parse_event_t, Json&) {
        if (depth > MAX_JSON_DEPTH) too_deep = true;
        return true;
    };
    try {
        // With exceptions off, a syntax error yields a discarded value; the catch covers what can
        // still throw, such as running out of memory.
        Json doc = Json::parse(text.begin(), text.end(), guard, /*allow_exceptions=*/false);
        if (doc.is_discarded() || too_deep) return std::nullopt;
        return doc;
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace kestavo
