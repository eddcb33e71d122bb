#pragma once
// The stock exchange: listings, positions with cost basis, trading, splits and the weekly
// price step.

#include "record/models.h"
#include "rules/economy_money.h"
#include "rules/tables/stocks.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestavo::economy {

// The built-in row of `ticker` as a listing record; nullptr when it is not a built-in.
const Listing* builtin_listing(std::string_view ticker);
// The effective listing: the dynamic one when there is one, else the table row, else an
// empty record. The reference is valid until dyn_stocks next changes.
const Listing& stock_meta(const GameState& state, std::string_view ticker);
// Every tradable listing: table rows in order with dynamic listings laid over them, then new
// dynamic tickers in the order added.
OrderedMap<Listing> all_stocks(const GameState& state);
// The terminal's sector for an industry label ("OTHER" for an empty one).
std::string sector_of(std::string_view industry);
// The live price, or the listing price when there is none.
double live_price(const GameState& state, std::string_view ticker);
// Live price over earnings per share; absent without a P/E or listing price.
std::optional<double> stock_pe(const GameState& state, std::string_view ticker);
// Shares outstanding (or the float) x live price, saturating.
int64_t market_cap(const GameState& state, std::string_view ticker);
// The same unsaturated: what orders and shares caps past the int64 end.
double market_cap_wide(const GameState& state, std::string_view ticker);
// Shares the market can still sell to the player.
int64_t stock_available(const GameState& state, std::string_view ticker);
// Cost basis per share held; 0.0 when nothing is held.
double avg_cost(const GameState& state, std::string_view ticker);
// This week's dividend on the shares held; 0 on the player's own company, whose dividend
// would come out of the player's own cash.
int64_t stock_weekly_div(const GameState& state, std::string_view ticker);
// Shares held x live price.
int64_t stock_value(const GameState& state, std::string_view ticker);
// (value - cost basis, as a percentage of the cost basis); (0, 0.0) when nothing is held.
std::pair<int64_t, double> position_pl(const GameState& state, std::string_view ticker);
// A tycoon's founder stake marked to market (0 for a tycoon without one).
int64_t tycoon_stake_value(const GameState& state, std::string_view tycoon);
// The founder stake `tycoon` holds, or nullptr.
const TycoonHolding* tycoon_stake(std::string_view tycoon);
// The tycoon holding a founder stake in `ticker`, or nullptr.
const TycoonHolding* stake_holder(std::string_view ticker);

OpResult buy_stock(GameState& state, std::string_view ticker, int64_t shares);
OpResult sell_stock(GameState& state, std::string_view ticker, int64_t shares);
// Splits `ticker` N-for-1 and returns the headline (also put at the front of the news).
std::string stock_split(GameState& state, std::string_view ticker);
// The N of an N-for-1 split at `price`: round(price / 220), ties to even, within [2, 20].
int64_t split_ratio(double price);
// Whether `ticker` can split at its live price and every share count it multiplies (the float,
// the shares out, the player's holding) still fits in int64: past that the ledger could not
// count the shares and the split would take them away.
bool split_fits(const GameState& state, std::string_view ticker);

// The weekly price step with this week's market mood: every ticker with a live price moves
// once and its rounded price joins its history (newest 60 kept).
void move_prices(GameState& state, double mood);
inline constexpr std::size_t PRICE_HISTORY_LEN = 60;

// Removes `ticker` from holdings, cost bases, live and previous prices, histories and dynamic
// listings (a buyout or a company going private).
void drop_ticker(GameState& state, std::string_view ticker);
// drop_ticker for several tickers at once: each map is compacted once, not once per ticker.
void drop_tickers(GameState& state, const std::vector<std::string>& tickers);

}  // namespace kestavo::economy
