#pragma once
// Small blocks of cards and list rows: a coloured header band, a rating badge, grade colours
// for ratings and names cut to fit a card.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "shell/surface.h"

namespace kestavo::kit {

// A band `h` high across the top of `card`, its top corners rounded by `radius`, with `label`
// centred in bold `size` in text_on(fill).
void card_band(Surface& s, const Rect& card, int h, const Color& fill, std::string_view label,
               int size, int radius = 12);

// A rounded badge filled `fill` with `value` centred in bold `size` in text_on(fill).
void rating_badge(Surface& s, const Rect& r, int64_t value, const Color& fill, int size,
                  int radius);

// The colour of the first band whose threshold `value` reaches (bands highest first), else
// `otherwise`.
Color grade_color(int64_t value, std::initializer_list<std::pair<int64_t, Color>> bands,
                  const Color& otherwise);

}  // namespace kestavo::kit
