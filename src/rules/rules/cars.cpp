/*
 * Holds the rules for race cars: names and numbers, ratings, part upgrades, wear, refits,
 * scrapping and building. Ratings and prices are worked out on each call from the stored part
 * levels, wear and facility levels, so there is no cached figure to refresh. Paid operations
 * finish their other checks, then call team.spend, and only change or add a car once it succeeds.
 * Races add wear, a refit clears it, and at 100 a car can no longer be refitted, only scrapped or
 * replaced. Cars are addressed by their place in state.cars, so scrapping one shifts those behind
 * it and makes held indexes stale.
 */
#include "rules/cars.h"

#include "base/money_text.h"
#include "base/random.h"
#include "base/text_util.h"
#include "rules/facilities.h"
#include "rules/sim_math.h"
#include "rules/staff.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kestavo::racing {

namespace {

// The first character of `word` (a whole UTF-8 sequence), upper-cased where Latin-1 has a capital.
std::string initial(std::string_view word) {
    // The word must not be empty; next_car_name only passes words of at least one character.
    unsigned char c = static_cast<unsigned char>(word[0]);
    if (c < 0x80) return std::string(1, ascii_upper(word[0]));
    // The min keeps a sequence cut off at the end of the word from counting bytes that are not
    // there.
    const std::size_t len = std::min(utf8::sequence_length(c), word.size());
    std::string out(word.substr(0, len));
    // Lead byte C3 covers U+00C0 to U+00FF, where a small letter sits 0x20 above its capital: é
    // (C3 A9) becomes É (C3 89). B7 is the division sign and BF is ÿ, whose capital lies outside
    // Latin-1, so both stay.
    if (len == 2 && c == 0xC3) {
        unsigned char d = static_cast<unsigned char>(out[1]);
        if (d >= 0xA0 && d <= 0xBE && d != 0xB7)
            out[1] = static_cast<char>(d - 0x20);  // à..þ -> À..Þ
    }
    return out;
}

// The value rounded to one decimal place the way a correctly rounded decimal print does.
double round1(double v) {
    // Going through text avoids the error of scaling by ten: 7.25 prints as 7.2 under
    // ties-to-even, where std::round on 72.5 would lead to 7.3.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return std::strtod(buf, nullptr);
}

// A multiplier on upgrade prices, so lower is cheaper; any other trait pays in full.
double trait_cost_factor(const GameState& state) {
    const std::string& trait = state.manager.trait;
    if (trait == "Engineer") return 0.88;
    if (trait == "Balanced") return 0.95;
    return 1.0;
}

// Points into the car itself so that upgrade_part can raise the level in place. The names must
// match those in part_level; an unknown one gives null.
int64_t* part_field(Car& car, std::string_view part) {
    if (part == "engine") return &car.engine;
    if (part == "aero") return &car.aero;
    if (part == "chassis") return &car.chassis;
    if (part == "longevity") return &car.longevity;
    return nullptr;
}

// The caller must have checked the index. Salvage is a fixed share of the build cost, whatever the
// car's levels or wear.
OpResult do_scrap(GameState& state, std::size_t car) {
    // Copied before the erase, which destroys or overwrites the car that owns the name.
    std::string name = state.cars[car].name;
    state.cars.erase(state.cars.begin() + static_cast<std::ptrdiff_t>(car));
    int64_t salvage = trunc_money(static_cast<double>(CAR_BUILD_COST) * SCRAP_SALVAGE);
    state.team.earn(salvage);
    state.cars_scrapped = sat_add(state.cars_scrapped, 1);
    return OpResult::good(name + " scrapped \u2014 " + money(salvage) + " in salvage");
}

}  // namespace

const PartInfo* find_part(std::string_view part) {
    for (const auto& p : PART_INFO)
        if (p.part == part) return &p;
    return nullptr;
}

std::string_view part_facility(std::string_view part) {
    const PartInfo* p = find_part(part);
    return p ? p->facility : std::string_view{};
}

// A palette name takes precedence over the part's own rgb, which remains the fallback when the
// palette has no such colour.
Color part_color(std::string_view part) {
    const PartInfo* p = find_part(part);
    if (!p) return {};
    if (p->palette.empty()) return p->rgb;
    return palette_color(p->palette).value_or(p->rgb);
}

int64_t part_level(const Car& car, std::string_view part) {
    if (part == "engine") return car.engine;
    if (part == "aero") return car.aero;
    if (part == "chassis") return car.chassis;
    if (part == "longevity") return car.longevity;
    return 0;
}

// Levels 3, 2 and 1 give 40 + 7 * 6 = 82. Longevity adds nothing here; it only slows wear.
int64_t car_rating(const Car& car) {
    return sat_add(40, sat_mul(7, sat_add(sat_add(car.engine, car.aero), car.chassis)));
}

int64_t car_longevity(const Car& car) {
    return car.longevity;
}

