#pragma once
// The career record: GameState with the player's Manager and Team, and the typed records
// that live in its containers. Each record lists its keys once (`fields`), in save order;
// keys a record does not know are kept in `extra` and written back after the known ones,
// so a save from another version loses nothing. Optional keys are std::optional and are
// written only when present.

#include "base/aggregate.h"
#include "base/ordered_map.h"
#include "record/json_io.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestavo {

// A colour as three whole numbers (red, green, blue), saved as a three-element array.
using Rgb = std::array<int64_t, 3>;

// Like std::optional, but an empty value is written as null instead of being left out.
template <typename T>
struct Nullable : std::optional<T> {
    using std::optional<T>::optional;
    using std::optional<T>::operator=;
    bool operator==(const Nullable&) const = default;
};

// The player's character.
struct Manager {
    std::string name = "New Manager";
    std::string trait = "Balanced";

    template <class S, class F>
    static void fields(S& s, F&& f) {
        f("name", s.name);
        f("trait", s.trait);
    }
    bool operator==(const Manager&) const = default;
};

// The player's racing company.
struct Team {
    std::string name = "New Racing";
    std::string color_name = "Scarlet";
    Rgb color{222, 45, 45};
    int64_t cash = 5000000;
    std::string logo = "shield";

    // Pays `amount` when the cash covers it (down to exactly 0); false and no change otherwise.
    bool spend(int64_t amount);
    // Adds `amount` unchecked (a negative amount lowers cash).
    void earn(int64_t amount);

    template <class S, class F>
    static void fields(S& s, F&& f) {
        f("name", s.name);
        f("color_name", s.color_name);
        f("color", s.color);
        f("cash", s.cash);
        f("logo", s.logo);
    }
    bool operator==(const Team&) const = default;
};

// One of the player's race cars.
struct Car {
    std::string name;
    int64_t engine = 1;
    int64_t aero = 1;
    int64_t chassis = 1;
    int64_t longevity = 1;  // older saves lack it: taken as 1
    double wear = 0.0;
    std::optional<int64_t> services;
    std::optional<Rgb> color;
    std::optional<Rgb> accent;
    std::optional<std::string> style;
    std::optional<int64_t> num;
    std::optional<std::string> rim;
    std::optional<std::string> halo;
    std::optional<std::string> wing;
    Json extra = Json::object();

    template <class S, class F>
    static void fields(S& s, F&& f) {
        f("name", s.name);
        f("engine", s.engine);
        f("aero", s.aero);
        f("chassis", s.chassis);
        f("longevity", s.longevity);
        f("wear", s.wear);
        f("services", s.services);
        f("color", s.color);
        f("accent", s.accent);
        f("style", s.style);
        f("num", s.num);
        f("rim", s.rim);
        f("halo", s.halo);
        f("wing", s.wing);
    }
    bool operator==(const Car&) const = default;
};

// A driver on the roster or on the market.
struct Driver {
    std::string name;
    int64_t age = 0;
    int64_t pace = 0;
    int64_t consistency = 0;
    int64_t racecraft = 0;
    int64_t salary = 0;
    std::optional<int64_t> contract_until;
    std::optional<bool> needs_renewal;
    std::optional<int64_t> ask_salary;
    std::optional<int64_t> trained_week;
    Json extra = Json::object();

    template <class S, class F>
    static void fields(S& s, F&& f) {
        f("name", s.name);
        f("age", s.age);
        f("pace", s.pace);
        f("consistency", s.consistency);
        f("racecraft", s.racecraft);
        f("salary", s.salary);
        f("contract_until", s.contract_until);
        f("needs_renewal", s.needs_renewal);
        f("ask_salary", s.ask_salary);
        f("trained_week", s.trained_week);
    }
    bool operator==(const Driver&) const = default;
};

// One of an AI team's two drivers.
struct AiDriver {
    std::string name;
    int64_t rating = 0;
    Json extra = Json::object();

