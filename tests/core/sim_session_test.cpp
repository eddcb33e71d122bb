/*
 * Drives a SimSession through its request protocol and checks the replies, the career and the
 * random source. A request is JSON text given to handle_line or a Json value given to handle; it
 * names an op, and the op "call" runs a rule from the Registry, which is filled before the session
 * is made. Failures come back with an error text and a rule's own refusals with a message, and the
 * tests expect both to leave the career as it was. They also reach the career directly through
 * state(), to prepare it or compare it.
 */
#include "base/random.h"
#include "protocol/op_args.h"
#include "protocol/registry.h"
#include "protocol/session.h"
#include "record/new_career.h"
#include "record/save.h"
#include "rules/cars.h"
#include "rules/drivers.h"
#include "rules/league.h"
#include "rules/normalise.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>

namespace kestavo {
namespace {
namespace fs = std::filesystem;

// Sends one request as text and parses the reply. A reply that is not JSON marks the test as
// failed but yields a null value, so the test can go on and report what else differs.
Json answer(SimSession& s, const std::string& line) {
    auto doc = parse_json(s.handle_line(line));
    EXPECT_TRUE(doc) << line;
    return doc.value_or(Json());
}

class SimSessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string name = "kestavo-sim-test-";
        // The process id keeps test programs running side by side apart, and clearing the folder
        // first drops what an earlier run with the same id left behind.
        name += std::to_string(::getpid());
        dir_ = fs::temp_directory_path() / name;
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        ::setenv("KESTAVO_SAVE_DIR", dir_.c_str(), 1);
        register_all(registry_);
    }
    void TearDown() override {
        ::unsetenv("KESTAVO_SAVE_DIR");
        fs::remove_all(dir_);
    }
    fs::path dir_;
    Registry registry_;
};

TEST_F(SimSessionTest, ScriptedSession) {
    SimSession s(registry_);
    // SetUp does not make the folder sub, so the save has to create it.
    std::string file = (dir_ / "sub" / "career.json").string();
    EXPECT_EQ(s.handle_line(R"({"op":"seed","value":12})"), R"({"ok": true})");
    EXPECT_EQ(
        s.handle_line(
            R"({"op":"new","team":"  Vega Motorsport ","manager":"","tier":"silver","livery":1,"logo":"bolt"})"),
        R"({"ok": true})");
    // The name has lost its outer spaces, and the empty manager has been given a default name.
    EXPECT_EQ(s.state().team.name, "Vega Motorsport");
    EXPECT_EQ(s.state().manager.name, "The Boss");
    EXPECT_EQ(s.state().team.cash, 300000000);
    EXPECT_EQ(s.state().start_tier, "silver");
    EXPECT_EQ(s.state().team.logo, "bolt");

    EXPECT_TRUE(answer(s, R"({"op":"set","path":"team.cash","value":1234})")["ok"]);
    // A path walks the state at its dots: a number picks a list item, a word a field or a map key.
    EXPECT_TRUE(answer(s, R"({"op":"set","path":"news.0","value":"Edited"})")["ok"]);
    EXPECT_TRUE(answer(s, R"({"op":"set","path":"stock_prices.VRB","value":92})")["ok"]);
    EXPECT_TRUE(answer(s, R"({"op":"save","path":")" + file + "\"}")["ok"]);
    // Changed after the save, so finding season 1 again further down shows that the load replaced
    // the state.
    EXPECT_TRUE(answer(s, R"({"op":"set","path":"season","value":9})")["ok"]);
    EXPECT_EQ(s.state().season, 9);
    EXPECT_TRUE(answer(s, R"({"op":"load","path":")" + file + "\"}")["ok"]);

    Json st = answer(s, R"({"op":"state"})");
    ASSERT_TRUE(st["ok"]);
    EXPECT_FALSE(st["state"].contains("_meta"));
    // The count catches a state field left out of the reply as well as a key too many.
    EXPECT_EQ(st["state"].size(), static_cast<std::size_t>(GAME_STATE_FIELD_COUNT));
    EXPECT_EQ(st["state"]["season"], 1);
    EXPECT_EQ(st["state"]["team"]["cash"], 1234);
    EXPECT_EQ(st["state"]["news"][0], "Edited");
    EXPECT_TRUE(st["state"]["stock_prices"]["VRB"].is_number_float());  // prices are reals

    Json saved = answer(s, R"({"op":"call","name":"save_game","args":[]})");
    EXPECT_EQ(saved, (Json{{"ok", true}, {"result", "vega_motorsport"}}));
    Json listed = answer(s, R"({"op":"call","name":"list_saves"})");
    ASSERT_EQ(listed["result"].size(), 1u);
    EXPECT_EQ(listed["result"][0]["team_name"], "Vega Motorsport");
    // The test's own save folder starts without a profile, so the first cup makes the count 1.
    EXPECT_EQ(answer(s, R"({"op":"call","name":"add_gold_cup","args":[]})")["result"], 1);
    EXPECT_EQ(answer(s, R"({"op":"call","name":"gold_cups","args":[]})")["result"], 1);
    EXPECT_EQ(answer(s, R"({"op":"call","name":"money","args":[-1250000]})")["result"],
              "$-1,250,000");
    // The amount lies halfway between 1.2 and 1.3 million and must come out as the lower one.
    EXPECT_EQ(answer(s, R"({"op":"call","name":"money_short","args":[1250000]})")["result"],
              "$1.2M");
    EXPECT_EQ(answer(s, R"({"op":"call","name":"welcome_feed","args":["A","B"]})")["result"][0],
              "BREAKING: A announces entry into the Ostrel League");
    EXPECT_TRUE(answer(s, R"({"op":"call","name":"random_headline"})")["result"].is_string());
}