// A part may stand one level above its facility, up to MAX_PART_LEVEL: facility level 3 allows
// part level 4 if that cap permits.
int64_t part_max_level(const GameState& state, std::string_view part) {
    return std::min<int64_t>(MAX_PART_LEVEL,
                             sat_add(1, facility_level(state, part_facility(part))));
}

// Prices the step from `level` to the next, growing with the square of the level reached. From
// level 2 the base is 9 * PART_STEP_COST; a level 5 factory (0.8) and an Engineer (0.88) bring
// that to 6.336 times PART_STEP_COST, before any staff discount.
int64_t part_upgrade_cost(const GameState& state, int64_t level) {
    double discount = 1.0 - 0.04 * static_cast<double>(facility_level(state, "factory"));
    discount = discount * (1.0 - staff::upgrade_discount(state));
    discount = discount * trait_cost_factor(state);
    double step = static_cast<double>(level + 1);
    return trunc_money(step * step * static_cast<double>(PART_STEP_COST) * discount);
}

double car_wear(const Car& car) {
    return car.wear;
}

bool car_usable(const Car& car) {
    return car_wear(car) < 100.0;
}

double effective_rating(const Car& car) {
    return static_cast<double>(car_rating(car)) * (1.0 - WEAR_PACE_PENALTY * car_wear(car));
}

namespace {
// Needs num to be set. A stored number outside the range is pulled to its nearest end, so 120
// reads as 99.
int64_t own_number(const Car& car) {
    return std::clamp<int64_t>(*car.num, 1, 99);
}
}  // namespace

// Gives a stored number or works one out without storing it; 0 means no such car.
int64_t car_number(const GameState& state, std::size_t index) {
    if (index >= state.cars.size()) return 0;
    const Car& car = state.cars[index];
    if (car.num) return own_number(car);
    // The team-mate's number: its own, or, when neither car has one, the first car takes the
    // lowest free number and the second the next.
    int64_t mate = 0;
    // Stops at the first other car, as a garage holds two. The recursion only goes to a lower
    // index, so two unnumbered cars cannot call each other forever: the first gets 1, the second
    // 2.
    for (std::size_t j = 0; j < state.cars.size(); ++j) {
        if (j == index) continue;
        if (state.cars[j].num)
            mate = own_number(state.cars[j]);
        else if (j < index)
            mate = car_number(state, j);
        break;
    }
    for (int64_t n = 1; n <= 99; ++n)
        if (n != mate) return n;
    return 1;
}

// Returns the next number up or down that the team-mate does not have, leaving the car unchanged.
// Only the sign of delta counts, and 0 steps up.
int64_t step_car_number(const GameState& state, std::size_t index, int delta) {
    if (index >= state.cars.size()) return 0;
    int64_t mate = 0;
    for (std::size_t j = 0; j < state.cars.size(); ++j)
        if (j != index) {
            mate = car_number(state, j);
            break;
        }
    int64_t n = car_number(state, index);
    const int64_t step = delta < 0 ? -1 : 1;
    // One number at most is taken, so a second step always clears it.
    for (int tries = 0; tries < 2; ++tries) {
        // Wraps within 1 to 99: down from 1 gives 98 % 99 + 1 = 99, up from 99 gives 198 % 99 + 1
        // = 1. Adding 99 keeps the remainder from going negative.
        n = (n - 1 + step + 99) % 99 + 1;
        if (n != mate) break;
    }
    return n;
}

int64_t shown_rating(const Car& car) {
    const int64_t rating = car_rating(car);
    const double eff = effective_rating(car);
    return eff < static_cast<double>(rating) - 0.5 ? static_cast<int64_t>(std::nearbyint(eff))
                                                   : rating;
}

int64_t service_cost(const GameState&, const Car& car) {
    double wear = car_wear(car);
    // Written as a negation so that a NaN wear also costs nothing.
    if (!(wear > 0.0)) return 0;
    // Every earlier refit adds 0.4 to the factor: at wear 50 with one refit behind it, the price
    // is 0.5 * 0.95 = 0.475 of the build cost.
    double services = static_cast<double>(car.services.value_or(0));
    return trunc_money(static_cast<double>(CAR_BUILD_COST) * (wear / 100.0) *
                       (0.55 + 0.4 * services));
}

// The bare car plus each upgrade from level 1 to the cap, priced as upgrade_part would. A cap of 3
// adds the steps from levels 1 and 2.
int64_t rebuild_best_cost(const GameState& state) {
    int64_t total = CAR_BUILD_COST;
    for (std::string_view part : CAR_PARTS)
        for (int64_t lv = 1; lv < part_max_level(state, part); ++lv)
            total = sat_add(total, part_upgrade_cost(state, lv));
    return total;
}

// Initials of up to three words, then the garage size plus one: "Red River Racing" with one car
// gives "RRR-02". It must run before the new car is added, and a blank team name gives just "-01".
std::string next_car_name(const GameState& state) {
    std::string initials;
    std::string_view name = state.team.name;
    int words = 0;
    std::size_t i = 0;
    while (i < name.size() && words < 3) {
        while (i < name.size() && is_space(name[i])) ++i;
        if (i >= name.size()) break;
        std::size_t start = i;
        while (i < name.size() && !is_space(name[i])) ++i;
        initials += initial(name.substr(start, i - start));
        ++words;
    }
    char num[32];
    std::snprintf(num, sizeof num, "%02zu", state.cars.size() + 1);
    return initials + "-" + num;
}

