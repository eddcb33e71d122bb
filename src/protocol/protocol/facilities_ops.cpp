/*
 * Exposes the racing facilities and the signature building as named calls. Each handler checks the
 * argument count, reads its arguments within a range and passes them to a rule function. Upgrades
 * and builds return an outcome that may be a refusal, while costs and gains return plain values.
 */
#include "protocol/op_args.h"
#include "protocol/ops.h"
#include "rules/facilities.h"

namespace kestavo::racing {

namespace {
constexpr IntRange FACILITY_LEVEL{0, MAX_FACILITY_LEVEL};
// Starts at 1 where the facility range starts at 0, so a gain can't be asked for an unbuilt
// signature.
constexpr IntRange SIGNATURE_LEVEL{1, MAX_FACILITY_LEVEL};
}  // namespace

void register_facilities_ops(Registry& r) {
    r.add(
        "upgrade_facility",
        [](GameState& s, const Json& a) {
            max_args(a, 1);
            return answer(upgrade_facility(s, arg_str(a, 0, "key")));
        },
        "upgrade_facility(key)");
    r.add(
        "facility_upgrade_cost",
        [](GameState& s, const Json& a) {
            max_args(a, 3);
            int64_t level = arg_int(a, 0, "level", FACILITY_LEVEL);
            std::string key = has_arg(a, 1) ? arg_str(a, 1, "key") : std::string();
            // Leaving the third argument out counts as true. The flag picks the overload: with it
            // the career is passed and can affect the price, without it the cost depends on level
            // and key alone. Being positional, the flag can be given only after a key.
            bool with_state = !has_arg(a, 2) || arg_bool(a, 2, "discounted");
            return answer_result(with_state ? facility_upgrade_cost(level, s, key)
                                            : facility_upgrade_cost(level, key));
        },
        "facility_upgrade_cost(level, key?, discounted = true)");
    r.add(
        "signature_pop_gain",
        [](GameState&, const Json& a) {
            max_args(a, 2);
            return answer_result(
                signature_pop_gain(arg_str(a, 0, "key"), arg_int(a, 1, "level", SIGNATURE_LEVEL)));
        },
        "signature_pop_gain(key, level)");
    r.add(
        "signature_cost",
        [](GameState& s, const Json& a) {
            max_args(a, 0);
            return answer_result(signature_cost(s));
        },
        "signature_cost()");
    r.add(
        "build_signature",
        [](GameState& s, const Json& a) {
            max_args(a, 2);
            std::string name = has_arg(a, 1) ? arg_str(a, 1, "name") : std::string();
            return answer(build_signature(s, arg_str(a, 0, "key"), name));
        },
        "build_signature(key, name?)");
    r.add(
        "upgrade_signature",
        [](GameState& s, const Json& a) {
            max_args(a, 0);
            return answer(upgrade_signature(s));
        },
        "upgrade_signature()");
}

}  // namespace kestavo::racing
