#include <gtest/gtest.h>

#include "shell/fonts.h"

using namespace kestavo;

TEST(Fonts, FirstInstalledFamilyWins) {
    // Named families must be installed under that name or a metric-compatible stand-in
    // (Arial -> Liberation Sans); loose fallbacks do not count; generic names substitute.
    EXPECT_NE(resolve_font_file("No Such Family,DejaVu Serif", false).find("DejaVuSerif"),
              std::string::npos);
    EXPECT_NE(
        resolve_font_file("No Such Family,DejaVu Sans Mono", true).find("DejaVuSansMono-Bold"),
        std::string::npos);
    EXPECT_NE(resolve_font_file("Helvetica Neue,DejaVu Serif", false).find("DejaVuSerif"),
              std::string::npos);
    EXPECT_NE(resolve_font_file("Arial,DejaVu Serif", true).find("LiberationSans-Bold"),
              std::string::npos);
    EXPECT_NE(resolve_font_file(SANS_FAMILIES, false).find("LiberationSans-Regular"),
              std::string::npos);
    // The serif list names Palatino before Times New Roman: a machine with the URW set
    // (pulled in by ghostscript) answers with its Palatino stand-in, others with Liberation.
    const std::string serif = resolve_font_file(SERIF_FAMILIES, false);
    EXPECT_TRUE(serif.find("P052-Roman") != std::string::npos ||
                serif.find("LiberationSerif-Regular") != std::string::npos)
        << serif;
    EXPECT_NE(resolve_font_file("Times New Roman,serif", false).find("LiberationSerif-Regular"),
              std::string::npos);
    EXPECT_NE(resolve_font_file(MONO_FAMILIES, false).find("DejaVuSansMono"), std::string::npos);
}

TEST(Fonts, OneCacheEntryPerFamilySizeAndWeight) {
    const size_t before = font_cache_size();
    TTF_Font* a = font(17);
    EXPECT_EQ(font(17), a);
    EXPECT_NE(font(17, true), a);
    EXPECT_NE(mono(17), a);
    EXPECT_NE(serif(17), a);
    EXPECT_EQ(font_cache_size(), before + 4);
    EXPECT_EQ(TTF_FontHeight(font(34)) > TTF_FontHeight(a), true);
}
