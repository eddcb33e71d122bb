/*
 * Reads the campus tables and raises the player's facilities and signature building through their
 * levels. An upgrade finds its table row or record, reads the current level, prices the step and
 * takes the money through `team.spend`; only then is the new level written, so a refused upgrade
 * leaves the level as it was. Facility levels sit in `state.facilities` under the table's key. The
 * single signature building sits in `state.signature`, whose emptiness decides whether building or
 * upgrading is allowed, and its steps also lift popularity and post news.
 */
#include "rules/facilities.h"

#include "base/money_text.h"
#include "base/text_util.h"
#include "record/news.h"
#include "rules/cars.h"
#include "rules/sim_math.h"
#include "rules/staff.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace kestavo::racing {

namespace {}  // namespace

const Facility* find_facility(std::string_view key) {
    for (const auto& f : FACILITIES)
        if (f.key == key) return &f;
    return nullptr;
}

const SignatureType* find_signature_type(std::string_view key) {
    for (const auto& t : SIGNATURE_TYPES)
        if (t.key == key) return &t;
    return nullptr;
}

int64_t facility_level(const GameState& state, std::string_view key) {
    return state.facilities.get(key, 0);
}

Color facility_color(const Facility& facility) {
    if (facility.palette.empty()) return facility.rgb;
    return palette_color(facility.palette).value_or(facility.rgb);
}

std::string facility_effect(const Facility& facility, int64_t level) {
    if (level >= MAX_FACILITY_LEVEL) return std::string(facility.maxed);
    // Level L opens parts up to 1 + L, so the next one opens 2 + L.
    const int64_t unlocks = std::min<int64_t>(std::max<int64_t>(level, 0) + 2, MAX_PART_LEVEL);
    // Fills only the first "{n}"; the Scouting Office and Commercial Suite lines hold none and
    // come back as written. Level 2 puts in min(4, MAX_PART_LEVEL).
    std::string text(facility.effect);
    if (auto at = text.find("{n}"); at != std::string::npos)
        text.replace(at, 3, std::to_string(unlocks));
    return text;
}

int64_t facility_upgrade_cost(int64_t level, std::string_view key) {
    level = std::clamp<int64_t>(level, 0, 1000000);  // odd saves must not overflow the square
    // The level is the index of the step's price, so anything past 4 repeats the last price
    // instead of reading beyond the table.
    if (key == "commercial")
        return COMMERCIAL_COSTS[static_cast<std::size_t>(std::clamp<int64_t>(level, 0, 4))];
    // Level 0 costs 1 x 1,500,000 and level 4 costs 25 x 1,500,000 = 37,500,000. At the clamp's
    // upper end the product is about 1.5e18, still within an int64.
    return (level + 1) * (level + 1) * FACILITY_STEP_COST;
}

int64_t facility_upgrade_cost(int64_t level, const GameState& state, std::string_view key) {
    double cost = static_cast<double>(facility_upgrade_cost(level, key));
    // The discount is a fraction of the list price: 0.25 would bring the first ordinary step from
    // 1,500,000 to 1,125,000.
    return trunc_money(cost * (1.0 - staff::facility_discount(state)));
}

OpResult upgrade_facility(GameState& state, std::string_view key) {
    const Facility* f = find_facility(key);
    if (!f) return OpResult::fail("No such facility");
    int64_t level = facility_level(state, key);
    if (level >= MAX_FACILITY_LEVEL) return OpResult::fail("Already at max level");
    int64_t cost = facility_upgrade_cost(level, state, key);
    // Paying is the last test, so an unknown key or a facility at the top is turned away before
    // any charge.
    if (!state.team.spend(cost)) return OpResult::fail("Not enough cash");
    state.facilities[f->key] = level + 1;
    return OpResult::good(std::string(f->name) + " upgraded to Level " + std::to_string(level + 1));
}

double signature_pop_gain(std::string_view key, int64_t level) {
    const SignatureType* t = find_signature_type(key);
    // Level 1 gives the concept's own figure; a museum reaching level 3 gives 3.0 + 2 x 1.2 = 5.4.
    // An unknown key counts only the level part.
    return (t ? t->pop : 0.0) + static_cast<double>(level - 1) * 1.2;
}

int64_t signature_level(const GameState& state) {
    if (state.signature.empty()) return 0;
    return state.signature.level.value_or(1);
}

int64_t signature_cost(const GameState& state) {
    // Indexed by the level already held: with no building that is 0, the price of commissioning,
    // and at level 4 it is the 550,000,000 step to level 5.
    return SIGNATURE_COSTS[static_cast<std::size_t>(
        std::clamp<int64_t>(signature_level(state), 0, 4))];
}

OpResult build_signature(GameState& state, std::string_view key, std::string_view name) {
    if (!state.signature.empty()) return OpResult::fail("Your signature building already stands");
    const SignatureType* t = find_signature_type(key);
    if (!t) return OpResult::fail("Unknown concept");
    if (!state.team.spend(SIGNATURE_COSTS[0])) return OpResult::fail("Not enough cash");
    // Trimmed before the test, so a name made of spaces also falls back to the concept's name.
    std::string title = trim(name);
    if (title.empty()) title = std::string(t->name);
    state.signature = Signature{};
    state.signature.key = std::string(t->key);
    state.signature.name = title;
    state.signature.level = 1;
    double gain = signature_pop_gain(key, 1);
    // Popularity stops at 99: from 97.0, a Sky Lounge's 4.0 brings it to 99.0.
    state.popularity = std::min(99.0, state.popularity + gain);
    push_news(state, state.team.name + " unveils " + title + " \u2014 fans flock to the campus");
    return OpResult::good(title + " opens \u00B7 popularity +" + fixed(gain, 1));
}

OpResult upgrade_signature(GameState& state) {
    if (state.signature.empty()) return OpResult::fail("Commission a signature building first");
    int64_t level = signature_level(state);
    if (level >= MAX_FACILITY_LEVEL) return OpResult::fail("Already at max level");
    // The old level indexes both the price and the tier of the level being reached: from level 1,
    // step 1 costs 90,000,000 and adds "PLAZA & FLAGS". The test above keeps it at 4 or less, and
    // a negative level is held at 0.
    std::size_t step = static_cast<std::size_t>(std::max<int64_t>(level, 0));
    if (!state.team.spend(SIGNATURE_COSTS[step])) return OpResult::fail("Not enough cash");
    std::string key = state.signature.key.value_or("");
    state.signature.level = level + 1;
    // The gain is that of the new level in full, not the difference from the last one: a museum
    // going to level 2 adds 4.2 on top of the 3.0 it opened with.
    double gain = signature_pop_gain(key, level + 1);
    state.popularity = std::min(99.0, state.popularity + gain);
    std::string_view tier = SIGNATURE_TIERS[step];
    std::string title = state.signature.name.value_or("");
    push_news(state, title + " adds its " + ascii_lower(tier) + " \u2014 the campus crowd swells");
    return OpResult::good(title + " L" + std::to_string(level + 1) + " \u00B7 " +
                          std::string(tier) + " \u00B7 pop +" + fixed(gain, 1));
}

}  // namespace kestavo::racing
