/*
 * Drives a SimSession through its line protocol: one JSON text goes in, one comes back, and the
 * career behind s.state() is compared with what the reply claims. The fixture gives every test an
 * empty save directory, announced through KESTAVO_SAVE_DIR, and a registry filled by register_all.
 * The tests cover a long successful script, lines that must be refused, rules added from outside,
 * and extreme integers. Order matters within a script, because each line acts on the career the
 * earlier lines left.
 */
#include "protocol/registry.h"
#include "record/save.h"
#include "rules/cars.h"
#include "rules/drivers.h"
#include "rules/league.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace kestavo {
namespace {
namespace fs = std::filesystem;

// A reply that does not parse is recorded as a failure but does not stop the test: the caller gets
// a null Json, so its own checks on "ok" then fail as well.
Json answer(SimSession& s, const std::string& line) {
    auto doc = parse_json(s.handle_line(line));
    EXPECT_TRUE(doc) << line;
    return doc.value_or(Json());
}

class SimSessionTest : public ::testing::Test {
  protected:
    // The process id keeps test processes running at the same time out of each other's saves.
    // Leftovers under the same name are removed first, since ScriptedSession expects list_saves to
    // find exactly one career.
    void SetUp() override {
        std::string name = "kestavo-sim-test-";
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
    // SetUp creates only dir_, so the "sub" level does not exist yet and the save below has to
    // create it.
    std::string file = (dir_ / "sub" / "career.json").string();
    // Compared as raw text rather than parsed, which pins the exact spelling of the reply,
    // including the space after the colon.
    EXPECT_EQ(s.handle_line(R"({"op":"seed","value":12})"), R"({"ok": true})");
    EXPECT_EQ(
        s.handle_line(
            R"({"op":"new","team":"  Vega Motorsport ","manager":"","tier":"silver","livery":1,"logo":"bolt"})"),
        R"({"ok": true})");
    // The team name loses its outer blanks, the empty manager name is replaced by a default, and
    // the silver tier decides the opening cash of 300,000,000.
    EXPECT_EQ(s.state().team.name, "Vega Motorsport");
    EXPECT_EQ(s.state().manager.name, "The Boss");
    EXPECT_EQ(s.state().team.cash, 300000000);
    EXPECT_EQ(s.state().start_tier, "silver");
    EXPECT_EQ(s.state().team.logo, "bolt");

    // The three paths reach different kinds of place: a member of a nested object, an element of a
    // list by its index, and an entry of a map by its key.
    EXPECT_TRUE(answer(s, R"({"op":"set","path":"team.cash","value":1234})")["ok"]);
    EXPECT_TRUE(answer(s, R"({"op":"set","path":"news.0","value":"Edited"})")["ok"]);
    EXPECT_TRUE(answer(s, R"({"op":"set","path":"stock_prices.VRB","value":92})")["ok"]);
    EXPECT_TRUE(answer(s, R"({"op":"save","path":")" + file + "\"}")["ok"]);
    // Changed after the save on purpose: the load must bring season back to 1, which shows that it
    // replaces the live career instead of merging into it.
    EXPECT_TRUE(answer(s, R"({"op":"set","path":"season","value":9})")["ok"]);
    EXPECT_EQ(s.state().season, 9);
    EXPECT_TRUE(answer(s, R"({"op":"load","path":")" + file + "\"}")["ok"]);

    Json st = answer(s, R"({"op":"state"})");
    ASSERT_TRUE(st["ok"]);
    // The reply carries career fields only, without the _meta key. The size check catches a field
    // that is counted in GAME_STATE_FIELD_COUNT but not written, and also any extra key.
    EXPECT_FALSE(st["state"].contains("_meta"));
    EXPECT_EQ(st["state"].size(), static_cast<std::size_t>(GAME_STATE_FIELD_COUNT));
    EXPECT_EQ(st["state"]["season"], 1);
    EXPECT_EQ(st["state"]["team"]["cash"], 1234);
    EXPECT_EQ(st["state"]["news"][0], "Edited");
    EXPECT_TRUE(st["state"]["stock_prices"]["VRB"].is_number_float());  // prices are reals

