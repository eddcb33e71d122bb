/*
 * Offers office capacity, headcount changes and the hiring and firing of executives as named
 * calls. A hire names a role and a position in that role's candidate pool. The position is
 * resolved to a candidate first, and the rules then decide on the salary and equity offered.
 */
#include "protocol/op_args.h"
#include "protocol/ops.h"
#include "rules/hiring.h"

namespace kestavo::staff {

namespace {

// A candidate from the role's pool by index (absent for an unknown role or index).
std::optional<Candidate> pool_candidate(const GameState& s, const std::string& role, int64_t i) {
    // Uses find because the career is const here and an unknown role must not add an empty pool.
    auto it = s.exec_market.find(role);
    // The order matters: the iterator is tested before it is followed, and the sign before the
    // cast to unsigned.
    if (it == s.exec_market.end() || i < 0 || static_cast<std::size_t>(i) >= it->second.size())
        return std::nullopt;
    return it->second[static_cast<std::size_t>(i)];
}

}  // namespace

void register_hiring_ops(Registry& r) {
    r.add(
        "capacity",
        [](GameState& s, const Json& a) {
            max_args(a, 0);
            return answer_result(capacity(s));
        },
        "capacity() - seats in the owned offices");
    r.add(
        "can_hire",
        [](GameState& s, const Json& a) {
            max_args(a, 0);
            return answer_result(can_hire(s));
        },
        "can_hire()");
    r.add(
        "exec_accepts",
        [](GameState&, const Json& a) {
            max_args(a, 4);
            // Only the asking salary is filled in and the other fields keep their defaults, so the
            // question can be put without a candidate from the market.
            Candidate c;
            c.salary = arg_int(a, 0, "asking", MONEY);
            return answer_result(exec_accepts(c, arg_int(a, 1, "salary", MONEY),
                                              arg_real(a, 2, "equity", FRACTION),
                                              arg_int(a, 3, "valuation", MONEY)));
        },
        "exec_accepts(asking, salary, equity, valuation)");
    r.add(
        "set_headcount",
        [](GameState& s, const Json& a) {
            max_args(a, 2);
            return answer(set_headcount(s, arg_str(a, 0, "dept"), arg_int(a, 1, "delta", COUNT)));
        },
        "set_headcount(dept, delta)");
    r.add(
        "hire_exec",
        [](GameState& s, const Json& a) {
            max_args(a, 4);
            std::string role = arg_str(a, 0, "role");
            int64_t idx = arg_int(a, 1, "candidate", WHOLE);
            std::optional<double> salary;
            // A missing salary and an explicit null both leave the optional empty. Null is needed
            // to offer equity without naming a salary, as in hire_exec(role, 0, null, 0.05).
            if (has_arg(a, 2) && !arg(a, 2, "salary").is_null())
                salary = arg_real(a, 2, "salary", MONEY_REAL);
            double equity = has_arg(a, 3) ? arg_real(a, 3, "equity", FRACTION) : 0.0;
            // Holds its own copy of the candidate, so hire_exec may change the pool while it reads
            // from it.
            auto cand = pool_candidate(s, role, idx);
            if (!cand) return answer_op(false, "No such candidate");
            return answer(hire_exec(s, role, *cand, salary, equity));
        },
        "hire_exec(role, candidate_index, salary=null, equity=0)");
    r.add(
        "fire_exec",
        [](GameState& s, const Json& a) {
            max_args(a, 1);
            return answer(fire_exec(s, arg_str(a, 0, "role")));
        },
        "fire_exec(role)");
}

}  // namespace kestavo::staff
