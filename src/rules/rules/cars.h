#pragma once
// The player's race cars: at most two chassis with four parts each, the wear every race adds,
// and the garage operations (build, upgrade, refit, scrap, best-spec rebuild).
// Cars are passed as their index in `state.cars`; an index outside the garage is "No such car".

#include "base/money_text.h"
#include "base/palette.h"
#include "record/models.h"
#include "rules/message.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestavo::racing {

inline constexpr int64_t CAR_BUILD_COST = 1800000;
inline constexpr std::size_t MAX_CARS = 2;
inline constexpr int64_t MAX_PART_LEVEL = 6;
inline constexpr std::array<std::string_view, 4> CAR_PARTS{"engine", "aero", "chassis",
                                                           "longevity"};
inline constexpr double WEAR_PACE_PENALTY = 0.0022;
inline constexpr double WEAR_DNF_RISK = 0.0006;
inline constexpr double SCRAP_SALVAGE = 0.15;
inline constexpr int64_t PART_STEP_COST = 450000;  // times (level + 1)^2
inline constexpr double SERVICE_MIN_WEAR = 5.0;

struct PartInfo {
    std::string_view part;
    std::string_view facility;  // facility key whose level caps the part
    std::string_view palette;   // palette colour name; empty when `rgb` is a fixed colour
    Color rgb;
};

// PART_FACILITY and PART_COLORS in one table, in CAR_PARTS order.
inline constexpr std::array<PartInfo, 4> PART_INFO{{
    {.part = "engine", .facility = "design", .palette = "PURPLE", .rgb = {}},
    {.part = "aero", .facility = "wind", .palette = "CYAN", .rgb = {}},
    {.part = "chassis", .facility = "factory", .palette = "BLUE", .rgb = {}},
    {.part = "longevity", .facility = "durability", .palette = "", .rgb = Color(176, 96, 150)},
}};

// The part's row, or nullptr for an unknown part.
const PartInfo* find_part(std::string_view part);
// The facility key that caps `part` (empty for an unknown part).
std::string_view part_facility(std::string_view part);
// The part's colour (palette or fixed).
Color part_color(std::string_view part);
// The car's level of `part` (0 for an unknown part).
int64_t part_level(const Car& car, std::string_view part);

// 40 + 7 x (engine + aero + chassis).
int64_t car_rating(const Car& car);
// The longevity level (1 when absent).
int64_t car_longevity(const Car& car);
// min(6, 1 + level of the part's facility).
int64_t part_max_level(const GameState& state, std::string_view part);
// Price of one part step from `level` to level + 1, after every discount.
int64_t part_upgrade_cost(const GameState& state, int64_t level);
// Accumulated wear, 0.0-100.0.
double car_wear(const Car& car);
// True while wear is below 100.
bool car_usable(const Car& car);
// car_rating x (1 - 0.0022 x wear).
double effective_rating(const Car& car);
// The racing number car `index` shows: its own (within 1-99) when set, else the lowest
// number 1-99 its team-mate does not carry. 0 for no such car.
int64_t car_number(const GameState& state, std::size_t index);
// The number `delta` steps from car `index`'s, wrapping within 1-99 and skipping the team-mate's.
int64_t step_car_number(const GameState& state, std::size_t index, int delta);
// The rating every screen shows: the effective rating rounded (halves to even) once it is more
// than 0.5 below the car rating, else the car rating.
int64_t shown_rating(const Car& car);
// Refit price: 1,800,000 x wear/100 x (0.55 + 0.4 x services), truncated; 0 at no wear.
int64_t service_cost(const GameState& state, const Car& car);
// Price of a new car with every part at its current limit.
int64_t rebuild_best_cost(const GameState& state);
// The name the next built car gets: team initials, "-", garage count + 1 in two digits.
std::string next_car_name(const GameState& state);

// Builds a plain car (every part at level 1).
OpResult build_car(GameState& state);
// Raises one part of car `car` by a level.
OpResult upgrade_part(GameState& state, std::size_t car, std::string_view part);
// Refits car `car` to no wear.
OpResult service_car(GameState& state, std::size_t car);
// Scraps car `car` for salvage.
OpResult scrap_car(GameState& state, std::size_t car);
// Scraps `old_car` first (when given and in the garage), then builds a best-spec car.
OpResult rebuild_best(GameState& state, std::optional<std::size_t> old_car = std::nullopt);
// Adds one race weekend's wear to `car`; true when this race wrote it off.
bool apply_race_wear(const GameState& state, Car& car);
// The same for the garage's car at `car`; false for an index outside the garage.
bool apply_race_wear(GameState& state, std::size_t car);

}  // namespace kestavo::racing
