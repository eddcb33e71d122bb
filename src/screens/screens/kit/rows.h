#pragma once
// Label–value rows and the signed money rows of income statements: the HQ's weekly
// finances, the board report, the chairman's finance and this-week cards, the sales
// screen's last-week figures.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/money_text.h"
#include "shell/text.h"

namespace kestavo::kit {

// Where a row goes: the label's left edge, the value's right edge, the label's top.
struct RowAt {
    int label_x = 0;
    int value_right = 0;
    int y = 0;
    int value_dy = 0;  // the value's top relative to the label's
};

// GREEN or RED for the flow and value.
Color flow_color(int64_t value, Flow flow);

struct MoneyRowStyle {
    int label_size = 14;
    bool label_bold = false;
    int value_size = 15;
    bool value_mono = false;
    MoneyText text = MoneyText::Full;
    // A zero reads an em dash in TEXT_DIM, its label dimmed too; totals usually show the figure.
    bool dash_zero = true;
};

// A label and its signed money right-aligned (defaults: the HQ's weekly finances).
void money_row(Surface& s, const RowAt& at, std::string_view label, int64_t value, Flow flow,
               const MoneyRowStyle& style = {});
// A label and a value text right-aligned; TEXT for either style without a colour.
void label_value_row(Surface& s, const RowAt& at, std::string_view label, std::string_view value,
                     const TextStyle& label_style, const TextStyle& value_style);

}  // namespace kestavo::kit
