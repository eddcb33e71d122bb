// kestavo-sim entries of the motors division, each under "motors.<name>".

#include "protocol/op_args.h"
#include "protocol/ops.h"
#include "protocol/registry.h"
#include "rules/motors.h"
#include "rules/normalise.h"

namespace kestavo {

namespace {

using namespace motors;

// Spells out the flag and message of an OpResult, so a motors action answers in the same form as
// the refusals made with answer_op elsewhere.
Json op(const OpResult& r) {
    return answer_op(r.ok, r.message);
}

// Channels are given by position, in the order in which the array stores them.
Json rgb(const std::array<int, 3>& c) {
    return Json::array({c[0], c[1], c[2]});
}

// Builds its answer from constant tables alone, so it is the same for any career. A field added to
// one of the tables doesn't show up by itself and has to be added here too.
Json catalogue() {
    Json out = Json::object();
    Json factories = Json::array();
    for (const auto& f : FACTORY_TYPES)
        factories.push_back({{"key", f.key},
                             {"name", f.name},
                             {"cost", f.cost},
                             {"capacity", f.capacity},
                             {"upkeep", f.upkeep},
                             {"unit_cost_factor", f.unit_cost_factor}});
    // The five ratings are grouped in a nested "stats" object, while costs, price and elasticity
    // stay at the top level of the model.
    Json models = Json::array();
    for (const auto& m : MOTOR_MODELS)
        models.push_back({{"key", m.key},
                          {"name", m.name},
                          {"body", m.body},
                          {"dev_cost", m.dev_cost},
                          {"unit_cost", m.unit_cost},
                          {"msrp", m.msrp},
                          {"segment", m.segment},
                          {"elasticity", m.elasticity},
                          {"accent", rgb(m.accent)},
                          {"blurb", m.blurb},
                          {"stats",
                           {{"performance", m.performance},
                            {"comfort", m.comfort},
                            {"efficiency", m.efficiency},
                            {"practicality", m.practicality},
                            {"prestige", m.prestige}}}});
    Json rivals = Json::array();
    for (const auto& r : MOTOR_RIVALS) rivals.push_back({{"ticker", r.ticker}, {"focus", r.focus}});
    Json bands = Json::array();
    for (const auto& b : CLIMATE_BANDS)
        bands.push_back({{"floor", b.floor}, {"label", b.label}, {"colour", b.colour}});
    out["factory_types"] = factories;
    out["factory_resale"] = FACTORY_RESALE;
    out["motor_models"] = models;
    out["motor_rivals"] = rivals;
    out["climate_bands"] = bands;
    return out;
}

// A query of the whole career: motors.<name>() -> result.
template <class Fn>
void add_query(Registry& r, const std::string& name, Fn fn) {
    // Being a template, it takes functions with different result types. Json(...) converts a
    // number directly, and a lambda that already returns Json passes through. The callable is
    // captured by value, so a temporary lambda is fine as an argument.
    r.add(
        "motors." + name,
        [fn](GameState& s, const Json& a) {
            max_args(a, 0);
            return answer_result(Json(fn(s)));
        },
        "motors." + name + "()");
}

// A query of one model: motors.<name>(model_key) -> result.
template <class Fn>
void add_model_query(Registry& r, const std::string& name, Fn fn) {
    r.add(
        "motors." + name,
        [fn](GameState& s, const Json& a) {
            max_args(a, 1);
            // The key is passed on as given. What an unknown model yields is up to the function
            // called, not this wrapper.
            return answer_result(Json(fn(s, arg_str(a, 0, "model_key"))));
        },
        "motors." + name + "(model_key)");
}

}  // namespace

void register_motors_ops(Registry& r) {
    r.add(
        "motors.catalogue",
        [](GameState&, const Json& a) {
            max_args(a, 0);
            return answer_result(catalogue());
        },
        "motors.catalogue() -> factory types, models, rivals and climate bands");
    r.add(
        "motors.ensure",
        [](GameState& s, const Json& a) {
            max_args(a, 0);
            // Qualified because only the motors names are opened in this source, and normalise
            // belongs to the economy. It receives the whole career, not just the motors division.
            economy::normalise(s);
            return answer_result(nullptr);
        },
        "motors.ensure() - an alias of normalise: completes the career as \"new\" and \"load\" do");

    // The lambdas give each rule function a const view of the career, so these queries can't
    // change it through that parameter. They also give the template a single callable type even if
    // a name is overloaded.
    add_query(r, "capacity", [](const GameState& s) { return capacity(s); });
    add_query(r, "planned_units", [](const GameState& s) { return planned_units(s); });
    add_query(r, "unit_cost_mult", [](const GameState& s) { return unit_cost_mult(s); });
    add_query(r, "factory_upkeep", [](const GameState& s) { return factory_upkeep(s); });
    add_query(r, "factories_value", [](const GameState& s) { return factories_value(s); });
    add_query(r, "inventory_value", [](const GameState& s) { return inventory_value(s); });
    add_query(r, "division_value", [](const GameState& s) { return division_value(s); });
    add_query(r, "brand", [](const GameState& s) { return brand(s); });
    add_query(r, "cycle_value", [](const GameState& s) { return cycle_value(s); });
    add_query(r, "market_presence", [](const GameState& s) { return market_presence(s); });
    add_query(r, "market_factor", [](const GameState& s) { return market_factor(s); });
    add_query(r, "your_weekly_rev", [](const GameState& s) { return your_weekly_rev(s); });
    add_query(r, "market_climate", [](const GameState& s) {
        // The result is a structure without a conversion of its own here, so its fields are
        // written out by hand.
        Climate c = market_climate(s);
        return Json{{"label", c.label}, {"colour", c.colour}, {"cycle", c.cycle}};
    });
    add_query(r, "market_share", [](const GameState& s) {
        // The call is made once and its result kept, so the rows and your_share come from the same
        // calculation.
        MarketShare m = market_share(s);
        Json rows = Json::array();
        for (const auto& row : m.rows)
            rows.push_back({{"label", row.label},
                            {"revenue", row.revenue},
                            {"share", row.share},
                            {"is_player", row.is_player}});
        // Each element is a pair that starts with a string, which is why the braces produce an
        // object and not an array of arrays.
        return Json{{"rows", rows}, {"your_share", m.your_share}};
    });

    add_model_query(r, "model_name",
                    [](const GameState& s, const std::string& k) { return model_name(s, k); });
    add_model_query(r, "unit_cost",
                    [](const GameState& s, const std::string& k) { return unit_cost(s, k); });
    add_model_query(r, "margin",
                    [](const GameState& s, const std::string& k) { return margin(s, k); });
    add_model_query(r, "segment_trend",
                    [](const GameState& s, const std::string& k) { return segment_trend(s, k); });
    add_model_query(r, "model_freshness",
                    [](const GameState& s, const std::string& k) { return model_freshness(s, k); });
    add_model_query(r, "refresh_cost",
                    [](const GameState& s, const std::string& k) { return refresh_cost(s, k); });
    add_model_query(r, "demand",
                    [](const GameState& s, const std::string& k) { return demand(s, k); });
    // Differs from the neighbouring model queries in answering an object, a label with its colour,
    // and not a single value.
    add_model_query(r, "market_status", [](const GameState& s, const std::string& k) {
        Status st = market_status(s, k);
        return Json{{"label", st.label}, {"colour", st.colour}};
    });

    r.add(
        "motors.set_name",
        [](GameState& s, const Json& a) {
            max_args(a, 2);
            // The first argument picks the model by key and the second is the new display text, so
            // the key itself stays unchanged.
            return op(set_name(s, arg_str(a, 0, "model_key"), arg_str(a, 1, "text")));
        },
        "motors.set_name(model_key, text)");
    r.add(
        "motors.refresh_model",
        [](GameState& s, const Json& a) {
            max_args(a, 1);
            return op(refresh_model(s, arg_str(a, 0, "model_key")));
        },
        "motors.refresh_model(model_key)");
    r.add(
        "motors.buy_factory",
        [](GameState& s, const Json& a) {
            max_args(a, 1);
            return op(buy_factory(s, arg_str(a, 0, "factory_type")));
        },
        "motors.buy_factory(factory_type)");
    r.add(
        "motors.sell_factory",
        [](GameState& s, const Json& a) {
            max_args(a, 1);
            return op(sell_factory(s, arg_str(a, 0, "factory_type")));
        },
        "motors.sell_factory(factory_type)");
    r.add(
        "motors.develop_model",
        [](GameState& s, const Json& a) {
            max_args(a, 1);
            return op(develop_model(s, arg_str(a, 0, "model_key")));
        },
        "motors.develop_model(model_key)");
    r.add(
        "motors.set_price",
        [](GameState& s, const Json& a) {
            max_args(a, 2);
            // Read into a local before the next argument. Inside a single call the order in which
            // arguments are evaluated is unspecified, so this way a bad key is always reported
            // before a bad amount.
            std::string key = arg_str(a, 0, "model_key");
            // No outcome comes back. An amount may be clamped and an undeveloped line is ignored,
            // and the answer is null either way, so a caller who needs the price in force has to
            // read it afterwards.
            set_price(s, key, arg_real(a, 1, "amount", MONEY_REAL));
            return answer_result(nullptr);
        },
        "motors.set_price(model_key, amount) -> null; clamps, ignores an undeveloped line");
    r.add(
        "motors.set_units",
        [](GameState& s, const Json& a) {
            max_args(a, 2);
            std::string key = arg_str(a, 0, "model_key");
            // The count is read as a real number, so a fractional count gets past the argument
            // check and its handling is left to set_units. As with the price, clamping isn't
            // reported.
            set_units(s, key, arg_real(a, 1, "count", COUNT_REAL));
            return answer_result(nullptr);
        },
        "motors.set_units(model_key, count) -> null; clamps, ignores an undeveloped line");
    r.add(
        "motors.step_market",
        [](GameState& s, const Json& a) {
            max_args(a, 0);
            // Moves the cycle and segments without the rest of the week, so a test can step the
            // market alone. Use "motors.advance" for the full step.
            step_market(s);
            return answer_result(nullptr);
        },
        "motors.step_market() -> null; the cycle and segment step alone");
    r.add(
        "motors.advance",
        [](GameState& s, const Json& a) {
            max_args(a, 0);
            Json news = Json::array();
            // The list returned by advance lives until the loop ends, so the references into it
            // stay valid. A week without news answers an empty array, since news starts as one.
            for (auto& text : motors::advance(s)) news.push_back(text);
            return answer_result(news);
        },
        "motors.advance() -> the week's news texts, in the order produced");
}

}  // namespace kestavo