    template <class S, class F>
    static void fields(S& s, F&& f) {
        f("name", s.name);
        f("rating", s.rating);
    }
    bool operator==(const AiDriver&) const = default;
};

// A rival team of the league.
struct AiTeam {
    std::string name;
    Rgb color{0, 0, 0};
    int64_t rating = 0;
    std::vector<AiDriver> drivers;
    Json extra = Json::object();

    template <class S, class F>
    static void fields(S& s, F&& f) {
        f("name", s.name);
        f("color", s.color);
        f("rating", s.rating);
        f("drivers", s.drivers);
    }
    bool operator==(const AiTeam&) const = default;
};

// One round of the season calendar.
struct CalendarRace {
    int64_t round = 0;
    std::string name;
    int64_t week = 0;
    bool is_gp = false;
    bool done = false;
    std::string winner;
    Json extra = Json::object();

    template <class S, class F>
    static void fields(S& s, F&& f) {
        f("round", s.round);
        f("name", s.name);
        f("week", s.week);
        f("is_gp", s.is_gp);
        f("done", s.done);
        f("winner", s.winner);
    }
    bool operator==(const CalendarRace&) const = default;
};

// The season's points. A new career holds an empty record ({}); the league fill-in
// gives it the three maps (reset()).
struct Standings {
    OrderedMap<int64_t> drivers;
    OrderedMap<int64_t> teams;
    OrderedMap<std::string> driver_team;
    bool present = false;  // the three maps exist (saved even when empty)
    Json extra = Json::object();

    // True for the empty record of a new career.
    bool empty() const {
        return !present && drivers.empty() && teams.empty() && driver_team.empty() && extra.empty();
    }
    // Three empty maps, as at the start of every season.
    void reset();

    bool operator==(const Standings&) const = default;
};

// A driver's career record (value of driver_records).
struct DriverRecord {
    std::string name;
    int64_t titles = 0;
    int64_t wins = 0;
    int64_t podiums = 0;
    int64_t poles = 0;
    int64_t fastest_laps = 0;
    int64_t races = 0;
    int64_t points = 0;
    int64_t dnfs = 0;
    int64_t best = 0;
    std::string team;
    bool retired = false;
    Json extra = Json::object();

    template <class S, class F>
    static void fields(S& s, F&& f) {
        f("name", s.name);
        f("titles", s.titles);
        f("wins", s.wins);
        f("podiums", s.podiums);
        f("poles", s.poles);
        f("fastest_laps", s.fastest_laps);
        f("races", s.races);
        f("points", s.points);
        f("dnfs", s.dnfs);
        f("best", s.best);
        f("team", s.team);
        f("retired", s.retired);
    }
    bool operator==(const DriverRecord&) const = default;
};

// A podium place in a race history entry.
struct PodiumEntry {
    int64_t pos = 0;
    std::string driver;
    std::string team;
    Rgb color{0, 0, 0};
    Json extra = Json::object();

    template <class S, class F>
    static void fields(S& s, F&& f) {
        f("pos", s.pos);
        f("driver", s.driver);
        f("team", s.team);
        f("color", s.color);
    }
    bool operator==(const PodiumEntry&) const = default;
};

// The player's best-placed entry in a race history entry.
struct HistoryPlayerEntry {
    int64_t pos = 0;
    std::string driver;
    std::string status;
    Json extra = Json::object();

    template <class S, class F>
    static void fields(S& s, F&& f) {
        f("pos", s.pos);
        f("driver", s.driver);
        f("status", s.status);
    }
    bool operator==(const HistoryPlayerEntry&) const = default;
};

// One race run (race_history, newest first).
struct RaceHistoryEntry {
    int64_t season = 0;
    int64_t round = 0;
    std::string name;
    bool is_gp = false;
    std::string pole;
    std::string fastest;
    std::string winner;
    std::string winner_team;
    std::vector<PodiumEntry> podium;
    int64_t dnfs = 0;
    Nullable<HistoryPlayerEntry> player;  // null when the player had no entry
    std::vector<std::string> events;
    Json extra = Json::object();

