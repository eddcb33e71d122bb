#pragma once
// The team campus: six facilities (levels 0-5) and one signature building raised through
// five cosmetic tiers. Tables, cost rules and the upgrade operations of the campus screen.

#include "base/money_text.h"
#include "base/palette.h"
#include "record/models.h"
#include "rules/message.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestavo::racing {

struct Facility {
    std::string_view key;
    std::string_view name;
    std::string_view palette;  // palette colour name; empty when `rgb` is a fixed colour
    Color rgb;
    std::string_view description;
    std::string_view effect;  // what the next level brings; "{n}" is the part level it unlocks
    std::string_view maxed;   // what the facility gives at the top level
};

inline constexpr std::array<Facility, 6> FACILITIES{{
    {.key = "factory",
     .name = "Factory",
     .palette = "BLUE",
     .rgb = {},
     .description = "Chassis development & cheaper part upgrades",
     .effect = "Unlocks CHASSIS Lv{n} \u00B7 -4% upgrade costs per level",
     .maxed = "CHASSIS Lv6 unlocked \u00B7 -20% upgrade costs"},
    {.key = "design",
     .name = "Design Center",
     .palette = "PURPLE",
     .rgb = {},
     .description = "Engine research & development",
     .effect = "Unlocks ENGINE Lv{n}",
     .maxed = "ENGINE Lv6 unlocked"},
    {.key = "wind",
     .name = "Wind Tunnel",
     .palette = "CYAN",
     .rgb = {},
     .description = "Aerodynamics research",
     .effect = "Unlocks AERO Lv{n}",
     .maxed = "AERO Lv6 unlocked"},
    {.key = "durability",
     .name = "Durability Center",
     .palette = "",
     .rgb = Color(176, 96, 150),
     .description = "Endurance testing & materials science",
     .effect = "Unlocks LONGEVITY Lv{n} \u00B7 chassis wear slows per level",
     .maxed = "LONGEVITY Lv6 unlocked \u00B7 chassis wear at its slowest"},
    {.key = "scout",
     .name = "Scouting Office",
     .palette = "GREEN",
     .rgb = {},
     .description = "Finds stronger drivers for the market",
     .effect = "Market driver floor rises per level",
     .maxed = "Market driver floor +25"},
    {.key = "commercial",
     .name = "Commercial Suite",
     .palette = "GOLD",
     .rgb = {},
     .description = "Sponsorship & hospitality revenue",
     .effect = "Sponsorship: $100K/wk at L1 up to $35M/wk at L5",
     .maxed = "Sponsorship: $35M/wk base"},
}};

inline constexpr int64_t MAX_FACILITY_LEVEL = 5;
// Price of the Commercial Suite's step from level 0, 1, 2, 3, 4.
inline constexpr std::array<int64_t, 5> COMMERCIAL_COSTS{20000000, 60000000, 160000000, 400000000,
                                                         1000000000};
// Weekly sponsorship base by Commercial Suite level 0-5, before the staff and fan multipliers.
inline constexpr std::array<int64_t, 6> COMMERCIAL_SPONSORSHIP{0,       100000,  500000,
                                                               2000000, 8000000, 35000000};
// Price of an ordinary facility step is (level + 1)^2 times this.
inline constexpr int64_t FACILITY_STEP_COST = 1500000;

struct SignatureType {
    std::string_view key;
    std::string_view name;
    std::string_view description;
    double pop;  // popularity gained on commissioning
    Color accent;
};

inline constexpr std::array<SignatureType, 5> SIGNATURE_TYPES{{
    {.key = "museum",
     .name = "Team Museum",
     .description = "Trophy hall & heritage collection",
     .pop = 3.0,
     .accent = Color(168, 128, 62)},
    {.key = "megastore",
     .name = "Fan Megastore",
     .description = "Flagship merchandise emporium",
     .pop = 2.5,
     .accent = Color(52, 122, 200)},
    {.key = "arena",
     .name = "Fan Arena",
     .description = "Watch-party & esports amphitheater",
     .pop = 3.5,
     .accent = Color(188, 70, 84)},
    {.key = "academy",
     .name = "Racing Academy",
     .description = "Public young-driver school",
     .pop = 2.0,
     .accent = Color(52, 150, 110)},
    {.key = "skylounge",
     .name = "Sky Lounge",
     .description = "Glass observation deck & members' club",
     .pop = 4.0,
     .accent = Color(120, 110, 190)},
}};

// Price of building level 1, then of reaching levels 2, 3, 4 and 5.
inline constexpr std::array<int64_t, 5> SIGNATURE_COSTS{50000000, 90000000, 160000000, 300000000,
                                                        550000000};
// Cosmetic tier of levels 1-5.
inline constexpr std::array<std::string_view, 5> SIGNATURE_TIERS{
    "ENTRY PAVILION", "PLAZA & FLAGS", "MARQUEE SIGN", "LIGHT BEACONS", "GOLD CROWN"};

// The facility with this key, or nullptr.
const Facility* find_facility(std::string_view key);
// The signature concept with this key, or nullptr.
const SignatureType* find_signature_type(std::string_view key);
// The facility's level, 0 when absent.
int64_t facility_level(const GameState& state, std::string_view key);
// The facility's colour: its palette colour, or its fixed colour.
Color facility_color(const Facility& facility);
// The schedule's line for the facility at `level`: what the next level brings (the part level
// it unlocks), or at the top level what the facility gives.
std::string facility_effect(const Facility& facility, int64_t level);

// Price of the step from `level` to level + 1; Commercial Suite steps come from COMMERCIAL_COSTS.
int64_t facility_upgrade_cost(int64_t level, std::string_view key = {});
// The same, less the COO's facility discount, truncated.
int64_t facility_upgrade_cost(int64_t level, const GameState& state, std::string_view key = {});
// Buys the facility's next level: "Already at max level", "Not enough cash" or "{name} upgraded to
// Level {n}".
OpResult upgrade_facility(GameState& state, std::string_view key);

// Popularity gained when the building of concept `key` reaches `level`: pop + (level - 1) x 1.2.
double signature_pop_gain(std::string_view key, int64_t level);
// The signature building's level: 0 with none, 1 when the record lacks one.
int64_t signature_level(const GameState& state);
// Price of the next signature step (the last price again at level 5).
int64_t signature_cost(const GameState& state);
// Commissions the signature building of concept `key` under `name` (blank: the concept's name).
OpResult build_signature(GameState& state, std::string_view key, std::string_view name);
// Raises the signature building by one level.
OpResult upgrade_signature(GameState& state);

}  // namespace kestavo::racing