    // The result is the name of the save, made from the team name: lower case, with an underscore
    // for the space.
    Json saved = answer(s, R"({"op":"call","name":"save_game","args":[]})");
    EXPECT_EQ(saved, (Json{{"ok", true}, {"result", "vega_motorsport"}}));
    // Leaving out "args" is accepted for a rule that needs none. The career.json written under
    // "sub" earlier does not appear in the list, so the size stays 1.
    Json listed = answer(s, R"({"op":"call","name":"list_saves"})");
    ASSERT_EQ(listed["result"].size(), 1u);
    EXPECT_EQ(listed["result"][0]["team_name"], "Vega Motorsport");
    EXPECT_EQ(answer(s, R"({"op":"call","name":"add_gold_cup","args":[]})")["result"], 1);
    EXPECT_EQ(answer(s, R"({"op":"call","name":"gold_cups","args":[]})")["result"], 1);
    // The minus sign comes after the dollar sign, and the thousands are still grouped.
    EXPECT_EQ(answer(s, R"({"op":"call","name":"money","args":[-1250000]})")["result"],
              "$-1,250,000");
    // 1,250,000 is 1.25 million, and the tie at one decimal gives 1.2, not 1.3.
    EXPECT_EQ(answer(s, R"({"op":"call","name":"money_short","args":[1250000]})")["result"],
              "$1.2M");
    EXPECT_EQ(answer(s, R"({"op":"call","name":"welcome_feed","args":["A","B"]})")["result"][0],
              "BREAKING: A announces entry into the Ostrel League");
    // The headline is drawn at random, so only its type is checked.
    EXPECT_TRUE(answer(s, R"({"op":"call","name":"random_headline"})")["result"].is_string());
}

TEST_F(SimSessionTest, ErrorsAnswerAndChangeNothing) {
    SimSession s(registry_);
    // A marker value written straight into the state. It differs from any opening balance seen
    // here, so a refused "new" that still replaced the career would show at the end.
    s.state().team.cash = 42;
    // The lines fail at different depths: not a JSON object, no known op, bad values for "new",
    // unusable files, paths that lead nowhere or to the wrong type, and calls with an unknown rule
    // or with arguments of the wrong type, number or shape.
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
    // One session takes all the lines, so a bad line must not spoil the next. An error reply has
    // exactly two keys, "ok" and a non-empty "error".
    for (const char* line : bad) {
        Json a = answer(s, line);
        EXPECT_EQ(a["ok"], false) << line;
        EXPECT_TRUE(a["error"].is_string() && !a["error"].get<std::string>().empty()) << line;
        EXPECT_EQ(a.size(), 2u) << line;
    }
    EXPECT_EQ(s.state().team.cash, 42);
}

// Later modules plug in through the registry; a rule that throws leaves the career as it was.
TEST_F(SimSessionTest, ExtensionFillInAndRollback) {
    // A registry of its own keeps the extra rules out of the fixture's registry_.
    Registry r;
    register_all(r);
    // The fill-in runs as part of "new", so the factory is already in place when the first reply
    // comes back.
    r.add_fill_in("test_fill", [](GameState& g) { g.facilities.insert_or_assign("factory", 1); });
    // A rule that declines returns normally, and its reply carries "message". A rule that throws
    // is answered by the session, and that reply carries "error" instead.
    r.add(
        "spend",
        [](GameState& g, const Json& a) {
            int64_t amount = arg_int(a, 0, "amount");
            bool ok = g.team.spend(amount);
            return answer_op(ok, ok ? "Paid" : "Not enough cash");
        },
        "spend(amount)");
    // The cash is changed before the throw, so the test passes only if the session restores the
    // state from before the call.
    r.add("explode", [](GameState& g, const Json&) -> Json {
        g.team.cash = -1;
        throw std::runtime_error("boom");
    });
    SimSession s(r);
    ASSERT_TRUE(answer(s, R"({"op":"new","team":"T"})")["ok"]);
    EXPECT_EQ(s.state().facilities.at("factory"), 1);
    EXPECT_EQ(answer(s, R"({"op":"call","name":"spend","args":[100]})"),
              (Json{{"ok", true}, {"message", "Paid"}}));
    // 1e12 is a real in JSON, yet arg_int takes it as a whole number: the answer is the rule's own
    // refusal, not an argument error.
    EXPECT_EQ(answer(s, R"({"op":"call","name":"spend","args":[1e12]})"),
              (Json{{"ok", false}, {"message", "Not enough cash"}}));
    // Read after the payment of 100, so the comparison below is with the latest career and not
    // with the opening balance.
    int64_t cash = s.state().team.cash;
    Json a = answer(s, R"({"op":"call","name":"explode"})");
    EXPECT_EQ(a, (Json{{"ok", false}, {"error", "boom"}}));
    EXPECT_EQ(s.state().team.cash, cash);
}

