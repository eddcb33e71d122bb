#pragma once
// Hiring and releasing the team's people: department headcounts and executives, each of
// whom needs a seat in an office the player owns.

#include "record/models.h"
#include "rules/message.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace kestavo::staff {

// Seats in every owned office.
int64_t capacity(const GameState& state);
// True when the offices hold at least one seat.
bool can_hire(const GameState& state);
// Whether a candidate takes an offer of `salary` a week plus `equity` of a company worth
// `valuation`.
bool exec_accepts(const Candidate& cand, int64_t salary, double equity, int64_t valuation);

// Hires (delta > 0) or releases (delta < 0) department staff.
OpResult set_headcount(GameState& state, std::string_view dept, int64_t delta);
// Hires `cand` into `role`; no salary means the asking salary.
OpResult hire_exec(GameState& state, std::string_view role, const Candidate& cand,
                   std::optional<double> salary = std::nullopt, double equity = 0.0);
// Dismisses the role's executive for two weeks' salary.
OpResult fire_exec(GameState& state, std::string_view role);

}  // namespace kestavo::staff
