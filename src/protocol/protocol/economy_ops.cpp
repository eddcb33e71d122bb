// kestavo-sim calls of the economy (money text, value records, exchange, catalogues, property)
// and of the ventures.

#include "base/money_text.h"
#include "protocol/op_args.h"
#include "protocol/ops.h"
#include "protocol/registry.h"
#include "rules/economy.h"
#include "rules/normalise.h"
#include "rules/ventures.h"

namespace kestavo {

namespace {

using namespace economy;

// Returns a reference to the live map inside the career, so whatever a caller does through it
// changes the career itself. All four stores hold the same record type, which lets one handler
// serve any of them. A name outside the four throws before a store is touched.
OrderedMap<ValueRecord>& store_arg(GameState& s, const Json& a, std::size_t i) {
    std::string name = arg_str(a, i, "store");
    if (name == "re_meta") return s.re_meta;
    if (name == "lux_meta") return s.lux_meta;
    if (name == "biz_meta") return s.biz_meta;
    if (name == "sports_meta") return s.sports_meta;
    throw ArgError("store must be re_meta, lux_meta, biz_meta or sports_meta");
}

// Adapts the to_json that fills an out-parameter into one that returns a value, so the result can
// be passed straight to answer_result.
Json record_json(const ValueRecord& v) {
    Json j;
    to_json(j, v);
    return j;
}

Json prop_json(const PropInfo& p) {
    Json j = Json::object();
    j["id"] = p.id;
    j["city"] = p.city;
    j["city_name"] = p.city_name;
    j["name"] = p.name;
    j["kind"] = p.kind;
    j["tpl"] = p.tpl;
    j["cost"] = p.cost;
    j["income"] = p.income;
    j["office"] = p.office;
    j["home"] = p.home;
    j["wonder"] = p.wonder;
    // The "owned" key is written just when the record carries a value for it. A reader of the
    // answer has to tell a missing key from false.
    if (p.owned) j["owned"] = *p.owned;
    return j;
}

Json props_json(const std::vector<PropInfo>& list) {
    Json out = Json::array();
    for (const auto& p : list) out.push_back(prop_json(p));
    return out;
}

// An absent property becomes a JSON null inside a normal answer, so prop_info and hq_info can
// report "none" without raising an error.
Json opt_prop_json(const std::optional<PropInfo>& p) {
    return p ? prop_json(*p) : Json(nullptr);
}

// A money amount argument: whole numbers stay exact, reals are taken as given.
double amount_arg(const Json& a, std::size_t i) {
    const Json& v = arg(a, i, "amount");
    // The choice follows how the number was written, not its value: 250000 is read by arg_int and
    // then widened, while 250000.0 goes to arg_real with the real-number range.
    if (v.is_number_integer()) return static_cast<double>(arg_int(a, i, "amount", ANY_DOLLARS));
    return arg_real(a, i, "amount", ANY_DOLLARS_REAL);
}

// A value record's multiple stays near 1 (0.4-6 in the game); a weekly step is a fraction.
constexpr RealRange STEP{-1.0, 1.0};
// A spread is a width, so its range starts at zero, whereas a weekly step may go either way.
constexpr RealRange SPREAD{0.0, 1.0};
// Far wider than the usual 0.4 to 6 band, so a caller of _walk can try unusual limits, but a
// multiple below zero is kept out.
constexpr RealRange MULTIPLE{0.0, 1000.0};
// The week's mood is a few percent; beyond +-100% prices leave the real numbers.
constexpr RealRange MOOD{-1.0, 1.0};

using TickerQuery = int64_t (*)(const GameState&, std::string_view);

// Registers a one-ticker query that yields a whole number. The function pointer is captured by
// value, so the handler stays valid after this call returns. Functions with another result shape,
// such as stock_pe with its optional, can't go through here and are registered by hand.
void add_ticker_query(Registry& r, const char* name, TickerQuery fn) {
    r.add(
        name,
        [fn](GameState& s, const Json& a) {
            max_args(a, 1);
            return answer_result(fn(s, arg_str(a, 0, "ticker")));
        },
        std::string(name) + "(ticker)");
}

using KeyOp = OpResult (*)(GameState&, std::string_view);

// Registers an action on one key. The outcome goes through answer, which takes an OpResult, so a
// rule's refusal reaches the caller with its message. The handler captures the pointer arg_name
// and not its text, so pass a string literal or something else that outlives the registry.
void add_key_op(Registry& r, const char* name, const char* arg_name, KeyOp fn) {
    r.add(
        name,
        [fn, arg_name](GameState& s, const Json& a) {
            max_args(a, 1);
            return answer(fn(s, arg_str(a, 0, arg_name)));
        },
        std::string(name) + "(" + arg_name + ")");
}

using KeyQuery = int64_t (*)(const GameState&, std::string_view);

// The read-only counterpart of add_key_op: the function sees a const career and its number goes
// through answer_result. The argument name also shapes the help text, so "re_value" with "id"
// gives "re_value(id)". As there, arg_name must outlive the registry.
void add_key_query(Registry& r, const char* name, const char* arg_name, KeyQuery fn) {
    r.add(
        name,
        [fn, arg_name](GameState& s, const Json& a) {
            max_args(a, 1);
            return answer_result(fn(s, arg_str(a, 0, arg_name)));
        },
        std::string(name) + "(" + arg_name + ")");
}

}  // namespace

// Each entry is a name, a handler and a help text. The career is a handler parameter and is never
// captured, so one registration works for whichever state is passed at call time. Handlers check
// the argument count before they read an argument, so a call with too many has no effect on the
// career.
void register_economy_ops(Registry& r) {
    // ---- money text and value records ----
    r.add(
        "_fmt",
        [](GameState&, const Json& a) {
            max_args(a, 1);
            const Json& v = arg(a, 0, "amount");
            // Same split as in amount_arg, but here a whole amount is handed to money_compact
            // without first being turned into a double.
            if (v.is_number_integer())
                return answer_result(money_compact(arg_int(a, 0, "amount", ANY_DOLLARS)));
            return answer_result(money_compact(arg_real(a, 0, "amount", ANY_DOLLARS_REAL)));
        },
        "_fmt(amount) -> the economy's compact money text");
    r.add(
        "_meta_for",
        [](GameState& s, const Json& a) {
            max_args(a, 2);
            // Not a pure read: a key without a record gets one made in the chosen store, and it
            // stays in the career after the answer is sent.
            return answer_result(
                record_json(meta_for(store_arg(s, a, 0), arg_str(a, 1, "key"), s)));
        },
        "_meta_for(store, key) -> value record, made when absent (store: re_meta, lux_meta, "
        "biz_meta, sports_meta)");
    r.add(
        "_walk",
        [](GameState& s, const Json& a) {
            max_args(a, 5);
            // The reference matters: with a plain auto the walk would run on a copy of the map and
            // the career would stay as it was.
            auto& store = store_arg(s, a, 0);
            double drift = arg_real(a, 1, "drift", STEP);
            double sigma = arg_real(a, 2, "sigma", SPREAD);
            // Arguments are positional, so hi can be given only together with lo. Giving lo alone
            // keeps the default upper limit: lo = 7 fits the MULTIPLE range, but then meets hi =
            // 6.0 and is refused by the check below.
            double lo = has_arg(a, 3) ? arg_real(a, 3, "lo", MULTIPLE) : 0.4;
            double hi = has_arg(a, 4) ? arg_real(a, 4, "hi", MULTIPLE) : 6.0;
            // Written as a negated <= so that a NaN limit is refused too, since every ordered
            // comparison with NaN is false. Equal limits pass.
            if (!(lo <= hi)) throw ArgError("need lo <= hi");
            walk_records(store, drift, sigma, lo, hi);
            return answer_result(nullptr);
        },
        "_walk(store, drift, sigma, lo?, hi?)");
    r.add(
        "weeks_owned",
        [](GameState& s, const Json& a) {
            max_args(a, 2);
            return answer_result(weeks_owned(s, store_arg(s, a, 0), arg_str(a, 1, "key")));
        },
        "weeks_owned(store, key)");

    // ---- stock exchange ----
    r.add(
        "stock_meta",
        [](GameState& s, const Json& a) {
            max_args(a, 1);
            Json j;
            to_json(j, stock_meta(s, arg_str(a, 0, "ticker")));
            return answer_result(j);
        },
        "stock_meta(ticker)");
    r.add(
        "all_stocks",
        [](GameState& s, const Json& a) {
            max_args(a, 0);
            // Starting from an object makes an empty exchange answer {} and not null.
            Json out = Json::object();
            // Subscripting creates the member for a ticker, and to_json then fills it in place, so
            // the answer is keyed by ticker.
            for (const auto& [t, l] : all_stocks(s)) to_json(out[t], l);
            return answer_result(out);
        },
        "all_stocks()");
    r.add(
        "sector_of",
        [](GameState&, const Json& a) {
            max_args(a, 1);
            return answer_result(sector_of(arg_str(a, 0, "industry")));
        },
        "sector_of(industry)");
    r.add(
        "stock_pe",
        [](GameState& s, const Json& a) {
            max_args(a, 1);
            auto pe = stock_pe(s, arg_str(a, 0, "ticker"));
            // Both branches are spelled as Json because a number and nullptr have no common type
            // for the conditional operator. A ticker without a P/E answers null, which stays
            // distinct from a ratio of zero.
            return answer_result(pe ? Json(*pe) : Json(nullptr));
        },
        "stock_pe(ticker) -> live P/E or null");
    add_ticker_query(r, "market_cap", market_cap);
    add_ticker_query(r, "stock_available", stock_available);
    r.add(
        "avg_cost",
        [](GameState& s, const Json& a) {
            max_args(a, 1);
            return answer_result(avg_cost(s, arg_str(a, 0, "ticker")));
        },
        "avg_cost(ticker)");
    add_ticker_query(r, "stock_weekly_div", stock_weekly_div);
    add_ticker_query(r, "stock_value", stock_value);
    r.add(
        "position_pl",
        [](GameState& s, const Json& a) {
            max_args(a, 1);
            auto [pl, pct] = position_pl(s, arg_str(a, 0, "ticker"));
            // Read by position: the gain is element 0 and the percentage element 1.
            return answer_result(Json::array({pl, pct}));
        },
        "position_pl(ticker) -> [gain, percent]");
    r.add(
        "buy_stock",
        [](GameState& s, const Json& a) {
            max_args(a, 2);
            return answer(buy_stock(s, arg_str(a, 0, "ticker"), arg_int(a, 1, "shares", COUNT)));
        },
        "buy_stock(ticker, shares)");
    r.add(
        "sell_stock",
        [](GameState& s, const Json& a) {
            max_args(a, 2);
            return answer(sell_stock(s, arg_str(a, 0, "ticker"), arg_int(a, 1, "shares", COUNT)));
        },
        "sell_stock(ticker, shares)");
    r.add(
        "stock_split",
        [](GameState& s, const Json& a) {
            max_args(a, 1);
            std::string t = arg_str(a, 0, "ticker");
            // A ticker counts as known if any one of three places has it: the live prices, the
            // built-in listings or the listings added during the career. The test sits here
            // because stock_split answers with a headline and not an OpResult, which leaves it no
            // way to report a refusal.
            if (!s.stock_prices.contains(t) && !builtin_listing(t) && !s.dyn_stocks.contains(t))
                throw ArgError("no listing " + t);
            return answer_result(stock_split(s, t));
        },
        "stock_split(ticker) -> headline");
    r.add(
        "move_prices",
        [](GameState& s, const Json& a) {
            max_args(a, 1);
            // Leaving the mood out means a neutral week, 0.0. The range check applies just to a
            // mood that was given.
            const double mood = has_arg(a, 0) ? arg_real(a, 0, "mood", MOOD) : 0.0;
            move_prices(s, mood);
            return answer_result(nullptr);
        },
        "move_prices(mood?) -> the weekly price step of every ticker with a live price");
    r.add(
        "tycoon_stake_value",
        [](GameState& s, const Json& a) {
            max_args(a, 1);
            return answer_result(tycoon_stake_value(s, arg_str(a, 0, "tycoon")));
        },
        "tycoon_stake_value(tycoon) -> founder stake marked to market");

    // ---- lifestyle, businesses, clubs ----
    add_key_query(r, "asset_value", "key", asset_value);
    add_key_query(r, "biz_value", "key", biz_value);
    add_key_query(r, "sports_value", "key", sports_value);
    // Trades use add_key_op because they can be refused, while the valuations above answer a bare
    // number.
    add_key_op(r, "buy_asset", "key", buy_asset);
    add_key_op(r, "buy_business", "key", buy_business);
    add_key_op(r, "buy_sports_team", "key", buy_sports_team);
    add_key_op(r, "sell_asset", "key", sell_asset);
    add_key_op(r, "sell_business", "key", sell_business);
    add_key_op(r, "sell_sports_team", "key", sell_sports_team);

    // ---- cities and property ----
    r.add(
        "prop_info",
        [](GameState&, const Json& a) {
            max_args(a, 1);
            // No career is passed to prop_info, only the id. An id it doesn't find gives null.
            return answer_result(opt_prop_json(prop_info(arg_str(a, 0, "id"))));
        },
        "prop_info(id) -> property record or null");
    add_key_query(r, "re_value", "id", re_value);
    r.add(
        "wonder_keys",
        [](GameState&, const Json& a) {
            max_args(a, 1);
            return answer_result(wonder_keys(arg_str(a, 0, "city")));
        },
        "wonder_keys(city)");
    r.add(
        "city_types",
        [](GameState&, const Json& a) {
            max_args(a, 1);
            return answer_result(city_types(arg_str(a, 0, "city")));
        },
        "city_types(city)");
    r.add(
        "city_listings",
        [](GameState& s, const Json& a) {
            max_args(a, 1);
            // Listings are computed from the career as well as the city, unlike wonder_keys and
            // city_types above, which receive the city name alone.
            return answer_result(props_json(city_listings(s, arg_str(a, 0, "city"))));
        },
        "city_listings(city)");
    r.add(
        "owned_offices",
        [](GameState& s, const Json& a) {
            max_args(a, 0);
            return answer_result(props_json(owned_offices(s)));
        },
        "owned_offices()");
    r.add(
        "office_capacity",
        [](GameState& s, const Json& a) {
            max_args(a, 0);
            return answer_result(office_capacity(s));
        },
        "office_capacity()");
    r.add(
        "rent_income",
        [](GameState& s, const Json& a) {
            max_args(a, 0);
            return answer_result(rent_income(s));
        },
        "rent_income()");
    r.add(
        "hq_info",
        [](GameState& s, const Json& a) {
            max_args(a, 0);
            return answer_result(opt_prop_json(hq_info(s)));
        },
        "hq_info() -> property record or null");
    r.add(
        "market_signal",
        [](GameState&, const Json& a) {
            max_args(a, 1);
            auto [label, tone] = market_signal(arg_str(a, 0, "city"));
            // The order is part of the answer: label first, then tone.
            return answer_result(Json::array({label, tone}));
        },
        "market_signal(city) -> [label, tone]");
    r.add(
        "has_private_jet",
        [](GameState& s, const Json& a) {
            max_args(a, 0);
            return answer_result(has_private_jet(s));
        },
        "has_private_jet()");
    add_key_op(r, "set_hq", "id", set_hq);
    add_key_op(r, "travel", "city", travel);
    add_key_op(r, "buy_real_estate", "id", buy_real_estate);
    // The whole sweep of a city comes back as a single OpResult, not as one outcome for each
    // property.
    add_key_op(r, "buy_all_in_city", "city", buy_all_in_city);
    add_key_op(r, "sell_real_estate", "id", sell_real_estate);
}

// The alias keeps venture rules visibly apart from the economy names opened at the top. Some calls
// carry a "ventures." prefix: "_fmt" is already registered for the economy's own money text, so
// the ventures' version needs a different name.
void register_ventures_ops(Registry& r) {
    namespace v = ventures;
    r.add(
        "gen_startup",
        [](GameState&, const Json& a) {
            max_args(a, 0);
            Json j;
            // The offer is only described in the answer and isn't stored. It can't be bought
            // through "invest", which looks offers up by their index in the career's market.
            to_json(j, v::gen_startup());
            return answer_result(j);
        },
        "gen_startup() -> a fresh offer (not added to the market)");
    r.add(
        "ventures.refresh_market",
        [](GameState& s, const Json& a) {
            max_args(a, 0);
            v::refresh_market(s);
            return answer_result(nullptr);
        },
        "ventures.refresh_market()");
    r.add(
        "ventures.ensure",
        [](GameState& s, const Json& a) {
            max_args(a, 0);
            // Works on the whole career, not just the ventures, since normalise receives the full
            // state.
            economy::normalise(s);
            return answer_result(nullptr);
        },
        "ventures.ensure() - an alias of normalise: completes the career as \"new\" and \"load\" "
        "do");
    r.add(
        "holding_value",
        [](GameState& s, const Json& a) {
            max_args(a, 1);
            // The current number of holdings is passed to arg_index so that the index is bounded
            // before it is used as a subscript. With no holdings there is no valid index.
            return answer_result(
                v::holding_value(s.ventures[arg_index(a, 0, "holding", s.ventures.size())]));
        },
        "holding_value(holding_index)");
    r.add(
        "multiple",
        [](GameState& s, const Json& a) {
            max_args(a, 1);
            return answer_result(
                v::multiple(s.ventures[arg_index(a, 0, "holding", s.ventures.size())]));
        },
        "multiple(holding_index)");
    r.add(
        "portfolio_value",
        [](GameState& s, const Json& a) {
            max_args(a, 0);
            return answer_result(v::portfolio_value(s));
        },
        "portfolio_value()");
    r.add(
        "ipo_chance",
        [](GameState& s, const Json& a) {
            max_args(a, 1);
            return answer_result(
                v::ipo_chance(s.ventures[arg_index(a, 0, "holding", s.ventures.size())]));
        },
        "ipo_chance(holding_index)");
    r.add(
        "invest",
        [](GameState& s, const Json& a) {
            max_args(a, 1);
            int64_t k = arg_int(a, 0, "offer", WHOLE);
            // A stale index is an ordinary game refusal here and not an argument error. With three
            // offers on the market, 0 to 2 go on and 3 gets the message. The sign is tested first,
            // so the cast to unsigned sees no negative number.
            if (k < 0 || static_cast<uint64_t>(k) >= s.venture_market.size())
                return answer_op(false, "That offer is no longer on the market");
            // Takes a copy on purpose. invest receives the whole state, and a reference into the
            // market would dangle if the offer were removed during the call.
            VentureOffer offer = s.venture_market[static_cast<std::size_t>(k)];
            return answer(v::invest(s, offer));
        },
        "invest(offer_index)");
    r.add(
        "sell_venture",
        [](GameState& s, const Json& a) {
            max_args(a, 1);
            // Sales name a holding by its id, while the valuation calls above use its position in
            // the list. Don't pass one for the other.
            return answer(v::sell_venture(s, arg_str(a, 0, "id")));
        },
        "sell_venture(id)");
    r.add(
        "ventures.advance",
        [](GameState& s, const Json& a) {
            max_args(a, 0);
            // Moves the ventures on by a step, so calling it twice advances them twice. The answer
            // holds only the events' texts.
            return answer_result(texts_of(v::advance(s)));
        },
        "ventures.advance() -> the week's venture events");
    r.add(
        "ventures._fmt",
        [](GameState&, const Json& a) {
            max_args(a, 1);
            // amount_arg brings whole and real input to a double, so 250000 and 250000.0 give the
            // same text.
            return answer_result(money_brief(amount_arg(a, 0)));
        },
        "ventures._fmt(amount) -> the ventures' money text ($250K, $1.5M)");
    r.add(
        "_make_ticker",
        [](GameState& s, const Json& a) {
            max_args(a, 1);
            return answer_result(v::make_ticker(s, arg_str(a, 0, "name")));
        },
        "_make_ticker(name) -> a free ticker for a listing startup");
}

}  // namespace kestavo
