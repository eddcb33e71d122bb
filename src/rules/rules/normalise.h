#pragma once
// Completing a career once, where it comes into play: a new career, a loaded save, a tool's
// career. Everything after works on a complete career and keeps it complete, so no screen,
// query or weekly rule fills anything in.

#include "record/models.h"

namespace kestavo::economy {

// Repairs what older or edited saves carry, then fills in everything a career lacks (a new
// career holds little more than its team). Idempotent.
void normalise(GameState& state);

}  // namespace kestavo::economy
