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
        utf8::append(out, utf8::lower_point(d.cp));
    }
    if (out.size() > MAX_SLUG_BYTES) {
        out = std::string(cut_utf8(out, MAX_SLUG_BYTES));
        while (!out.empty() && out.back() == '_') out.pop_back();
    }
    return out.empty() ? "career" : out;
}

}  // namespace kestavo
