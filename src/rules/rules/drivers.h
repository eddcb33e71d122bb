#pragma once
// The player's drivers (a roster of up to four, the first two in the race seats) and the
// market of generated drivers they are signed from. Drivers are passed as their index in
// `state.drivers` (roster) or `state.driver_market` (market); a bad index is "No such driver".

#include "record/models.h"
#include "rules/message.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

namespace kestavo::racing {

inline constexpr std::size_t MAX_ROSTER = 4;
inline constexpr std::size_t MARKET_SIZE = 12;
inline constexpr int64_t CONTRACT_SEASONS = 3;
inline constexpr int64_t DEFAULT_FLOOR = 50;
inline constexpr int64_t MAX_SKILL = 99;

// Name pools, also used for the AI teams' drivers.
inline constexpr std::array<std::string_view, 28> DRIVER_FIRST_NAMES{
    "Luca",  "Mateo",   "Kai",   "Ryo",   "Elias",  "Noah",    "Felix", "Hugo", "Iker",   "Jules",
    "Andre", "Nikolai", "Sami",  "Oscar", "Leo",    "Marco",   "Dario", "Enzo", "Rafael", "Theo",
    "Aiden", "Carlos",  "Diego", "Emil",  "Franco", "Gabriel", "Henri", "Ivan"};
inline constexpr std::array<std::string_view, 28> DRIVER_LAST_NAMES{
    "Rossi",   "Novak",        "Tanaka",  "Berg",          "Silva",      "Costa",  "Weber",
    "Laurent", "Moreau",       "Petrov",  "Sato",          "Lindqvist",  "Vidal",  "Marchetti",
    "Okafor",  "Nakamura",     "Fischer", "Dubois",        "Klein",      "Santos", "Ferreira",
    "Haas",    "Ekstr\u00f6m", "Varga",   "S\u00f8rensen", "Castellano", "Wolfe",  "Andersson"};

// One first name and one last name drawn independently ("Luca Rossi").
std::string random_driver_name();
// Every name a new driver must not take: the roster, the market, the AI seats, the season's
// standings and every career record (the Hall of Fame's too).
std::unordered_set<std::string> names_in_use(const GameState& state);
// A name not in `taken`, which it joins. It is drawn as random_driver_name draws; a pair already
// taken gives way to the next free pair of the pools, and once every pair is taken a middle
// initial (drawn once) sets the newcomer apart, then a numeral.
std::string fresh_driver_name(std::unordered_set<std::string>& taken);
// floor(0.5 x pace + 0.25 x consistency + 0.25 x racecraft).
int64_t driver_overall(const Driver& d);
// The going weekly rate for an overall rating: overall^2 x 12 rounded down to thousands.
int64_t market_salary(int64_t overall);
// A new market driver at quality floor `floor`.
Driver gen_driver(int64_t floor = DEFAULT_FLOOR);
// The same, under a name not in `taken` (which it joins).
Driver gen_driver(std::unordered_set<std::string>& taken, int64_t floor);
// 48 + 5 x Scouting Office + staff scout floor + trait bonus (Talent Scout 4, Balanced 1).
int64_t market_floor(const GameState& state);

// 4 x salary, before any trait discount.
int64_t signing_fee(const Driver& driver);
// 4 x salary, times 0.75 for the Negotiator or 0.9 for the Balanced trait, truncated.
int64_t signing_fee(const Driver& driver, const GameState& state);
// floor(overall^2 x 150).
int64_t driver_train_cost(const Driver& d);
// The renewal demand: max(1.12 x salary, 1.12 x market rate), to the nearest thousand.
int64_t renewal_quote(const GameState& state, const Driver& d);

// Signs market driver `market_index` onto the roster; only that entry leaves the market.
OpResult hire_driver(GameState& state, std::size_t market_index);
// Releases roster driver `index` back to the market (severance 2 x salary, unchecked).
OpResult release_driver(GameState& state, std::size_t index);
// True when every skill is at MAX_SKILL: coaching has nothing left to raise.
bool fully_trained(const Driver& d);
// Coaches roster driver `index` once this week in their weakest skill.
OpResult train_driver(GameState& state, std::size_t index);
// Re-signs roster driver `index` whose contract is up.
OpResult renew_driver(GameState& state, std::size_t index);
// Swaps roster driver `index` with the one above.
OpResult promote_driver(GameState& state, int64_t index);

// Replaces the market with twelve new drivers at the current floor, none of them sharing a
// name with a driver in play or in the records.
void refresh_market(GameState& state);
// The weekly churn: up to two leave, new drivers fill the market back to twelve.
void recycle_market(GameState& state);

}  // namespace kestavo::racing
