/*
 * Creates drivers, prices them and moves them between the free market and the player's roster. New
 * drivers are drawn at random above a skill floor, with names checked against those in use, and
 * their pay follows from their overall skill. That same overall drives training costs and renewal
 * quotes, while signing fees follow from the salary. Hiring, releasing, promoting, training and
 * renewing take an index, refuse with a message before changing anything, and otherwise edit the
 * state in place. The roster order matters: the first two places are the race seats.
 */
#include "rules/drivers.h"

#include "base/money_text.h"
#include "base/random.h"
#include "rules/facilities.h"
#include "rules/sim_math.h"
#include "rules/staff.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kestavo::racing {

namespace {

// Whole number rounded to a multiple of `step`, an exact half going to the even multiple.
int64_t round_int_half_even(int64_t v, int64_t step) {
    // C++ division truncates towards zero, so a negative remainder is shifted to make `q` the
    // floor and `r` non-negative. With step 1000, 12,500 gives q 12 and r 500, a tie with q even,
    // so 12,000; 13,500 goes up to 14,000. For -1,500, q becomes -2 and r 500, giving -2,000.
    int64_t q = v / step;
    int64_t r = v % step;
    if (r < 0) {
        q -= 1;
        r += step;
    }
    if (2 * r > step || (2 * r == step && q % 2 != 0)) q += 1;
    return sat_mul(q, step);
}

bool valid(const std::vector<Driver>& list, std::size_t i) {
    return i < list.size();
}

}  // namespace

std::string random_driver_name() {
    std::string name(rng::choice(DRIVER_FIRST_NAMES));
    name += ' ';
    name += rng::choice(DRIVER_LAST_NAMES);
    return name;
}

std::unordered_set<std::string> names_in_use(const GameState& state) {
    std::unordered_set<std::string> names;
    for (const Driver& d : state.drivers) names.insert(d.name);
    for (const Driver& d : state.driver_market) names.insert(d.name);
    for (const AiTeam& t : state.ai_teams)
        for (const AiDriver& d : t.drivers) names.insert(d.name);
    for (const auto& [name, points] : state.standings.drivers) names.insert(name);
    // Both the key and the name inside the record are taken, so a name is blocked even where the
    // two differ.
    for (const auto& [key, rec] : state.driver_records) {
        names.insert(key);
        names.insert(rec.name);
    }
    return names;
}

std::string fresh_driver_name(std::unordered_set<std::string>& taken) {
    constexpr std::size_t firsts = DRIVER_FIRST_NAMES.size();
    constexpr std::size_t pairs = firsts * DRIVER_LAST_NAMES.size();
    // The same two draws as random_driver_name, so careers without a clash draw as before.
    const std::size_t first = rng::index(firsts);
    // Numbers the name pairs as first + firsts x last. With 10 first names, draws of 3 and 2 give
    // 23, and pair_name gets them back as 23 % 10 = 3 and 23 / 10 = 2.
    const std::size_t start = first + firsts * rng::index(DRIVER_LAST_NAMES.size());
    auto pair_name = [&](std::size_t k, std::string_view middle) {
        std::size_t p = (start + k) % pairs;
        std::string name(DRIVER_FIRST_NAMES[p % firsts]);
        name += ' ';
        if (!middle.empty()) (name += middle) += ' ';
        name += DRIVER_LAST_NAMES[p / firsts];
        return name;
    };
    auto first_free = [&](std::string_view middle) -> std::optional<std::string> {
        // Counting k through all pairs, modulo their number, visits each pair once from the drawn
        // one, so the search ends and an empty result means that none is free.
        for (std::size_t k = 0; k < pairs; ++k) {
            std::string name = pair_name(k, middle);
            if (!taken.contains(name)) return name;
        }
        return std::nullopt;
    };
    std::optional<std::string> name = first_free("");
    if (!name) {
        // Every pair of the pools is in play or in the records.
        const std::size_t letter = rng::index(26);
        // Tries the 26 middle initials from a random one, wrapping past Z: letter 24 with i = 3
        // gives 27 % 26 = 1, a "B.".
        for (std::size_t i = 0; i < 26 && !name; ++i) {
            const char initial[] = {static_cast<char>('A' + (letter + i) % 26), '.', '\0'};
            name = first_free(initial);
        }
        // Last resort, with a number as the middle name. It ends because `taken` is finite while
        // the numbers go on.
        for (int64_t n = 2; !name; ++n) name = first_free(std::to_string(n));
    }
    // Recording the name in the caller's set keeps the next driver of the same batch from getting
    // it.
    taken.insert(*name);
    return *name;
}

int64_t driver_overall(const Driver& d) {
    return trunc_money(0.5 * static_cast<double>(d.pace) +
                       0.25 * static_cast<double>(d.consistency) +
                       0.25 * static_cast<double>(d.racecraft));
}

// Integer division cuts the pay down to whole thousands: an overall of 80 gives 6,400 x 12 =
// 76,800, so 76,000.
int64_t market_salary(int64_t overall) {
    return sat_mul(sat_mul(overall, overall), 12) / 1000 * 1000;
}

