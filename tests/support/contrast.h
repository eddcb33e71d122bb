#pragma once
// How well one colour reads on another: the WCAG contrast ratio, 1 (none) to 21 (black on
// white). Tests hold texts and drawings to it.

#include <algorithm>
#include <cmath>

#include "base/palette.h"

namespace kestavo::testing {

inline double luminance(const Color& c) {
    auto lin = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

inline double contrast(const Color& a, const Color& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace kestavo::testing
