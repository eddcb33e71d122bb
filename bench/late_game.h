#pragma once
// The benchmarks' late game: the long-career player's career in its fiftieth season (every
// catalogue and city, ventures, six model lines in many factories, a listed company), a few
// weeks into the season. Built once per program; every call returns a copy.

#include "base/random.h"
#include "record/models.h"

#include "../tests/support/long_career.h"

namespace kestavo::bench {

inline constexpr int64_t LATE_GAME_SEASON = 50;

inline GameState late_game() {
    static const GameState career = [] {
        career::LongCareer c(2026);
        c.play_to_season(LATE_GAME_SEASON);
        for (int i = 0; i < 15; ++i) c.press();
        return c.state();
    }();
    // The same draws after every call, as when the career was built on the spot.
    rng::seed(99);
    return career;
}

}  // namespace kestavo::bench
