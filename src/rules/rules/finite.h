#pragma once
// Every real in a career stays a finite number a save can write: a doctored or very old save
// may hold values near the largest double, which a week's drift would carry to infinity.

#include "record/models.h"

namespace kestavo::economy {

// The largest magnitude a career's reals are kept within: far above any price, fortune or
// multiplier a career reaches, and still within the whole dollars of an int64.
inline constexpr double MAX_REAL = 1e18;

// `x` within [-MAX_REAL, MAX_REAL]; NaN becomes `fallback`.
double finite_or(double x, double fallback);
// Brings every real of the career (prices and their history, fortunes, multipliers,
// popularity) within MAX_REAL. Changes nothing in a career that is already within it.
void keep_reals_finite(GameState& state);

}  // namespace kestavo::economy
