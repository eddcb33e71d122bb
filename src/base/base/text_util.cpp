/*
 * Trims and re-cases text, picks articles and plurals for phrases, and handles UTF-8 by code
 * point. The ASCII helpers go byte by byte, while utf8::upper runs a decode, map and append loop.
 * Length, first and pop_back never decode: they only tell continuation bytes from the rest, so
 * they accept malformed text too. Nothing here keeps state between calls.
 */
#include "base/text_util.h"

namespace kestavo {

namespace {
constexpr bool continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}
}  // namespace

// Narrows the view from both ends and copies once at the end. The empty test must come first in
// each loop, since front and back need at least one byte; all-whitespace text is used up by the
// first loop.
std::string trim(std::string_view text) {
    while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
    return std::string(text);
}

std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = ascii_lower(c);
    return out;
}

std::string ascii_upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = ascii_upper(c);
    return out;
}

std::string_view article_for(std::string_view next) {
    std::size_t i = 0;
    while (i < next.size() && (is_space(next[i]) || next[i] == '"' || next[i] == '\'')) ++i;
    if (i >= next.size()) return "a";
    if (next[i] == '$') {
        // A figure: said as a number, so "an" for eight, eleven and eighteen (and their thousands).
        std::size_t j = i + 1, end = j;
        while (end < next.size() && next[end] >= '0' && next[end] <= '9') ++end;
        const std::string_view lead = next.substr(j, end - j);
        if (lead.empty()) return "a";
        // The lead is the whole digit run up to the first other character, so "$8.0M" gives "8"
        // and "an", "$11.5M" gives "11" and "an", but "$110M" gives "110" and "a".
        if (lead.front() == '8' || lead == "11" || lead == "18") return "an";
        return "a";
    }
    std::string word;
    // Six letters are enough for the longest prefix tested below, "honest". Setting bit 0x20
    // lowers a capital ('A' 0x41 to 'a' 0x61) and is right only because the line before has let
    // nothing but ASCII letters through.
    for (std::size_t k = i; k < next.size() && word.size() < 6; ++k) {
        const char c = next[k];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) break;
        word += static_cast<char>(c | 0x20);
    }
    if (word.empty()) return "a";
    // Both exception lists must run before the first-letter test, which would give "an university"
    // and "a hour".
    auto starts = [&](std::string_view p) { return word.starts_with(p); };
    // Vowel letters that sound like a consonant, and a silent h.
    if (starts("uni") || starts("use") || starts("usu") || starts("uti") || starts("eu") ||
        starts("one") || starts("once"))
        return "a";
    if (starts("hour") || starts("honest") || starts("honou") || starts("heir")) return "an";
    return std::string_view("aeiou").find(word.front()) != std::string_view::npos ? "an" : "a";
}

std::string with_article(std::string_view next) {
    std::string out(article_for(next));
    out += ' ';
    out += next;
    return out;
}

std::string count_noun(int64_t n, std::string_view singular, std::string_view plural) {
    std::string out = std::to_string(n);
    out += ' ';
    // Minus one is singular as well; zero takes the plural, "0 wins".
    if (n == 1 || n == -1) {
        out += singular;
    } else if (plural.empty()) {
        out += singular;
        out += 's';
    } else {
        out += plural;
    }
    return out;
}

std::string cut_name(std::string_view text, std::size_t limit, std::size_t keep) {
    // Both numbers count characters, not bytes, and the ellipsis comes on top of `keep`: with
    // limit 10 and keep 9, an 11-character name becomes 10 characters.
    if (utf8::length(text) <= limit) return std::string(text);
    return std::string(utf8::first(text, keep)) + "\u2026";
}

namespace utf8 {

char32_t upper_point(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 32;
    if (c == 0xB5) return 0x39C;                               // micro sign: Greek capital mu
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;  // à..þ
    if (c == 0xFF) return 0x178;                               // ÿ
    if (c == 0x131) return U'I';                               // dotless i
    if (c == 0x17F) return U'S';                               // long s
    // Latin Extended-A pairs capital then small, with two runs the other way round.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 0) ? c - 1 : c;
    // Here the odd point is the small letter: U+0101 gives U+0100. Dotless i must be handled
    // earlier, as this rule would make it U+0130, and U+0149 is excluded because the point before
    // it is another small letter.
    if (c >= 0x100 && c <= 0x177 && c != 0x138 && c != 0x149) return (c % 2 == 1) ? c - 1 : c;
    if (c >= 0x3B1 && c <= 0x3C9) return c == 0x3C2 ? 0x3A3 : c - 0x20;  // Greek, final sigma too
    if (c == 0x3AC) return 0x386;
    if (c >= 0x3AD && c <= 0x3AF) return c - 0x25;
    if (c == 0x3CC) return 0x38C;
    if (c == 0x3CD || c == 0x3CE) return c - 0x3F;
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;  // Cyrillic а..я
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;  // ѐ..џ
    return c;
}

char32_t lower_point(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;  // À..Þ
    // Has to precede the pair rule, where c | 1 would turn U+0130 into dotless i.
    if (c == 0x130) return 'i';                                // İ
    if (c == 0x178) return 0xFF;                               // Ÿ
    // Latin Extended-A pairs each capital with the small letter after it.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c | 1;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return c % 2 ? c + 1 : c;
    if (c == 0x386) return 0x3AC;                               // Ά
    if (c >= 0x388 && c <= 0x38A) return c + 37;                // Έ Ή Ί
    if (c == 0x38C) return 0x3CC;                               // Ό
    if (c == 0x38E || c == 0x38F) return c + 63;                // Ύ Ώ
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;  // Α..Ω
    if (c >= 0x400 && c <= 0x40F) return c + 80;                // Ѐ..Џ
    if (c >= 0x410 && c <= 0x42F) return c + 32;                // А..Я
    return c;
}

std::string upper(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const Decoded d = decode(s, i);
        if (!d.valid) {
            out += s[i];  // kept byte for byte
        } else if (d.cp == 0xDF) {
            // The capital is two letters, which upper_point cannot return, so it is written here.
            out += "SS";
        } else {
            append(out, upper_point(d.cp));
        }
        // Steps by the bytes read, not written; a malformed byte has size 1, so decoding resumes
        // at the very next byte.
        i += d.size;
    }
    return out;
}

Decoded decode(std::string_view s, std::size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) return {c, 1, true};
    const std::size_t len = sequence_length(c);
    // ASCII has already returned, so length 1 means a stray continuation byte or an impossible
    // lead. The size test keeps the loop below inside `s`.
    if (len == 1 || i + len > s.size()) return {};
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. For C3 A9
    // that leaves 3, and 3 << 6 | 0x29 is U+00E9.
    char32_t cp = c & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) {
        const unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if (!continuation(cc)) return {};
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Smallest point that needs each length, indexed by length; C0 80 decodes to 0, below 0x80,
    // and is refused as overlong.
    static constexpr char32_t MIN_FOR_LEN[5] = {0, 0, 0x80, 0x800, 0x10000};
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
    // Walks back to the byte that starts the last character; the i > 0 bound means text made only
    // of continuation bytes is emptied.
    std::size_t i = s.size() - 1;
    while (i > 0 && continuation(static_cast<unsigned char>(s[i]))) --i;
    s.erase(i);
}

std::string_view first(std::string_view s, std::size_t n) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (continuation(static_cast<unsigned char>(s[i]))) continue;
        // Cuts where character n + 1 starts, so the nth keeps all its bytes: for 6E C3 A9 21 and n
        // = 2 the cut falls at byte 3. The result is a view into `s` and must not outlive its
        // bytes.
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
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace utf8
}  // namespace kestavo
