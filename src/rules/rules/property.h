#pragma once
// Cities, property and travel: property ids, listings, offices and the headquarters.

#include "record/models.h"
#include "rules/economy_money.h"
#include "rules/tables/cities.h"
#include "rules/tables/landmarks.h"
#include "rules/tables/real_estate.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestavo::economy {

// A property as the screens see it, built afresh on every call.
struct PropInfo {
    std::string id;  // "{city}:{tpl}"
    std::string city;
    std::string city_name;
    std::string name;
    std::string kind;
    std::string tpl;
    int64_t cost = 0;
    int64_t income = 0;
    int64_t office = 0;
    bool home = false;
    bool wonder = false;
    std::optional<bool> owned;  // set only by city_listings
    bool operator==(const PropInfo&) const = default;
};

// The city row by key; nullptr for an unknown city.
const City* find_city(std::string_view key);
// A template row by key; nullptr when unknown.
const PropertyTemplate* find_template(std::string_view key);
// The landmarks of a city, flagship first (empty for an unknown city).
std::span<const Landmark> landmarks_of(std::string_view city);

// Resolves a property id ("london:office_mid", "dubai:wonder2", legacy "loft").
std::optional<PropInfo> prop_info(std::string_view id);
inline std::optional<PropInfo> prop_info(const GameState&, std::string_view id) {
    return prop_info(id);
}
// The id in its "{city}:{tpl}" form; empty when it does not resolve.
std::string normalise_property_id(std::string_view id);
// Market value: cost x the record's multiplier (1.0 without one); 0 when the id does not resolve.
int64_t re_value(const GameState& state, std::string_view id);
// The market value of every owned property, summed (saturating) as re_value gives each.
int64_t real_estate_value(const GameState& state);
// What selling it pays: the market value times RE_RESALE_RATE, truncated.
int64_t re_resale(const GameState& state, std::string_view id);
// "wonder", "wonder2", ... for the city's landmarks.
std::vector<std::string> wonder_keys(std::string_view city);
// Base types, then home types, then the city's landmark keys.
std::vector<std::string> city_types(std::string_view city);
// Every property of the city with `owned` set, cheapest first (ties keep city_types order).
std::vector<PropInfo> city_listings(const GameState& state, std::string_view city);
// Owned offices in purchase order.
std::vector<PropInfo> owned_offices(const GameState& state);
// Seats over every owned office.
int64_t office_capacity(const GameState& state);
// Weekly rent of every owned property that resolves.
int64_t rent_income(const GameState& state);
// The headquarters, absent when none is set or it is no longer owned.
std::optional<PropInfo> hq_info(const GameState& state);
// Whether any owned lifestyle asset is a plane.
bool has_private_jet(const GameState& state);
// (label, tone) for the city's rent-to-price ratio; tone is "buy", "neutral" or "own".
std::pair<std::string, std::string> market_signal(std::string_view city);

OpResult set_hq(GameState& state, std::string_view id);
OpResult travel(GameState& state, std::string_view city);
OpResult buy_real_estate(GameState& state, std::string_view id);
OpResult buy_all_in_city(GameState& state, std::string_view city);
OpResult sell_real_estate(GameState& state, std::string_view id);

}  // namespace kestavo::economy