TEST_F(SimSessionTest, ErrorsAnswerAndChangeNothing) {
    SimSession s(registry_);
    // Set directly, with no career begun, so that a stray write or a replaced state shows at the
    // end.
    s.state().team.cash = 42;
    // From the top: text that is no request object, unknown or incomplete ops, files that cannot
    // be read or written, paths that lead nowhere or get the wrong kind of value, and calls with
    // an unknown name or with arguments wrong in kind, number or shape.
    const char* bad[] = {
        "",
        "not json",
        "[1, 2]",
        R"({"no_op": 1})",
        R"({"op":"fly"})",
        R"({"op":"seed","value":"x"})",
        R"({"op":"new","team":"   "})",
        R"({"op":"new","team":"T","tier":"wood"})",
        R"({"op":"new","team":"T","livery":99})",
        R"({"op":"new"})",
        R"({"op":"load","path":"/no/such/file.json"})",
        R"({"op":"save","path":"/proc/forbidden/x.json"})",
        R"({"op":"set","path":"team.cash","value":"rich"})",
        R"({"op":"set","path":"team.owner","value":"me"})",
        R"({"op":"set","path":"cars.0.wear","value":1})",
        R"({"op":"set","path":"team.cash.deep","value":1})",
        R"({"op":"set","path":"","value":1})",
        R"({"op":"set","path":"season"})",
        R"({"op":"call","name":"no_such_rule"})",
        R"({"op":"call","name":"money","args":["lots"]})",
        R"({"op":"call","name":"money","args":[]})",
        R"({"op":"call","name":"money","args":[1, 2]})",
        R"({"op":"call","name":"money","args":{"amount":1}})",
    };
    for (const char* line : bad) {
        Json a = answer(s, line);
        EXPECT_EQ(a["ok"], false) << line;
        EXPECT_TRUE(a["error"].is_string() && !a["error"].get<std::string>().empty()) << line;
        // A failed request answers with ok and error alone, with no partial result beside them.
        EXPECT_EQ(a.size(), 2u) << line;
    }
    EXPECT_EQ(s.state().team.cash, 42);
}

// Later modules plug in through the registry; a rule that throws leaves the career as it was.
TEST_F(SimSessionTest, ExtensionRulesAndRollback) {
    Registry r;
    register_all(r);
    r.add(
        "spend",
        [](GameState& g, const Json& a) {
            // The 1e12 sent below passes as a whole amount although it is written as a real
            // number, so it gets as far as spend and is refused there.
            int64_t amount = arg_int(a, 0, "amount", MONEY);
            bool ok = g.team.spend(amount);
            return answer_op(ok, ok ? "Paid" : "Not enough cash");
        },
        "spend(amount)");
    r.add("explode", [](GameState& g, const Json&) -> Json {
        // The cash is spoiled before the throw, so the check at the end holds only if the session
        // puts the earlier state back.
        g.team.cash = -1;
        throw std::runtime_error("boom");
    });
    SimSession s(r);
    ASSERT_TRUE(answer(s, R"({"op":"new","team":"T"})")["ok"]);
    EXPECT_EQ(answer(s, R"({"op":"call","name":"spend","args":[100]})"),
              (Json{{"ok", true}, {"message", "Paid"}}));
    // A refusal by the rule itself carries a message, whereas an exception comes back as an error.
    EXPECT_EQ(answer(s, R"({"op":"call","name":"spend","args":[1e12]})"),
              (Json{{"ok", false}, {"message", "Not enough cash"}}));
    int64_t cash = s.state().team.cash;
    Json a = answer(s, R"({"op":"call","name":"explode"})");
    EXPECT_EQ(a, (Json{{"ok", false}, {"error", "boom"}}));
    EXPECT_EQ(s.state().team.cash, cash);
}

