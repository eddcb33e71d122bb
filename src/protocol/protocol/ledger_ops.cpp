/*
 * Answers the career's accounts: the week's income statement, the value of each asset class and
 * the net worth. The two reports are structures turned into JSON by to_json, and net worth is a
 * single value. The exception is the call that normalises the career, which may change it and
 * answers null.
 */
#include "protocol/op_args.h"
#include "protocol/ops.h"
#include "rules/ledger.h"
#include "rules/normalise.h"

namespace kestavo::economy {

void register_ledger_ops(Registry& r) {
    r.add(
        "finance_report",
        [](GameState& s, const Json& a) {
            max_args(a, 0);
            return answer_result(to_json(finance_report(s)));
        },
        "finance_report() - the week's income statement");
    r.add(
        "asset_class_values",
        [](GameState& s, const Json& a) {
            max_args(a, 0);
            return answer_result(to_json(asset_class_values(s)));
        },
        "asset_class_values() - the net-worth ledger");
    r.add(
        "net_worth",
        [](GameState& s, const Json& a) {
            max_args(a, 0);
            return answer_result(net_worth(s));
        },
        "net_worth()");
    r.add(
        "ensure_world",
        [](GameState& s, const Json& a) {
            max_args(a, 0);
            normalise(s);
            return answer_result(nullptr);
        },
        "ensure_world() - an alias of normalise: completes the career as \"new\" and \"load\" do");
}

}  // namespace kestavo::economy
