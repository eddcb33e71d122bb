/*
 * Moves department staff and executives in and out of a GameState, with office seats as the limit
 * both kinds of hire share. set_headcount and hire_exec compare capacity with the current
 * headcount, and every refusal returns a failed OpResult before anything is written. hire_exec
 * also asks exec_accepts about the offer, then charges the fee, fills the role and takes the
 * candidate off the market. fire_exec empties the role without putting the person back in that
 * market.
 */
#include "rules/hiring.h"

#include "base/money_text.h"
#include "base/text_util.h"
#include "rules/listing.h"
#include "rules/property.h"
#include "rules/sim_math.h"
#include "rules/staff.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

namespace kestavo::staff {

namespace {

constexpr const char* NO_OFFICE = "Buy an office building first (WORLD tab)";
constexpr const char* OFFICE_FULL = "Office at capacity \u2014 acquire more office space";

}  // namespace

int64_t capacity(const GameState& state) {
    return economy::office_capacity(state);
}

bool can_hire(const GameState& state) {
    return capacity(state) > 0;
}

bool exec_accepts(const Candidate& cand, int64_t salary, double equity, int64_t valuation) {
    // Meeting the asking salary settles it, whatever the equity or the valuation.
    if (salary >= cand.salary) return true;
    double package = static_cast<double>(salary) * 52.0 + equity * static_cast<double>(valuation);
    // A lower salary passes if a year's pay plus the equity stake reaches 92 % of a year's asking
    // pay. Asking 10000 sets the bar at 478400; an offer of 8000 gives 416000, so the equity must
    // be worth 62400, which is 1 % (0.01) of a company valued at 6240000.
    return package >= static_cast<double>(cand.salary) * 52.0 * 0.92;
}

OpResult set_headcount(GameState& state, std::string_view dept, int64_t delta) {
    const Department* d = find_department(dept);
    if (!d) return OpResult::fail("No such department");
    int64_t current = state.staff.get(d->key, 0);
    if (delta > 0) {
        int64_t cap = capacity(state);
        if (cap <= 0) return OpResult::fail(NO_OFFICE);
        int64_t room = cap - headcount(state);
        if (room <= 0) return OpResult::fail(OFFICE_FULL);
        // A request beyond the free seats is cut down, not refused: with 20 seats and a headcount
        // of 17, a delta of 10 hires 3.
        if (delta > room) delta = room;
    }
    // Releases skip the seat checks, so they work even without an office. Releasing 5 from 3 stops
    // at 0, and releasing from an empty department ends as "No change".
    int64_t n = sat_add(current, delta);
    if (n < 0) n = 0;
    if (n == current) return OpResult::fail("No change");
    state.staff[d->key] = n;
    return OpResult::good(std::string(delta > 0 ? "Hired " : "Released ") + std::string(d->name) +
                          " \u2014 now " + std::to_string(n));
}

OpResult hire_exec(GameState& state, std::string_view role, const Candidate& cand,
                   std::optional<double> salary, double equity) {
    const ExecRole* r = find_role(role);
    if (!r) return OpResult::fail("No such role");
    if (state.execs.contains(r->key))
        return OpResult::fail("You already have " + with_article(r->title));
    int64_t cap = capacity(state);
    if (cap <= 0) return OpResult::fail(NO_OFFICE);
    if (sat_add(headcount(state), 1) > cap) return OpResult::fail(OFFICE_FULL);
    int64_t pay = salary ? trunc_money(*salary) : cand.salary;
    if (pay <= 0) return OpResult::fail(cand.name + " will not work for nothing");
    if (!(equity == equity)) equity = 0.0;  // NaN offers nothing
    if (!exec_accepts(cand, pay, equity, economy::company_valuation(state)))
        return OpResult::fail(cand.name +
                              " rejects the offer \u2014 raise the salary or the equity");
    // Four weeks' pay, saturating so that a huge salary cannot wrap into a fee that slips past the
    // cash check.
    int64_t fee = sat_mul(pay, 4);
    if (state.team.cash < fee)
        return OpResult::fail("Signing fee " + commas(fee) + " \u2014 not enough cash");
    state.team.cash -= fee;
    Executive hired = cand;
    hired.salary = pay;
    hired.equity = economy::round_to(equity, 4);
    state.execs[r->key] = hired;
    auto& pool = state.exec_market[r->key];
    // Compares with the copy's name because cand may itself refer to an element of this pool,
    // which erase_if shifts as it runs.
    std::erase_if(pool, [&hired](const Candidate& c) { return c.name == hired.name; });
    std::string msg = hired.name + " joins as " + std::string(r->title);
    // Offers move in 0.25 % steps: two decimals.
    if (equity > 0) msg += " for " + percent(equity * 100.0, 2) + " equity";
    return OpResult::good(msg);
}

OpResult fire_exec(GameState& state, std::string_view role) {
    auto it = state.execs.find(role);
    if (it == state.execs.end()) return OpResult::fail("Role is already vacant");
    // Name and salary are copied out first, since erasing the entry invalidates the iterator.
    std::string name = it->second.name;
    const int64_t salary = it->second.salary;
    state.execs.erase(role);
    // Cash is not checked beforehand, so a dismissal is not refused for lack of money.
    state.team.cash = less_twice(state.team.cash, salary);
    return OpResult::good(name + " released (severance paid)");
}

}  // namespace kestavo::staff
