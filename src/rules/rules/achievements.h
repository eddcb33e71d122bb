#pragma once
// Twenty-eight milestones across racing and wealth, tested once a week; an earned one is
// kept with the week it was earned and never taken back.

#include "record/models.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kestavo::achievements {

using Condition = bool (*)(GameState& state);

struct Achievement {
    std::string_view id;
    std::string_view title;
    std::string_view description;
    Condition earned;
};

// The table, in order of testing and listing.
extern const std::array<Achievement, 28> ACHIEVEMENTS;

// Records every achievement newly earned at the current total_weeks; returns their titles in
// table order. A condition that throws counts as not earned this week.
std::vector<std::string> check(GameState& state);

}  // namespace kestavo::achievements
