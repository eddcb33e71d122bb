// The road-car catalogue: factory types, the six models, the listed rivals and the
// market-climate bands. Order is display order; models are also built in this order.

#include "rules/motors.h"

namespace kestavo::motors {

// Larger types cost slightly more to build per unit of capacity (360,000 for assembly, about
// 361,100 for plant, about 369,200 for giga) but less to keep: upkeep per unit is 2,200, then
// 2,000, then about 1,846. Their unit_cost_factor falls as well, so a change to one row should
// keep this trade-off in view.
const std::array<FactoryType, 3> FACTORY_TYPES{{
    {.key = "assembly",
     .name = "Assembly Line",
     .cost = 180000000,
     .capacity = 500,
     .upkeep = 1100000,
     .unit_cost_factor = 1.0},
    {.key = "plant",
     .name = "Manufacturing Plant",
     .cost = 650000000,
     .capacity = 1800,
     .upkeep = 3600000,
     .unit_cost_factor = 0.94},
    {.key = "giga",
     .name = "Gigafactory",
     .cost = 2400000000,
     .capacity = 6500,
     .upkeep = 12000000,
     .unit_cost_factor = 0.88},
}};

// Repeats the keys of FACTORY_TYPES in the same sequence. A key added or renamed there must be
// changed here too, because find_factory gives nullptr for a key it does not hold.
const std::array<std::string_view, 3> FACTORY_ORDER{"assembly", "plant", "giga"};

// Each msrp stands above its unit_cost, and that gap has to earn back dev_cost: the sedan leaves
// 14,000 a car at list price, so its 120,000,000 takes about 8,572 cars. The five ratings,
// performance to prestige, lie between 28 and 99. Designated initialisers must keep the member
// order of MotorModel or the table does not compile.
const std::array<MotorModel, 6> MOTOR_MODELS{{
    {.key = "sedan",
     .name = "Meridian S",
     .body = "SEDAN",
     .dev_cost = 120000000,
     .unit_cost = 18000,
     .msrp = 32000,
     .segment = 6000,
     .elasticity = 2.6,
     .accent = {58, 104, 190},
     .blurb = "The volume workhorse \u2014 sensible, spacious, everywhere.",
     .performance = 50,
     .comfort = 68,
     .efficiency = 74,
     .practicality = 82,
     .prestige = 42},
    {.key = "coupe",
     .name = "Meridian GT",
     .body = "COUPE",
     .dev_cost = 160000000,
     .unit_cost = 23000,
     .msrp = 44000,
     .segment = 3200,
     .elasticity = 2.2,
     .accent = {210, 96, 40},
     .blurb = "A sleek two-door \u2014 style within reach.",
     .performance = 72,
     .comfort = 60,
     .efficiency = 58,
     .practicality = 44,
     .prestige = 64},
    {.key = "suv",
     .name = "Meridian X",
     .body = "SUV",
     .dev_cost = 240000000,
     .unit_cost = 29000,
     .msrp = 54000,
     .segment = 5500,
     .elasticity = 2.0,
     .accent = {52, 138, 96},
     .blurb = "The family hauler the whole world wants right now.",
     .performance = 55,
     .comfort = 80,
     .efficiency = 54,
     .practicality = 94,
     .prestige = 60},
    {.key = "ev",
     .name = "Voltra E",
     .body = "EV",
     .dev_cost = 360000000,
     .unit_cost = 34000,
     .msrp = 58000,
     .segment = 5000,
     .elasticity = 2.1,
     .accent = {26, 168, 176},
     .blurb = "All-electric, software-defined \u2014 the future, silent.",
     .performance = 84,
     .comfort = 80,
     .efficiency = 99,
     .practicality = 72,
     .prestige = 78},
    {.key = "sports",
     .name = "Apex R",
     .body = "SPORTS CAR",
     .dev_cost = 340000000,
     .unit_cost = 62000,
     .msrp = 148000,
     .segment = 1400,
     .elasticity = 1.6,
     .accent = {200, 46, 54},
     .blurb = "A mid-engined halo \u2014 high price, high desire.",
     .performance = 96,
     .comfort = 52,
     .efficiency = 40,
     .practicality = 28,
     .prestige = 90},
    {.key = "luxury",
     .name = "Sovereign L",
     .body = "LUXURY",
     .dev_cost = 420000000,
     .unit_cost = 88000,
     .msrp = 215000,
     .segment = 1100,
     .elasticity = 1.4,
     .accent = {150, 120, 60},
     .blurb = "The flagship limousine \u2014 quiet money, loud presence.",
     .performance = 78,
     .comfort = 97,
     .efficiency = 48,
     .practicality = 56,
     .prestige = 99},
}};

// Must list the same keys as MOTOR_MODELS in the same order, since the two arrays are not derived
// from each other.
const std::array<std::string_view, 6> MODEL_ORDER{"sedan", "coupe",  "suv",
                                                  "ev",    "sports", "luxury"};

const std::array<Rival, 3> MOTOR_RIVALS{{
    {.ticker = "NOVA", .focus = "EV & mainstream"},
    {.ticker = "VLX", .focus = "Performance & sport"},
    {.ticker = "FRA", .focus = "Grand touring"},
}};

const std::array<ClimateBand, 5> CLIMATE_BANDS{{
    {.floor = 1.16, .label = "BOOM", .colour = "GOLD"},
    {.floor = 1.04, .label = "EXPANSION", .colour = "GREEN"},
    {.floor = 0.9, .label = "STEADY", .colour = "TEXT"},
    {.floor = 0.74, .label = "SLOWDOWN", .colour = "GOLD"},
    {.floor = 0.0, .label = "RECESSION", .colour = "RED"},
}};

// Compares the text of the keys, case included. The pointer refers to the static table, so callers
// neither free it nor see it expire.
const FactoryType* find_factory(std::string_view key) {
    for (const auto& f : FACTORY_TYPES)
        if (f.key == key) return &f;
    return nullptr;
}

const MotorModel* find_model(std::string_view key) {
    for (const auto& m : MOTOR_MODELS)
        if (m.key == key) return &m;
    // Reached for an unknown or empty key, so callers must test the result before using it.
    return nullptr;
}

}  // namespace kestavo::motors