// A career comes into play completed by normalise alone: "new", "load", and the old calls that
// completed it piece by piece, each of which now runs the whole of normalise, draws and all.
TEST_F(SimSessionTest, NewLoadAndTheOldCompletingCallsRunNormalise) {
    SimSession s(registry_);
    // An old save: a team and a property under its bare New York id, nothing else.
    GameState bare;
    bare.team.name = "Old Works";
    bare.team.cash = 5'000'000;
    bare.real_estate = {"office_small"};
    // Going through the dictionary form and back makes bare the same career that a load reads from
    // the file, before normalise completes it.
    bare = from_dict(to_dict(bare)).value();
    const std::string file = (dir_ / "old.json").string();
    rng::seed(21);
    // The order matters here. The save file records the random source as it stands, so the file
    // must be written before normalise draws from it; the expected career and the state in after
    // then start from the very point a load resumes at.
    const std::string before = rng::state();
    write_save_file(file, bare);  // with the random source at `before`
    GameState expected = bare;
    economy::normalise(expected);
    const std::string after = rng::state();
    // If normalise had found nothing to complete, the comparisons below would hold without showing
    // anything.
    ASSERT_FALSE(expected.ai_teams.empty());
    ASSERT_FALSE(expected.venture_market.empty());
    ASSERT_EQ(expected.real_estate, std::vector<std::string>{"newyork:office_small"});

    rng::seed(99);  // the load carries on from the save's own sequence
    ASSERT_TRUE(answer(s, R"({"op":"load","path":")" + file + "\"}")["ok"]);
    EXPECT_EQ(s.state(), expected);
    EXPECT_EQ(rng::state(), after);

    for (const char* name :
         {"world.ensure", "staff.ensure", "motors.ensure", "ventures.ensure", "ensure_world"}) {
        // Hands over the whole career together with its random state, so each old call starts from
        // the same point and must end with the same career and the same draws used.
        ASSERT_EQ(s.handle({{"op", "begin"}, {"state", to_dict(bare)}, {"rng", before}}),
                  (Json{{"ok", true}}));
        EXPECT_EQ(s.handle({{"op", "call"}, {"name", name}, {"args", Json::array()}}),
                  (Json{{"ok", true}, {"result", nullptr}}))
            << name;
        EXPECT_EQ(s.state(), expected) << name;
        EXPECT_EQ(rng::state(), after) << name;
    }

    rng::seed(5);
    ASSERT_TRUE(answer(s, R"({"op":"new","team":"T"})")["ok"]);
    // Kept now because the reseeding below would lose it. Both ways of making the career start
    // from seed 5 and must use the same draws.
    const std::string made = rng::state();
    rng::seed(5);
    // The request gave only the team name, so the other arguments here are the defaults it must
    // fall back on.
    auto created = new_career("T", "", "Balanced", "bronze", 0, "shield");
    ASSERT_TRUE(created);
    economy::normalise(*created);
    EXPECT_EQ(s.state(), *created);
    EXPECT_EQ(made, rng::state());
}

