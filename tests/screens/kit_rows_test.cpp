#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "base/money_text.h"
#include "screens/kit/rows.h"

using namespace kestavo;
using namespace kestavo::kit;

// Money rows show the magnitude after the flow's sign, the most negative value included.
TEST(KitRows, SignedMoneyMagnitude) {
    constexpr int64_t lowest = std::numeric_limits<int64_t>::min();
    const struct {
        int64_t value;
        Flow flow;
        MoneyText text;
        const char* want;
    } cases[] = {
        {1250, Flow::Income, MoneyText::Full, "+$1,250"},
        {-1250, Flow::Expense, MoneyText::Full, "-$1,250"},
        {1250, Flow::Expense, MoneyText::Full, "-$1,250"},
        {0, Flow::Net, MoneyText::Full, "$0"},  // nothing in or out carries no sign
        {0, Flow::Expense, MoneyText::Short, "$0"},
        {-1234567, Flow::Net, MoneyText::Short, "-$1.2M"},
        {lowest + 1, Flow::Net, MoneyText::Full, "-$9,223,372,036,854,775,807"},
        {lowest + 1, Flow::Income, MoneyText::Full, "+$9,223,372,036,854,775,807"},
        {lowest + 1, Flow::Net, MoneyText::Short, "-$9.22Qn"},
        // The int64 ends are bounds: the sign still follows the flow.
        {lowest, Flow::Net, MoneyText::Full, "-$9.22Qn+"},
        {lowest, Flow::Income, MoneyText::Short, "+$9.22Qn+"},
        {std::numeric_limits<int64_t>::max(), Flow::Expense, MoneyText::Full, "-$9.22Qn+"},
    };
    for (const auto& c : cases) EXPECT_EQ(signed_money(c.value, c.flow, c.text), c.want) << c.value;
}
