#pragma once
// The road-car division: factories, model lines and the weekly car market they sell into.
// Every function takes the career first; queries work on a career the fill-in has not seen
// yet (missing figures read as their defaults), operations answer (ok, message).

#include "record/models.h"
#include "rules/message.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestavo::motors {

// ---- tables ----

struct FactoryType {
    std::string_view key;
    std::string_view name;
    int64_t cost;
    int64_t capacity;  // cars per week
    int64_t upkeep;    // per week
    double unit_cost_factor;
};

struct MotorModel {
    std::string_view key;
    std::string_view name;  // catalogue name
    std::string_view body;
    int64_t dev_cost;
    int64_t unit_cost;
    int64_t msrp;
    int64_t segment;  // base weekly demand in cars
    double elasticity;
    std::array<int, 3> accent;
    std::string_view blurb;
    // Shown on the model card only.
    int performance;
    int comfort;
    int efficiency;
    int practicality;
    int prestige;
};

struct Rival {
    std::string_view ticker;
    std::string_view focus;
};

struct ClimateBand {
    double floor;
    std::string_view label;
    std::string_view colour;  // palette colour name
};

inline constexpr double FACTORY_RESALE = 0.55;
inline constexpr int64_t PRICE_MIN = 1000;
inline constexpr int64_t PRICE_MAX = 5000000;
inline constexpr int64_t UNITS_MAX = 1000000;
inline constexpr std::size_t NAME_LIMIT = 22;
inline constexpr int64_t REFRESH_AGE = 12;
inline constexpr std::size_t TRAILING_WEEKS = 8;
inline constexpr double PRESENCE_MAX = 1.5;
inline constexpr double MOOD_MIN = 0.7;
inline constexpr double MOOD_MAX = 1.3;
inline constexpr double STEEP_RATIO = 1.5;
inline constexpr double STEEP_FALL = 2.0;
inline constexpr double CROWD_KNEE = 3.0;
inline constexpr double CROWD_CAP = 20.0;

// In FACTORY_ORDER.
extern const std::array<FactoryType, 3> FACTORY_TYPES;
extern const std::array<std::string_view, 3> FACTORY_ORDER;
// In MODEL_ORDER, which is also production priority.
extern const std::array<MotorModel, 6> MOTOR_MODELS;
extern const std::array<std::string_view, 6> MODEL_ORDER;
extern const std::array<Rival, 3> MOTOR_RIVALS;
extern const std::array<ClimateBand, 5> CLIMATE_BANDS;

// The factory type with that key, or nullptr.
const FactoryType* find_factory(std::string_view key);
// The catalogue model with that key, or nullptr.
const MotorModel* find_model(std::string_view key);

// ---- results ----

using OpResult = kestavo::OpResult;

struct Climate {
    std::string_view label;
    std::string_view colour;
    double cycle;
};

struct Status {
    std::string_view label;
    std::string_view colour;
    bool operator==(const Status&) const = default;
};

struct ShareRow {
    std::string label;
    double revenue;  // weekly
    double share;    // fraction of the total
    bool is_player;
};

struct MarketShare {
    std::vector<ShareRow> rows;  // largest revenue first
    double your_share;
};

// ---- queries ----

// The line's own name when set and not empty, else the catalogue name.
std::string model_name(const GameState& state, std::string_view key);
// True when the model has a line in production.
bool developed(const GameState& state, std::string_view key);
// The line's selling price (the list price while unset); 0 for an undeveloped line.
int64_t price(const GameState& state, std::string_view key);
// Cars per week over all owned factories.
int64_t capacity(const GameState& state);
// Sum of the lines' weekly targets (negative targets count 0).
int64_t planned_units(const GameState& state);
// Capacity-weighted mean unit-cost factor of the owned factories; 1.0 without any.
double unit_cost_mult(const GameState& state);
// Weekly upkeep of all owned factories.
int64_t factory_upkeep(const GameState& state);
// Resale value of the owned factories.
int64_t factories_value(const GameState& state);
// Unsold stock at catalogue unit cost.
int64_t inventory_value(const GameState& state);
// Book value of the division (factories plus stock): the net-worth ledger's motors class.
int64_t division_value(const GameState& state);
// Brand strength, a demand multiplier.
double brand(const GameState& state);
// Cost to build one car of the model with the owned factories; 0 for an unknown model.
int64_t unit_cost(const GameState& state, std::string_view key);
// Price minus unit cost; 0 for an undeveloped line.
int64_t margin(const GameState& state, std::string_view key);
// The macro car-market cycle, a demand multiplier.
double cycle_value(const GameState& state);
// The named climate band the cycle is in.
Climate market_climate(const GameState& state);
// The model segment's trend multiplier.
double segment_trend(const GameState& state, std::string_view key);
// Appeal lost to age, as a multiplier in [0.55, 1]; 1.0 for an undeveloped line.
double model_freshness(const GameState& state, std::string_view key);
// Cost of a refresh (35 % of development); 0 for an unknown model.
int64_t refresh_cost(const GameState& state, std::string_view key);
// Demand multiplier for the size of the production base: the square-root rise up to 1,000
// cars a week, then flattening towards PRESENCE_MAX.
double market_presence(const GameState& state);
// A rival carmaker's live price against the mean of its price history (its listing price
// without one), within [MOOD_MIN, MOOD_MAX]; absent without a positive live price.
std::optional<double> rival_mood(const GameState& state, std::string_view ticker);
// Mean of the rivals' moods; 1.0 when none can be read.
double market_factor(const GameState& state);
// The price response at `ratio` = price / list: ratio^-elasticity within [0, 2.6] (the ratio
// floored at 0.2), falling away exponentially above STEEP_RATIO.
double price_curve(double ratio, double elasticity);
// Demand in segments for an appeal of `multiple` segments: unchanged up to CROWD_KNEE, then
// closing on CROWD_CAP.
double crowd_limit(double multiple);
// Cars the market wants this week at the line's price; 0 for an undeveloped line.
int64_t demand(const GameState& state, std::string_view key);
// Label and palette colour for the line's price and supply balance.
Status market_status(const GameState& state, std::string_view key);
// Mean revenue of the trailing weeks, else last week's revenue.
double your_weekly_rev(const GameState& state);
// The player's weekly revenue against the listed rival carmakers.
MarketShare market_share(const GameState& state);

// ---- player operations ----

OpResult set_name(GameState& state, std::string_view key, std::string_view text);
OpResult refresh_model(GameState& state, std::string_view key);
OpResult buy_factory(GameState& state, std::string_view type);
OpResult sell_factory(GameState& state, std::string_view type);
OpResult develop_model(GameState& state, std::string_view key);
// Clamps to [1,000, 5,000,000]; ignored for an undeveloped line.
void set_price(GameState& state, std::string_view key, double amount);
// Clamps to [0, 1,000,000]; ignored for an undeveloped line.
void set_units(GameState& state, std::string_view key, double count);

// ---- the week ----

// Moves the market cycle and every segment trend one week.
void step_market(GameState& state);
// Runs one week of production and sales; returns the news texts in the order produced.
std::vector<std::string> advance(GameState& state);

}  // namespace kestavo::motors
