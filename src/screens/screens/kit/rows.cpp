/*
 * Draws single rows of a label on the left and a right-aligned value, placed by the RowAt the
 * caller fills in. Money rows colour the figure by flow and sign, while plain rows take both texts
 * and styles as given and force only the alignment. No state is kept between calls, and the
 * palette is read on each one, so a row follows the current theme.
 */
#include "screens/kit/rows.h"

#include <cmath>

#include "base/glyphs.h"
#include "base/money_text.h"
#include "base/palette.h"

namespace kestavo::kit {

namespace {

// Income counts as plus whatever the value's sign; Net does so from 0 up, so a Net of 0 is GREEN
// and one of -1 is RED.
bool plus_sign(int64_t value, Flow flow) {
    return flow == Flow::Income || (flow == Flow::Net && value >= 0);
}

}  // namespace

Color flow_color(int64_t value, Flow flow) {
    return plus_sign(value, flow) ? pal().GREEN : pal().RED;
}

void money_row(Surface& s, const RowAt& at, std::string_view label, int64_t value, Flow flow,
               const MoneyRowStyle& style) {
    const Palette& p = pal();
    const bool dash = style.dash_zero && value == 0;
    draw_text(
        s, label, PointF(at.label_x, at.y),
        {.size = style.label_size, .color = dash ? p.TEXT_DIM : p.TEXT, .bold = style.label_bold});
    const PointF where(at.value_right, at.y + at.value_dy);
    if (dash) {
        draw_text(s, EMDASH, where,
                  {.size = style.value_size,
                   .color = p.TEXT_DIM,
                   .bold = true,
                   .right = true,
                   .mono = style.value_mono});
        return;
    }
    draw_text(s, signed_money(value, flow, style.text), where,
              {.size = style.value_size,
               .color = flow_color(value, flow),
               .bold = true,
               .right = true,
               .mono = style.value_mono});
}

void label_value_row(Surface& s, const RowAt& at, std::string_view label, std::string_view value,
                     const TextStyle& label_style, const TextStyle& value_style) {
    // The styles come in const, so copies carry the forced alignment: a centred style would
    // otherwise move the row's edges.
    TextStyle left = label_style;
    left.right = left.center = false;
    if (!left.color) left.color = pal().TEXT;
    TextStyle right = value_style;
    right.right = true;
    right.center = false;
    if (!right.color) right.color = pal().TEXT;
    draw_text(s, label, PointF(at.label_x, at.y), left);
    draw_text(s, value, PointF(at.value_right, at.y + at.value_dy), right);
}

}  // namespace kestavo::kit