    template <class S, class F>
    static void fields(S& s, F&& f) {
        f("season", s.season);
        f("round", s.round);
        f("name", s.name);
        f("is_gp", s.is_gp);
        f("pole", s.pole);
        f("fastest", s.fastest);
        f("winner", s.winner);
        f("winner_team", s.winner_team);
        f("podium", s.podium);
        f("dnfs", s.dnfs);
        f("player", s.player);
        f("events", s.events);
    }
    bool operator==(const RaceHistoryEntry&) const = default;
};

// A stock listing: a row of the built-in table or a dynamic listing (dyn_stocks).
struct Listing {
    std::string name;
    double price = 0.0;
    double yield = 0.0;
    int64_t float_ = 0;            // key "float"
    std::optional<double> growth;  // 0.0008 when absent
    std::string industry;
    int64_t shares_out = 0;
    int64_t pe = 0;
    std::optional<bool> always_up;
    std::optional<bool> ipo;
    std::optional<int64_t> weeks;
    std::optional<bool> player;
    Json extra = Json::object();

    double growth_or_default() const { return growth.value_or(0.0008); }

    template <class S, class F>
    static void fields(S& s, F&& f) {
        f("name", s.name);
        f("price", s.price);
        f("yield", s.yield);
        f("float", s.float_);
        f("growth", s.growth);
        f("industry", s.industry);
        f("shares_out", s.shares_out);
        f("pe", s.pe);
        f("always_up", s.always_up);
        f("ipo", s.ipo);
        f("weeks", s.weeks);
        f("player", s.player);
    }
    bool operator==(const Listing&) const = default;
};

// Bookkeeping of one owned property, lifestyle asset, business or club.
struct ValueRecord {
    std::optional<int64_t> week;  // absent in some old saves: counts as made this week
    double mult = 1.0;
    Json extra = Json::object();

    template <class S, class F>
    static void fields(S& s, F&& f) {
        f("week", s.week);
        f("mult", s.mult);
    }
    bool operator==(const ValueRecord&) const = default;
};

// A startup open to investment (venture_market).
struct VentureOffer {
    std::string id;
    std::string name;
    std::string sector;
    std::string tier;
    int64_t ask = 0;
    double stake = 0.0;
    int64_t valuation = 0;
    int64_t entry_val = 0;
    Json extra = Json::object();

    template <class S, class F>
    static void fields(S& s, F&& f) {
        f("id", s.id);
        f("name", s.name);
        f("sector", s.sector);
        f("tier", s.tier);
        f("ask", s.ask);
        f("stake", s.stake);
        f("valuation", s.valuation);
        f("entry_val", s.entry_val);
    }
    bool operator==(const VentureOffer&) const = default;
};

// A venture stake held (ventures): the offer it came from plus the holding's figures.
struct VentureHolding : VentureOffer {
    int64_t invested = 0;
    std::string status = "Private";
    int64_t weeks = 0;
    int64_t peak = 0;

    template <class S, class F>
    static void fields(S& s, F&& f) {
        VentureOffer::fields(s, f);
        f("invested", s.invested);
        f("status", s.status);
        f("weeks", s.weeks);
        f("peak", s.peak);
    }
    bool operator==(const VentureHolding&) const = default;
};

// A developed road-car model line (motor_models). Price and name default by model (list
// price, catalogue name), so they stay absent until the motors fill-in gives them a value.
struct ModelLine {
    std::optional<int64_t> price;
    int64_t units = 0;
    int64_t inv = 0;
    int64_t sold = 0;
    int64_t rev = 0;
    std::optional<std::string> name;
    int64_t age = 0;
    Json extra = Json::object();

