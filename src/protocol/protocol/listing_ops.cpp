/*
 * Covers the player's company on the stock exchange: ticker checks, valuation, going public or
 * private, the dividend and the renames. Lookups answer a value, and actions answer an outcome
 * that can be a refusal. The handlers keep no state, so each call works from the career as the
 * previous one left it.
 */
#include "protocol/op_args.h"
#include "protocol/ops.h"
#include "rules/listing.h"

namespace kestavo::economy {

void register_listing_ops(Registry& r) {
    r.add(
        "clean_ticker",
        [](GameState&, const Json& a) {
            max_args(a, 1);
            // Needs no career, so it says nothing about whether the resulting ticker is free. That
            // is what ticker_taken is for.
            return answer_result(clean_ticker(arg_str(a, 0, "text")));
        },
        "clean_ticker(text)");
    r.add(
        "ticker_taken",
        [](GameState& s, const Json& a) {
            max_args(a, 1);
            return answer_result(ticker_taken(s, arg_str(a, 0, "ticker")));
        },
        "ticker_taken(ticker)");
    r.add(
        "company_valuation",
        [](GameState& s, const Json& a) {
            max_args(a, 0);
            return answer_result(company_valuation(s));
        },
        "company_valuation()");
    r.add(
        "player_industry",
        [](GameState& s, const Json& a) {
            max_args(a, 0);
            return answer_result(player_industry(s));
        },
        "player_industry()");
    r.add(
        "ipo_company",
        [](GameState& s, const Json& a) {
            max_args(a, 4);
            // The two arguments ending in "pct" use different scales: the dividend yield is
            // checked against PERCENT, the float against FRACTION. Ranges are checked here, and
            // whether the company may list at all is left to ipo_company.
            return answer(ipo_company(
                s, arg_str(a, 0, "ticker"), arg_real(a, 1, "price", MONEY_REAL),
                arg_real(a, 2, "div_yield_pct", PERCENT), arg_real(a, 3, "float_pct", FRACTION)));
        },
        "ipo_company(ticker, price, div_yield_pct, float_pct)");
    r.add(
        "take_private",
        [](GameState& s, const Json& a) {
            max_args(a, 0);
            return answer(take_private(s));
        },
        "take_private()");
    r.add(
        "set_dividend",
        [](GameState& s, const Json& a) {
            max_args(a, 1);
            // Takes the yield on the same PERCENT scale as ipo_company, so a value can be carried
            // from one call to the other.
            return answer(set_dividend(s, arg_real(a, 0, "div_yield_pct", PERCENT)));
        },
        "set_dividend(div_yield_pct)");
    r.add(
        "rename_ticker",
        [](GameState& s, const Json& a) {
            max_args(a, 1);
            return answer(rename_ticker(s, arg_str(a, 0, "ticker")));
        },
        "rename_ticker(ticker)");
    r.add(
        "rename_company",
        [](GameState& s, const Json& a) {
            max_args(a, 1);
            return answer(rename_company(s, arg_str(a, 0, "name")));
        },
        "rename_company(name)");
    r.add(
        "rename_manager",
        [](GameState& s, const Json& a) {
            max_args(a, 1);
            return answer(rename_manager(s, arg_str(a, 0, "name")));
        },
        "rename_manager(name)");
}

}  // namespace kestavo::economy