namespace {

Driver gen_driver_named(std::unordered_set<std::string>* taken, int64_t floor) {
    // A floor above the top of the range would leave nothing to draw from.
    floor = std::min<int64_t>(floor, 95);
    Driver d;
    d.pace = rng::randint(floor, 95);
    d.name = taken ? fresh_driver_name(*taken) : random_driver_name();
    d.age = rng::randint(18, 38);
    // The other two skills may start 5 below the floor but not below 40: a floor of 60 gives 55, a
    // floor of 42 gives 40. As the floor is at most 95, `low` is at most 90 here and the range is
    // never empty.
    int64_t low = std::max<int64_t>(40, floor - 5);
    d.consistency = rng::randint(low, 95);
    d.racecraft = rng::randint(low, 95);
    d.salary = market_salary(driver_overall(d));
    return d;
}

}  // namespace

Driver gen_driver(int64_t floor) {
    return gen_driver_named(nullptr, floor);
}

Driver gen_driver(std::unordered_set<std::string>& taken, int64_t floor) {
    return gen_driver_named(&taken, floor);
}

int64_t market_floor(const GameState& state) {
    // Scout facility level 3 with a Talent Scout manager gives 48 + 15 + 4 = 67, plus whatever
    // scouting staff add.
    int64_t floor =
        sat_add(sat_add(48, sat_mul(5, facility_level(state, "scout"))), staff::scout_floor(state));
    if (state.manager.trait == "Talent Scout")
        floor = sat_add(floor, 4);
    else if (state.manager.trait == "Balanced")
        floor = sat_add(floor, 1);
    return floor;
}

// Four times the weekly salary: 76,000 a week costs 304,000 to sign, or 228,000 for a Negotiator
// through the overload below.
int64_t signing_fee(const Driver& driver) {
    return sat_mul(driver.salary, 4);
}

int64_t signing_fee(const Driver& driver, const GameState& state) {
    double fee = static_cast<double>(signing_fee(driver));
    if (state.manager.trait == "Negotiator")
        fee *= 0.75;
    else if (state.manager.trait == "Balanced")
        fee *= 0.9;
    return trunc_money(fee);
}

int64_t driver_train_cost(const Driver& d) {
    int64_t overall = driver_overall(d);
    return sat_mul(sat_mul(overall, overall), 150);
}

int64_t renewal_quote(const GameState&, const Driver& d) {
    // Takes the higher of 12% over present pay and 12% over the market rate, so an underpaid
    // driver asks for the market's level. Paid 50,000 with an overall of 80, the market rate is
    // 76,000 and the quote 85,120, rounded to 85,000.
    int64_t rate = market_salary(driver_overall(d));
    int64_t q = std::max(trunc_money(1.12 * static_cast<double>(d.salary)),
                         trunc_money(1.12 * static_cast<double>(rate)));
    return round_int_half_even(q, 1000);
}

OpResult hire_driver(GameState& state, std::size_t market_index) {
    if (!valid(state.driver_market, market_index)) return OpResult::fail("No such driver");
    if (state.drivers.size() >= MAX_ROSTER)
        return OpResult::fail("Roster full (" + std::to_string(MAX_ROSTER) + " drivers max)");
    // Copied, because erasing the market entry below would leave a reference pointing at another
    // driver or past the end.
    Driver d = state.driver_market[market_index];
    int64_t fee = signing_fee(d, state);
    if (!state.team.spend(fee)) return OpResult::fail("Not enough cash for signing fee");
    state.driver_market.erase(state.driver_market.begin() +
                              static_cast<std::ptrdiff_t>(market_index));
    d.contract_until = sat_add(state.season, 2);
    // A released driver returns to the market with these fields as they were, so an old renewal
    // request is cleared on signing.
    d.needs_renewal.reset();
    d.ask_salary.reset();
    // The signing joins the roster before the market may be restocked, so names_in_use finds the
    // name and no newcomer gets it.
    state.drivers.push_back(d);
    // Signing the last free driver restocks the market, as a new career's is stocked.
    if (state.driver_market.empty()) refresh_market(state);
    std::size_t n = state.drivers.size();
    std::string seat = n == 1 ? "RACE SEAT 1" : n == 2 ? "RACE SEAT 2" : "the reserve bench";
    return OpResult::good(d.name + " signs for " + state.team.name + " (" + seat +
                          ") through Season " + std::to_string(*d.contract_until));
}

OpResult release_driver(GameState& state, std::size_t index) {
    if (!valid(state.drivers, index)) return OpResult::fail("No such driver");
    Driver d = state.drivers[index];
    // Severance is taken without a check on cash, so a release is not refused for lack of money.
    state.team.cash = less_twice(state.team.cash, d.salary);
    // Names repeat across the pool: release the seat, not every driver of that name.
    state.drivers.erase(state.drivers.begin() + static_cast<std::ptrdiff_t>(index));
    state.driver_market.push_back(d);
    return OpResult::good(d.name + " released (severance paid)");
}

