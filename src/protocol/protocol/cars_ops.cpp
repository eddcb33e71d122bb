/*
 * Exposes the garage rules as calls that name a car by its position in the state's car list.
 * Handlers check the argument count, read the arguments, then hand over to a rules function.
 * Building, upgrading, servicing, scrapping and rebuilding reply through answer(), while race wear
 * and the plain queries wrap a value with answer_result(). A position is checked against the
 * garage as it stands at that call, so one remembered from before the list changed may mean
 * another car.
 */
#include "protocol/op_args.h"
#include "protocol/ops.h"
#include "rules/cars.h"

namespace kestavo::racing {

namespace {

// A part is upgraded from level 1 up to MAX_PART_LEVEL.
constexpr IntRange PART_LEVEL{0, MAX_PART_LEVEL};

// arg_index throws before the subscript is evaluated, so an empty garage refuses any index and a
// garage of two accepts 0 and 1. The reference points into s.cars and must not be kept past a
// change to that list; the queries below use it at once.
const Car& car_arg(const GameState& s, const Json& a, std::size_t i) {
    return s.cars[arg_index(a, i, "car", s.cars.size())];
}

}  // namespace

void register_cars_ops(Registry& r) {
    r.add(
        "build_car",
        [](GameState& s, const Json& a) {
            max_args(a, 0);
            return answer(build_car(s));
        },
        "build_car()");
    r.add(
        "upgrade_part",
        [](GameState& s, const Json& a) {
            max_args(a, 2);
            // C++ leaves the order of evaluating these arguments open, so when both car and part
            // are wrong, which error is reported is not fixed. Here the part need only be text;
            // its name goes to upgrade_part as given.
            return answer(upgrade_part(s, arg_record(a, 0, "car"), arg_str(a, 1, "part")));
        },
        "upgrade_part(car, part)");
    r.add(
        "service_car",
        [](GameState& s, const Json& a) {
            max_args(a, 1);
            return answer(service_car(s, arg_record(a, 0, "car")));
        },
        "service_car(car)");
    r.add(
        "scrap_car",
        [](GameState& s, const Json& a) {
            max_args(a, 1);
            return answer(scrap_car(s, arg_record(a, 0, "car")));
        },
        "scrap_car(car)");
    r.add(
        "rebuild_best",
        [](GameState& s, const Json& a) {
            max_args(a, 1);
            // An old car that is not in the garage is an error, not a plain build.
            std::optional<std::size_t> old;
            // Omitted or null leaves `old` empty, which is how rebuild_best is told that no car
            // was named. With three cars, 2 is passed on and 3 throws before anything is built.
            if (has_arg(a, 0)) old = arg_index(a, 0, "old_car", s.cars.size());
            return answer(rebuild_best(s, old));
        },
        "rebuild_best(old_car?)");
    r.add(
        "apply_race_wear",
        [](GameState& s, const Json& a) {
            max_args(a, 1);
            // Checking the index first means a bad one is refused before any wear is applied. The
            // rules function takes the position, not a reference, together with the state it may
            // change.
            std::size_t i = arg_index(a, 0, "car", s.cars.size());
            return answer_result(apply_race_wear(s, i));
        },
        "apply_race_wear(car) -> written off by this race");

    r.add(
        "car_rating",
        [](GameState& s, const Json& a) {
            max_args(a, 1);
            // This query and the next four pass the car alone, so their handlers use the state
            // just to look the car up.
            return answer_result(car_rating(car_arg(s, a, 0)));
        },
        "car_rating(car)");
    r.add(
        "car_longevity",
        [](GameState& s, const Json& a) {
            max_args(a, 1);
            return answer_result(car_longevity(car_arg(s, a, 0)));
        },
        "car_longevity(car)");
    r.add(
        "car_wear",
        [](GameState& s, const Json& a) {
            max_args(a, 1);
            return answer_result(car_wear(car_arg(s, a, 0)));
        },
        "car_wear(car)");
    r.add(
        "car_usable",
        [](GameState& s, const Json& a) {
            max_args(a, 1);
            return answer_result(car_usable(car_arg(s, a, 0)));
        },
        "car_usable(car)");
    r.add(
        "effective_rating",
        [](GameState& s, const Json& a) {
            max_args(a, 1);
            return answer_result(effective_rating(car_arg(s, a, 0)));
        },
        "effective_rating(car)");
    r.add(
        "service_cost",
        [](GameState& s, const Json& a) {
            max_args(a, 1);
            // The state goes along with the car, unlike in the queries above; the car is an
            // element of that same state.
            return answer_result(service_cost(s, car_arg(s, a, 0)));
        },
        "service_cost(car)");
    r.add(
        "part_max_level",
        [](GameState& s, const Json& a) {
            max_args(a, 1);
            // A part name is checked for being text and nothing more before it goes to the rules.
            return answer_result(part_max_level(s, arg_str(a, 0, "part")));
        },
        "part_max_level(part)");
    r.add(
        "part_upgrade_cost",
        [](GameState& s, const Json& a) {
            max_args(a, 1);
            // The level comes from the caller rather than from a car, so it is bounded here: 0 and
            // MAX_PART_LEVEL both pass, and one above the maximum throws.
            return answer_result(part_upgrade_cost(s, arg_int(a, 0, "level", PART_LEVEL)));
        },
        "part_upgrade_cost(level)");
    r.add(
        "rebuild_best_cost",
        [](GameState& s, const Json& a) {
            max_args(a, 0);
            // Takes no car, although rebuild_best itself may be given an old one.
            return answer_result(rebuild_best_cost(s));
        },
        "rebuild_best_cost()");
}

}  // namespace kestavo::racing
