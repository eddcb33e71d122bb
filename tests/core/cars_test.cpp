/*
 * Covers the life of a car: rating, part prices and caps, building, refitting, scrapping, the
 * best-spec rebuild and race wear, and then some of the same calls made as JSON through a session.
 * Most operations take the game state with an index into s.cars and answer with an OpResult whose
 * message is compared word for word. Refused calls are checked against a copy of the state taken
 * beforehand, because a refusal must change nothing. The exception is a rebuild that scraps a car
 * first and then cannot pay, where the scrapping stands.
 */
#include "rules/cars.h"
#include "base/random.h"
#include "protocol/registry.h"
#include "protocol/session.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kestavo::racing {
namespace {

// A league as the set-up leaves it: Factory, Design Center and Wind Tunnel at 1.
GameState league(std::string team = "Apex Motor Racing Club") {
    GameState s;
    s.team.name = std::move(team);
    // These levels set the part caps used below: each cap is the facility's level plus one, so
    // engine, aero and chassis can reach 2 while longevity stays at 1.
    s.facilities = {{"factory", 1},    {"design", 1}, {"wind", 1},
                    {"durability", 0}, {"scout", 0},  {"commercial", 0}};
    return s;
}

// Part levels come first and wear is a percentage. The name is the same for every car built here,
// so a test that has to tell two cars apart renames one.
Car car(int64_t engine, int64_t aero, int64_t chassis, int64_t longevity = 1, double wear = 0.0) {
    Car c;
    c.name = "AMR-01";
    c.engine = engine;
    c.aero = aero;
    c.chassis = chassis;
    c.longevity = longevity;
    c.wear = wear;
    return c;
}

TEST(Cars, RatingsIgnoreLongevityAndWearScalesPace) {
    // The figures fit 40 + 7 x the sum of engine, aero and chassis: levels 3, 2 and 5 give 40 + 70
    // = 110. Longevity adds nothing.
    EXPECT_EQ(car_rating(car(1, 1, 1)), 61);
    EXPECT_EQ(car_rating(car(6, 6, 6)), 166);
    EXPECT_EQ(car_rating(car(6, 6, 6, 6)), 166);
    EXPECT_EQ(car_rating(car(3, 2, 5)), 110);
    // Full wear takes 22% off the rating, and a new car loses nothing.
    EXPECT_DOUBLE_EQ(effective_rating(car(6, 6, 6, 1, 100.0)), 166 * 0.78);
    EXPECT_DOUBLE_EQ(effective_rating(car(1, 1, 1)), 61.0);
    // Wear just short of 100 still lets a car race; reaching 100 is what rules it out.
    EXPECT_TRUE(car_usable(car(1, 1, 1, 1, 99.9)));
    EXPECT_FALSE(car_usable(car(1, 1, 1, 1, 100.0)));
}

TEST(Cars, PartCostsAndLimits) {
    GameState s;
    s.manager.trait = "Motivator";  // no cost effect
    // The prices follow 450,000 x (level + 1) squared, where level is the one being left: level 1
    // costs 450,000 x 4 = 1,800,000. No facilities are set, so there is no Factory discount
    // either.
    const int64_t undiscounted[] = {1800000, 4050000, 7200000, 11250000, 16200000};
    for (int64_t level = 1; level <= 5; ++level)
        EXPECT_EQ(part_upgrade_cost(s, level), undiscounted[level - 1]) << level;

    s = league();  // Factory 1, Balanced: x 0.96 x 0.95, whose double product lands just below
                   // 0.912
    EXPECT_EQ(part_upgrade_cost(s, 1), 1641599);
    s.manager.trait = "Engineer";
    s.staff["engineer"] = 10;  // -15%
    // 4,050,000 x 0.96 for the Factory x 0.85 for the staff leaves 0.88 for the trait, or
    // 2,908,224 before the same cut to whole dollars.
    EXPECT_EQ(part_upgrade_cost(s, 2), 2908223);

    s = league();
    EXPECT_EQ(part_max_level(s, "engine"), 2);
    EXPECT_EQ(part_max_level(s, "aero"), 2);
    EXPECT_EQ(part_max_level(s, "chassis"), 2);
    EXPECT_EQ(part_max_level(s, "longevity"), 1);
    s.facilities["design"] = 5;
    // A facility missing from the map has to count as level 0, not fail.
    s.facilities.erase("durability");
    EXPECT_EQ(part_max_level(s, "engine"), 6);
    EXPECT_EQ(part_max_level(s, "longevity"), 1);

    GameState best;
    best.manager.trait = "Motivator";
    for (const char* key : {"factory", "design", "wind", "durability"}) best.facilities[key] = 5;
    // Every part goes from 1 to 6, which costs 40,500,000 undiscounted. Factory 5 takes 20% off,
    // so four parts cost 4 x 32,400,000, and the car itself adds 1,800,000.
    EXPECT_EQ(rebuild_best_cost(best), 131400000);
    // Longevity cannot leave level 1 here, so only three parts are paid for.
    EXPECT_EQ(rebuild_best_cost(league()), 1800000 + 3 * 1641599);
}

TEST(Cars, NamesComeFromInitialsAndTheGarageCount) {
    GameState s = league();
    s.team.cash = 100000000;
    EXPECT_EQ(build_car(s), OpResult::good("AMR-01 built and ready"));
    EXPECT_EQ(build_car(s), OpResult::good("AMR-02 built and ready"));
    EXPECT_TRUE(scrap_car(s, 0).ok);
    EXPECT_EQ(build_car(s).message, "AMR-02 built and ready");  // the count decides, not a serial

    // Up to three words give an initial, spaces around the name are ignored, and an accented first
    // letter is raised to upper case as a whole character, not as a single byte.
    EXPECT_EQ(next_car_name(league("  zeta ")), "Z-01");
    EXPECT_EQ(next_car_name(league("\u00e9lan rapide racing team")), "\u00c9RR-01");
}

TEST(Cars, BuildRefusesAFullGarageEvenWithAWreck) {
    GameState s = league();
    // One dollar short of the 1,800,000 a new car costs.
    s.team.cash = 1799999;
    EXPECT_EQ(build_car(s), OpResult::fail("Not enough cash"));
    EXPECT_TRUE(s.cars.empty());
    s.cars = {car(1, 1, 1, 1, 100.0), car(1, 1, 1)};
    s.team.cash = 1000000000;
    GameState before = s;
    EXPECT_EQ(build_car(s), OpResult::fail("Garage full (2 cars max)"));
    // No car index is given, so nothing is scrapped to make room and the full garage stops the
    // rebuild.
    EXPECT_EQ(rebuild_best(s), OpResult::fail("Garage full (2 cars max)"));
    EXPECT_EQ(s, before);
}

TEST(Cars, UpgradePartNamesTheCappingFacility) {
    GameState s = league();
    // Engine and chassis already sit at their cap of 2 and aero has one level to go. The cash
    // below is exactly the price of that one step.
    s.cars = {car(2, 1, 2, 1, 100.0)};
    s.team.cash = 1641599;
    struct Refusal {
        std::size_t car;
        const char* part;
        const char* message;
    };
    // Going from chassis 2 to 3 would also cost more than the cash at hand, so the first message
    // shows that the cap is tested before the money.
    const Refusal refusals[] = {{0, "chassis", "Upgrade Factory first"},
                                {0, "engine", "Upgrade Design Center first"},
                                {0, "longevity", "Upgrade Durability Center first"},
                                {0, "wings", "No such part"},
                                {1, "aero", "No such car"}};
    for (const auto& r : refusals) {
        GameState before = s;
        EXPECT_EQ(upgrade_part(s, r.car, r.part), OpResult::fail(r.message)) << r.part;
        EXPECT_EQ(s, before);
    }
    // A written-off car can still be developed.
    EXPECT_EQ(upgrade_part(s, 0, "aero"), OpResult::good("AMR-01 AERO -> Lv2"));
    EXPECT_EQ(s.team.cash, 0);
    EXPECT_EQ(upgrade_part(s, 0, "aero"), OpResult::fail("Upgrade Wind Tunnel first"));
    // With the Factory cap raised to 3, the empty account becomes the reason for refusal.
    s.facilities["factory"] = 2;
    EXPECT_EQ(upgrade_part(s, 0, "chassis"), OpResult::fail("Not enough cash"));
}

TEST(Cars, RefitPricesRiseWithEachRefit) {
    GameState s = league();
    struct Case {
        double wear;
        int64_t services;
        int64_t cost;
    };
    // The costs fit 1,800,000 x wear x (0.55 + 0.40 for each earlier refit): half worn after one
    // refit is 900,000 x 0.95 = 855,000, and 5% worn after three is 90,000 x 1.75 = 157,500.
    const Case cases[] = {
        {0.0, 0, 0}, {50.0, 0, 495000}, {50.0, 1, 855000}, {100.0, 0, 990000}, {5.0, 3, 157500}};
    for (const auto& c : cases) {
        Car k = car(1, 1, 1, 1, c.wear);
        if (c.services) k.services = c.services;
        EXPECT_EQ(service_cost(s, k), c.cost) << c.wear << " " << c.services;
    }
}

TEST(Cars, ServiceCarChecksInOrder) {
    GameState s = league();
    // One car for each refusal. The wreck could not be paid for either, so its message shows that
    // being written off is tested before the price. The last car's refit is one dollar too dear.
    s.cars = {car(1, 1, 1, 1, 100.0), car(1, 1, 1, 1, 4.9), car(1, 1, 1, 1, 50.0)};
    s.team.cash = 494999;
    struct Refusal {
        std::size_t car;
        const char* message;
    };
    const Refusal refusals[] = {{3, "No such car"},
                                {0, "Written off \u2014 beyond repair. Scrap it."},
                                {1, "Barely a scratch \u2014 no service needed yet"},
                                {2, "Refit costs $495,000 \u2014 not enough cash"}};
    for (const auto& r : refusals) {
        GameState before = s;
        EXPECT_EQ(service_car(s, r.car), OpResult::fail(r.message));
        EXPECT_EQ(s, before);
    }
    s.team.cash = 495000;
    EXPECT_EQ(service_car(s, 2),
              OpResult::good("AMR-01 refit to 100% condition ($495,000, refit #1)"));
    EXPECT_EQ(s.team.cash, 0);
    EXPECT_EQ(s.cars[2].wear, 0.0);
    EXPECT_EQ(s.cars[2].services, 1);
    // Exactly 5% is enough wear for a refit, while 4.9% was turned away above.
    s.cars[1].wear = 5.0;
    s.team.cash = 90000;
    EXPECT_TRUE(service_car(s, 1).ok);
}

TEST(Cars, ScrapPaysSalvageAndCounts) {
    GameState s = league();
    s.cars = {car(1, 1, 1, 1, 100.0)};
    // Debt does not block a scrapping: -5 + 270,000 = 269,995.
    s.team.cash = -5;
    EXPECT_EQ(scrap_car(s, 1), OpResult::fail("No such car"));
    EXPECT_EQ(scrap_car(s, 0), OpResult::good("AMR-01 scrapped \u2014 $270,000 in salvage"));
    EXPECT_EQ(s.team.cash, 269995);
    EXPECT_EQ(s.cars_scrapped, 1);
    EXPECT_TRUE(s.cars.empty());
}

TEST(Cars, BestSpecRebuildScrapsFirstEvenWhenTheBuildFails) {
    GameState s = league();
    s.cars = {car(1, 1, 1, 1, 100.0), car(2, 2, 2)};
    s.cars[1].name = "AMR-02";
    s.team.cash = 1000;
    // Read before the call as the price to expect: 1,800,000 + 3 x 1,641,599 = 6,724,797.
    int64_t cost = rebuild_best_cost(s);
    // The refusal says what happened to the old car.
    EXPECT_EQ(rebuild_best(s, 0),
              OpResult::fail("AMR-01 scrapped \u2014 $270,000 in salvage, but the best-spec "
                             "build costs $6,724,797 \u2014 not enough cash"));
    EXPECT_EQ(cost, 6724797);
    ASSERT_EQ(s.cars.size(), 1u);
    EXPECT_EQ(s.cars[0].name, "AMR-02");
    // The result is a failure, yet the salvage has been paid in: 1,000 + 270,000. Callers must not
    // take a failed rebuild to mean an unchanged state.
    EXPECT_EQ(s.team.cash, 271000);
    EXPECT_EQ(s.cars_scrapped, 1);

    s.team.cash = cost;
    // No car has index 7, so nothing is scrapped and the new car takes the free place. Its name
    // repeats AMR-02 because one car is in the garage.
    EXPECT_EQ(rebuild_best(s, 7),
              OpResult::good("AMR-02 built to best spec \u2014 rating 82 ($6,724,797)"));
    ASSERT_EQ(s.cars.size(), 2u);
    EXPECT_EQ(s.cars[0].name, "AMR-02");  // the former second car now pairs with the first driver
    const Car& fresh = s.cars[1];
    EXPECT_EQ((std::array<int64_t, 4>{fresh.engine, fresh.aero, fresh.chassis, fresh.longevity}),
              (std::array<int64_t, 4>{2, 2, 2, 1}));
    EXPECT_EQ(fresh.wear, 0.0);
    EXPECT_EQ(s.team.cash, 0);
}

TEST(Cars, RaceWearIsRoundedCappedAndWritesOffOnce) {
    rng::seed(3);
    GameState s = league();
    for (int i = 0; i < 200; ++i) {
        Car c = car(1, 1, 1);
        EXPECT_FALSE(apply_race_wear(s, c));
        // Factory 1, longevity 1: a draw in [5.5, 9.5] x 0.94, rounded to a tenth.
        EXPECT_GE(c.wear, 5.1);
        EXPECT_LE(c.wear, 9.0);
        // Tenths have no exact binary form, so the check allows a tiny error instead of asking for
        // equality.
        EXPECT_NEAR(c.wear * 10, std::round(c.wear * 10), 1e-9);
    }
    Car c = car(1, 1, 1, 1, 99.9);
    EXPECT_TRUE(car_usable(c));
    // The return value reports the race that writes the car off, not the state of being written
    // off: the same call on the wreck answers false, so the event is announced once.
    EXPECT_TRUE(apply_race_wear(s, c));
    EXPECT_EQ(c.wear, 100.0);
    EXPECT_FALSE(apply_race_wear(s, c));
    EXPECT_EQ(c.wear, 100.0);

    // Factory 5 and longevity 6 cut the wear to 0.42 of the draw.
    s.facilities["factory"] = 5;
    for (int i = 0; i < 100; ++i) {
        Car tough = car(1, 1, 1, 6);
        apply_race_wear(s, tough);
        // 5.5 x 0.42 = 2.31 and 9.5 x 0.42 = 3.99, which round to 2.3 and 4.0.
        EXPECT_GE(tough.wear, 2.3);
        EXPECT_LE(tough.wear, 4.0);
    }
    EXPECT_FALSE(apply_race_wear(s, std::size_t{0}));  // no such car
}

TEST(Cars, KestavoSimRefusesBadCarIndexesWithAMessage) {
    Registry reg;
    register_all(reg);
    SimSession session(reg);
    session.state() = league();
    // The index arrives as a signed JSON number, and -1 has to be answered as a missing car
    // instead of being turned into a huge unsigned index.
    auto out =
        session.handle(Json{{"op", "call"}, {"name", "service_car"}, {"args", Json::array({-1})}});
    EXPECT_EQ(out, Json({{"ok", false}, {"message", "No such car"}}));
    out = session.handle(Json{{"op", "call"}, {"name", "scrap_car"}, {"args", Json::array({4})}});
    EXPECT_EQ(out["message"], "No such car");
    out = session.handle(Json{{"op", "call"}, {"name", "car_rating"}, {"args", Json::array({0})}});
    EXPECT_FALSE(out["ok"].get<bool>());
}

}  // namespace
}  // namespace kestavo::racing
