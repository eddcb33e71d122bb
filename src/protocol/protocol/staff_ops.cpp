/*
 * Registers the staff operations by name in the Registry, so that a request holding a name and a
 * JSON argument list reaches the matching rule function. Each handler first caps its argument
 * count with max_args, then reads its arguments, calls the rule and turns the outcome into a JSON
 * answer. Queries that share a signature are registered from a helper or a table, and the rest one
 * by one. The handlers keep no state of their own: what they work on is the career passed in with
 * the call.
 */
#include "protocol/op_args.h"
#include "protocol/ops.h"
#include "rules/normalise.h"
#include "rules/staff.h"

namespace kestavo::staff {

namespace {

using Query = double (*)(const GameState&);
using IntQuery = int64_t (*)(const GameState&);

}  // namespace

void register_staff_ops(Registry& r) {
    r.add(
        "staff.ensure",
        [](GameState& s, const Json& a) {
            max_args(a, 0);
            economy::normalise(s);
            return answer_result(nullptr);
        },
        "staff.ensure() - an alias of normalise: completes the career as \"new\" and \"load\" do");
    r.add(
        "refresh_candidates",
        [](GameState& s, const Json& a) {
            max_args(a, 0);
            refresh_candidates(s);
            return answer_result(nullptr);
        },
        "refresh_candidates() - weekly churn of the executive market");
    r.add(
        "cycle_dept_tier",
        [](GameState& s, const Json& a) {
            max_args(a, 1);
            // The action's own outcome goes out through answer, while plain values and queries go
            // through answer_result.
            return answer(cycle_dept_tier(s, arg_str(a, 0, "dept")));
        },
        "cycle_dept_tier(dept)");
    r.add(
        "train_dept",
        [](GameState& s, const Json& a) {
            max_args(a, 1);
            return answer(train_dept(s, arg_str(a, 0, "dept")));
        },
        "train_dept(dept)");

    // Takes functions of exactly this signature; a query with another result type needs its own
    // r.add. The handler copies fn because it is called after this helper's parameters are gone,
    // while r is needed just during registration.
    auto dept_query = [&r](const char* name, int64_t (*fn)(const GameState&, std::string_view)) {
        r.add(
            name,
            [fn](GameState& s, const Json& a) {
                max_args(a, 1);
                return answer_result(fn(s, arg_str(a, 0, "dept")));
            },
            std::string(name) + "(dept)");
    };
    dept_query("dept_tier", dept_tier);
    dept_query("dept_train", dept_train);
    dept_query("train_cost", train_cost);
    r.add(
        "effective_headcount",
        [](GameState& s, const Json& a) {
            max_args(a, 1);
            return answer_result(effective_headcount(s, arg_str(a, 0, "dept")));
        },
        "effective_headcount(dept)");

    // Real and whole-number queries sit in two tables because a function pointer fixes its result
    // type, and whole numbers then reach the answer without passing through double.
    const std::pair<const char*, Query> reals[] = {
        {"total_exec_equity", total_exec_equity},
        {"income_mult", income_mult},
        {"sponsor_mult", sponsor_mult},
        {"upgrade_discount", upgrade_discount},
        {"facility_discount", facility_discount},
        {"dnf_reduction", dnf_reduction},
        {"race_bonus", race_bonus},
        {"quali_bonus", quali_bonus},
    };
    // The init-capture copies the pointer out of the entry, since the table is local and ends with
    // this function.
    for (const auto& entry : reals)
        r.add(
            entry.first,
            [fn = entry.second](GameState& s, const Json& a) {
                max_args(a, 0);
                return answer_result(fn(s));
            },
            std::string(entry.first) + "()");
    const std::pair<const char*, IntQuery> ints[] = {
        {"headcount", headcount},     {"employee_dividends", employee_dividends},
        {"car_bonus", car_bonus},     {"scout_floor", scout_floor},
        {"staff_wages", staff_wages}, {"exec_wages", exec_wages},
    };
    for (const auto& entry : ints)
        r.add(
            entry.first,
            [fn = entry.second](GameState& s, const Json& a) {
                max_args(a, 0);
                return answer_result(fn(s));
            },
            std::string(entry.first) + "()");
    // The career goes unused: the text depends on the role and on a rating read with the
    // EXEC_RATING range.
    r.add(
        "role_effect_text",
        [](GameState&, const Json& a) {
            max_args(a, 2);
            return answer_result(
                role_effect_text(arg_str(a, 0, "role"), arg_int(a, 1, "rating", EXEC_RATING)));
        },
        "role_effect_text(role, rating)");
    // The candidate is answered but not added to the career, which this handler leaves unnamed.
    r.add(
        "new_candidate",
        [](GameState&, const Json& a) {
            max_args(a, 0);
            return answer_result(Json(new_candidate()));
        },
        "new_candidate() - a generated executive candidate");
}

}  // namespace kestavo::staff