// Fuzzing finds: absurd values an edited save (or "set") can hold saturate instead of
// overflowing, and no call may drive prices past the real numbers.
TEST_F(SimSessionTest, AbsurdValuesSaturate) {
    const std::string MAX = "9223372036854775807", MIN = "-9223372036854775808";
    // The value is pasted into the request unquoted, so it must be valid JSON by itself. MAX and
    // MIN are the ends of the signed 64-bit range.
    auto set = [](const std::string& path, const std::string& v) {
        return R"({"op":"set","path":")" + path + R"(","value":)" + v + "}";
    };
    auto call = [](const std::string& name, const std::string& args = "[]") {
        return R"({"op":"call","name":")" + name + R"(","args":)" + args + "}";
    };
    const struct {
        std::vector<std::string> lines;  // after a new career "T" with a car and a driver
        std::function<void(const GameState&)> check;
    } cases[] = {
        {{set("season", MAX), call("hire_driver", "[0]")},
         [](const GameState& g) {
             // The season already stands at the top of the range, so a contract running beyond it
             // has to stop there and not wrap round to a negative year.
             EXPECT_EQ(g.drivers.back().contract_until, INT64_MAX);
             EXPECT_EQ(racing::season_year(g), INT64_MAX);
         }},
        {{set("week", MAX), call("build_calendar")},
         [](const GameState& g) {
             for (const auto& r : g.calendar) EXPECT_EQ(r.week, INT64_MAX);
         }},
        {{set("race_index", MAX), set("standings.teams.T", MAX), call("simulate")},
         [](const GameState& g) {
             // Both counters start at the limit, where one more race or point would overflow them.
             EXPECT_EQ(g.race_index, INT64_MAX);
             EXPECT_EQ(g.standings.teams.at("T"), INT64_MAX);
         }},
        {{set("drivers.0.consistency", MIN), call("simulate")},
         [](const GameState& g) { EXPECT_TRUE(g.calendar.front().done); }},
        {{set("facilities.scout", MAX), set("facilities.design", MAX)},
         [](const GameState& g) {
             // The two levels are bounded differently: the scout's floor runs up to the integer
             // limit, while the part level stops at its own maximum.
             EXPECT_EQ(racing::market_floor(g), INT64_MAX);
             EXPECT_EQ(racing::part_max_level(g, "engine"), racing::MAX_PART_LEVEL);
         }},
        {{set("drivers.0.salary", MIN), call("release_driver", "[0]")},
         [](const GameState& g) { EXPECT_EQ(g.team.cash, INT64_MAX); }},
        {{set("cars_scrapped", MAX), call("scrap_car", "[0]")},
         [](const GameState& g) { EXPECT_EQ(g.cars_scrapped, INT64_MAX); }},
    };
    for (const auto& c : cases) {
        SimSession s(registry_);
        for (const char* line :
             {R"({"op":"new","team":"T"})", R"({"op":"call","name":"build_car"})",
              R"({"op":"call","name":"hire_driver","args":[0]})"})
            ASSERT_TRUE(answer(s, line)["ok"]);
        // Absurd values must be accepted here, not refused; it is the results that are held within
        // range.
        for (const auto& line : c.lines) EXPECT_EQ(answer(s, line)["ok"], true) << line;
        c.check(s.state());
    }

    // The week's mood is a few percent: one beyond +-100% is refused and changes nothing.
    SimSession s(registry_);
    ASSERT_TRUE(answer(s, R"({"op":"new","team":"T"})")["ok"]);
    const auto prices = s.state().stock_prices;
    // One mood for each direction: 1e300 is far above 1, and -1.5 is not far below -1.
    for (const char* mood : {"1e300", "-1.5"})
        EXPECT_EQ(answer(s, call("move_prices", std::string("[") + mood + "]"))["ok"], false)
            << mood;
    EXPECT_EQ(s.state().stock_prices, prices);
}

