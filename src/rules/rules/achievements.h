#pragma once
// Twenty-eight milestones across racing and wealth, tested once a week; an earned one is
// kept with the week it was earned and never taken back.

#include "record/models.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestavo::achievements {

// What the conditions share: the net worth, worked out at most once a check.
class Facts {
  public:
    explicit Facts(const GameState& state, std::optional<int64_t> net_worth = std::nullopt)
        : state_(state), net_worth_(net_worth) {}
    int64_t net_worth() const;

  private:
    const GameState& state_;
    mutable std::optional<int64_t> net_worth_;
};

using Condition = bool (*)(const GameState& state, const Facts& facts);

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
// The same, given the state's net worth as it stands.
std::vector<std::string> check(GameState& state, int64_t net_worth);

}  // namespace kestavo::achievements