    template <class S, class F>
    static void fields(S& s, F&& f) {
        f("price", s.price);
        f("units", s.units);
        f("inv", s.inv);
        f("sold", s.sold);
        f("rev", s.rev);
        f("name", s.name);
        f("age", s.age);
    }
    bool operator==(const ModelLine&) const = default;
};

// One model line's figures in the motors division's last week.
struct ModelWeek {
    int64_t built = 0;
    int64_t sold = 0;
    int64_t rev = 0;
    int64_t demand = 0;
    int64_t inv = 0;
    Json extra = Json::object();

    template <class S, class F>
    static void fields(S& s, F&& f) {
        f("built", s.built);
        f("sold", s.sold);
        f("rev", s.rev);
        f("demand", s.demand);
        f("inv", s.inv);
    }
    bool operator==(const ModelWeek&) const = default;
};

// The motors division's last week; empty ({}) until the first week has run.
struct MotorsWeek {
    std::optional<int64_t> produced;
    std::optional<int64_t> sold;
    std::optional<int64_t> revenue;
    std::optional<int64_t> cost;
    std::optional<int64_t> upkeep;
    std::optional<int64_t> holding;
    std::optional<int64_t> net;
    std::optional<OrderedMap<ModelWeek>> by_model;
    Json extra = Json::object();

    template <class S, class F>
    static void fields(S& s, F&& f) {
        f("produced", s.produced);
        f("sold", s.sold);
        f("revenue", s.revenue);
        f("cost", s.cost);
        f("upkeep", s.upkeep);
        f("holding", s.holding);
        f("net", s.net);
        f("by_model", s.by_model);
    }
    bool operator==(const MotorsWeek&) const = default;
};

// The motors division's running figures; every key is absent on a new career.
struct MotorsStats {
    std::optional<double> brand;                   // default 0.55
    std::optional<std::vector<int64_t>> trailing;  // default empty
    std::optional<MotorsWeek> last;                // default empty
    std::optional<double> cycle;                   // default 1.0
    std::optional<OrderedMap<double>> seg;         // default 1.0 per model
    Json extra = Json::object();

    bool empty() const { return !brand && !trailing && !last && !cycle && !seg && extra.empty(); }

    template <class S, class F>
    static void fields(S& s, F&& f) {
        f("brand", s.brand);
        f("trailing", s.trailing);
        f("last", s.last);
        f("cycle", s.cycle);
        f("seg", s.seg);
    }
    bool operator==(const MotorsStats&) const = default;
};

// An executive hired (execs) or a candidate on offer (exec_market, without equity).
struct Executive {
    std::string name;
    int64_t rating = 0;
    int64_t salary = 0;
    std::optional<double> equity;
    Json extra = Json::object();

    template <class S, class F>
    static void fields(S& s, F&& f) {
        f("name", s.name);
        f("rating", s.rating);
        f("salary", s.salary);
        f("equity", s.equity);
    }
    bool operator==(const Executive&) const = default;
};
using Candidate = Executive;

// One weekly finance history entry.
struct HistoryEntry {
    int64_t cash = 0;
    int64_t stocks = 0;
    int64_t re = 0;
    int64_t biz = 0;
    int64_t sports = 0;
    int64_t lux = 0;
    int64_t vent = 0;
    int64_t motors = 0;
    int64_t w = 0;
    int64_t nw = 0;
    int64_t inc = 0;
    int64_t exp = 0;
    double pop = 0.0;
    Json extra = Json::object();

    template <class S, class F>
    static void fields(S& s, F&& f) {
        f("cash", s.cash);
        f("stocks", s.stocks);
        f("re", s.re);
        f("biz", s.biz);
        f("sports", s.sports);
        f("lux", s.lux);
        f("vent", s.vent);
        f("motors", s.motors);
        f("w", s.w);
        f("nw", s.nw);
        f("inc", s.inc);
        f("exp", s.exp);
        f("pop", s.pop);
    }
    bool operator==(const HistoryEntry&) const = default;
};

