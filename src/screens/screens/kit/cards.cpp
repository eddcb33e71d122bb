/*
 * Draws filled blocks with a centred label whose ink is chosen to suit the fill, and picks a
 * rating's colour from threshold bands.
 */
#include "screens/kit/cards.h"

#include <string>

#include "base/palette.h"
#include "base/text_util.h"
#include "shell/draw.h"
#include "shell/text.h"

namespace kestavo::kit {

void card_band(Surface& s, const Rect& card, int h, const Color& fill, std::string_view label,
               int size, int radius) {
    const Rect band{card.x, card.y, card.w, h};
    draw::rect(s, fill, band, 0, 0,
               {.top_left = radius, .top_right = radius, .bottom_left = 0, .bottom_right = 0});
    draw_text(s, label, band.center(),
              {.size = size, .color = text_on(fill), .bold = true, .center = true});
}

void rating_badge(Surface& s, const Rect& r, int64_t value, const Color& fill, int size,
                  int radius) {
    draw::rect(s, fill, r, 0, radius);
    draw_text(s, std::to_string(value), r.center(),
              {.size = size, .color = text_on(fill), .bold = true, .center = true});
}

// The first match wins, so order matters: with bands 80 and 60, a value of 85 takes the first, 60
// the second and 59 gets otherwise. Listed lowest first, the 60 band would catch 85 as well.
Color grade_color(int64_t value, std::initializer_list<std::pair<int64_t, Color>> bands,
                  const Color& otherwise) {
    for (const auto& [threshold, color] : bands)
        if (value >= threshold) return color;
    return otherwise;
}

}  // namespace kestavo::kit
