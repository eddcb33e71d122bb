/*
 * Checks that career records survive the trip between memory and JSON, and that Team handles money
 * at its limits. The field lists drive the first part: their length is compared with the real
 * member count, then their order with the keys that to_dict writes. Loading goes from text through
 * parse to from_dict, whose result is tested as a boolean before it is read. Missing keys take
 * defaults, wrongly typed values refuse the whole load, and a text loaded and written again must
 * match its source character for character.
 */
#include "record/models.h"
#include "record/json_io.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace kestavo {
namespace {

// Text that is not valid JSON is recorded as a test failure here and yields a null Json. Without
// that check a typo in a sample of FailureCases would also be refused by from_dict, and the case
// would pass for the wrong reason.
Json parse(const std::string& text) {
    auto doc = parse_json(text);
    EXPECT_TRUE(doc.has_value()) << text;
    return doc.value_or(Json());
}

// Every record's field list names each of its members once, so none is left out of the file;
// a record's `extra` (the keys another version wrote) is the one member it does not list.
template <class R>
std::size_t listed_fields() {
    R r;  // only counted, never read
    std::size_t n = 0;
    // fields calls the visitor once per listed member; the generic lambda accepts a member of
    // whatever type and ignores it, so only the number of calls counts.
    R::fields(r, [&n](const char*, auto&) { ++n; });
    // member_count includes `extra` while the list leaves it out, so one is added for the records
    // that have it; otherwise their two totals would differ by one.
    if constexpr (requires { r.extra; }) ++n;
    return n;
}

// A member added to a struct but not to its field list makes the second count larger than the
// first, and the row's name tells which record it was. A new record type needs a row of its own
// here to be covered.
TEST(Records, EachFieldListCoversEveryMember) {
    const std::pair<const char*, std::pair<std::size_t, std::size_t>> records[] = {
        {"Manager", {listed_fields<Manager>(), member_count<Manager>()}},
        {"Team", {listed_fields<Team>(), member_count<Team>()}},
        {"Car", {listed_fields<Car>(), member_count<Car>()}},
        {"Driver", {listed_fields<Driver>(), member_count<Driver>()}},
        {"AiDriver", {listed_fields<AiDriver>(), member_count<AiDriver>()}},
        {"AiTeam", {listed_fields<AiTeam>(), member_count<AiTeam>()}},
        {"CalendarRace", {listed_fields<CalendarRace>(), member_count<CalendarRace>()}},
        {"DriverRecord", {listed_fields<DriverRecord>(), member_count<DriverRecord>()}},
        {"PodiumEntry", {listed_fields<PodiumEntry>(), member_count<PodiumEntry>()}},
        {"HistoryPlayerEntry",
         {listed_fields<HistoryPlayerEntry>(), member_count<HistoryPlayerEntry>()}},
        {"RaceHistoryEntry", {listed_fields<RaceHistoryEntry>(), member_count<RaceHistoryEntry>()}},
        {"Listing", {listed_fields<Listing>(), member_count<Listing>()}},
        {"ValueRecord", {listed_fields<ValueRecord>(), member_count<ValueRecord>()}},
        {"VentureOffer", {listed_fields<VentureOffer>(), member_count<VentureOffer>()}},
        {"ModelLine", {listed_fields<ModelLine>(), member_count<ModelLine>()}},
        {"ModelWeek", {listed_fields<ModelWeek>(), member_count<ModelWeek>()}},
        {"MotorsWeek", {listed_fields<MotorsWeek>(), member_count<MotorsWeek>()}},
        {"MotorsStats", {listed_fields<MotorsStats>(), member_count<MotorsStats>()}},
        {"Executive", {listed_fields<Executive>(), member_count<Executive>()}},
        {"HistoryEntry", {listed_fields<HistoryEntry>(), member_count<HistoryEntry>()}},
        {"Signature", {listed_fields<Signature>(), member_count<Signature>()}},
        {"GameState", {listed_fields<GameState>(), member_count<GameState>()}},
    };
    for (const auto& [name, counts] : records) EXPECT_EQ(counts.first, counts.second) << name;
    // A holding lists its offer's fields and its own: the offer is its one base.
    EXPECT_EQ(listed_fields<VentureHolding>(),
              listed_fields<VentureOffer>() + member_count<VentureHolding>() - 1);
}

// The order of the keys is part of what is tested, so a new GameState field needs its name in
// `expected` at the same position as in the field list, and a raised GAME_STATE_FIELD_COUNT.
TEST(GameStateModel, DefaultsAndFieldOrder) {
    GameState s;
    Json d = to_dict(s);
    // This has to stop the test rather than only note a failure: the loop below steps through
    // `expected` once per written key with no bound of its own, so surplus keys would read past
    // the array.
    ASSERT_EQ(d.size(), static_cast<std::size_t>(GAME_STATE_FIELD_COUNT));
    const char* expected[] = {"manager",
                              "team",
                              "season",
                              "week",
                              "race_index",
                              "reputation",
                              "popularity",
                              "cars",
                              "drivers",
                              "facilities",
                              "signature",
                              "driver_market",
                              "ai_teams",
                              "calendar",
                              "standings",
                              "news",
                              "driver_records",
                              "constructor_titles",
                              "race_history",
                              "assets",
                              "stocks",
                              "stock_cost",
                              "dyn_stocks",
                              "realized_pl",
                              "total_weeks",
                              "re_meta",
                              "lux_meta",
                              "sports_meta",
                              "biz_meta",
                              "achievements",
                              "history",
                              "start_tier",
                              "cars_scrapped",
                              "donations",
                              "total_donated",
                              "company_ticker",
                              "city",
                              "hq_property",
                              "staff",
                              "dept_tier",
                              "dept_train",
                              "execs",
                              "exec_market",
                              "businesses",
                              "sports_teams",
                              "real_estate",
                              "ventures",
                              "venture_market",
                              "motor_factories",
                              "motor_models",
                              "motors_stats",
                              "team_popularity",
                              "stock_prices",
                              "stock_prev",
                              "stock_hist",
                              "npc_wealth"};
    std::size_t i = 0;
    for (const auto& [key, value] : d.items()) EXPECT_EQ(key, expected[i++]);
    // dump_json spreads a record over indented lines, while dump_json_line, used for the team
    // below, keeps it on one; both keep the field order.
    EXPECT_EQ(dump_json(d["manager"]),
              "{\n  \"name\": \"New Manager\",\n  \"trait\": \"Balanced\"\n}");
    EXPECT_EQ(
        dump_json_line(d["team"]),
        R"({"name": "New Racing", "color_name": "Scarlet", "color": [222, 45, 45], "cash": 5000000, "logo": "shield"})");
    // A real number keeps its decimal point even when it is whole, so that its type can be read
    // back from the text.
    EXPECT_EQ(dump_json(d["popularity"]), "32.0");
    // Records that hold nothing yet are written as an empty map, not as null and not as a map full
    // of default values.
    EXPECT_EQ(dump_json(d["standings"]), "{}");
    EXPECT_EQ(dump_json(d["signature"]), "{}");
    EXPECT_EQ(dump_json(d["motors_stats"]), "{}");
    EXPECT_EQ(d["city"], "newyork");
}

// An empty map is the extreme case of missing keys: each field falls back to its default, so the
// result must equal a default-constructed GameState.
TEST(GameStateModel, EmptyMapLoadsAsNewCareer) {
    auto s = from_dict(Json::object());
    ASSERT_TRUE(s);
    EXPECT_EQ(*s, GameState{});
    EXPECT_EQ(s->team.name, "New Racing");
    EXPECT_EQ(s->team.cash, 5000000);
    EXPECT_EQ(s->city, "newyork");
}

// One save with several liberties at once: a whole number for a real field, records with only some
// of their keys, and a top-level key that GameState does not know.
TEST(GameStateModel, LoadRules) {
    auto s = from_dict(parse(R"({
        "popularity": 40,
        "team": {"color": [10, 20, 30], "name": "Vega"},
        "manager": {"trait": "Engineer"},
        "ai_teams": [{"name": "A", "color": [1, 2, 3], "rating": 90, "drivers": []}],
        "some_old_key": [1, 2, 3],
        "season": 4
    })"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->popularity, 40.0);
    // The save said 40, but the field is a double, so it is written back as 40.0.
    EXPECT_EQ(dump_json(to_dict(*s)["popularity"]), "40.0");
    EXPECT_EQ(s->team.color, (Rgb{10, 20, 30}));
    EXPECT_EQ(s->team.name, "Vega");
    EXPECT_EQ(s->team.cash, 5000000);  // missing keys keep their defaults
    EXPECT_EQ(s->manager.name, "New Manager");
    EXPECT_EQ(s->manager.trait, "Engineer");
    EXPECT_EQ(s->season, 4);
    ASSERT_EQ(s->ai_teams.size(), 1u);
    EXPECT_TRUE(to_dict(*s)["ai_teams"][0]["color"].is_array());
    // An unknown key at the top level is tolerated on loading and dropped on writing. Inside a
    // Manager or Team it refuses the load, and inside a Car it is kept in `extra`, as the tests
    // below show.
    EXPECT_FALSE(to_dict(*s).contains("some_old_key"));
}

// One bad value, however deep, must make from_dict return an empty result instead of a partly
// filled career. Each sample has a single fault, so a case that starts to load points at the rule
// that was lost.
TEST(GameStateModel, FailureCases) {
    const char* bad[] = {
        R"([])",
        R"("text")",
        R"({"manager": {"name": "A", "age": 3}})",  // a key Manager does not have
        R"({"team": {"cash": 1, "owner": "x"}})",   // a key Team does not have
        R"({"cars": {}})",                          // sequence saved as a map
        R"({"stocks": []})",                        // map saved as a sequence
        R"({"news": "hello"})",
        R"({"signature": []})",
        R"({"standings": 3})",
        R"({"season": "three"})",                        // wrong type of a plain value
        R"({"team": {"cash": 1.5}})",                    // a fraction is not whole dollars
        R"({"team": {"cash": 100000000000000000000}})",  // beyond whole-dollar range
        R"({"team": {"color": [1, 2]}})",
        R"({"cars": [{"engine": "high"}]})",  // wrong type inside a record
        R"({"stock_prices": {"VRB": "92"}})",
        R"({"manager": null})",
    };
    for (const char* text : bad) EXPECT_FALSE(from_dict(parse(text))) << text;
}

// What counts is the value and not the way it is written: 250.0 is a whole number of dollars and
// loads as 250, while the 1.5 in FailureCases is refused.
TEST(GameStateModel, WholeValuesWrittenAsRealsAreAccepted) {
    auto s = from_dict(parse(R"({"team": {"cash": 250.0}, "stocks": {"VRB": 10.0}})"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->team.cash, 250);
    EXPECT_EQ(s->stocks.at("VRB"), 10);
}

TEST(GameStateModel, SpendAndEarn) {
    Team t;
    // Spending the exact balance is allowed and leaves zero; one dollar more, as with 1001 against
    // 1000 below, is refused and leaves the cash as it was.
    EXPECT_TRUE(t.spend(t.cash));
    EXPECT_EQ(t.cash, 0);
    t.cash = 1000;
    EXPECT_FALSE(t.spend(1001));
    EXPECT_EQ(t.cash, 1000);
    // A negative amount is not refused: earning -500 takes 500 away.
    t.earn(-500);
    EXPECT_EQ(t.cash, 500);
    t.cash = INT64_MAX - 1;
    t.earn(10);  // saturates instead of wrapping
    EXPECT_EQ(t.cash, INT64_MAX);
    t.cash = 100;
    EXPECT_TRUE(t.spend(INT64_MIN));  // a negative charge from an odd save pays out, saturating
    EXPECT_EQ(t.cash, INT64_MAX);
}

// Records keep unknown keys, optional keys stay absent, and real/whole types survive.
TEST(GameStateModel, RecordsRoundTripLosslessly) {
    // The keys stand in field order and the numbers in the writer's own format, because the
    // sections are compared as text further down. Whoever edits this sample has to keep both, or
    // the comparison fails although the data is right.
    const std::string text = R"({
  "cars": [
    {
      "name": "KR-01",
      "engine": 3,
      "aero": 2,
      "chassis": 1,
      "longevity": 1,
      "wear": 12.5,
      "num": 7,
      "custom_decal": {
        "kind": "star"
      }
    }
  ],
  "drivers": [
    {
      "name": "Luca Rossi",
      "age": 24,
      "pace": 80,
      "consistency": 70,
      "racecraft": 75,
      "salary": 40000,
      "contract_until": 3
    }
  ],
  "race_history": [
    {
      "season": 1,
      "round": 1,
      "name": "Azure Coast GP",
      "is_gp": false,
      "pole": "A",
      "fastest": "B",
      "winner": "A",
      "winner_team": "T",
      "podium": [],
      "dnfs": 0,
      "player": null,
      "events": []
    }
  ],
  "dyn_stocks": {
    "KST": {
      "name": "Kestrel",
      "price": 50.0,
      "yield": 0.0,
      "float": 1000,
      "growth": 0.002,
      "industry": "Motorsport",
      "shares_out": 1000,
      "pe": 22,
      "player": true
    }
  },
  "re_meta": {
    "london:office_mid": {
      "week": 3,
      "mult": 1.0
    }
  },
  "execs": {
    "cfo": {
      "name": "Morgan Zhao",
      "rating": 80,
      "salary": 90000,
      "equity": 0.0125
    }
  },
  "exec_market": {
    "cto": [
      {
        "name": "Avery Osei",
        "rating": 70,
        "salary": 50000
      }
    ]
  },
  "motors_stats": {
    "brand": 0.55,
    "trailing": [],
    "last": {},
    "cycle": 1.0
  },
  "standings": {
    "drivers": {},
    "teams": {},
    "driver_team": {}
  },
  "stock_hist": {
    "VRB": [
      92.0,
      92.138
    ]
  },
  "npc_wealth": {
    "Dravmir": 1e+16
  }
})";
    auto s = from_dict(parse(text));
    ASSERT_TRUE(s);
    // The sample car has no services key, so the optional stays unset; filling in a default here
    // would add a key when the career is written.
    EXPECT_FALSE(s->cars[0].services);
    EXPECT_EQ(s->cars[0].num, 7);
    EXPECT_EQ(s->cars[0].extra["custom_decal"]["kind"], "star");
    // The null player loads as an unset optional, yet it has to come back as an explicit null,
    // since the race_history text is compared below.
    EXPECT_FALSE(s->race_history[0].player);
    // An empty map is not the same as an absent one: `last` holds a week with no fields set, and
    // is written as {} again.
    EXPECT_TRUE(s->motors_stats.last.has_value());
    // The flag tells standings with three empty maps from no standings at all; the default career
    // above writes the latter as a bare {}.
    EXPECT_TRUE(s->standings.present);
    Json d = to_dict(*s);
    // Only the sections in the sample are compared, because to_dict also writes the remaining
    // fields with their defaults.
    for (const char* key :
         {"cars", "drivers", "race_history", "dyn_stocks", "re_meta", "execs", "exec_market",
          "motors_stats", "standings", "stock_hist", "npc_wealth"}) {
        Json original = parse(text)[key];
        // Comparing text rather than values also catches a changed number type, such as 50.0
        // turned into 50, and a changed key order.
        EXPECT_EQ(dump_json(d[key]), dump_json(original)) << key;
    }
    // Loading what was just written must give an equal career, which also covers the fields the
    // sample left at their defaults.
    EXPECT_EQ(*from_dict(d), *s);
}

}  // namespace
}  // namespace kestavo