// The signature building; empty ({}) while nothing has been built.
struct Signature {
    std::optional<std::string> key;
    std::optional<std::string> name;
    std::optional<int64_t> level;
    Json extra = Json::object();

    bool empty() const { return !key && !name && !level && extra.empty(); }

    template <class S, class F>
    static void fields(S& s, F&& f) {
        f("key", s.key);
        f("name", s.name);
        f("level", s.level);
    }
    bool operator==(const Signature&) const = default;
};

// The whole career. Field order is the save file's order.
struct GameState {
    Manager manager;
    Team team;
    int64_t season = 1;
    int64_t week = 1;
    int64_t race_index = 0;
    int64_t reputation = 0;
    double popularity = 32.0;
    std::vector<Car> cars;
    std::vector<Driver> drivers;
    OrderedMap<int64_t> facilities;
    Signature signature;
    std::vector<Driver> driver_market;
    std::vector<AiTeam> ai_teams;
    std::vector<CalendarRace> calendar;
    Standings standings;
    std::vector<std::string> news;
    OrderedMap<DriverRecord> driver_records;
    OrderedMap<int64_t> constructor_titles;
    std::vector<RaceHistoryEntry> race_history;
    std::vector<std::string> assets;
    OrderedMap<int64_t> stocks;
    OrderedMap<int64_t> stock_cost;
    OrderedMap<Listing> dyn_stocks;
    int64_t realized_pl = 0;
    int64_t total_weeks = 0;
    OrderedMap<ValueRecord> re_meta;
    OrderedMap<ValueRecord> lux_meta;
    OrderedMap<ValueRecord> sports_meta;
    OrderedMap<ValueRecord> biz_meta;
    OrderedMap<int64_t> achievements;
    std::vector<HistoryEntry> history;
    std::string start_tier;
    int64_t cars_scrapped = 0;
    OrderedMap<int64_t> donations;
    int64_t total_donated = 0;
    std::string company_ticker;
    std::string city = "newyork";
    std::string hq_property;
    OrderedMap<int64_t> staff;
    OrderedMap<int64_t> dept_tier;
    OrderedMap<int64_t> dept_train;
    OrderedMap<Executive> execs;
    OrderedMap<std::vector<Candidate>> exec_market;
    std::vector<std::string> businesses;
    std::vector<std::string> sports_teams;
    std::vector<std::string> real_estate;
    std::vector<VentureHolding> ventures;
    std::vector<VentureOffer> venture_market;
    OrderedMap<int64_t> motor_factories;
    OrderedMap<ModelLine> motor_models;
    MotorsStats motors_stats;
    OrderedMap<double> team_popularity;
    OrderedMap<double> stock_prices;
    OrderedMap<double> stock_prev;
    OrderedMap<std::vector<double>> stock_hist;
    OrderedMap<double> npc_wealth;

