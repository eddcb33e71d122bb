#pragma once
// The player's own company on the exchange: valuation, exchange class, listing, going
// private, dividend policy, ticker changes and renames of the company and the chairman.

#include "record/models.h"
#include "rules/economy_money.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kestavo::economy {

inline constexpr int64_t VALUATION_FLOOR = 80000000;
inline constexpr double BUYBACK_PREMIUM = 1.15;
// The highest dividend policy, in percent a year: the company pays its holders out of nothing,
// so an unbounded yield would print money.
inline constexpr double MAX_DIVIDEND_PCT = 20.0;

// The letters of `text` in capitals, at most five.
std::string clean_ticker(std::string_view text);
// True for a built-in ticker or one with a dynamic listing.
bool ticker_taken(const GameState& state, std::string_view ticker);
// max(80,000,000, net worth x 0.6 + reputation x 2,000,000 + 50,000,000), saturating; past the
// int64 end the net worth is taken unsaturated.
int64_t company_valuation(const GameState& state);
// The exchange class by what the company mostly owns ("Diversified" when nothing dominates).
std::string player_industry(const GameState& state);

OpResult ipo_company(GameState& state, std::string_view ticker, double price, double div_yield_pct,
                     double float_pct);
// The player's shares in the listed company at the live price (0 while private). Shown beside
// net worth, never added to it: they are a claim on the assets net worth already counts.
int64_t own_stake_value(const GameState& state);
// What buying back the shares outside investors hold costs now: 1.15 x the live price each;
// 0 while private.
int64_t buyback_cost(const GameState& state);
OpResult take_private(GameState& state);
OpResult set_dividend(GameState& state, double div_yield_pct);
OpResult rename_ticker(GameState& state, std::string_view new_ticker);
// Moves every entry of `from` in the six stock maps to `to` (each to the end of its map).
void migrate_ticker(GameState& state, const std::string& from, const std::string& to);
OpResult rename_company(GameState& state, std::string_view new_name);
OpResult rename_manager(GameState& state, std::string_view new_name);

}  // namespace kestavo::economy
