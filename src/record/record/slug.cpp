#include "record/slug.h"

#include "base/text_util.h"
#include "record/file_io.h"

#include <utility>

namespace kestavo {
namespace {

// Characters that separate words rather than spell them.
bool separator(char32_t c) {
    if (c < 0x80)
        return !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
    // Latin-1 controls, spaces and signs; the ordinal and micro signs are letters.
    if (c <= 0xBF) return c != 0xAA && c != 0xB5 && c != 0xBA;
    if (c == 0xD7 || c == 0xF7 || c == 0xFEFF) return true;  // × ÷ and the byte order mark
    static constexpr std::pair<char32_t, char32_t> blocks[] = {
        {0x2000, 0x206F},    // general punctuation: spaces, dashes, quotes, joiners
        {0x2190, 0x2BFF},    // arrows, mathematical and technical signs, boxes, shapes, dingbats
        {0x3000, 0x303F},    // CJK punctuation
        {0xFE00, 0xFE0F},    // variation selectors
        {0xFE30, 0xFE4F},    // CJK compatibility forms
        {0xFF00, 0xFF0F},    // full-width punctuation ...
        {0xFF1A, 0xFF20},    //
        {0xFF3B, 0xFF40},    //
        {0xFF5B, 0xFF65},    // ... and half-width CJK punctuation
        {0xFFF0, 0xFFFF},    // specials, the replacement character among them
        {0x1F000, 0x1FAFF},  // emoji and pictographs
        {0xE0000, 0xE007F},  // tags (flag emoji)
        {0xE0100, 0xE01EF},  // variation selectors supplement
    };
    for (auto [first, last] : blocks)
        if (c >= first && c <= last) return true;
    return false;
}

// Lower case for the capitals of the scripts team names mostly use.
char32_t lower(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;  // À..Þ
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

}  // namespace

std::string slug(std::string_view team_name) {
    std::string out;
    bool pending = false;
    for (std::size_t i = 0; i < team_name.size();) {
        const utf8::Decoded d = utf8::decode(team_name, i);
        i += d.size;
        if (!d.valid || separator(d.cp)) {
            pending = true;
            continue;
        }
        if (pending && !out.empty()) out += '_';
        pending = false;
        utf8::append(out, lower(d.cp));
    }
    if (out.size() > MAX_SLUG_BYTES) {
        out = std::string(cut_utf8(out, MAX_SLUG_BYTES));
        while (!out.empty() && out.back() == '_') out.pop_back();
    }
    return out.empty() ? "career" : out;
}

}  // namespace kestavo
