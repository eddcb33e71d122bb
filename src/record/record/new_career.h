#pragma once
// Founding a career, as START CAREER on the new-career screen does it.

#include "base/palette.h"
#include "base/text_util.h"
#include "record/models.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestavo {

// A starting budget tier (the lower the budget, the harder the career).
struct StartTier {
    const char* key;
    const char* label;
    int64_t cash;
    Color tint;
    const char* blurb;
};

inline constexpr std::array<StartTier, 5> START_TIERS = {{
    {"bronze", "BRONZE", 500000000, Color(176, 110, 60), "The comfortable route"},
    {"silver", "SILVER", 300000000, Color(150, 155, 165), "A solid war chest"},
    {"gold", "GOLD", 200000000, Color(176, 130, 45), "The proving ground"},
    {"diamond", "DIAMOND", 100000000, Color(90, 150, 180), "For the self-made"},
    {"platinum", "PLATINUM", 50000000, Color(105, 105, 118), "Nothing but grit"},
}};

// Gold-or-harder Constructors' Cups needed before diamond and platinum open.
inline constexpr int64_t UNLOCK_CUPS = 10;

// The tier with that key, or nullptr.
const StartTier* find_start_tier(std::string_view key);
// True for diamond and platinum while `cups` is below UNLOCK_CUPS.
bool tier_locked(std::string_view key, int64_t cups);
// True for the tiers whose Constructors' Cups count in the profile (gold and harder).
bool tier_counts_cups(std::string_view key);

// A new career: trimmed names ("The Boss" for an empty manager), livery TEAM_COLORS[livery],
// the tier's cash, start_tier and the welcome feed. Absent when the trimmed team name is
// empty, the tier is unknown or the livery index is out of range. Tier locks are the
// caller's to check.
std::optional<GameState> new_career(std::string_view team_name, std::string_view manager_name,
                                    std::string_view trait, std::string_view tier_key, int livery,
                                    std::string_view logo);

}  // namespace kestavo
