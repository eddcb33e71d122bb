/*
 * Derives the team's staff effects, wages and training costs from head counts, pay tiers, training
 * levels and executive ratings held in the game state. The effect functions store nothing: they
 * recompute from the state through effective_headcount and exec_rating, so a change of tier,
 * training or executive shows at the next call. Missing entries read as neutral defaults, the same
 * ones fill_in writes. Out-of-range tiers are tolerated when read, and migrate also corrects them
 * in the state. Executive candidates come from one generator, used both to fill new pools and to
 * refresh them.
 */
#include "rules/staff.h"

#include "base/money_text.h"
#include "base/random.h"
#include "rules/normalise_steps.h"
#include "rules/property.h"
#include "rules/sim_math.h"

#include <algorithm>
#include <cstdio>

namespace kestavo::staff {

namespace {

// A tier index from a save may be anything; out-of-range tiers pay and count as Standard.
std::size_t tier_slot(int64_t tier) {
    return tier >= 0 && tier <= 2 ? static_cast<std::size_t>(tier) : 1;
}

int64_t count_of(const GameState& state, std::string_view dept) {
    return state.staff.get(dept, 0);
}

std::string candidate_name() {
    std::string name(rng::choice(EXEC_FIRST_NAMES));
    name += ' ';
    name += rng::choice(EXEC_LAST_NAMES);
    return name;
}

}  // namespace

const Department* find_department(std::string_view key) {
    for (const auto& d : DEPARTMENTS)
        if (d.key == key) return &d;
    return nullptr;
}

const ExecRole* find_role(std::string_view key) {
    for (const auto& r : EXEC_ROLES)
        if (r.key == key) return &r;
    return nullptr;
}

// A department with no entry counts as tier 1, Standard.
int64_t dept_tier(const GameState& state, std::string_view dept) {
    return state.dept_tier.get(dept, 1);
}

int64_t dept_train(const GameState& state, std::string_view dept) {
    return state.dept_train.get(dept, 0);
}

// Priced by the level being bought: from level 0 it costs one step, from level 2 three steps.
int64_t train_cost(const GameState& state, std::string_view dept) {
    return sat_mul(sat_add(dept_train(state, dept), 1), TRAIN_STEP_COST);
}

// The head count scaled by pay tier and training; the department bonuses below use this figure,
// while wages and headcount use the plain count.
double effective_headcount(const GameState& state, std::string_view dept) {
    return static_cast<double>(count_of(state, dept)) *
           TIER_EFFECT[tier_slot(dept_tier(state, dept))] *
           (1.0 + TRAIN_LEVEL_BONUS * static_cast<double>(dept_train(state, dept)));
}

// Adds up the listed departments only, so a count saved under an unknown key is ignored, as it is
// in staff_wages. Each executive counts as one.
int64_t headcount(const GameState& state) {
    int64_t total = 0;
    for (const auto& d : DEPARTMENTS) total = sat_add(total, count_of(state, d.key));
    return sat_add(total, static_cast<int64_t>(state.execs.size()));
}

// A vacant role rates 0, which makes its share of every bonus below vanish.
int64_t exec_rating(const GameState& state, std::string_view role) {
    auto it = state.execs.find(role);
    return it == state.execs.end() ? 0 : it->second.rating;
}

double total_exec_equity(const GameState& state) {
    double total = 0.0;
    for (const auto& [role, e] : state.execs) total += e.equity.value_or(0.0);
    return total;
}

// Pays the executives' equity share of one fifty-second of the yearly dividend. With 1,000,000
// shares at 50, a yield of 0.04 and equity of 0.05, the pool is about 38,461 and the result 1,923.
// Without a listed company it is 0.
int64_t employee_dividends(const GameState& state) {
    if (state.company_ticker.empty()) return 0;
    auto it = state.dyn_stocks.find(state.company_ticker);
    if (it == state.dyn_stocks.end()) return 0;
    const Listing& listing = it->second;
    double price = state.stock_prices.get(state.company_ticker, 0.0);
    double pool = static_cast<double>(listing.float_) * price * listing.yield / 52.0;
    return trunc_money(pool * total_exec_equity(state));
}

double income_mult(const GameState& state) {
    return 1.0 + 0.002 * static_cast<double>(exec_rating(state, "cfo"));
}

// A rating of 80 and 5 effective marketers give 1 + 0.24 + 0.05 = 1.29.
double sponsor_mult(const GameState& state) {
    return 1.0 + 0.003 * static_cast<double>(exec_rating(state, "cmo")) +
           0.01 * effective_headcount(state, "marketer");
}

// Capped at 40%: 20 effective engineers and a rating of 80 add up to 0.30 + 0.12 = 0.42, which is
// cut to 0.4.
double upgrade_discount(const GameState& state) {
    return std::min(0.4, 0.015 * effective_headcount(state, "engineer") +
                             0.0015 * static_cast<double>(exec_rating(state, "coo")));
}

// The cap is reached at a rating of 100.
double facility_discount(const GameState& state) {
    return std::min(0.15, 0.0015 * static_cast<double>(exec_rating(state, "coo")));
}

// Whole-number division, so a rating of 87 gives 10 and the bonus grows only at multiples of 8.
int64_t car_bonus(const GameState& state) {
    return exec_rating(state, "cto") / 8;
}

double dnf_reduction(const GameState& state) {
    return 0.003 * effective_headcount(state, "mechanic");
}

double race_bonus(const GameState& state) {
    return 0.3 * effective_headcount(state, "pitcrew");
}

double quali_bonus(const GameState& state) {
    return 0.4 * effective_headcount(state, "analyst");
}

int64_t scout_floor(const GameState& state) {
    return exec_rating(state, "cso") / 10;
}

// Summed as reals because the tier factor may be fractional, and cut to whole money once at the
// end rather than per department. Training doesn't raise wages.
int64_t staff_wages(const GameState& state) {
    double total = 0.0;
    for (const auto& [key, count] : state.staff) {
        const Department* d = find_department(key);
        if (!d) continue;
        total += static_cast<double>(d->wage) * static_cast<double>(count) *
                 TIER_WAGE[tier_slot(dept_tier(state, key))];
    }
    return trunc_money(total);
}

int64_t exec_wages(const GameState& state) {
    int64_t total = 0;
    for (const auto& [role, e] : state.execs) total = sat_add(total, e.salary);
    return total;
}

// The display side of the formulas above, with multipliers shown as percentages: a cfo rated 80
// gives 16 here and 1.16 in income_mult. Change a rate there and here together, or the screen will
// disagree with the rules.
double role_effect_figure(std::string_view role, int64_t rating) {
    double r = static_cast<double>(rating);
    if (role == "cfo") return 0.2 * r;
    if (role == "coo") return 0.15 * r;
    if (role == "cto") return static_cast<double>(rating / 8);
    if (role == "cmo") return 0.3 * r;
    if (role == "cso") return static_cast<double>(rating / 10);
    return 0.0;
}

// Puts the figure, with no decimals, in place of the first {v}. A text without that marker is
// returned as it is, and an unknown role gives an empty string.
std::string role_effect_text(std::string_view role, int64_t rating) {
    const ExecRole* r = find_role(role);
    if (!r) return {};
    std::string text(r->effect_text);
    auto at = text.find("{v}");
    if (at != std::string::npos) text.replace(at, 3, fixed(role_effect_figure(role, rating), 0));
    return text;
}

namespace {
// What a candidate of that rating asks a week: rating^2 x 40, rounded down to thousands.
int64_t asking_salary(int64_t rating) {
    const int64_t r = std::clamp<int64_t>(rating, 60, 99);
    // The division comes before the last multiplication to drop the odd hundreds: 99 gives
    // 392,040, then 392. then 392,000. The clamp also keeps the square from overflowing on an odd
    // rating.
    return r * r * 40 / 1000 * 1000;
}
}  // namespace

Candidate new_candidate() {
    Candidate c;
    c.rating = rng::randint(60, 99);
    c.salary = asking_salary(c.rating);
    c.name = candidate_name();
    return c;
}

void migrate(GameState& state) {
    // A tier outside Budget..Premium (an edited save) reads as Standard on screen and in the
    // rules.
    for (const auto& d : DEPARTMENTS) {
        // Uses find so that a missing tier stays missing here; fill_in is what adds it.
        auto it = state.dept_tier.find(d.key);
        if (it != state.dept_tier.end() && (it->second < 0 || it->second > 2)) it->second = 1;
    }
    // A candidate asking nothing (an edited save) would sign for free; they ask their rating's
    // rate.
    for (auto& [role, pool] : state.exec_market)
        for (Candidate& c : pool)
            if (c.salary <= 0) c.salary = asking_salary(c.rating);
}

// Adds only what is absent, so existing counts, tiers, levels and pools are kept and a repeated
// call changes nothing.
void fill_in(GameState& state) {
    if (state.staff.empty())
        for (const auto& d : DEPARTMENTS) state.staff[d.key] = 0;
    for (const auto& d : DEPARTMENTS) {
        if (!state.staff.contains(d.key)) state.staff[d.key] = 0;
        if (!state.dept_tier.contains(d.key)) state.dept_tier[d.key] = 1;
        if (!state.dept_train.contains(d.key)) state.dept_train[d.key] = 0;
    }
    auto fill = [](std::vector<Candidate>& pool) {
        for (int64_t i = 0; i < CANDIDATES_PER_ROLE; ++i) pool.push_back(new_candidate());
    };
    if (state.exec_market.empty())
        for (const auto& r : EXEC_ROLES) fill(state.exec_market[r.key]);
    // Checks for the key, not the contents: a pool that exists but is empty stays so until
    // refresh_candidates tops it up.
    for (const auto& r : EXEC_ROLES)
        if (!state.exec_market.contains(r.key)) fill(state.exec_market[r.key]);
}

void refresh_candidates(GameState& state) {
    for (const auto& r : EXEC_ROLES) {
        auto& pool = state.exec_market[r.key];
        // One candidate in a pool is replaced with a chance of one in four. The empty check must
        // come first, as there would be no index to pick.
        if (!pool.empty() && rng::random() < 0.25) pool[rng::index(pool.size())] = new_candidate();
        while (static_cast<int64_t>(pool.size()) < CANDIDATES_PER_ROLE)
            pool.push_back(new_candidate());
    }
}

OpResult cycle_dept_tier(GameState& state, std::string_view dept) {
    const Department* d = find_department(dept);
    if (!d) return OpResult::fail("No such department");
    // Steps 0, 1, 2 and back to 0. The second remainder keeps a negative saved tier in range: -5
    // becomes -4, then -1, then 2, so the name lookup below is valid.
    int64_t next = ((dept_tier(state, dept) + 1) % 3 + 3) % 3;
    state.dept_tier[d->key] = next;
    return OpResult::good(std::string(d->name) + " pay set to " +
                          std::string(TIERS_NAME[static_cast<std::size_t>(next)]));
}

// Every refusal returns before the state is touched, so cash and level change together or not at
// all.
OpResult train_dept(GameState& state, std::string_view dept) {
    const Department* d = find_department(dept);
    if (!d) return OpResult::fail("No such department");
    int64_t level = dept_train(state, dept);
    if (level >= TRAIN_MAX) return OpResult::fail(std::string(d->name) + " are fully trained");
    // A programme for nobody would be money for nothing; say what to do first.
    if (state.staff.get(d->key, 0) <= 0)
        return OpResult::fail("No " + std::string(d->name) + " to train \u2014 " +
                              (economy::office_capacity(state) <= 0
                                   ? "buy an office building first (WORLD tab)"
                                   : "hire some first"));
    // Read before the level is raised, since the price depends on the current level.
    int64_t cost = train_cost(state, dept);
    if (state.team.cash < cost) return OpResult::fail("Training program costs " + commas(cost));
    state.team.cash -= cost;
    state.dept_train[d->key] = level + 1;
    // The message counts 8 points a level, so reaching level 3 reads +24%.
    return OpResult::good(std::string(d->name) + " trained to L" + std::to_string(level + 1) +
                          " (+" + std::to_string(8 * (level + 1)) + "% effectiveness)");
}

}  // namespace kestavo::staff