    template <class S, class F>
    static void fields(S& s, F&& f) {
        f("manager", s.manager);
        f("team", s.team);
        f("season", s.season);
        f("week", s.week);
        f("race_index", s.race_index);
        f("reputation", s.reputation);
        f("popularity", s.popularity);
        f("cars", s.cars);
        f("drivers", s.drivers);
        f("facilities", s.facilities);
        f("signature", s.signature);
        f("driver_market", s.driver_market);
        f("ai_teams", s.ai_teams);
        f("calendar", s.calendar);
        f("standings", s.standings);
        f("news", s.news);
        f("driver_records", s.driver_records);
        f("constructor_titles", s.constructor_titles);
        f("race_history", s.race_history);
        f("assets", s.assets);
        f("stocks", s.stocks);
        f("stock_cost", s.stock_cost);
        f("dyn_stocks", s.dyn_stocks);
        f("realized_pl", s.realized_pl);
        f("total_weeks", s.total_weeks);
        f("re_meta", s.re_meta);
        f("lux_meta", s.lux_meta);
        f("sports_meta", s.sports_meta);
        f("biz_meta", s.biz_meta);
        f("achievements", s.achievements);
        f("history", s.history);
        f("start_tier", s.start_tier);
        f("cars_scrapped", s.cars_scrapped);
        f("donations", s.donations);
        f("total_donated", s.total_donated);
        f("company_ticker", s.company_ticker);
        f("city", s.city);
        f("hq_property", s.hq_property);
        f("staff", s.staff);
        f("dept_tier", s.dept_tier);
        f("dept_train", s.dept_train);
        f("execs", s.execs);
        f("exec_market", s.exec_market);
        f("businesses", s.businesses);
        f("sports_teams", s.sports_teams);
        f("real_estate", s.real_estate);
        f("ventures", s.ventures);
        f("venture_market", s.venture_market);
        f("motor_factories", s.motor_factories);
        f("motor_models", s.motor_models);
        f("motors_stats", s.motors_stats);
        f("team_popularity", s.team_popularity);
        f("stock_prices", s.stock_prices);
        f("stock_prev", s.stock_prev);
        f("stock_hist", s.stock_hist);
        f("npc_wealth", s.npc_wealth);
    }
    bool operator==(const GameState&) const = default;
};

// Number of GameState fields (the save file's members before _meta).
inline constexpr int GAME_STATE_FIELD_COUNT = 56;
static_assert(member_count<GameState>() == GAME_STATE_FIELD_COUNT,
              "a GameState member was added or removed: update its field list and this count");

// The whole career as JSON: every field in declaration order, manager and team as objects.
Json to_dict(const GameState& state);
// Builds a career from `data` (the load rules); absent when `data` cannot be one: not an
// object, a manager or team key the record lacks, a container of the wrong kind, or any
// value of the wrong type. Never throws.
std::optional<GameState> from_dict(const Json& data);

// The JSON form of single records (for tool answers and tests).
void to_json(Json& j, const Manager& v);
void to_json(Json& j, const Team& v);
void to_json(Json& j, const Car& v);
void to_json(Json& j, const Driver& v);
void to_json(Json& j, const AiDriver& v);
void to_json(Json& j, const AiTeam& v);
void to_json(Json& j, const CalendarRace& v);
void to_json(Json& j, const Standings& v);
void to_json(Json& j, const DriverRecord& v);
void to_json(Json& j, const PodiumEntry& v);
void to_json(Json& j, const HistoryPlayerEntry& v);
void to_json(Json& j, const RaceHistoryEntry& v);
void to_json(Json& j, const Listing& v);
void to_json(Json& j, const ValueRecord& v);
void to_json(Json& j, const VentureOffer& v);
void to_json(Json& j, const VentureHolding& v);
void to_json(Json& j, const ModelLine& v);
void to_json(Json& j, const ModelWeek& v);
void to_json(Json& j, const MotorsWeek& v);
void to_json(Json& j, const MotorsStats& v);
void to_json(Json& j, const Executive& v);
void to_json(Json& j, const HistoryEntry& v);
void to_json(Json& j, const Signature& v);

// Reads a single record; throws std::runtime_error on a value of the wrong type.
void from_json(const Json& j, Car& v);
void from_json(const Json& j, Driver& v);
void from_json(const Json& j, AiTeam& v);
void from_json(const Json& j, CalendarRace& v);
void from_json(const Json& j, DriverRecord& v);
void from_json(const Json& j, RaceHistoryEntry& v);
void from_json(const Json& j, Listing& v);
void from_json(const Json& j, ValueRecord& v);
void from_json(const Json& j, VentureOffer& v);
void from_json(const Json& j, VentureHolding& v);
void from_json(const Json& j, ModelLine& v);
void from_json(const Json& j, MotorsStats& v);
void from_json(const Json& j, Executive& v);
void from_json(const Json& j, HistoryEntry& v);
void from_json(const Json& j, Signature& v);

}  // namespace kestavo
