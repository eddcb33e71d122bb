/*
 * Pins down what a GameState pays and gets for facility upgrades and for the signature building.
 * The purchase tests set the cash and levels the rule reads, make the call, then compare the
 * returned OpResult, message included, with what is left in the same state. Where a refusal must
 * change nothing, a copy taken before the call is compared with the state after it. Cash often
 * sits exactly on a price or one below it, so the boundary itself is tested. The effect-line test
 * moves no money: it holds the text shown for a facility to the part levels that the car rules
 * really open.
 */
#include "rules/facilities.h"
#include "rules/cars.h"

#include <gtest/gtest.h>

#include <string>

namespace kestavo::racing {
namespace {

TEST(Facilities, UpgradeCostsBeforeAndAfterTheCooDiscount) {
    struct Case {
        int64_t level;
        const char* key;
        int64_t cost;
    };
    const Case cases[] = {
        {0, "factory", 1500000},       {1, "factory", 6000000},       {2, "wind", 13500000},
        {3, "scout", 24000000},        {4, "durability", 37500000},   {0, "commercial", 20000000},
        {1, "commercial", 60000000},   {2, "commercial", 160000000},  {3, "commercial", 400000000},
        {4, "commercial", 1000000000}, {9, "commercial", 1000000000}, {2, "", 13500000},
    };
    GameState s;
    for (const auto& c : cases) {
        EXPECT_EQ(facility_upgrade_cost(c.level, c.key), c.cost) << c.key << " " << c.level;
        EXPECT_EQ(facility_upgrade_cost(c.level, s, c.key), c.cost) << "no COO, no discount";
    }
    // Rating 60 earns 9% off, which is 60% of the 15% reached at rating 100.
    s.execs["coo"] = Executive{.name = "Ellis Vance", .rating = 60, .salary = 144000};
    EXPECT_EQ(facility_upgrade_cost(2, s, "design"), 12285000);  // 13.5M x 0.91
    s.execs["coo"].rating = 100;
    EXPECT_EQ(facility_upgrade_cost(2, s, "design"), 11475000);  // the 15% cap
}

TEST(Facilities, UpgradeFacilityChecksInOrderAndChangesNothingOnRefusal) {
    GameState s;
    s.facilities["factory"] = 1;
    s.facilities["design"] = 5;
    // One short of the factory's 6M step. It would not pay for design's step to level 5 either
    // (37.5M), so design's refusal also shows that the level is checked before the cash.
    s.team.cash = 5999999;

    struct Refusal {
        const char* key;
        const char* message;
    };
    const Refusal refusals[] = {{"design", "Already at max level"},
                                {"factory", "Not enough cash"},
                                {"garage", "No such facility"}};
    for (const auto& r : refusals) {
        GameState before = s;
        EXPECT_EQ(upgrade_facility(s, r.key), OpResult::fail(r.message)) << r.key;
        EXPECT_EQ(s, before);
    }

    s.team.cash = 6000000;
    EXPECT_EQ(upgrade_facility(s, "factory"), OpResult::good("Factory upgraded to Level 2"));
    EXPECT_EQ(s.team.cash, 0);
    EXPECT_EQ(s.facilities.at("factory"), 2);

    s.team.cash = 20000000;  // an absent facility counts as level 0
    EXPECT_EQ(upgrade_facility(s, "commercial"),
              OpResult::good("Commercial Suite upgraded to Level 1"));
    EXPECT_EQ(s.team.cash, 0);
}

// The schedule names the part level the next facility level opens (not one already open);
// at the top it names the last one as unlocked.
TEST(Facilities, EffectLineNamesWhatTheNextLevelUnlocks) {
    for (std::string_view part : CAR_PARTS) {
        const Facility* f = find_facility(part_facility(part));
        ASSERT_NE(f, nullptr) << part;
        for (int64_t level = 0; level <= MAX_FACILITY_LEVEL; ++level) {
            // Two states one level apart let part_max_level say what is open now and what opens
            // next, so the text is tested against the rule itself. At the top level the clamp
            // makes both states equal.
            GameState now, next;
            now.facilities[std::string(f->key)] = level;
            next.facilities[std::string(f->key)] = std::min(level + 1, MAX_FACILITY_LEVEL);
            const std::string line = facility_effect(*f, level);
            const std::string open = "Lv" + std::to_string(part_max_level(now, part));
            const std::string opens = "Lv" + std::to_string(part_max_level(next, part));
            if (level < MAX_FACILITY_LEVEL) {
                EXPECT_NE(line.find("Unlocks "), std::string::npos) << line;
                EXPECT_NE(line.find(opens), std::string::npos) << line;
                EXPECT_EQ(line.find(open), std::string::npos) << line;
            } else {
                EXPECT_NE(line.find(open + " unlocked"), std::string::npos) << line;
            }
        }
    }
}

TEST(Signature, CommissioningChecksCashNameAndConcept) {
    GameState s;
    s.team.name = "Apex";
    s.team.cash = 49999999;
    EXPECT_EQ(build_signature(s, "museum", ""), OpResult::fail("Not enough cash"));
    EXPECT_TRUE(s.signature.empty());
    // Cash is still one short here, so this answer shows that the concept is checked before the
    // cash.
    EXPECT_EQ(build_signature(s, "castle", "Keep"), OpResult::fail("Unknown concept"));

    s.team.cash = 50000000;
    s.popularity = 40.0;
    // A name made only of blanks counts as no name, and the building takes its concept's default.
    EXPECT_EQ(build_signature(s, "museum", "   "),
              OpResult::good("Team Museum opens \u00b7 popularity +3.0"));
    EXPECT_EQ(s.team.cash, 0);
    EXPECT_DOUBLE_EQ(s.popularity, 43.0);
    EXPECT_EQ(s.signature.key, "museum");
    EXPECT_EQ(s.signature.name, "Team Museum");
    EXPECT_EQ(s.signature.level, 1);
    ASSERT_FALSE(s.news.empty());
    EXPECT_EQ(s.news.front(), "Apex unveils Team Museum \u2014 fans flock to the campus");

    // With ample cash, the standing building is the one reason left to refuse.
    s.team.cash = 1000000000;
    GameState before = s;
    EXPECT_EQ(build_signature(s, "arena", "Dome"),
              OpResult::fail("Your signature building already stands"));
    EXPECT_EQ(s, before);
}

TEST(Signature, UpgradesClimbTiersUpToFiveAndPopularityStopsAt99) {
    GameState s;
    EXPECT_EQ(signature_cost(s), 50000000);
    EXPECT_EQ(upgrade_signature(s), OpResult::fail("Commission a signature building first"));

    // 50M to build plus 90M, 160M, 300M and 550M for the four upgrades.
    s.team.cash = 1150000000;  // every step, exactly
    s.popularity = 10.0;
    EXPECT_EQ(build_signature(s, "skylounge", "  The Deck "),
              OpResult::good("The Deck opens \u00b7 popularity +4.0"));
    struct Step {
        int64_t cost;
        const char* message;
        const char* news;
    };
    // The popularity gain starts at the concept's own figure, 4.0 here, and grows by 1.2 with each
    // level: 4.0, 5.2, 6.4, 7.6, 8.8.
    const Step steps[] = {
        {90000000, "The Deck L2 \u00b7 PLAZA & FLAGS \u00b7 pop +5.2",
         "The Deck adds its plaza & flags"},
        {160000000, "The Deck L3 \u00b7 MARQUEE SIGN \u00b7 pop +6.4",
         "The Deck adds its marquee sign"},
        {300000000, "The Deck L4 \u00b7 LIGHT BEACONS \u00b7 pop +7.6",
         "The Deck adds its light beacons"},
        {550000000, "The Deck L5 \u00b7 GOLD CROWN \u00b7 pop +8.8",
         "The Deck adds its gold crown"},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(signature_cost(s), step.cost);
        int64_t cash = s.team.cash;
        EXPECT_EQ(upgrade_signature(s), OpResult::good(step.message));
        EXPECT_EQ(cash - s.team.cash, step.cost);
        EXPECT_EQ(s.news.front(), std::string(step.news) + " \u2014 the campus crowd swells");
    }
    EXPECT_EQ(s.team.cash, 0);
    EXPECT_NEAR(s.popularity, 10.0 + 4.0 + 5.2 + 6.4 + 7.6 + 8.8, 1e-9);
    // At level 5 the quoted cost stays at the last step's price, so a price alone does not mean an
    // upgrade is available.
    EXPECT_EQ(signature_cost(s), 550000000);
    s.team.cash = 2000000000;
    GameState before = s;
    EXPECT_EQ(upgrade_signature(s), OpResult::fail("Already at max level"));
    EXPECT_EQ(s, before);

    GameState crowd;
    crowd.team.cash = 50000000;
    crowd.popularity = 98.0;
    EXPECT_TRUE(build_signature(crowd, "arena", "Dome").ok);
    EXPECT_DOUBLE_EQ(crowd.popularity, 99.0);
}

}  // namespace
}  // namespace kestavo::racing
