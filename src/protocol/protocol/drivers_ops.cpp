/*
 * Exposes the driver rules as calls over two separate lists, the team's roster and the driver
 * market. The same index can mean a different driver in either, so queries about one driver accept
 * a list name after the index and fall back on a default that depends on the call. Actions take a
 * single argument and no list name. The two calls that renew the market have no value to report
 * and answer null.
 */
#include "protocol/op_args.h"
#include "protocol/ops.h"
#include "rules/drivers.h"

namespace kestavo::racing {

namespace {

// A market floor is a skill level.
constexpr IntRange SKILL{0, MAX_SKILL};

// A driver argument: index `i` into the roster, or into the market when argument i + 1 is "market".
const Driver& driver_arg(const GameState& s, const Json& a, std::size_t i,
                         const char* fallback_list) {
    // Omitted or null, the list name becomes the call's own default: for driver_overall, [2] is
    // the third roster driver and [2, "market"] the third on the market.
    std::string list = has_arg(a, i + 1) ? arg_str(a, i + 1, "list") : fallback_list;
    // The list is settled before the index is read, so the index is held against the right size:
    // with 2 drivers on the roster and 12 on the market, 5 is valid for the market alone.
    if (list == "market") return s.driver_market[arg_index(a, i, "driver", s.driver_market.size())];
    // The match is exact, so "Market" is refused, and this error comes before any complaint about
    // the index.
    if (list != "roster") throw ArgError("list must be \"roster\" or \"market\"");
    return s.drivers[arg_index(a, i, "driver", s.drivers.size())];
}

}  // namespace

void register_drivers_ops(Registry& r) {
    r.add(
        "hire_driver",
        [](GameState& s, const Json& a) {
            max_args(a, 1);
            return answer(hire_driver(s, arg_record(a, 0, "market_driver")));
        },
        "hire_driver(market_driver)");
    r.add(
        "release_driver",
        [](GameState& s, const Json& a) {
            max_args(a, 1);
            return answer(release_driver(s, arg_record(a, 0, "driver")));
        },
        "release_driver(driver)");
    r.add(
        "train_driver",
        [](GameState& s, const Json& a) {
            max_args(a, 1);
            return answer(train_driver(s, arg_record(a, 0, "driver")));
        },
        "train_driver(driver)");
    r.add(
        "renew_driver",
        [](GameState& s, const Json& a) {
            max_args(a, 1);
            return answer(renew_driver(s, arg_record(a, 0, "driver")));
        },
        "renew_driver(driver)");
    r.add(
        "promote_driver",
        [](GameState& s, const Json& a) {
            max_args(a, 1);
            // Read as a plain number within WHOLE, not with arg_index, so the roster's size plays
            // no part here and promote_driver receives the index as given. 1.0 is read as 1, and
            // 1.5 is refused.
            return answer(promote_driver(s, arg_int(a, 0, "index", WHOLE)));
        },
        "promote_driver(index)");
    r.add(
        "world.refresh_market",
        [](GameState& s, const Json& a) {
            max_args(a, 0);
            // Nothing is returned to pass on, hence the null answer. Market indices a caller noted
            // earlier should be looked up again afterwards, since they are positions and not
            // identities.
            refresh_market(s);
            return answer_result(nullptr);
        },
        "world.refresh_market() - twelve new market drivers");
    r.add(
        "recycle_market",
        [](GameState& s, const Json& a) {
            max_args(a, 0);
            // Answers null like the refresh above, and earlier market indices are just as stale
            // after it.
            recycle_market(s);
            return answer_result(nullptr);
        },
        "recycle_market() - the weekly churn of the driver market");

    r.add(
        "driver_overall",
        [](GameState& s, const Json& a) {
            // Two arguments are allowed because the list name is optional; a third is refused.
            max_args(a, 2);
            return answer_result(driver_overall(driver_arg(s, a, 0, "roster")));
        },
        "driver_overall(driver, list = \"roster\"|\"market\")");
    r.add(
        "signing_fee",
        [](GameState& s, const Json& a) {
            max_args(a, 2);
            // The default here is the market, unlike in the other driver queries: [0] prices the
            // first driver on offer, and a roster driver needs [0, "roster"].
            return answer_result(signing_fee(driver_arg(s, a, 0, "market"), s));
        },
        "signing_fee(driver, list = \"market\"|\"roster\")");
    r.add(
        "driver_train_cost",
        [](GameState& s, const Json& a) {
            max_args(a, 2);
            return answer_result(driver_train_cost(driver_arg(s, a, 0, "roster")));
        },
        "driver_train_cost(driver, list = \"roster\"|\"market\")");
    r.add(
        "renewal_quote",
        [](GameState& s, const Json& a) {
            max_args(a, 2);
            // The roster is the default, but the handler also accepts a market driver when the
            // list is named.
            return answer_result(renewal_quote(s, driver_arg(s, a, 0, "roster")));
        },
        "renewal_quote(driver, list = \"roster\"|\"market\")");
    r.add(
        "market_floor",
        [](GameState& s, const Json& a) {
            max_args(a, 0);
            return answer_result(market_floor(s));
        },
        "market_floor()");
    r.add(
        "gen_driver",
        [](GameState&, const Json& a) {
            max_args(a, 1);
            // A given floor must lie from 0 to MAX_SKILL, and an explicit 0 is used as it is. Null
            // or nothing selects DEFAULT_FLOOR, which skips the range check.
            int64_t floor = has_arg(a, 0) ? arg_int(a, 0, "floor", SKILL) : DEFAULT_FLOOR;
            // The state is not passed in, so the new driver joins neither list and exists just in
            // the answer.
            return answer_result(Json(gen_driver(floor)));
        },
        "gen_driver(floor = 50) - a generated driver");
}

}  // namespace kestavo::racing