// Fuzzing finds: absurd values an edited save (or "set") can hold saturate instead of
// overflowing, and no call may drive prices past the real numbers.
TEST_F(SimSessionTest, AbsurdValuesSaturate) {
    // The int64 limits as JSON text. The set helper splices its value in without quotes, so they
    // arrive as numbers.
    const std::string MAX = "9223372036854775807", MIN = "-9223372036854775808";
    auto set = [](const std::string& path, const std::string& v) {
        return R"({"op":"set","path":")" + path + R"(","value":)" + v + "}";
    };
    auto call = [](const std::string& name, const std::string& args = "[]") {
        return R"({"op":"call","name":")" + name + R"(","args":)" + args + "}";
    };
    // Each case pushes one input to a limit, runs the rule that would add to it, subtract from it
    // or multiply it, and then checks the stored result. The facilities case calls no rule: its
    // check invokes the formulas directly.
    const struct {
        std::vector<std::string> lines;  // after a new career "T" with a car and a driver
        std::function<void(const GameState&)> check;
    } cases[] = {
        {{set("season", MAX), call("hire_driver", "[0]")},
         [](const GameState& g) {
             // The setup has already hired one driver, so back() is the one signed in the extreme
             // season. The contract end is season plus a term, and it stops at the limit instead
             // of wrapping to a negative year.
             EXPECT_EQ(g.drivers.back().contract_until, INT64_MAX);
             EXPECT_EQ(racing::season_year(g), INT64_MAX);
         }},
        {{set("week", MAX), call("build_calendar")},
         [](const GameState& g) {
             for (const auto& r : g.calendar) EXPECT_EQ(r.week, INT64_MAX);
         }},
        {{set("race_index", MAX), set("standings.teams.T", MAX), call("simulate")},
         [](const GameState& g) {
             // Finishing a race moves race_index on by one. From INT64_MAX it must stay where it
             // is.
             EXPECT_EQ(g.race_index, INT64_MAX);
             EXPECT_EQ(g.standings.teams.at("T"), INT64_MAX);
         }},
        {{set("drivers.0.consistency", MIN), call("simulate")},
         [](const GameState& g) { EXPECT_TRUE(g.calendar.front().done); }},
        {{set("facilities.scout", MAX), set("facilities.design", MAX)},
         [](const GameState& g) {
             EXPECT_EQ(racing::market_floor(g), INT64_MAX);
             // A part level has its own ceiling, well below the integer limit, so this result is
             // MAX_PART_LEVEL while the market floor goes all the way up.
             EXPECT_EQ(racing::part_max_level(g, "engine"), racing::MAX_PART_LEVEL);
         }},
        {{set("drivers.0.salary", MIN), call("release_driver", "[0]")},
         [](const GameState& g) { EXPECT_EQ(g.team.cash, INT64_MAX); }},
        {{set("cars_scrapped", MAX), call("scrap_car", "[0]")},
         [](const GameState& g) { EXPECT_EQ(g.cars_scrapped, INT64_MAX); }},
    };
    for (const auto& c : cases) {
        SimSession s(registry_);
        // The cases address cars and drivers by index 0, so both must exist first. A failed ASSERT
        // here leaves the whole test, as later checks such as drivers.back() would have nothing to
        // read.
        for (const char* line :
             {R"({"op":"new","team":"T"})", R"({"op":"call","name":"build_car"})",
              R"({"op":"call","name":"hire_driver","args":[0]})"})
            ASSERT_TRUE(answer(s, line)["ok"]);
        for (const auto& line : c.lines) EXPECT_EQ(answer(s, line)["ok"], true) << line;
        c.check(s.state());
    }

    // The week's mood is a few percent: one beyond +-100% is refused and changes nothing.
    SimSession s(registry_);
    ASSERT_TRUE(answer(s, R"({"op":"new","team":"T"})")["ok"]);
    // A copy, not a reference, because the calls below act on the same map.
    const auto prices = s.state().stock_prices;
    for (const char* mood : {"1e300", "-1.5"})
        EXPECT_EQ(answer(s, call("move_prices", std::string("[") + mood + "]"))["ok"], false)
            << mood;
    EXPECT_EQ(s.state().stock_prices, prices);
}

}  // namespace
}  // namespace kestavo
