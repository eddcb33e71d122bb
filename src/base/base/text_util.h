#pragma once
// Text helpers every layer shares: ASCII whitespace and capitals, and UTF-8 characters.
// A "character" here is a code point's byte sequence: every byte that is not a
// continuation byte (10xxxxxx) starts one, so malformed bytes never merge characters.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestavo {

// Space, tab, newline, carriage return, form feed or vertical tab.
constexpr bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
// `text` without surrounding whitespace.
std::string trim(std::string_view text);
// a-z to A-Z; every other byte unchanged.
constexpr char ascii_upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}
std::string ascii_upper(std::string_view text);
// A-Z to a-z; every other byte unchanged.
constexpr char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}
std::string ascii_lower(std::string_view text);

// "a" or "an" for the word or figure that follows, by how it sounds: "an Assembly Line",
// "a Gigafactory", "a university", "an hour", "an $8.0M", "a $1.2M".
std::string_view article_for(std::string_view next);
// `next` after its article: with_article("expansion") is "an expansion".
std::string with_article(std::string_view next);
// A count and its noun agreeing with it: "1 win", "3 wins", "1 pt", "2 pts"; the plural is
// the singular plus "s" unless given.
std::string count_noun(int64_t n, std::string_view singular, std::string_view plural = {});
// `text` as it is when it has at most `limit` characters, else its first `keep` and "…".
std::string cut_name(std::string_view text, std::size_t limit, std::size_t keep);

namespace utf8 {

inline constexpr char32_t REPLACEMENT = 0xFFFD;

struct Decoded {
    char32_t cp = REPLACEMENT;
    std::size_t size = 1;  // bytes consumed
    bool valid = false;
};

// The code point starting at s[i] (i < s.size()). A malformed sequence (bad lead or
// continuation byte, cut short, overlong, surrogate, above U+10FFFF) decodes to U+FFFD,
// one byte long, and is not valid.
Decoded decode(std::string_view s, std::size_t i);
// Bytes of the sequence a lead byte announces: 2 to 4 for a multi-byte lead, else 1.
constexpr std::size_t sequence_length(unsigned char lead) {
    return (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 1;
}
// Number of characters.
std::size_t length(std::string_view s);
// Drops the last character (nothing on empty text).
void pop_back(std::string& s);
// The first `n` characters (all of `s` when it has fewer).
std::string_view first(std::string_view s, std::size_t n);
// Appends code point `cp` (at most U+10FFFF) as UTF-8.
void append(std::string& out, char32_t cp);
// Capitals of every letter that has one, accented Latin, Greek and Cyrillic included
// ("CAFÉ", "SÃO PAULO", "STRASSE"); malformed bytes are kept as they are.
std::string upper(std::string_view s);
// The capital of one code point (Latin-1, Latin Extended-A, Greek, Cyrillic), or the point
// itself when it has none or only a longer one (ß).
char32_t upper_point(char32_t c);
// The small letter of one capital of those scripts, or the point itself.
char32_t lower_point(char32_t c);

}  // namespace utf8
}  // namespace kestavo
