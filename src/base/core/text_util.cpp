/*
 * Trims and capitalises ASCII text and reads, counts, cuts and writes UTF-8 characters. length,
 * pop_back and first look only for bytes that are not continuations, without validating, while
 * decode checks a whole sequence. No function keeps state.
 */
#include "core/text_util.h"

namespace kestavo {

namespace {
constexpr bool continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}
}  // namespace

std::string trim(std::string_view text) {
    while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
    return std::string(text);
}

std::string ascii_upper(std::string_view text) {
    std::string out(text);
    // Picks the char overload; bytes above 0x7F pass through, so UTF-8 sequences survive.
    for (char& c : out) c = ascii_upper(c);
    return out;
}

namespace utf8 {

Decoded decode(std::string_view s, std::size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) return {c, 1, true};
    const std::size_t len = sequence_length(c);
    // The length test comes before the loop, which would otherwise read past the end of a cut-off
    // sequence.
    if (len == 1 || i + len > s.size()) return {};
    char32_t cp = c & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) {
        const unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if (!continuation(cc)) return {};
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Indexed by sequence length; the first two entries only pad the table.
    static constexpr char32_t MIN_FOR_LEN[5] = {0, 0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms, values past the Unicode range and surrogates, such as ED A0 80 for
    // 0xD800.
    if (cp < MIN_FOR_LEN[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
    return {cp, len, true};
}

std::size_t length(std::string_view s) {
    std::size_t n = 0;
    for (char c : s)
        if (!continuation(static_cast<unsigned char>(c))) ++n;
    return n;
}

void pop_back(std::string& s) {
    if (s.empty()) return;
    std::size_t i = s.size() - 1;
    while (i > 0 && continuation(static_cast<unsigned char>(s[i]))) --i;
    // Erases from the lead byte to the end, so a multi-byte character goes whole.
    s.erase(i);
}

std::string_view first(std::string_view s, std::size_t n) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (continuation(static_cast<unsigned char>(s[i]))) continue;
        // With n = 0 this returns at the first lead byte.
        if (count == n) return s.substr(0, i);
        ++count;
    }
    return s;
}

void append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        // Four-byte form: U+1F600 becomes F0 9F 98 80.
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace utf8
}  // namespace kestavo
