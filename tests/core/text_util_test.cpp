// The shared text helpers: whitespace, ASCII capitals and UTF-8 characters.

#include "base/text_util.h"

#include <gtest/gtest.h>

namespace kestavo {
namespace {

TEST(TextUtil, TrimAndAsciiUpper) {
    EXPECT_EQ(trim(" \t\n\r\f\vVega  Racing \v\f\r\n\t "), "Vega  Racing");
    EXPECT_EQ(trim(" \t "), "");
    EXPECT_EQ(trim("\xC2\xA0x\xC2\xA0"), "\xC2\xA0x\xC2\xA0");           // only ASCII whitespace
    EXPECT_EQ(ascii_upper("engine-2 \xC3\xA9z"), "ENGINE-2 \xC3\xA9Z");  // é stays as it is
}

TEST(TextUtil, DecodeOneCodePoint) {
    const struct {
        const char* text;
        char32_t cp;
        std::size_t size;
        bool valid;
    } cases[] = {
        {"A", 'A', 1, true},
        {"\xC3\xA9!", 0xE9, 2, true},
        {"\xE2\x80\x94", 0x2014, 3, true},
        {"\xF0\x9F\x8F\x81", 0x1F3C1, 4, true},
        {"\xEF\xBF\xBD", 0xFFFD, 3, true},       // a real U+FFFD
        {"\x80", 0xFFFD, 1, false},              // lone continuation byte
        {"\xFF", 0xFFFD, 1, false},              // never a lead byte
        {"\xC3", 0xFFFD, 1, false},              // cut short
        {"\xC3(", 0xFFFD, 1, false},             // bad continuation
        {"\xC0\xAF", 0xFFFD, 1, false},          // overlong '/'
        {"\xE0\x80\xAF", 0xFFFD, 1, false},      // overlong, three bytes
        {"\xED\xA0\x80", 0xFFFD, 1, false},      // surrogate
        {"\xF4\x90\x80\x80", 0xFFFD, 1, false},  // above U+10FFFF
    };
    for (const auto& c : cases) {
        const utf8::Decoded d = utf8::decode(c.text, 0);
        EXPECT_EQ(d.cp, c.cp) << c.text;
        EXPECT_EQ(d.size, c.size) << c.text;
        EXPECT_EQ(d.valid, c.valid) << c.text;
    }
    std::string round_trip;
    for (char32_t cp : {U'A', U'\u00E9', U'\u2014', U'\U0001F3C1'}) utf8::append(round_trip, cp);
    EXPECT_EQ(round_trip, "A\xC3\xA9\xE2\x80\x94\xF0\x9F\x8F\x81");
}

// Characters start at every byte that is not a continuation byte.
TEST(TextUtil, CharactersCountCutAndPop) {
    const std::string text = "\xC3\xA9t\xC3\xA9 \xF0\x9F\x8F\x81";  // "été 🏁"
    EXPECT_EQ(utf8::length(text), 5u);
    EXPECT_EQ(utf8::length(""), 0u);
    EXPECT_EQ(utf8::length("\x80\x80"), 0u);
    EXPECT_EQ(utf8::first(text, 0), "");
    EXPECT_EQ(utf8::first(text, 1), "\xC3\xA9");
    EXPECT_EQ(utf8::first(text, 4), "\xC3\xA9t\xC3\xA9 ");
    EXPECT_EQ(utf8::first(text, 9), text);
    EXPECT_EQ(utf8::sequence_length(0xF0), 4u);
    EXPECT_EQ(utf8::sequence_length(0x80), 1u);

    std::string s = text;
    utf8::pop_back(s);
    EXPECT_EQ(s, "\xC3\xA9t\xC3\xA9 ");
    for (int i = 0; i < 3; ++i) utf8::pop_back(s);
    EXPECT_EQ(s, "\xC3\xA9");
    s = "\x80\x80";
    utf8::pop_back(s);  // nothing but continuation bytes: all of it
    EXPECT_EQ(s, "");
    utf8::pop_back(s);
    EXPECT_EQ(s, "");
}

}  // namespace
}  // namespace kestavo
