/*
 * Checks how amounts of money become text and how palette colours are chosen and darkened. The
 * money tests run tables of amounts through one formatter each. The theme test relies on shared
 * state: apply_theme sets what CURRENT_THEME, pal and palette_color read next.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/money_text.h"
#include "base/palette.h"

using namespace kestavo;

// Fractions are cut toward zero, not rounded: 1234.9 gives $1,234, and -0.5 gives $0 without a
// sign.
TEST(Money, FullFormat) {
    struct Case {
        double amount;
        const char* text;
    } cases[] = {
        {1250000, "$1,250,000"},
        {-1250, "$-1,250"},
        {1234.9, "$1,234"},
        {-0.5, "$0"},
        {0, "$0"},
        {999, "$999"},
        {1000, "$1,000"},
        {-1000000, "$-1,000,000"},
    };
    for (const Case& c : cases) EXPECT_EQ(money(c.amount), c.text) << c.amount;
    EXPECT_EQ(money(int64_t{INT64_MIN}), "$-9,223,372,036,854,775,808");
    EXPECT_EQ(money(int64_t{123456789}), "$123,456,789");
}

// The unit is picked before rounding, so 999999 stays in thousands as $1000K. Ties go to the even
// digit: 2500 gives $2K but 3500 gives $4K.
TEST(Money, ShortFormat) {
    struct Case {
        double amount;
        const char* text;
    } cases[] = {
        {0.5, "$0"},        {999, "$999"},       {1000, "$1K"},           {2500, "$2K"},
        {3500, "$4K"},      {1250000, "$1.2M"},  {999999, "$1000K"},      {-1234567, "-$1.2M"},
        {1e13, "$10.00T"},  {2.5e18, "$2.50Qn"}, {999950000, "$1000.0M"}, {1e9, "$1.0B"},
        {1.5e15, "$1.50Q"}, {-0.4, "$0"},  // a loss too small to show carries no sign
    };
    for (const Case& c : cases) EXPECT_EQ(money_short(c.amount), c.text) << c.amount;
}

TEST(Palette, TextOnAndDim) {
    // Dark theme GOLD has luma 176.3, ACCENT 140.6.
    EXPECT_EQ(text_on(DARK_PALETTE.GOLD), Color(30, 26, 20));
    EXPECT_EQ(text_on(DARK_PALETTE.ACCENT), Color(250, 247, 240));
    // The default step is 60 and channels stop at 0, so 100 becomes 40 while 50 and 20 become 0.
    EXPECT_EQ(dim(Color(100, 50, 20)), Color(40, 0, 0));
    EXPECT_EQ(dim(Color(100, 50, 20, 70), 30), Color(70, 20, 0, 40));
}

TEST(Palette, ApplyTheme) {
    apply_theme("dark");
    EXPECT_EQ(CURRENT_THEME(), "dark");
    EXPECT_EQ(pal().BG, Color(16, 20, 27));
    EXPECT_EQ(palette_color("CITY_B_RIGHT"), Color(45, 54, 68));
    // An unknown theme name falls back to light.
    apply_theme("sepia");
    EXPECT_EQ(CURRENT_THEME(), "light");
    EXPECT_EQ(pal().BG, Color(243, 245, 248));
    EXPECT_FALSE(palette_color("NOPE").has_value());
    EXPECT_EQ(sizeof(Palette) / sizeof(Color), static_cast<size_t>(PALETTE_SIZE));
}
