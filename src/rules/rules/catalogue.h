#pragma once
// Buying and selling lifestyle assets, businesses and sports clubs, and their present values.

#include "record/models.h"
#include "rules/economy_money.h"
#include "rules/tables/catalogue.h"

#include <cstdint>
#include <string_view>

namespace kestavo::economy {

// Catalogue rows by key; nullptr for a key not in the catalogue.
const LuxuryItem* find_luxury(std::string_view key);
const Business* find_business(std::string_view key);
const SportsTeam* find_sports_team(std::string_view key);
// A growth stage by name; nullptr when unknown.
const SportStage* find_stage(std::string_view stage);
// The stage a club's value walks by (MEDIUM GROWTH for a club not in the catalogue).
const SportStage& stage_of_club(std::string_view key);

// Catalogue price x the holding's multiplier (1.0 without a value record); 0 off-catalogue.
int64_t asset_value(const GameState& state, std::string_view key);
int64_t biz_value(const GameState& state, std::string_view key);
int64_t sports_value(const GameState& state, std::string_view key);

// Those values summed (saturating) over every lifestyle asset, business or club held, in order.
int64_t lux_holdings_value(const GameState& state);
int64_t biz_holdings_value(const GameState& state);
int64_t sports_holdings_value(const GameState& state);
// The weekly incomes of every business or club held, summed (saturating); off-catalogue keys
// earn nothing.
int64_t biz_holdings_income(const GameState& state);
int64_t sports_holdings_income(const GameState& state);

OpResult buy_asset(GameState& state, std::string_view key);
OpResult buy_business(GameState& state, std::string_view key);
OpResult buy_sports_team(GameState& state, std::string_view key);
OpResult sell_asset(GameState& state, std::string_view key);
OpResult sell_business(GameState& state, std::string_view key);
OpResult sell_sports_team(GameState& state, std::string_view key);

}  // namespace kestavo::economy