OpResult promote_driver(GameState& state, int64_t index) {
    // The index is signed so that 0 and negative values are refused before the cast to an unsigned
    // one.
    if (index < 1 || index >= static_cast<int64_t>(state.drivers.size()))
        return OpResult::fail("Already at the top");
    auto i = static_cast<std::size_t>(index);
    std::swap(state.drivers[i], state.drivers[i - 1]);
    return OpResult::good(state.drivers[i - 1].name + " moves up the lineup");
}

bool fully_trained(const Driver& d) {
    return std::min({d.pace, d.consistency, d.racecraft}) >= MAX_SKILL;
}

OpResult train_driver(GameState& state, std::size_t index) {
    if (!valid(state.drivers, index)) return OpResult::fail("No such driver");
    Driver& d = state.drivers[index];
    if (d.trained_week && *d.trained_week == state.total_weeks)
        return OpResult::fail(d.name + " already trained this week");
    if (fully_trained(d)) return OpResult::fail(d.name + " has nothing left to learn");
    // Picks the weakest skill. The strict comparisons settle ties in the order pace, consistency,
    // racecraft: 70, 65, 65 trains consistency.
    const char* skill = "pace";
    int64_t* value = &d.pace;
    if (d.consistency < *value) skill = "consistency", value = &d.consistency;
    if (d.racecraft < *value) skill = "racecraft", value = &d.racecraft;
    // Priced on the overall before the session: 80 costs 6,400 x 150 = 960,000.
    int64_t cost = driver_train_cost(d);
    if (!state.team.spend(cost)) return OpResult::fail("Training costs " + money(cost));
    int64_t before = driver_overall(d);
    *value = std::min<int64_t>(MAX_SKILL, *value + rng::randint(1, 2));
    d.trained_week = state.total_weeks;
    int64_t gained = driver_overall(d) - before;
    std::string message =
        d.name + " trains " + skill + " to " + std::to_string(*value) + " (" + money(cost) + ")";
    // A session can leave the overall unchanged, as a point of consistency adds just 0.25, and pay
    // then stays put. When the overall goes up by 1, pay of 76,000 becomes 79,040, rounded to
    // 79,000.
    if (gained > 0) {
        double raised = static_cast<double>(d.salary) * std::pow(1.04, static_cast<double>(gained));
        d.salary = trunc_money(round_to_step_half_even(raised, 100.0));
        message += " \u2014 pay rises to " + money(d.salary) + "/wk";
    }
    return OpResult::good(message);
}

OpResult renew_driver(GameState& state, std::size_t index) {
    if (!valid(state.drivers, index)) return OpResult::fail("No such driver");
    Driver& d = state.drivers[index];
    if (!d.needs_renewal.value_or(false))
        return OpResult::fail(d.name + "'s contract isn't up for renewal");
    // An absent or zero asking salary means that no figure was set, so a quote is worked out now.
    int64_t salary = d.ask_salary.value_or(0);
    if (salary == 0) salary = renewal_quote(state, d);
    d.salary = salary;
    d.contract_until = sat_add(state.season, 2);
    d.needs_renewal.reset();
    d.ask_salary.reset();
    return OpResult::good(d.name + " re-signs for " + money(salary) + "/wk through Season " +
                          std::to_string(*d.contract_until));
}

void refresh_market(GameState& state) {
    int64_t floor = market_floor(state);
    // Cleared before the names are gathered, so names of the outgoing drivers are free again
    // unless used elsewhere.
    state.driver_market.clear();
    std::unordered_set<std::string> taken = names_in_use(state);
    for (std::size_t i = 0; i < MARKET_SIZE; ++i)
        state.driver_market.push_back(gen_driver(taken, floor));
}

void recycle_market(GameState& state) {
    auto& market = state.driver_market;
    std::vector<bool> leaving(market.size(), false);
    if (!market.empty() && rng::random() < 0.45) leaving[rng::index(market.size())] = true;
    if (market.size() > 8 && rng::random() < 0.25) {
        // At most one of more than 8 drivers is leaving by now, so `staying` is not empty when the
        // choice is drawn.
        std::vector<std::size_t> staying;
        for (std::size_t i = 0; i < market.size(); ++i)
            if (!leaving[i]) staying.push_back(i);
        leaving[rng::choice(staying)] = true;
    }
    // Closes the gaps while keeping the order; the index test avoids moving a driver onto itself.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < market.size(); ++i)
        if (!leaving[i]) {
            if (kept != i) market[kept] = std::move(market[i]);
            ++kept;
        }
    market.resize(kept);
    // Names are gathered after the leavers are gone, and only when there are places to fill. A
    // market already at or above MARKET_SIZE is left as it is.
    if (market.size() < MARKET_SIZE) {
        int64_t floor = market_floor(state);
        std::unordered_set<std::string> taken = names_in_use(state);
        while (market.size() < MARKET_SIZE) market.push_back(gen_driver(taken, floor));
    }
}

}  // namespace kestavo::racing
