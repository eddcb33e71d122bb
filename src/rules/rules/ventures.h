#pragma once
// Startup ventures: a small market of funding rounds, the stakes held, their weekly growth,
// shut-downs, later rounds and listings on the exchange.

#include "record/models.h"
#include "rules/economy_money.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestavo::ventures {

using economy::OpResult;

struct Tier {
    const char* name;
    double growth;      // weekly mean of the valuation step
    double volatility;  // its deviation
    double failure;     // weekly shut-down chance
    double ipo_base;    // weekly listing chance once mature
    int64_t maturity;   // weeks before a listing is possible
};

inline constexpr Tier TIERS[] = {
    {.name = "Seed",
     .growth = 0.022,
     .volatility = 0.09,
     .failure = 0.03,
     .ipo_base = 0.035,
     .maturity = 16},
    {.name = "Series A",
     .growth = 0.016,
     .volatility = 0.06,
     .failure = 0.015,
     .ipo_base = 0.045,
     .maturity = 12},
    {.name = "Series B",
     .growth = 0.011,
     .volatility = 0.04,
     .failure = 0.007,
     .ipo_base = 0.055,
     .maturity = 9},
};
inline constexpr double ROUND_UP_CHANCE = 0.06;
inline constexpr std::size_t MARKET_SIZE = 4;
inline constexpr double SECONDARY_DISCOUNT = 0.7;

extern const char* const PREFIXES[24];
extern const char* const SUFFIXES[16];
extern const char* const SECTORS[10];

// The tier record by name; nullptr for an unknown tier.
const Tier* find_tier(std::string_view name);
// The tier a round leads to ("Series A" after "Seed"); empty for the last one.
std::string next_round(std::string_view tier);

// A fresh random offer.
VentureOffer gen_startup();
// Replaces the market with MARKET_SIZE fresh offers.
void refresh_market(GameState& state);
// What the holding would fetch now: 0 when failed, its share of the valuation when listed,
// 70% of that while private.
int64_t holding_value(const VentureHolding& v);
// Valuation over the valuation at the offer (0 without one).
double multiple(const VentureHolding& v);
// What the holding would fetch now over what was invested (0 without an investment): the
// player's own return, shown on the holding's card.
double value_multiple(const VentureHolding& v);
// Sum of holding_value over every holding.
int64_t portfolio_value(const GameState& state);
// This week's listing chance of a private holding.
double ipo_chance(const VentureHolding& v);
// Funds `offer` for its ask.
OpResult invest(GameState& state, const VentureOffer& offer);
// Sells (or clears) the holding with `id`.
OpResult sell_venture(GameState& state, std::string_view id);
// One week of the venture game; returns the week's events with their tones (also put in the news).
std::vector<Message> advance(GameState& state);

// A free ticker for a startup called `name`.
std::string make_ticker(const GameState& state, std::string_view name);
// Lists holding `v` on the exchange; returns the ticker.
std::string list_on_market(GameState& state, const VentureHolding& v, double* price_out = nullptr,
                           int64_t* shares_out = nullptr);

}  // namespace kestavo::ventures
