/*
 * Tests the car division: its tables, its price and demand queries, the player's operations, the
 * weekly advance and the same calls made through the tool's registry. Most tests start from fresh
 * or with_sedan, which give a neutral market so that expected figures can be worked out by hand.
 * Queries read the lines, factories and market statistics held in GameState, operations change
 * them or refuse with a message, and motors::advance turns them into a week's production, sales,
 * charges and news. Since advance draws random numbers, tests that run it for exact or long-term
 * results seed the generator after the career is built.
 */
#include "rules/motors.h"

#include "base/money_text.h"
#include "base/random.h"
#include "protocol/registry.h"
#include "protocol/session.h"
#include "record/json_io.h"
#include "rules/normalise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kestavo {
namespace {

using namespace motors;

// A completed career with neutral markets (no live rival prices: a test sets those it reads)
// and plenty of cash. Seeded tests seed after it, so their draws are the weeks' alone.
GameState fresh(int64_t cash = 10'000'000'000) {
    // The rivals' prices are erased after normalise, so that nothing it fills in for them
    // survives. With no readable rival market_factor is 1.0, and exact figures such as a sedan
    // demand of 2475 rest on that.
    GameState s;
    s.team.cash = cash;
    economy::normalise(s);
    for (const Rival& rival : MOTOR_RIVALS) {
        s.stock_prices.erase(rival.ticker);
        s.stock_hist.erase(rival.ticker);
    }
    return s;
}

GameState with_sedan(int64_t cash = 10'000'000'000) {
    // The added 120,000,000 is exactly what developing the sedan costs, so the career ends up with
    // the `cash` asked for, zero included. The new line has the list price of 32000, no planned
    // units and no stock.
    GameState s = fresh(cash + 120'000'000);
    EXPECT_TRUE(develop_model(s, "sedan").ok);
    return s;
}

// The order arrays and the tables must run in parallel: tests and callers walk one and index the
// other. Lookups are case-sensitive and answer an unknown or empty key with a null pointer.
TEST(MotorsTables, OrdersAndLookups) {
    for (std::size_t i = 0; i < FACTORY_TYPES.size(); ++i)
        EXPECT_EQ(FACTORY_TYPES[i].key, FACTORY_ORDER[i]);
    for (std::size_t i = 0; i < MOTOR_MODELS.size(); ++i)
        EXPECT_EQ(MOTOR_MODELS[i].key, MODEL_ORDER[i]);
    EXPECT_EQ(find_factory("giga")->capacity, 6500);
    EXPECT_EQ(find_model("luxury")->msrp, 215000);
    EXPECT_EQ(find_model("ev")->accent, (std::array<int, 3>{26, 168, 176}));
    EXPECT_EQ(find_model("Sedan"), nullptr);
    EXPECT_EQ(find_factory(""), nullptr);
    EXPECT_EQ(MOTOR_RIVALS[0].ticker, "NOVA");
    // The last band is the one that catches whatever lies below the other edges, so it has to stay
    // at the end of the table.
    EXPECT_EQ(CLIMATE_BANDS.back().label, "RECESSION");
}

TEST(MotorsNormalise, FillsOldSavesAndIsIdempotent) {
    // A save from an older version: a line missing its price and name, an unknown line,
    // a partial stats record.
    auto loaded = from_dict(Json::parse(R"({
        "motor_models": {"bogus": {"units": 3}, "coupe": {"units": 7, "inv": 2}},
        "motors_stats": {"seg": {"suv": 0.9}, "extra_key": 1}
    })"));
    ASSERT_TRUE(loaded);
    GameState s = *loaded;
    // Untouched, the line keeps its missing keys on the way out.
    EXPECT_FALSE(to_dict(s)["motor_models"]["coupe"].contains("price"));

    economy::normalise(s);
    // The unknown line "bogus" is removed, while the known one stays even though half its keys
    // were missing.
    ASSERT_EQ(s.motor_models.keys(), (std::vector<std::string>{"coupe"}));
    const ModelLine& coupe = s.motor_models.at("coupe");
    // Missing values come from the catalogue; units and stock that the save did have are left
    // alone.
    EXPECT_EQ(coupe.price, 44000);
    EXPECT_EQ(coupe.name, "Meridian GT");
    EXPECT_EQ(coupe.units, 7);
    EXPECT_EQ(coupe.inv, 2);
    const MotorsStats& st = s.motors_stats;
    EXPECT_EQ(st.brand, 0.55);
    EXPECT_EQ(st.cycle, 1.0);
    EXPECT_TRUE(st.trailing && st.trailing->empty());
    EXPECT_EQ(dump_json(to_dict(s)["motors_stats"]["last"]), "{}");
    // The loaded suv entry keeps its place at the front, and the missing models are appended
    // behind it in model order.
    EXPECT_EQ(st.seg->keys(),
              (std::vector<std::string>{"suv", "sedan", "coupe", "ev", "sports", "luxury"}));
    EXPECT_EQ(st.seg->at("suv"), 0.9);
    EXPECT_EQ(st.seg->at("luxury"), 1.0);
    // A key that the record does not know is carried along in `extra` and not thrown away by the
    // repair.
    EXPECT_EQ(st.extra["extra_key"], 1);

    // A second run must find nothing left to repair. Comparing the written text also covers the
    // order of the keys.
    Json once = to_dict(s);
    economy::normalise(s);
    EXPECT_EQ(dump_json(to_dict(s)), dump_json(once));
}

TEST(MotorsQueries, DemandExamples) {
    GameState s = with_sedan();
    // 6000 is the sedan's segment, 0.55 the starting brand and 0.75 the presence without
    // factories; price, freshness and market each count as 1.0 here.
    EXPECT_EQ(demand(s, "sedan"), 2475);  // 6000 x 0.55 x 0.75
    EXPECT_EQ(demand(s, "coupe"), 0);     // undeveloped
    EXPECT_EQ(demand(s, "nope"), 0);

    struct Case {
        double price;
        int64_t want;
    };
    // The curve is capped at 2.6 below ~69 % of list and floored at a ratio of 0.2.
    for (Case c : {Case{40000, 1385}, Case{27200, 3776}, Case{23000, 5840}, Case{22000, 6435},
                   Case{6400, 6435}, Case{1000, 6435}}) {
        // Demand follows the price over list to the power -2.6, and the result is truncated. At
        // 40000 the ratio is 1.25, the factor about 0.56 and demand 1385; at 22000 the raw factor
        // of 2.65 is cut to 2.6, and 2475 x 2.6 gives 6435.
        set_price(s, "sedan", c.price);
        EXPECT_EQ(demand(s, "sedan"), c.want) << c.price;
    }
    set_price(s, "sedan", 32000);

    // Stock above three weeks of demand damps it, never below 45 %.
    s.motor_models.at("sedan").inv = 12375;
    // 12375 cars are five weeks of the undamped 2475, which leaves three quarters of the demand:
    // 1856.25, truncated to 1856.
    EXPECT_EQ(demand(s, "sedan"), 1856);
    s.motor_models.at("sedan").inv = 7425;  // exactly three weeks: no damping
    EXPECT_EQ(demand(s, "sedan"), 2475);
    s.motor_models.at("sedan").inv = 10'000'000;
    // The long literal is the product of the factors as a double holds it, before truncation; 45 %
    // of it is 1113.75, so 1113 is expected.
    EXPECT_EQ(demand(s, "sedan"), static_cast<int64_t>(2475.0000000000005 * 0.45));
    s.motor_models.at("sedan").inv = 0;

    // Presence grows with the square root of capacity.
    EXPECT_DOUBLE_EQ(market_presence(s), 0.75);
    // One line builds 500 a week, and 0.75 + 0.25 x sqrt(500 / 1000) is about 0.9268. A second
    // line makes it 1000 and presence exactly 1.0.
    s.motor_factories.insert_or_assign("assembly", 1);
    EXPECT_NEAR(market_presence(s), 0.9268, 1e-4);
    EXPECT_EQ(demand(s, "sedan"), 3058);
    s.motor_factories.insert_or_assign("assembly", 2);
    EXPECT_DOUBLE_EQ(market_presence(s), 1.0);
    // Beyond a thousand cars it flattens: an Assembly Line and a Gigafactory give ~1.28.
    s.motor_factories.insert_or_assign("assembly", 1);
    // With 7000 cars the plain square root would already give 1.41; the flattened curve gives
    // 1.2804.
    s.motor_factories.insert_or_assign("giga", 1);
    EXPECT_NEAR(market_presence(s), 1.2804, 1e-4);
    s.motor_factories.insert_or_assign("giga", 3);
    EXPECT_NEAR(market_presence(s), 1.4119, 1e-4);
    // The ceiling is approached and not jumped to, hence the tolerance even with eighty
    // Gigafactories.
    s.motor_factories.insert_or_assign("giga", 80);
    EXPECT_NEAR(market_presence(s), PRESENCE_MAX, 1e-4);

    // Freshness fades with age down to 0.55.
    s.motor_factories.clear();
    // Each week costs 0.005: twenty weeks leave 0.9, and week 90 is where the slope meets the
    // floor, so 500 weeks change nothing more.
    for (auto [age, fresh_v] :
         std::vector<std::pair<int64_t, double>>{{0, 1.0}, {20, 0.9}, {90, 0.55}, {500, 0.55}}) {
        s.motor_models.at("sedan").age = age;
        EXPECT_DOUBLE_EQ(model_freshness(s, "sedan"), fresh_v) << age;
    }
    // A model that was never developed counts as fully fresh; its demand is zero for another
    // reason, the missing line.
    EXPECT_EQ(model_freshness(s, "suv"), 1.0);
}

TEST(MotorsQueries, MarketFactorReadsTheRivalsRecentMood) {
    GameState s = with_sedan();
    EXPECT_EQ(market_factor(s), 1.0);
    // Against the mean of its price history: 126.5 over a mean of 115.
    s.stock_hist.insert_or_assign("NOVA", std::vector<double>{100, 110, 120, 130});
    s.stock_prices.insert_or_assign("NOVA", 126.5);
    s.stock_hist.insert_or_assign("VLX", std::vector<double>{214});
    s.stock_prices.insert_or_assign("VLX", 214.0);
    s.stock_prices.insert_or_assign("FRA", 0.0);  // unreadable: left out of the mean
    // NOVA stands at 126.5 / 115 = 1.1 and VLX at 214 / 214 = 1.0, so the mean of the two is 1.05.
    // Counting FRA's zero would drag it down. Demand follows as 2475 x 1.05 = 2598.75, truncated.
    EXPECT_DOUBLE_EQ(market_factor(s), 1.05);
    EXPECT_EQ(demand(s, "sedan"), 2598);

    struct Case {
        const char* what;
        double live;
        std::vector<double> hist;
        double mood;
    };
    const Case cases[] = {
        {"grown a hundredfold since listing, level lately", 12000, {11800, 12200}, 1.0},
        {"a bubble counts no more than the ceiling", 900, {300, 300}, MOOD_MAX},
        {"a crash no less than the floor", 60, {300, 300}, MOOD_MIN},
        {"no history: against the listing price", 240, {}, MOOD_MAX},
    };
    for (const Case& c : cases) {
        // Each case starts over with NOVA as the only priced rival, so the factor for the whole
        // market must equal that one mood.
        GameState g = with_sedan();
        g.stock_prices.insert_or_assign("NOVA", c.live);
        if (!c.hist.empty()) g.stock_hist.insert_or_assign("NOVA", c.hist);
        EXPECT_DOUBLE_EQ(*rival_mood(g, "NOVA"), c.mood) << c.what;
        EXPECT_DOUBLE_EQ(market_factor(g), c.mood) << c.what;
    }

    // Without a history the dynamic listing a split left is the base.
    Listing split;
    // The live price of 16.5 below is measured against this 15.0, which gives 1.1.
    split.price = 15.0;
    split.shares_out = 25'600'000'000;
    s.dyn_stocks.insert_or_assign("NOVA", split);
    // The history has to go first, because it takes precedence over a listing as the base.
    s.stock_hist.erase("NOVA");
    s.stock_prices.insert_or_assign("NOVA", 16.5);
    EXPECT_DOUBLE_EQ(*rival_mood(s, "NOVA"), 1.1);
    // FRA's price is still the 0.0 set above, and an unreadable price gives no mood at all rather
    // than a mood of zero.
    EXPECT_FALSE(rival_mood(s, "FRA").has_value());
}

// Every multiplier at its ceiling: the demand stays a believable multiple of the segment, and a
// price far above list sells next to nothing.
TEST(MotorsQueries, DemandStaysWithinItsSegmentAtEverythingMaxed) {
    GameState s = fresh(INT64_MAX / 2);
    for (auto key : MODEL_ORDER) ASSERT_TRUE(develop_model(s, key).ok);
    // Set directly instead of bought, since only the resulting presence matters; a billion
    // factories of 6500 cars still fit in int64.
    s.motor_factories.insert_or_assign("giga", 1'000'000'000);
    s.motors_stats.brand = 3.0;
    s.motors_stats.cycle = 1.42;
    for (auto key : MODEL_ORDER) s.motors_stats.seg->insert_or_assign(key, 1.55);
    for (const auto& r : MOTOR_RIVALS) {
        // A price of 1e12 against a history of 1.0 would be a mood of a trillion without the
        // ceiling.
        s.stock_prices.insert_or_assign(r.ticker, 1e12);
        s.stock_hist.insert_or_assign(r.ticker, std::vector<double>{1.0});
    }
    EXPECT_DOUBLE_EQ(market_factor(s), MOOD_MAX);
    EXPECT_LE(market_presence(s), PRESENCE_MAX);
    for (const MotorModel& m : MOTOR_MODELS) {
        set_price(s, m.key, 0);  // the floor: the curve at its cap
        EXPECT_LE(demand(s, m.key), 25 * m.segment) << m.key;
        // The lower bound matters as well: a limit that is too strict would keep demand in range
        // but make a maxed-out division pointless.
        EXPECT_GT(demand(s, m.key), 15 * m.segment) << m.key;
        set_price(s, m.key, static_cast<double>(m.msrp) * 2.0);
        EXPECT_LT(demand(s, m.key), 3 * m.segment) << m.key;
        set_price(s, m.key, static_cast<double>(m.msrp) * 5.0);
        EXPECT_LT(demand(s, m.key), m.segment / 50) << m.key;
        set_price(s, m.key, static_cast<double>(PRICE_MAX));
        EXPECT_EQ(demand(s, m.key), 0) << m.key;
    }
    // Below the knee nothing is limited: the early figures are the model's own.
    EXPECT_DOUBLE_EQ(crowd_limit(2.9), 2.9);
    EXPECT_LE(crowd_limit(1e9), CROWD_CAP);
    // The curve is the plain power of the price ratio between its floor and its cap; the second
    // argument is the elasticity.
    EXPECT_DOUBLE_EQ(price_curve(1.5, 2.6), std::pow(1.5, -2.6));
}

TEST(MotorsQueries, FactoryFiguresAndUnitCost) {
    GameState s = with_sedan();
    EXPECT_EQ(unit_cost_mult(s), 1.0);
    EXPECT_EQ(unit_cost(s, "sedan"), 18000);
    s.motor_factories.insert_or_assign("assembly", 1);
    s.motor_factories.insert_or_assign("giga", 1);
    s.motor_factories.insert_or_assign("moonbase", 4);  // unknown types count for nothing
    EXPECT_EQ(capacity(s), 7000);
    // The discount grows with capacity. 18000 x 0.8886 is about 15994.8, and the cost is truncated
    // to 15994.
    EXPECT_NEAR(unit_cost_mult(s), 0.8886, 1e-4);
    EXPECT_EQ(unit_cost(s, "sedan"), 15994);
    EXPECT_EQ(margin(s, "sedan"), 32000 - 15994);
    EXPECT_EQ(margin(s, "coupe"), 0);
    EXPECT_EQ(unit_cost(s, "nope"), 0);
    // 1.1M for the Assembly Line and 12M for the Gigafactory; the unknown "moonbase" is charged
    // nothing.
    EXPECT_EQ(factory_upkeep(s), 13'100'000);
    // Factories count at 55 % of their price: 99M of the 180M line plus 1320M of the 2400M
    // Gigafactory. This is also what sell_factory pays for a line.
    EXPECT_EQ(factories_value(s), 1'419'000'000);
    s.motor_models.at("sedan").inv = 100;
    EXPECT_EQ(inventory_value(s), 1'800'000);  // catalogue cost, not the factory cost
    EXPECT_EQ(division_value(s), 1'420'800'000);
    // A refresh costs 35 % of the development price, here 0.35 x 120M.
    EXPECT_EQ(refresh_cost(s, "sedan"), 42'000'000);
    EXPECT_EQ(refresh_cost(s, "nope"), 0);
    // A negative plan, which set_units would not store but a save could hold, counts as no units.
    s.motor_models.at("sedan").units = -5;
    EXPECT_EQ(planned_units(s), 0);

    // Absurd counts saturate instead of wrapping.
    s.motor_factories.insert_or_assign("giga", INT64_MAX);
    EXPECT_EQ(capacity(s), INT64_MAX);
    EXPECT_EQ(factories_value(s), INT64_MAX);
}

// The verdicts have a fixed precedence, so each case sets up just enough to reach its own: no
// line, no margin and no buyers come before any comparison of planned units with demand, and the
// price verdicts show only when the supply is in balance.
TEST(MotorsQueries, MarketStatusTable) {
    struct Case {
        const char* what;
        std::function<void(GameState&)> setup;
        const char* label;
        const char* colour;
    };
    // Planning exactly the demand rules out the shortage and glut verdicts, which leaves the price
    // alone to decide.
    auto units_at_demand = [](GameState& s) {
        s.motor_models.at("sedan").units = demand(s, "sedan");
    };
    // The edges around a demand of 2475 are tested from both sides. Below 0.75 x 2475 = 1856.25
    // the line sells out, so 1856 is short and 1857 is enough; up to 1.6 x 2475 = 3960 it is
    // balanced, and 3961 is a glut. At a price of 18000 the margin is exactly zero, which already
    // counts as below cost.
    std::vector<Case> cases = {
        {"undeveloped", [](GameState& s) { s.motor_models.clear(); }, "\u2014", "TEXT_DIM"},
        {"no margin", [](GameState& s) { set_price(s, "sedan", 18000); }, "BELOW COST", "RED"},
        {"priced out", [](GameState& s) { set_price(s, "sedan", 5e6); }, "PRICED OUT", "RED"},
        {"idle", [](GameState&) {}, "IDLE LINE", "TEXT_MUTED"},
        {"short", [](GameState& s) { s.motor_models.at("sedan").units = 1856; }, "SELLING OUT",
         "GOLD"},
        {"enough", [](GameState& s) { s.motor_models.at("sedan").units = 1857; }, "BALANCED",
         "GREEN"},
        {"at 1.6", [](GameState& s) { s.motor_models.at("sedan").units = 3960; }, "BALANCED",
         "GREEN"},
        {"glut", [](GameState& s) { s.motor_models.at("sedan").units = 3961; }, "OVERSUPPLIED",
         "RED"},
        {"cheap",
         [&](GameState& s) {
             // The price goes first, because demand, and with it the matching plan, depends on it.
             // 27200 is exactly 85 % of the list price of 32000 and still counts as cheap.
             set_price(s, "sedan", 27200);
             units_at_demand(s);
         },
         "UNDERPRICED", "CYAN"},
        {"dear",
         [&](GameState& s) {
             // 40000 is 1.25 times list and counts as dear.
             set_price(s, "sedan", 40000);
             units_at_demand(s);
         },
         "PREMIUM", "PURPLE"},
        {"just above cheap",
         [&](GameState& s) {
             // One dollar above the 85 % edge is enough to be balanced again.
             set_price(s, "sedan", 27201);
             units_at_demand(s);
         },
         "BALANCED", "GREEN"},
    };
    for (const auto& c : cases) {
        GameState s = with_sedan();
        c.setup(s);
        EXPECT_EQ(market_status(s, "sedan"), (Status{c.label, c.colour})) << c.what;
    }
}

TEST(MotorsQueries, ClimateBands) {
    GameState s = fresh();
    // Each band includes its lower edge: 1.16 is still a boom and 1.1599 no longer is. A cycle
    // below the last edge, even a negative one, is a recession.
    for (auto [cycle, label] : std::vector<std::pair<double, const char*>>{{1.42, "BOOM"},
                                                                           {1.16, "BOOM"},
                                                                           {1.1599, "EXPANSION"},
                                                                           {1.04, "EXPANSION"},
                                                                           {1.0, "STEADY"},
                                                                           {0.9, "STEADY"},
                                                                           {0.74, "SLOWDOWN"},
                                                                           {0.7399, "RECESSION"},
                                                                           {-1.0, "RECESSION"}}) {
        s.motors_stats.cycle = cycle;
        EXPECT_EQ(market_climate(s).label, label) << cycle;
    }
    // The loop leaves the cycle at -1.0, so this reads the colour of the recession band.
    EXPECT_EQ(market_climate(s).colour, "RED");
}

TEST(MotorsQueries, MarketShare) {
    GameState s = fresh();
    s.team.name = "Vega Motorsport";
    s.stock_prices.insert_or_assign("NOVA", 120.0);
    s.stock_prices.insert_or_assign("VLX", 214.0);
    s.stock_prices.insert_or_assign("FRA", 168.0);
    MarketShare m = market_share(s);
    // Three rivals and the player, who has a row even with no sales. Stopping here protects the
    // indexed reads below.
    ASSERT_EQ(m.rows.size(), 4u);
    EXPECT_EQ(m.your_share, 0.0);
    EXPECT_EQ(m.rows[0].label, "NOVA");
    EXPECT_DOUBLE_EQ(m.rows[0].revenue, 211'200'000);
    EXPECT_EQ(m.rows[1].label, "FRA");
    EXPECT_DOUBLE_EQ(m.rows[1].revenue, 115'500'000);
    EXPECT_EQ(m.rows[2].label, "VLX");
    EXPECT_DOUBLE_EQ(m.rows[2].revenue, 52'965'000);
    EXPECT_TRUE(m.rows[3].is_player);
    EXPECT_EQ(m.rows[3].label, "Vega Motorsport");

    // The trailing mean ranks the player; equal revenues keep the player first.
    s.motors_stats.trailing = std::vector<int64_t>{100'000'000, 200'000'000};
    m = market_share(s);
    // The mean of the two weeks is 150M, which falls between NOVA's 211.2M and FRA's 115.5M.
    EXPECT_EQ(m.rows[1].label, "Vega Motorsport");
    // The share is taken of the whole market with the player's own revenue included: 150 /
    // 529.665, about 28 %.
    EXPECT_DOUBLE_EQ(m.your_share,
                     150'000'000 / (150'000'000.0 + 211'200'000 + 115'500'000 + 52'965'000));
    // Exactly NOVA's revenue, to force the tie.
    s.motors_stats.trailing = std::vector<int64_t>{211'200'000};
    EXPECT_TRUE(market_share(s).rows[0].is_player);

    // Without trailing weeks, last week's revenue stands in.
    s.motors_stats.trailing->clear();
    s.motors_stats.last = MotorsWeek{.revenue = 5};
    EXPECT_EQ(your_weekly_rev(s), 5.0);
}

// Runs `op` and checks its answer; a refusal must leave the career exactly as it was.
void expect_op(GameState& s, const std::function<OpResult(GameState&)>& op, bool ok,
               const std::string& message) {
    // The copy is taken before the call so that a refusal which had already charged cash or added
    // an entry would show up. Successful operations do change the caller's career, so consecutive
    // calls build on each other.
    GameState before = s;
    OpResult r = op(s);
    EXPECT_EQ(r.ok, ok) << message;
    EXPECT_EQ(r.message, message);
    if (!ok) {
        EXPECT_TRUE(s == before) << message;
    }
}

TEST(MotorsOps, DevelopBuySellRefresh) {
    // 20M short of the sedan's 120M, so the first attempt is refused for cash; the unknown model
    // is refused before cost comes into it.
    GameState s = fresh(100'000'000);
    expect_op(
        s, [](GameState& g) { return develop_model(g, "hover"); }, false, "Unknown model");
    expect_op(
        s, [](GameState& g) { return develop_model(g, "sedan"); }, false, "R&D costs $120.0M");
    // The exact price is enough, and leaves nothing over.
    s.team.cash = 120'000'000;
    expect_op(
        s, [](GameState& g) { return develop_model(g, "sedan"); }, true,
        "Developed the Meridian S \u2014 set a price and production");
    EXPECT_EQ(s.team.cash, 0);
    const ModelLine& line = s.motor_models.at("sedan");
    EXPECT_EQ(line.price, 32000);
    EXPECT_EQ(line.name, "Meridian S");
    // A new line starts with its counters and its age at zero.
    EXPECT_EQ(line.units + line.inv + line.sold + line.rev + line.age, 0);
    expect_op(
        s, [](GameState& g) { return develop_model(g, "sedan"); }, false, "Already in production");

    expect_op(
        s, [](GameState& g) { return buy_factory(g, "shed"); }, false, "Unknown factory");
    expect_op(
        s, [](GameState& g) { return buy_factory(g, "assembly"); }, false,
        "Need $180.0M to build it");
    // Exactly one Gigafactory at 2400M and two Assembly Lines at 180M each, so the cash must end
    // at zero after the three purchases.
    s.team.cash = 2'400'000'000 + 360'000'000;
    expect_op(
        s, [](GameState& g) { return buy_factory(g, "giga"); }, true,
        "Built a Gigafactory \u2014 +6,500 units/week capacity");
    expect_op(
        s, [](GameState& g) { return buy_factory(g, "assembly"); }, true,
        "Built an Assembly Line \u2014 +500 units/week capacity");
    expect_op(
        s, [](GameState& g) { return buy_factory(g, "assembly"); }, true,
        "Built an Assembly Line \u2014 +500 units/week capacity");
    EXPECT_EQ(s.team.cash, 0);
    EXPECT_EQ(capacity(s), 7500);

    expect_op(
        s, [](GameState& g) { return sell_factory(g, "plant"); }, false, "You don't own one");
    // An unknown type gets the same answer as a known one the player does not own, unlike in
    // buy_factory.
    expect_op(
        s, [](GameState& g) { return sell_factory(g, "shed"); }, false, "You don't own one");
    expect_op(
        s, [](GameState& g) { return sell_factory(g, "assembly"); }, true,
        "Sold an Assembly Line for $99.0M");
    EXPECT_EQ(s.motor_factories.at("assembly"), 1);
    expect_op(
        s, [](GameState& g) { return sell_factory(g, "assembly"); }, true,
        "Sold an Assembly Line for $99.0M");
    // Selling the last one removes the key instead of leaving a count of zero.
    EXPECT_FALSE(s.motor_factories.contains("assembly"));
    EXPECT_EQ(s.team.cash, 198'000'000);

    expect_op(
        s, [](GameState& g) { return refresh_model(g, "coupe"); }, false,
        "Develop the model first");
    // The limit is twelve weeks: at 11 the refusal comes before the cash is looked at, and at 12
    // only the price is left to fail.
    s.motor_models.at("sedan").age = 11;
    expect_op(
        s, [](GameState& g) { return refresh_model(g, "sedan"); }, false,
        "Still fresh \u2014 refresh pays off once it ages");
    s.motor_models.at("sedan").age = 12;
    // One dollar below the refresh cost.
    s.team.cash = 41'999'999;
    expect_op(
        s, [](GameState& g) { return refresh_model(g, "sedan"); }, false, "A refresh costs $42.0M");
    s.team.cash = 42'000'000;
    // The refresh message uses the player's name for the car, while the sell-out headline tested
    // further down keeps the catalogue name.
    set_name(s, "sedan", "Aurora");
    expect_op(
        s, [](GameState& g) { return refresh_model(g, "sedan"); }, true,
        "Refreshed the Aurora \u2014 appeal restored");
    EXPECT_EQ(s.team.cash, 0);
    EXPECT_EQ(s.motor_models.at("sedan").age, 0);
}

TEST(MotorsOps, NamesPricesAndUnits) {
    GameState s = with_sedan();
    expect_op(
        s, [](GameState& g) { return set_name(g, "coupe", "X"); }, false,
        "Develop the model first");
    expect_op(
        s, [](GameState& g) { return set_name(g, "sedan", " \t  "); }, false, "Enter a name");
    // The surrounding blanks are removed first and the rest is cut to 22 characters, so the name
    // ends at "v".
    expect_op(
        s, [](GameState& g) { return set_name(g, "sedan", "  abcdefghijklmnopqrstuvwxyz0123  "); },
        true, "Renamed to abcdefghijklmnopqrstuv");
    // Characters, not bytes: 22 accented letters survive whole.
    std::string accented;
    for (int i = 0; i < 25; ++i) accented += "\u00e9";
    EXPECT_TRUE(set_name(s, "sedan", accented).ok);
    // Each accented letter takes two bytes in UTF-8, so 22 characters are 44 bytes; a cut by bytes
    // would have kept only eleven.
    EXPECT_EQ(model_name(s, "sedan"), accented.substr(0, 44));
    // An empty stored name falls back to the catalogue name, and so does a model without a line.
    s.motor_models.at("sedan").name = "";
    EXPECT_EQ(model_name(s, "sedan"), "Meridian S");
    EXPECT_EQ(model_name(s, "suv"), "Meridian X");

    struct Case {
        double in;
        int64_t price;
        int64_t units;
    };
    // One input goes to both setters: prices are held between 1000 and 5,000,000, units between 0
    // and 1,000,000, and fractions are cut off. The value 1e300 shows why the clamp has to come
    // before the conversion, since a double outside the int64 range has no defined result there.
    for (Case c : {Case{500, 1000, 500}, Case{-5, 1000, 0}, Case{45500.9, 45500, 45500},
                   Case{9e9, 5'000'000, 1'000'000}, Case{1e300, 5'000'000, 1'000'000}}) {
        set_price(s, "sedan", c.in);
        set_units(s, "sedan", c.in);
        EXPECT_EQ(s.motor_models.at("sedan").price, c.price) << c.in;
        EXPECT_EQ(s.motor_models.at("sedan").units, c.units) << c.in;
    }
    // For an undeveloped model both setters do nothing, and in particular must not create a line.
    GameState before = s;
    set_price(s, "coupe", 40000);
    set_units(s, "coupe", 10);
    EXPECT_TRUE(s == before);
}

TEST(MotorsAdvance, CapacityGoesToEarlierLinesFirst) {
    GameState s = fresh();
    rng::seed(7);
    ASSERT_TRUE(develop_model(s, "coupe").ok);  // developed first, built second
    ASSERT_TRUE(develop_model(s, "sedan").ok);
    ASSERT_TRUE(buy_factory(s, "assembly").ok);
    // Together 800 cars are planned for a capacity of 500. The sedan comes first in model order
    // and gets its 400, which leaves 100 for the coupe.
    set_units(s, "sedan", 400);
    set_units(s, "coupe", 400);
    // Read after development and construction, so that the difference below is the week's movement
    // alone.
    int64_t cash = s.team.cash;
    auto news = motors::advance(s);

    const MotorsWeek& last = *s.motors_stats.last;
    const auto& by = *last.by_model;
    EXPECT_EQ(by.keys(), (std::vector<std::string>{"sedan", "coupe"}));
    EXPECT_EQ(by.at("sedan").built, 400);
    EXPECT_EQ(by.at("coupe").built, 100);
    EXPECT_EQ(*last.produced, 500);
    // A single line gives no discount yet, so the full catalogue costs apply: 7.2M + 2.3M.
    EXPECT_EQ(*last.cost, 400 * 18000 + 100 * 23000);
    EXPECT_EQ(*last.upkeep, 1'100'000);
    int64_t sold = 0, rev = 0, holding = 0;
    for (auto key : {"sedan", "coupe"}) {
        const ModelWeek& w = by.at(key);
        const ModelLine& line = s.motor_models.at(key);
        EXPECT_EQ(w.inv, line.inv);
        // Neither line had stock before the week, so what was built and not sold is the whole
        // inventory.
        EXPECT_EQ(w.built - w.sold, line.inv);
        EXPECT_EQ(w.rev, w.sold * *line.price);
        EXPECT_EQ(line.age, 1);
        EXPECT_LE(w.sold, w.built);
        sold += w.sold;
        rev += w.rev;
        // Storage costs 2 % of the catalogue value of the unsold cars. It is truncated line by
        // line before adding, and the test has to do it in that order to match to the dollar.
        holding +=
            static_cast<int64_t>(static_cast<double>(line.inv * find_model(key)->unit_cost) * 0.02);
    }
    EXPECT_EQ(*last.sold, sold);
    EXPECT_EQ(*last.revenue, rev);
    EXPECT_EQ(*last.holding, holding);
    EXPECT_EQ(*last.net, rev - *last.cost - *last.upkeep - holding);
    EXPECT_EQ(s.team.cash - cash, *last.net);  // the division moves exactly its net
    EXPECT_EQ(*s.motors_stats.trailing, std::vector<int64_t>{rev});
    // Sales lift the brand by one point per 120000 cars, against a weekly decay of 0.004.
    EXPECT_NEAR(*s.motors_stats.brand, 0.55 + sold / 120000.0 - 0.004, 1e-12);
}

TEST(MotorsAdvance, NoCashMeansNoProductionButChargesStillFall) {
    GameState s = with_sedan(0);
    rng::seed(3);
    s.motor_factories.insert_or_assign("assembly", 1);
    s.motor_models.at("sedan").units = 400;
    // Old stock gives the week something to sell and to store although nothing can be built.
    s.motor_models.at("sedan").inv = 1000;
    s.team.cash = 17'999;  // below one unit cost
    motors::advance(s);
    const MotorsWeek& last = *s.motors_stats.last;
    EXPECT_EQ(*last.produced, 0);
    EXPECT_EQ(*last.upkeep, 1'100'000);
    // Read after the week, because storage is charged on what is left once the sales are done.
    int64_t inv = s.motor_models.at("sedan").inv;
    EXPECT_EQ(*last.holding, static_cast<int64_t>(static_cast<double>(inv * 18000) * 0.02));
    EXPECT_GT(*last.holding, 0);
    // Upkeep and storage are taken in full, even where that pushes the cash below zero.
    EXPECT_EQ(s.team.cash, 17'999 + *last.revenue - 1'100'000 - *last.holding);

    // With negative cash nothing is built, and a week with no lines still charges upkeep.
    GameState empty = fresh(-5);
    empty.motor_factories.insert_or_assign("plant", 1);
    EXPECT_TRUE(motors::advance(empty).empty());
    // Cash that is already negative goes further down by the plant's upkeep of 3.6M.
    EXPECT_EQ(empty.team.cash, -5 - 3'600'000);
    EXPECT_EQ(*empty.motors_stats.last->net, -3'600'000);
}

// Over many seeded weeks every news text appears exactly when its conditions hold.
TEST(MotorsAdvance, NewsFollowsTheWeek) {
    GameState s = with_sedan();
    rng::seed(11);
    ASSERT_TRUE(buy_factory(s, "giga").ok);
    set_name(s, "sedan", "Renamed");  // the headline keeps the catalogue name
    int sold_out = 0, climate = 0, sales = 0;
    for (int week = 0; week < 600; ++week) {
        // Plan to meet demand so that sell-outs happen now and then.
        ModelLine& line = s.motor_models.at("sedan");
        // Stock already on hand counts towards the demand, and a surplus must not turn into a
        // negative plan.
        line.units = std::max<int64_t>(0, demand(s, "sedan") - line.inv);
        // 1.161 and 0.741 lie just above the edges at 1.16 and 0.74, so a slight fall during the
        // week is enough to change the band and give a climate headline.
        if (week % 50 == 0)
            s.motors_stats.cycle = week % 100 == 0 ? 1.161 : 0.741;  // near a band edge
        // Has to be read after the cycle is set and before the week runs, as the headline is about
        // the change made by advance.
        Climate before = market_climate(s);
        auto news = motors::advance(s);
        Climate after = market_climate(s);
        const MotorsWeek& last = *s.motors_stats.last;
        const ModelWeek& w = last.by_model->at("sedan");
        std::vector<std::string> expect;
        // A sell-out needs an empty stock and at least 98 % of the demand served, and also cars
        // built this week, so a line that merely stands empty gives no headline.
        if (w.demand > 0 && w.inv == 0 && w.sold >= 0.98 * w.demand && w.built > 0) {
            expect.push_back("MOTORS: the Meridian S sold out this week");
            ++sold_out;
        }
        if (after.label != before.label) {
            // Each band as the headline reads it, with its own article.
            const std::map<std::string_view, std::string> phase = {{"BOOM", "a boom"},
                                                                   {"EXPANSION", "an expansion"},
                                                                   {"STEADY", "a steady phase"},
                                                                   {"SLOWDOWN", "a slowdown"},
                                                                   {"RECESSION", "a recession"}};
            // The direction comes from the cycle itself and not from the order of the bands.
            expect.push_back("MOTORS: auto market enters " + phase.at(after.label) +
                             " \u2014 showroom demand " +
                             (after.cycle < before.cycle ? "cools" : "heats up"));
            ++climate;
        }
        // The sales summary is the one item not predicted here: it may follow the others as the
        // last entry, and then only its wording is checked. The size checks come first so that the
        // range taken from the front of the news is valid.
        std::size_t base = expect.size();
        ASSERT_GE(news.size(), base);
        ASSERT_LE(news.size(), base + 1);
        EXPECT_EQ(std::vector<std::string>(news.begin(),
                                           news.begin() + static_cast<std::ptrdiff_t>(base)),
                  expect);
        if (news.size() == base + 1) {
            ++sales;
            int64_t net = *last.net;
            // The first character of money, the currency sign, is cut off so that a count of cars
            // keeps its digit grouping. The sign of the net is written separately, in front of its
            // absolute amount.
            EXPECT_EQ(news.back(), "MOTORS: sold " + money(*last.sold).substr(1) + " cars for " +
                                       money_short(*last.revenue) + " (" + (net >= 0 ? "+" : "-") +
                                       money_short(std::fabs(static_cast<double>(net))) + " net)");
        }
    }
    // Without these counts the test would also pass if the conditions had never come up in 600
    // weeks.
    EXPECT_GT(sold_out, 0);
    EXPECT_GT(climate, 0);
    EXPECT_GT(sales, 0);
    EXPECT_EQ(s.motors_stats.trailing->size(), TRAILING_WEEKS);
    EXPECT_EQ(s.motor_models.at("sedan").age, 600);
}

// Runs the division for 5000 weeks with extreme rival prices, changing plans and a reputation far
// beyond either limit, and checks after each week that the bounded statistics stay in range and
// that no counter has wrapped to a negative number.
TEST(MotorsAdvance, LongRunStaysInBounds) {
    GameState s = fresh(INT64_MAX / 2);
    rng::seed(2026);
    s.reputation = 1'000'000;  // drives the brand to its ceiling
    for (auto key : MODEL_ORDER) ASSERT_TRUE(develop_model(s, key).ok);
    for (auto type : FACTORY_ORDER) ASSERT_TRUE(buy_factory(s, type).ok);
    for (const auto& r : MOTOR_RIVALS) s.stock_prices.insert_or_assign(r.ticker, 100.0);
    for (int week = 0; week < 5000; ++week) {
        // Rival shares compound far beyond anything a career reaches.
        for (const auto& r : MOTOR_RIVALS) s.stock_prices.at(r.ticker) *= 1.02;
        if (week % 37 == 0)
            for (auto key : MODEL_ORDER) {
                // Some drawn prices lie below the minimum of 1000, so the clamp in set_price is
                // exercised too.
                set_units(s, key, rng::uniform(0, 6000));
                set_price(s, key, rng::uniform(500, 400000));
            }
        if (week == 2500) s.reputation = -1'000'000;  // and now to its floor
        motors::advance(s);
        const MotorsStats& st = s.motors_stats;
        ASSERT_GE(*st.cycle, 0.42);
        ASSERT_LE(*st.cycle, 1.42);
        for (const auto& [key, v] : *st.seg) {
            ASSERT_GE(v, 0.6) << key;
            ASSERT_LE(v, 1.55) << key;
        }
        ASSERT_GE(*st.brand, 0.35);
        ASSERT_LE(*st.brand, 3.0);
        ASSERT_LE(st.trailing->size(), TRAILING_WEEKS);
        for (const auto& [key, line] : s.motor_models) {
            ASSERT_GE(line.inv, 0);
            ASSERT_GE(line.sold, 0);
            ASSERT_GE(line.rev, 0);
            ASSERT_GE(demand(s, key), 0);
            ASSERT_LE(demand(s, key), 25 * find_model(key)->segment) << key;
        }
    }
    // The 2500 weeks since the reputation collapsed bring the brand to its floor exactly, not just
    // near it.
    EXPECT_EQ(*s.motors_stats.brand, 0.35);
    EXPECT_EQ(s.motor_models.at("luxury").age, 5000);
}

// Drives the division through JSON requests on a session. The requests share one career, so their
// order matters: the sedan must be developed before its demand, price and status can be asked for.
TEST(MotorsRegistry, OperationsAnswerThroughTheTool) {
    Registry r;
    register_all(r);
    SimSession session(r);
    session.state().team.cash = 1'000'000'000;
    // Each answer is itself a line of JSON, parsed here so the checks can pick out single keys.
    auto call = [&](const std::string& line) { return *parse_json(session.handle_line(line)); };
    EXPECT_EQ(call(R"({"op":"call","name":"motors.ensure"})"),
              (Json{{"ok", true}, {"result", nullptr}}));
    EXPECT_EQ(call(R"({"op":"call","name":"motors.develop_model","args":["sedan"]})")["message"],
              "Developed the Meridian S \u2014 set a price and production");
    EXPECT_EQ(call(R"({"op":"call","name":"motors.demand","args":["sedan"]})")["result"], 2475);
    // The request for 500 is raised to the minimum price of 1000, which is far below the unit cost
    // of 18000; the status asked for next is therefore BELOW COST.
    EXPECT_TRUE(call(R"({"op":"call","name":"motors.set_price","args":["sedan", 500]})")["ok"]);
    EXPECT_EQ(session.state().motor_models.at("sedan").price, 1000);
    EXPECT_EQ(
        call(R"({"op":"call","name":"motors.market_status","args":["sedan"]})")["result"]["label"],
        "BELOW COST");
    EXPECT_EQ(call(R"({"op":"call","name":"motors.market_climate"})")["result"]["label"], "STEADY");
    EXPECT_EQ(
        call(R"({"op":"call","name":"motors.catalogue"})")["result"]["motor_models"][5]["key"],
        "luxury");
    EXPECT_TRUE(call(R"({"op":"call","name":"motors.advance"})")["result"].is_array());
    // Wrong arguments are refused without touching the career.
    GameState before = session.state();
    // A missing argument, a number for a key, a word for a number and an argument too many. Each
    // must be answered with ok false and an error, and the comparison after the loop shows that
    // none of them changed the career.
    for (const char* bad : {R"({"op":"call","name":"motors.demand","args":[]})",
                            R"({"op":"call","name":"motors.buy_factory","args":[3]})",
                            R"({"op":"call","name":"motors.set_units","args":["sedan","many"]})",
                            R"({"op":"call","name":"motors.capacity","args":[1]})"}) {
        Json a = call(bad);
        EXPECT_EQ(a["ok"], false) << bad;
        EXPECT_TRUE(a.contains("error")) << bad;
    }
    EXPECT_TRUE(session.state() == before);
}

}  // namespace
}  // namespace kestavo
