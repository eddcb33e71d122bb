/*
 * Pins the exact text the money formatters return for chosen amounts and the colours the palette
 * functions return for chosen inputs. The money tests take the full and short forms first, then
 * the bound that the forms share once an amount reaches an int64 end. The palette tests read one
 * fixed palette directly, then switch the current theme by name. That theme is shared state, and
 * the last switch leaves the light one current.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/money_text.h"
#include "base/palette.h"

using namespace kestavo;

// The fraction is cut toward zero, so 1234.9 gives $1,234 and -0.5 gives $0 without a sign. An
// ordinary loss has its minus after the dollar sign, a bound has it before.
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
    // The last whole numbers inside the int64 ends are written out; the ends are bounds.
    EXPECT_EQ(money(int64_t{INT64_MIN + 1}), "$-9,223,372,036,854,775,807");
    // Passed as an integer on purpose: as a double this value would round up to 2^63 and be
    // written as a bound.
    EXPECT_EQ(money(int64_t{INT64_MAX - 1}), "$9,223,372,036,854,775,806");
    EXPECT_EQ(money(int64_t{INT64_MIN}), "-$9.22Qn+");
    EXPECT_EQ(money(int64_t{INT64_MAX}), "$9.22Qn+");
    // 9.2e18 is still below 2^63, about 9.223e18, so the double is written out; 1e19 is past it.
    EXPECT_EQ(money(9.2e18), "$9,200,000,000,000,000,000");
    EXPECT_EQ(money(1e19), "$9.22Qn+");
    EXPECT_EQ(money(int64_t{123456789}), "$123,456,789");
}

// Halves round to the even digit: 2500 is 2.5K and gives $2K, 3500 gives $4K. The unit is chosen
// before rounding, so 999999 stays in thousands and reads $1000K, not $1.0M.
TEST(Money, ShortFormat) {
    struct Case {
        double amount;
        const char* text;
    } cases[] = {
        {0.5, "$0"},
        {999, "$999"},
        {1000, "$1K"},
        {2500, "$2K"},
        {3500, "$4K"},
        {1250000, "$1.2M"},
        {999999, "$1000K"},
        {-1234567, "-$1.2M"},
        {1e13, "$10.00T"},
        {2.5e18, "$2.50Qn"},
        {999950000, "$1000.0M"},
        {1e9, "$1.0B"},
        {1.5e15, "$1.50Q"},
        {-0.4, "$0"},  // a loss too small to show carries no sign
        {9.2e18, "$9.20Qn"},
        {9223372036854775808.0, "$9.22Qn+"},
        {-1e19, "-$9.22Qn+"},
    };
    for (const Case& c : cases) EXPECT_EQ(money_short(c.amount), c.text) << c.amount;
    EXPECT_EQ(money_short(int64_t{INT64_MAX - 1}), "$9.22Qn");
}

// One rule for every money form: an amount at or past the int64 ends (where the rules'
// saturating arithmetic leaves what went past them) is written as a bound, its sign kept.
TEST(Money, OverRangeEveryForm) {
    // The ends themselves count as over, and 2^63 is exact as a double. NaN is not over range.
    const struct {
        double amount;
        bool over;
    } reals[] = {
        {0, false},
        {9.2e18, false},
        {-9.2e18, false},
        {9223372036854775808.0, true},
        {-9223372036854775808.0, true},
        {1e300, true},
        {HUGE_VAL, true},
        {-HUGE_VAL, true},
        {std::nan(""), false},
    };
    for (const auto& c : reals) EXPECT_EQ(money_over_range(c.amount), c.over) << c.amount;
    for (int64_t v : {int64_t{0}, int64_t{INT64_MAX - 1}, int64_t{INT64_MIN + 1}})
        EXPECT_FALSE(money_over_range(v)) << v;
    EXPECT_TRUE(money_over_range(int64_t{INT64_MAX}));
    EXPECT_TRUE(money_over_range(int64_t{INT64_MIN}));

    // INT64_MAX has no exact double; the cast rounds it up to 2^63, which already counts as over.
    for (double v : {static_cast<double>(INT64_MAX), 4e19}) {
        SCOPED_TRACE(v);
        EXPECT_EQ(money(v), "$9.22Qn+");
        EXPECT_EQ(money_short(v), "$9.22Qn+");
        EXPECT_EQ(money_compact(v), "$9.22Qn+");
        EXPECT_EQ(money_brief(v), "$9.22Qn+");
        EXPECT_EQ(money_axis(v), "$9.22Qn+");
        EXPECT_EQ(money(-v), "-$9.22Qn+");
        EXPECT_EQ(money_short(-v), "-$9.22Qn+");
        EXPECT_EQ(money_compact(-v), "-$9.22Qn+");
        EXPECT_EQ(money_brief(-v), "-$9.22Qn+");
        EXPECT_EQ(money_axis(-v), "-$9.22Qn+");
    }
    EXPECT_EQ(money_short(int64_t{INT64_MAX}), "$9.22Qn+");
    EXPECT_EQ(money_compact(int64_t{INT64_MIN}), "-$9.22Qn+");
    // The flow decides the sign: a positive net amount gains a plus, a positive expense a minus,
    // and the bound keeps either.
    EXPECT_EQ(signed_money(INT64_MAX, Flow::Net, MoneyText::Short), "+$9.22Qn+");
    EXPECT_EQ(signed_money(INT64_MAX, Flow::Expense), "-$9.22Qn+");
    // Just inside the ends every form is unchanged.
    EXPECT_EQ(money_brief(9.2e18), "$9200000000.0B");
    EXPECT_EQ(money_axis(9.2e18), "$9200000.00T");
}

// The text turns dark somewhere between the two lumas. dim takes 60 from a channel by default and
// stops at zero, so 50 and 20 both become 0.
TEST(Palette, TextOnAndDim) {
    // Dark theme GOLD has luma 176.3, ACCENT 140.6.
    EXPECT_EQ(text_on(DARK_PALETTE.GOLD), Color(30, 26, 20));
    EXPECT_EQ(text_on(DARK_PALETTE.ACCENT), Color(250, 247, 240));
    EXPECT_EQ(dim(Color(100, 50, 20)), Color(40, 0, 0));
    EXPECT_EQ(dim(Color(100, 50, 20, 70), 30), Color(70, 20, 0, 40));
}

TEST(Palette, ApplyTheme) {
    apply_theme("dark");
    EXPECT_EQ(CURRENT_THEME(), "dark");
    EXPECT_EQ(pal().BG, Color(16, 20, 27));
    EXPECT_EQ(palette_color("CITY_B_RIGHT"), Color(45, 54, 68));
    // An unknown theme name selects the light theme instead of keeping the dark one set above.
    apply_theme("sepia");
    EXPECT_EQ(CURRENT_THEME(), "light");
    EXPECT_EQ(pal().BG, Color(243, 245, 248));
    EXPECT_FALSE(palette_color("NOPE").has_value());
    // Dividing the sizes counts the colours in the struct, so a Palette whose count differs from
    // PALETTE_SIZE fails here.
    EXPECT_EQ(sizeof(Palette) / sizeof(Color), static_cast<size_t>(PALETTE_SIZE));
}
