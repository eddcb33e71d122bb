#pragma once
// The time button without screens: one press advances a week, runs the due race, or rolls
// the finished season over, as the career frame does (the race weekend is run directly).

#include "career/models.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kestavo::economy {

enum class Press { Week, Race, Season };

// One press of the time button.
Press press_time(GameState& state);

struct PlaySummary {
    int64_t weeks = 0;
    int64_t races = 0;
    int64_t seasons = 0;
    std::vector<std::string> achievements;  // titles earned on the way, in order
};

// `presses` presses of the time button.
PlaySummary play(GameState& state, int64_t presses);

}  // namespace kestavo::economy
