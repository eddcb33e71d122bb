// A career is completed once, where it comes into play; after that every operation and every
// week leaves it complete, so a second normalise never has anything left to do.

#include "rules/normalise.h"
#include "base/random.h"
#include "protocol/registry.h"
#include "protocol/session.h"
#include "record/json_io.h"
#include "record/new_career.h"
#include "record/save.h"
#include "rules/cars.h"
#include "rules/catalogue.h"
#include "rules/drivers.h"
#include "rules/facilities.h"
#include "rules/giving.h"
#include "rules/hiring.h"
#include "rules/listing.h"
#include "rules/motors.h"
#include "rules/play.h"
#include "rules/property.h"
#include "rules/staff.h"
#include "rules/stocks.h"
#include "rules/tables/cities.h"
#include "rules/ventures.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kestavo {
namespace {
namespace fs = std::filesystem;

// Two states count as equal here when their save texts match, so a difference shows only if it
// reaches the save. The second argument is the same on both sides and cannot cause one.
std::string text(const GameState& s) {
    return save_file_text(s, "x");
}

// Empty when a second normalise would change nothing; otherwise the changed save text.
std::string left_to_do(const GameState& s) {
    // The check works on a copy. Normalising `s` itself would complete the career under test and
    // hide what the next step leaves undone.
    GameState again = s;
    economy::normalise(again);
    const std::string before = text(s), after = text(again);
    // Returning the changed text rather than a bool lets a failed comparison with "" print what
    // normalise altered.
    return before == after ? std::string() : after;
}

GameState fresh(uint64_t seed) {
    // Seeding comes first, so the career and the picks a test makes afterwards from the same
    // generator repeat from run to run.
    rng::seed(seed);
    GameState s = *new_career("Apex Racing", "Ada", "Balanced", "bronze", 0, "shield");
    economy::normalise(s);
    return s;
}

// An index below n, or 0 for an empty list. Moves that hand the index straight to a rule then
// leave the refusal to that rule; moves that index a list themselves must test for empty first.
std::size_t pick(std::size_t n) {
    return n == 0 ? 0 : rng::index(n);
}

// Everything a player can do between presses, aimed at random targets; refusals are fine.
struct Move {
    const char* name;
    // Returns nothing, so the result of the rule is dropped and a refused move still counts as a
    // step.
    std::function<void(GameState&)> run;
};

const std::vector<Move>& moves() {
    using namespace economy;
    // Built once, on the first call. Literal bounds such as pick(6) for FACILITIES or pick(5) for
    // DEPARTMENTS must not exceed the length of their tables, because the result indexes them
    // directly.
    static const std::vector<Move> table = {
        {"build car", [](GameState& s) { racing::build_car(s); }},
        {"scrap car", [](GameState& s) { racing::scrap_car(s, pick(s.cars.size())); }},
        {"service car", [](GameState& s) { racing::service_car(s, pick(s.cars.size())); }},
        {"hire driver", [](GameState& s) { racing::hire_driver(s, pick(s.driver_market.size())); }},
        {"release driver", [](GameState& s) { racing::release_driver(s, pick(s.drivers.size())); }},
        {"renew driver", [](GameState& s) { racing::renew_driver(s, pick(s.drivers.size())); }},
        {"train driver", [](GameState& s) { racing::train_driver(s, pick(s.drivers.size())); }},
        {"upgrade facility",
         [](GameState& s) { racing::upgrade_facility(s, racing::FACILITIES[pick(6)].key); }},
        {"buy stock", [](GameState& s) { buy_stock(s, STOCKS[pick(STOCKS.size())].ticker, 500); }},
        {"sell stock",
         [](GameState& s) {
             if (!s.stocks.empty()) sell_stock(s, s.stocks.keys()[pick(s.stocks.size())], 200);
         }},
        {"travel", [](GameState& s) { travel(s, CITIES[pick(CITIES.size())].key); }},
        {"buy property",
         [](GameState& s) {
             // The listings are those of the city the career is in now, so an earlier travel move
             // changes what can be bought here.
             const auto listings = city_listings(s, s.city);
             if (!listings.empty()) buy_real_estate(s, listings[pick(listings.size())].id);
         }},
        {"sell property",
         [](GameState& s) {
             if (!s.real_estate.empty())
                 sell_real_estate(s, s.real_estate[pick(s.real_estate.size())]);
         }},
        {"buy luxury", [](GameState& s) { buy_asset(s, LUXURY[pick(LUXURY.size())].key); }},
        {"buy business",
         [](GameState& s) { buy_business(s, BUSINESSES[pick(BUSINESSES.size())].key); }},
        {"buy club",
         [](GameState& s) { buy_sports_team(s, SPORTS_TEAMS[pick(SPORTS_TEAMS.size())].key); }},
        {"sell luxury",
         [](GameState& s) {
             if (!s.assets.empty()) sell_asset(s, s.assets[pick(s.assets.size())]);
         }},
        {"fund venture",
         [](GameState& s) {
             if (!s.venture_market.empty())
                 ventures::invest(s, s.venture_market[pick(s.venture_market.size())]);
         }},
        {"sell venture",
         [](GameState& s) {
             if (!s.ventures.empty())
                 ventures::sell_venture(s, s.ventures[pick(s.ventures.size())].id);
         }},
        {"list company", [](GameState& s) { ipo_company(s, "APEX", 40.0, 2.0, 0.3); }},
        {"dividend", [](GameState& s) { set_dividend(s, static_cast<double>(pick(25))); }},
        {"take private", [](GameState& s) { take_private(s); }},
        {"donate", [](GameState& s) { donate(s, "charity", "water", 5'000'000); }},
        {"headcount",
         [](GameState& s) { staff::set_headcount(s, staff::DEPARTMENTS[pick(5)].key, 3); }},
        {"pay tier",
         [](GameState& s) { staff::cycle_dept_tier(s, staff::DEPARTMENTS[pick(5)].key); }},
        {"hire executive",
         [](GameState& s) {
             const auto& role = staff::EXEC_ROLES[pick(5)].key;
             const auto& pool = s.exec_market[role];
             if (!pool.empty()) staff::hire_exec(s, role, pool[pick(pool.size())], std::nullopt, 0);
         }},
        {"fire executive",
         [](GameState& s) { staff::fire_exec(s, staff::EXEC_ROLES[pick(5)].key); }},
        {"develop road car",
         [](GameState& s) {
             // The factory is tried first so that development can find one in place. Both results
             // are ignored.
             motors::buy_factory(s, "assembly");
             motors::develop_model(s, motors::MOTOR_MODELS[pick(6)].key);
         }},
        {"road car plan",
         [](GameState& s) {
             const auto& key = motors::MOTOR_MODELS[pick(6)].key;
             motors::set_units(s, key, 2000);
             motors::set_price(s, key, 30000);
         }},
    };
    return table;
}

TEST(Normalise, PlayNeverLeavesAnythingToComplete) {
    GameState s = fresh(3);
    s.team.cash = 3'000'000'000;
    // The starting point must be complete too, or a failure in the loop could not be blamed on the
    // move or the week before it.
    ASSERT_EQ(left_to_do(s), "");
    int64_t steps = 0;
    // Only the weekly press moves the loop towards its end, so the number of moves tried is the
    // number of presses it takes to get past season 3.
    while (s.season <= 3) {
        const Move& m = moves()[pick(moves().size())];
        m.run(s);
        // Checked before the week is played as well as after, since the week could fill a gap the
        // move had left.
        ASSERT_EQ(left_to_do(s), "") << "after " << m.name << " at step " << steps;
        economy::play(s, 1);
        ASSERT_EQ(left_to_do(s), "") << "after a press at step " << steps;
        // Keeps costly moves affordable over the whole run: 480 million is topped up to 3 billion,
        // while 600 million is left alone.
        if (s.team.cash < 500'000'000) s.team.cash = 3'000'000'000;
        ++steps;
    }
}

// Signing the last free driver, funding the last round or a week closing it restocks the
// market at once, as the fill-in of a new career would.
TEST(Normalise, EmptiedMarketsAreRestockedByWhatEmptiedThem) {
    struct Case {
        const char* name;
        std::function<void(GameState&)> empty_it;
        std::function<std::size_t(const GameState&)> size;
        std::size_t full;
    };
    const std::vector<Case> cases = {
        {"driver market",
         [](GameState& s) {
             // Cut to one offer, so that the signing below takes the last driver.
             s.driver_market.resize(1);
             // An ASSERT inside a lambda leaves only the lambda, so the checks after the call
             // still run when this fails.
             ASSERT_TRUE(racing::hire_driver(s, 0).ok);
         },
         [](const GameState& s) { return s.driver_market.size(); }, racing::MARKET_SIZE},
        {"venture market by funding",
         [](GameState& s) {
             while (s.venture_market.size() > 1) ventures::invest(s, s.venture_market.back());
             // The loop above stops at one offer because funding the last one refills the market
             // at once; a loop that waited for an empty market would not end.
             ASSERT_TRUE(ventures::invest(s, s.venture_market.front()).ok);
         },
         [](const GameState& s) { return s.venture_market.size(); }, ventures::MARKET_SIZE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameState s = fresh(9);
        s.team.cash = 3'000'000'000;
        c.empty_it(s);
        EXPECT_GE(c.size(s), c.full);
        EXPECT_EQ(left_to_do(s), "");
    }
    // The week drops an offer now and then and does not always bring one: from a market of
    // one, some weeks close it.
    GameState s = fresh(10);
    int restocked = 0;
    for (int week = 0; week < 300; ++week) {
        // Each week starts again from a single offer. The assertion below keeps the market from
        // being empty here, so after the first week this only cuts and never adds a blank offer.
        s.venture_market.resize(1);
        ventures::advance(s);
        ASSERT_FALSE(s.venture_market.empty()) << "week " << week;
        restocked += s.venture_market.size() == ventures::MARKET_SIZE;
    }
    // Without this the loop could pass even if no week had ever closed the last offer and set off
    // a restock.
    EXPECT_GT(restocked, 0);
}

class NormaliseOnLoad : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test runs going on at the same time out of each other's directory.
        dir_ = fs::temp_directory_path() / ("kestavo-normalise-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        register_all(registry_);
    }
    // Runs after a failed assertion as well, so the saves do not pile up.
    void TearDown() override { fs::remove_all(dir_); }

    // `s` written as a save and loaded the way kestavo-sim loads one.
    GameState loaded(const GameState& s) {
        const fs::path path = dir_ / "old.json";
        write_save_file(path, s);
        // A new session for each load, so no state carries over from the previous case.
        SimSession session(registry_);
        const Json answer = session.handle(Json{{"op", "load"}, {"path", path.string()}});
        // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns
        // void.
        EXPECT_EQ(answer, (Json{{"ok", true}}));
        return session.state();
    }

    fs::path dir_;
    Registry registry_;
};

// What old or edited saves carry is repaired on the way in.
TEST_F(NormaliseOnLoad, OldSavesAreMigrated) {
    struct Case {
        const char* name;
        std::function<void(GameState&)> make_old;
        std::function<void(const GameState&)> check;
    };
    const std::vector<Case> cases = {
        {"bare property ids",
         [](GameState& s) {
             // One bare id and one that already names its city: the first must gain "newyork:",
             // the second must stay as it is.
             s.real_estate = {"office_small", "paris:studio"};
             s.hq_property = "office_small";
             // Only the bare id has a record. It has to move to the new key with its 1.3 intact,
             // and paris:studio has to be given one.
             s.re_meta = {{"office_small", ValueRecord{.week = 3, .mult = 1.3}}};
         },
         [](const GameState& s) {
             EXPECT_EQ(s.real_estate,
                       (std::vector<std::string>{"newyork:office_small", "paris:studio"}));
             EXPECT_EQ(s.hq_property, "newyork:office_small");
             EXPECT_EQ(s.re_meta.at("newyork:office_small").mult, 1.3);
             EXPECT_FALSE(s.re_meta.contains("office_small"));
             EXPECT_TRUE(s.re_meta.contains("paris:studio"));
         }},
        {"no city", [](GameState& s) { s.city.clear(); },
         [](const GameState& s) { EXPECT_EQ(s.city, "newyork"); }},
        {"dividend over the cap",
         [](GameState& s) {
             // The listing has to succeed first, since it creates the APEX entry that the next
             // line edits.
             ASSERT_TRUE(economy::ipo_company(s, "APEX", 40.0, 2.0, 0.3).ok);
             s.dyn_stocks.at("APEX").yield = 0.5;
         },
         [](const GameState& s) {
             // The yield is a fraction and the cap a percentage, hence the division by 100. The
             // edited 0.5 stands for 50 percent.
             EXPECT_EQ(s.dyn_stocks.at("APEX").yield, economy::MAX_DIVIDEND_PCT / 100.0);
         }},
        {"a driver without a contract",
         [](GameState& s) {
             racing::hire_driver(s, 0);
             // The driver stays signed and only the end of the contract is lost. Loading sets it
             // two seasons ahead, so season 1 gives 3.
             s.drivers[0].contract_until.reset();
         },
         [](const GameState& s) { EXPECT_EQ(s.drivers[0].contract_until, s.season + 2); }},
        {"a racing number out of range",
         [](GameState& s) {
             racing::build_car(s);
             // Comes back as 99, the top of the range, rather than as a newly chosen number.
             s.cars[0].num = 150;
         },
         [](const GameState& s) { EXPECT_EQ(s.cars[0].num, 99); }},
        {"no Durability Center", [](GameState& s) { s.facilities.erase("durability"); },
         [](const GameState& s) { EXPECT_EQ(s.facilities.get("durability", -1), 0); }},
        {"a holding without a cost basis",
         [](GameState& s) {
             ASSERT_TRUE(economy::buy_stock(s, "VRB", 10).ok);
             s.stock_cost.erase("VRB");
         },
         [](const GameState& s) {
             // The lost cost is rebuilt from the current price and cut to a whole number: ten
             // shares at 12.37 make 123.7, stored as 123.
             EXPECT_EQ(s.stock_cost.at("VRB"), static_cast<int64_t>(10 * s.stock_prices.at("VRB")));
         }},
        {"a road car this version does not make",
         [](GameState& s) { s.motor_models.insert_or_assign("zeppelin", ModelLine{}); },
         [](const GameState& s) { EXPECT_FALSE(s.motor_models.contains("zeppelin")); }},
        {"edited staff",
         [](GameState& s) {
             s.dept_tier.insert_or_assign(staff::DEPARTMENTS[0].key, 7);
             s.exec_market.at("cfo").at(0).salary = 0;
         },
         [](const GameState& s) {
             EXPECT_EQ(s.dept_tier.at(staff::DEPARTMENTS[0].key), 1);
             // Only the sign is checked, as the repaired salary has no fixed amount here.
             EXPECT_GT(s.exec_market.at("cfo").at(0).salary, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case damages its own complete career, so whatever loading has to repair comes from
        // that case alone.
        GameState old = fresh(21);
        c.make_old(old);
        const GameState s = loaded(old);
        c.check(s);
        // One load must finish the whole repair, leaving nothing for a second normalise.
        EXPECT_EQ(left_to_do(s), "");
    }
}

}  // namespace
}  // namespace kestavo