// The extremes of JSON numbers (and the infinities and NaN a caller in process can pass) in
// every argument place of every call are answered with an error or a refusal and change
// nothing; the money texts alone print every whole dollar amount.
TEST_F(SimSessionTest, ExtremeArgumentsAreRefusedByEveryCall) {
    SimSession s(registry_);
    // A car, a driver and an investment are put in place so that calls given index 0 are not
    // turned down merely because a list is empty.
    for (const char* line : {R"({"op":"new","team":"T"})", R"({"op":"call","name":"build_car"})",
                             R"({"op":"call","name":"hire_driver","args":[0]})",
                             R"({"op":"call","name":"invest","args":[0]})"})
        ASSERT_TRUE(answer(s, line)["ok"]) << line;
    const GameState base = s.state();

    const double inf = std::numeric_limits<double>::infinity();
    // The value 9.3e18 lies just past the largest signed 64-bit integer, about 9.22e18, and
    // UINT64_MAX fits only an unsigned one. Neither may be wrapped or cut to fit.
    const struct {
        Json value;
        bool whole_dollars;  // a money text prints it
    } extremes[] = {
        {INT64_MIN, true},   {INT64_MAX, true},
        {UINT64_MAX, false}, {1e300, false},
        {-1e300, false},     {9.3e18, false},
        {-9.3e18, false},    {inf, false},
        {-inf, false},       {std::numeric_limits<double>::quiet_NaN(), false},
    };
    const std::set<std::string> money_texts = {"money", "money_short", "_fmt", "ventures._fmt"};
    // Valid arguments ahead of each number place; any other place holds a text.
    const std::map<std::string, Json> valid = {
        {"_walk", {"biz_meta", 0.0, 0.1, 0.4, 6.0}},
        {"buy_stock", {"VRB", 1}},
        {"sell_stock", {"VRB", 1}},
        {"role_effect_text", {"cfo", 80}},
        {"facility_upgrade_cost", {1, "factory", true}},
        {"signature_pop_gain", {"museum", 1}},
        {"upgrade_part", {0, "engine"}},
        {"driver_overall", {0, "roster"}},
        {"signing_fee", {0, "market"}},
        {"driver_train_cost", {0, "roster"}},
        {"renewal_quote", {0, "roster"}},
        {"motors.set_price", {"sedan", 500}},
        {"motors.set_units", {"sedan", 10}},
        {"exec_accepts", {100000, 100000, 0.01, 1000000}},
        {"set_headcount", {"engineer", 1}},
        {"hire_exec", {"cfo", 0, 200000, 0.01}},
        {"donate", {"uni", "x", 1000}},
        {"ipo_company", {"ABC", 100, 8, 0.25}},
    };
    for (const auto& [name, usage] : registry_.entries()) {
        const auto it = valid.find(name);
        // Five places are tried even for calls that take fewer arguments. The extreme is then one
        // argument too many and must be turned down as well.
        for (std::size_t place = 0; place < 5; ++place) {
            for (const auto& x : extremes) {
                Json args = Json::array();
                // Fills the places ahead of the extreme from the table, then with texts. For
                // buy_stock, place 1 gives VRB and the extreme, while place 3 gives VRB, 1, x and
                // the extreme.
                for (std::size_t k = 0; k < place; ++k)
                    args.push_back(it != valid.end() && k < it->second.size() ? it->second[k]
                                                                              : Json("x"));
                args.push_back(x.value);
                Json request = {{"op", "call"}, {"name", name}, {"args", args}};
                // The request goes in as a value because infinities and NaN cannot be written as
                // JSON text.
                Json a = s.handle(request);
                // From place 1 on, a money text has an argument too many, so even a whole amount
                // is refused there.
                const bool prints = money_texts.contains(name) && place == 0 && x.whole_dollars;
                EXPECT_EQ(a["ok"], prints) << usage << " with " << args.dump();
                EXPECT_TRUE(prints ? a["result"].is_string()
                                   : a["error"].is_string() || a["message"].is_string())
                    << usage << " with " << args.dump();
            }
        }
        // Comparing inside EXPECT_TRUE keeps a failure down to the usage line, where EXPECT_EQ
        // would print two whole careers.
        EXPECT_TRUE(s.state() == base) << usage << " changed the career";
        // Without this reset, one call that changed the career would make the later ones fail too.
        s.state() = base;
    }

    // A range holds its ends, and the error says what it is.
    const struct {
        const char* call;
        Json inside, outside;
        const char* error;
    } edges[] = {
        {"part_upgrade_cost", {6}, {7}, "argument 1 (level) must be between 0 and 6"},
        {"gen_driver", {0}, {-1}, "argument 1 (floor) must be between 0 and 99"},
        {"signature_pop_gain",
         {"museum", 5},
         {"museum", 0},
         "argument 2 (level) must be between 1 and 5"},
        {"fans_count", {100.0}, {100.5}, "argument 1 (pop) must be between 0 and 100"},
        {"exec_accepts",
         {1, 1, 1.0, 1},
         {1, 1, 1.25, 1},
         "argument 3 (equity) must be between 0 and 1"},
    };
    // Each row runs the call once at an end of its range and once outside it. Level 6 passes and 7
    // fails, and for signature_pop_gain level 5 passes and 0 fails. The error texts count
    // arguments from 1, so equity, at index 2, is argument 3.
    for (const auto& e : edges) {
        EXPECT_EQ(s.handle({{"op", "call"}, {"name", e.call}, {"args", e.inside}})["ok"], true)
            << e.call;
        EXPECT_EQ(s.handle({{"op", "call"}, {"name", e.call}, {"args", e.outside}}),
                  (Json{{"ok", false}, {"error", e.error}}));
    }
}

// --help prints each call's usage line: the name it starts with is the one a request calls.
TEST_F(SimSessionTest, EveryUsageLineNamesItsCall) {
    for (const auto& [name, usage] : registry_.entries()) {
        // The name ends at the first bracket or space. With neither, find_first_of returns npos
        // and substr keeps the whole line, so a usage that is just the name works too.
        const std::string called = usage.substr(0, usage.find_first_of("( "));
        EXPECT_EQ(called, name) << usage;
        EXPECT_NE(registry_.find(called), nullptr) << usage;
    }
}

}  // namespace
}  // namespace kestavo