OpResult build_car(GameState& state) {
    if (state.cars.size() >= MAX_CARS) return OpResult::fail("Garage full (2 cars max)");
    if (!state.team.spend(CAR_BUILD_COST)) return OpResult::fail("Not enough cash");
    Car car;
    car.name = next_car_name(state);
    state.cars.push_back(car);
    return OpResult::good(car.name + " built and ready");
}

OpResult upgrade_part(GameState& state, std::size_t car, std::string_view part) {
    if (car >= state.cars.size()) return OpResult::fail("No such car");
    Car& c = state.cars[car];
    int64_t* level = part_field(c, part);
    if (!level) return OpResult::fail("No such part");
    // Tested before any money moves, so a capped part costs nothing.
    if (*level >= part_max_level(state, part)) {
        const Facility* f = find_facility(part_facility(part));
        return OpResult::fail("Upgrade " + std::string(f ? f->name : "") + " first");
    }
    int64_t cost = part_upgrade_cost(state, *level);
    if (!state.team.spend(cost)) return OpResult::fail("Not enough cash");
    *level += 1;
    return OpResult::good(c.name + " " + ascii_upper(part) + " -> Lv" + std::to_string(*level));
}

OpResult service_car(GameState& state, std::size_t car) {
    if (car >= state.cars.size()) return OpResult::fail("No such car");
    Car& c = state.cars[car];
    if (!car_usable(c)) return OpResult::fail("Written off \u2014 beyond repair. Scrap it.");
    if (car_wear(c) < SERVICE_MIN_WEAR)
        return OpResult::fail("Barely a scratch \u2014 no service needed yet");
    // Priced before wear and the refit count change, since both feed the price.
    int64_t cost = service_cost(state, c);
    if (!state.team.spend(cost))
        return OpResult::fail("Refit costs " + money(cost) + " \u2014 not enough cash");
    c.wear = 0.0;
    c.services = c.services.value_or(0) + 1;
    return OpResult::good(c.name + " refit to 100% condition (" + money(cost) + ", refit #" +
                          std::to_string(*c.services) + ")");
}

OpResult scrap_car(GameState& state, std::size_t car) {
    if (car >= state.cars.size()) return OpResult::fail("No such car");
    return do_scrap(state, car);
}

OpResult rebuild_best(GameState& state, std::optional<std::size_t> old_car) {
    // The old car goes first and stays gone even when the build is then refused.
    std::optional<OpResult> scrapped;
    // Scrapping first frees the place, and the salvage can help pay for the new car. An index out
    // of range is ignored and simply builds another car.
    if (old_car && *old_car < state.cars.size()) scrapped = do_scrap(state, *old_car);
    if (state.cars.size() >= MAX_CARS) return OpResult::fail("Garage full (2 cars max)");
    int64_t cost = rebuild_best_cost(state);
    if (!state.team.spend(cost)) {
        // The player must learn the car is gone, not only that the new one was too dear.
        if (scrapped)
            return OpResult::fail(scrapped->message + ", but the best-spec build costs " +
                                  money(cost) + " \u2014 not enough cash");
        return OpResult::fail("Best-spec build costs " + money(cost));
    }
    // The levels are the same caps that rebuild_best_cost charged for, and nothing in between
    // alters the facilities.
    Car car;
    car.name = next_car_name(state);
    car.engine = part_max_level(state, "engine");
    car.aero = part_max_level(state, "aero");
    car.chassis = part_max_level(state, "chassis");
    car.longevity = part_max_level(state, "longevity");
    state.cars.push_back(car);
    return OpResult::good(car.name + " built to best spec \u2014 rating " +
                          std::to_string(car_rating(car)) + " (" + money(cost) + ")");
}

// Adds one race's wear and returns true only for the race that writes the car off, not for later
// ones. With factory level 5 and longevity 3, a draw of 7.5 becomes 7.5 * 0.7 * 0.84 = 4.41, so
// wear of 20.0 goes to 24.4.
bool apply_race_wear(const GameState& state, Car& car) {
    double add = rng::uniform(5.5, 9.5) *
                 (1.0 - 0.06 * static_cast<double>(facility_level(state, "factory"))) *
                 (1.0 - 0.08 * static_cast<double>(car_longevity(car) - 1));
    double old = car_wear(car);
    // The cap makes a write-off exactly 100, the value car_usable tests against.
    double next = std::min(100.0, round1(old + add));
    car.wear = next;
    return old < 100.0 && next >= 100.0;
}

// Same by garage index; false also covers an index with no car.
bool apply_race_wear(GameState& state, std::size_t car) {
    if (car >= state.cars.size()) return false;
    return apply_race_wear(static_cast<const GameState&>(state), state.cars[car]);
}

}  // namespace kestavo::racing
