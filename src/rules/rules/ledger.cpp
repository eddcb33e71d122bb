#include "rules/ledger.h"

#include "rules/catalogue.h"
#include "rules/facilities.h"
#include "rules/listing.h"
#include "rules/motors.h"
#include "rules/normalise_steps.h"
#include "rules/property.h"
#include "rules/staff.h"
#include "rules/stocks.h"
#include "rules/ventures.h"

#include <algorithm>
#include <cmath>

namespace kestavo::economy {

int64_t AssetClasses::total() const {
    return sat_sum({cash, stocks, re, biz, sports, lux, vent, motors});
}

bool AssetClasses::saturated() const {
    for (int64_t v : {cash, stocks, re, biz, sports, lux, vent, motors, total()})
        if (money_over_range(v)) return true;
    return false;
}

long double AssetWorth::total() const {
    return cash + stocks + re + biz + sports + lux + vent + motors;
}

long double AssetWorth::book() const {
    long double b = 0;
    for (long double v : {cash, stocks, re, biz, sports, lux, vent, motors})
        if (v > 0) b += v;
    return b;
}

double AssetWorth::share(long double part) const {
    if (!(part > 0)) return 0.0;
    const long double b = book();
    // Only an absurd price makes the book infinite; what is infinite is all of it.
    if (std::isinf(b)) return std::isinf(part) ? 1.0 : 0.0;
    return static_cast<double>(std::min(1.0L, part / b));
}

AssetClasses AssetWorth::ledger() const {
    return {trunc_money_wide(cash), trunc_money_wide(stocks), trunc_money_wide(re),
            trunc_money_wide(biz),  trunc_money_wide(sports), trunc_money_wide(lux),
            trunc_money_wide(vent), trunc_money_wide(motors)};
}

// Popularity 0 gives 0.7, 50 gives 1.0 and 100 gives 1.3. Nothing is clamped here.
double fan_mult(double popularity) {
    return 0.7 + popularity / 100.0 * 0.6;
}

int64_t float_dividends(const GameState& state) {
    if (state.company_ticker.empty()) return 0;
    auto it = state.dyn_stocks.find(state.company_ticker);
    if (it == state.dyn_stocks.end()) return 0;
    const Listing& listing = it->second;
    const int64_t held = std::max<int64_t>(0, state.stocks.get(state.company_ticker, 0));
    const int64_t outside = std::max<int64_t>(0, sat_add(listing.float_, -held));
    const double price = std::max(0.0, state.stock_prices.get(state.company_ticker, 0.0));
    return sat_i64(static_cast<double>(outside) * price * std::max(0.0, listing.yield) / 52.0);
}

namespace {

// The ledger a LedgerPin holds, for its state.
thread_local const GameState* pinned_state = nullptr;
thread_local const AssetClasses* pinned_known = nullptr;

// The holdings are walked in the same order by the weekly statement and the ledger: where each
// ticker sat in the price map and among the listings last time is tried before hashing it.
class HoldingPlaces {
  public:
    explicit HoldingPlaces(std::size_t n) : places_(places()) {
        if (places_.size() < n) places_.resize(n);
    }
    // live_price(state, ticker) for the holding at position i.
    double price(const GameState& state, std::size_t i, std::string_view ticker) {
        auto it = find_hinted(state.stock_prices, ticker, places_[i].price);
        return it != state.stock_prices.end() ? it->second : listing(state, i, ticker).price;
    }
    // stock_meta(state, ticker) for the holding at position i.
    const Listing& listing(const GameState& state, std::size_t i, std::string_view ticker) {
        auto it = find_hinted(state.dyn_stocks, ticker, places_[i].listing);
        return it != state.dyn_stocks.end() ? it->second : stock_meta(state, ticker);
    }

  private:
    struct Place {
        std::size_t price = 0;
        std::size_t listing = 0;
    };
    static std::vector<Place>& places() {
        thread_local std::vector<Place> p;
        return p;
    }
    std::vector<Place>& places_;
};

// Calls f(places, at, ticker, shares) for every holding but the player's own company's: those
// shares are a claim on the very assets counted beside them, and a dividend on them moves money
// from one of the player's pockets to the other.
template <class F>
void each_outside_holding(const GameState& state, F&& f) {
    HoldingPlaces places(state.stocks.size());
    std::size_t i = 0;
    for (const auto& [ticker, shares] : state.stocks) {
        const std::size_t at = i++;
        if (!same_text(ticker, state.company_ticker)) f(places, at, ticker, shares);
    }
}

// Every holding but the player's own company's shares, at live prices, unsaturated.
double holdings_at_market(const GameState& state) {
    double st = 0.0;
    each_outside_holding(state, [&](HoldingPlaces& places, std::size_t at,
                                    const std::string& ticker, int64_t shares) {
        st += static_cast<double>(shares) * places.price(state, at, ticker);
    });
    return st;
}

// The week's dividends on every holding but the player's own company's.
int64_t holdings_dividends(const GameState& state) {
    double div = 0.0;
    each_outside_holding(state, [&](HoldingPlaces& places, std::size_t at,
                                    const std::string& ticker, int64_t shares) {
        div += static_cast<double>(shares) * places.price(state, at, ticker) *
               places.listing(state, at, ticker).yield / 52.0;
    });
    return sat_i64(div);
}

}  // namespace

FinanceReport finance_report(const GameState& state) {
    FinanceReport r;
    const double mult = staff::income_mult(state);

    const int64_t biz = biz_holdings_income(state);
    const int64_t clubs = sports_holdings_income(state);
    r.businesses = sat_i64(static_cast<double>(biz) * mult);
    r.sports = sat_i64(static_cast<double>(clubs) * mult);
    r.rent = sat_i64(static_cast<double>(rent_income(state)) * mult);

    r.dividends = holdings_dividends(state);

    int64_t level = std::clamp<int64_t>(state.facilities.get("commercial", 0), 0, 5);
    r.sponsorship = sat_i64(static_cast<double>(SPONSOR_INCOME[static_cast<std::size_t>(level)]) *
                            staff::sponsor_mult(state) * fan_mult(state.popularity));
    r.income = sat_add(sat_add(sat_add(r.businesses, r.sports), sat_add(r.rent, r.dividends)),
                       r.sponsorship);

    for (const Driver& d : state.drivers) r.driver_wages = sat_add(r.driver_wages, d.salary);
    r.staff_wages = staff::staff_wages(state);
    r.exec_wages = staff::exec_wages(state);
    // What the company owes the holders of its float leaves it like any other bill.
    r.float_dividends = float_dividends(state);
    r.emp_dividends = sat_add(staff::employee_dividends(state), r.float_dividends);
    r.wages = sat_add(sat_add(r.driver_wages, r.staff_wages), r.exec_wages);
    r.expenses = sat_add(r.wages, r.emp_dividends);
    r.net = sat_add(r.income, r.expenses == INT64_MIN ? INT64_MAX : -r.expenses);

    if (state.motors_stats.last) {
        const MotorsWeek& last = *state.motors_stats.last;
        r.motors_rev = last.revenue.value_or(0);
        // Every charge the division took from cash, holding included, so the week's net here is
        // the net the week actually banked.
        r.motors_cost = sat_add(sat_add(last.cost.value_or(0), last.upkeep.value_or(0)),
                                last.holding.value_or(0));
    }
    r.motors_net = sat_add(r.motors_rev, r.motors_cost == INT64_MIN ? INT64_MAX : -r.motors_cost);
    r.income_all = sat_add(r.income, r.motors_rev);
    r.expenses_all = sat_add(r.expenses, r.motors_cost);
    r.net_all = sat_add(r.net, r.motors_net);
    return r;
}

LedgerPin::LedgerPin(const GameState& state, const AssetClasses& known)
    : prev_state_(pinned_state), prev_known_(pinned_known) {
    pinned_state = &state;
    pinned_known = &known;
}

LedgerPin::~LedgerPin() {
    pinned_state = prev_state_;
    pinned_known = prev_known_;
}

AssetWorth asset_worth(const GameState& state) {
    AssetWorth w;
    w.cash = static_cast<long double>(state.team.cash);
    w.stocks = holdings_at_market(state);
    w.re = static_cast<long double>(real_estate_value(state));
    w.biz = static_cast<long double>(biz_holdings_value(state));
    w.sports = static_cast<long double>(sports_holdings_value(state));
    w.lux = static_cast<long double>(lux_holdings_value(state));
    w.vent = static_cast<long double>(ventures::portfolio_value(state));
    w.motors = static_cast<long double>(motors::division_value(state));
    return w;
}

AssetClasses asset_class_values(const GameState& state) {
    if (&state == pinned_state) return *pinned_known;
    return asset_worth(state).ledger();
}

int64_t net_worth(const GameState& state) {
    return asset_class_values(state).total();
}

long double net_worth_wide(const GameState& state) {
    return asset_worth(state).total();
}

std::optional<long double> recorded_worth(const HistoryEntry& e) {
    if (!money_over_range(e.nw)) return static_cast<long double>(e.nw);
    const std::initializer_list<int64_t> parts{e.cash,   e.stocks, e.re,   e.biz,
                                               e.sports, e.lux,    e.vent, e.motors};
    for (int64_t v : parts)
        if (money_over_range(v)) return std::nullopt;
    // Classes that each fit and sum past the end; an entry whose classes do not add up to its
    // nw (an old save's) tells no more than the bound.
    const long double sum = wide_sum(parts);
    const long double end = static_cast<long double>(e.nw);
    if (e.nw > 0 ? sum < end : sum > end) return std::nullopt;
    return sum;
}

WorthChange worth_change(const std::vector<HistoryEntry>& history, long double now,
                         std::size_t weeks) {
    WorthChange c;
    if (history.size() < 2) return c;
    const std::size_t then = history.size() > weeks ? history.size() - 1 - weeks : 0;
    const std::optional<long double> past = recorded_worth(history[then]);
    if (!past || !std::isfinite(now)) {
        c.kind = WorthChange::Kind::Beyond;
        return c;
    }
    if (*past <= 0) return c;
    c.kind = WorthChange::Kind::Known;
    c.pct = static_cast<double>((now - *past) / *past * 100);
    return c;
}

void migrate_world(GameState& state) {
    // Holdings bought before cost bases were kept cost what they are worth at the load.
    for (const auto& [ticker, shares] : state.stocks) {
        if (shares <= 0) continue;
        auto cost = state.stock_cost.find(ticker);
        if (cost != state.stock_cost.end() && cost->second > 0) continue;
        double price = state.stock_prices.get(ticker, 0.0);
        if (price == 0.0) price = stock_meta(state, ticker).price;
        state.stock_cost.insert_or_assign(ticker, sat_i64(static_cast<double>(shares) * price));
    }
    // Properties from before the other cities were New York's.
    for (std::string& id : state.real_estate)
        if (id.find(':') == std::string::npos) id = "newyork:" + id;
    // The headquarters and value records of bare ids follow them, or the old HQ would vanish and
    // every old building would restart its value walk. A record already under the New York id wins.
    if (!state.hq_property.empty() && state.hq_property.find(':') == std::string::npos)
        state.hq_property = "newyork:" + state.hq_property;
    bool bare_meta = false;
    for (const auto& [id, rec] : state.re_meta)
        bare_meta = bare_meta || id.find(':') == std::string::npos;
    if (bare_meta) {
        OrderedMap<ValueRecord> renamed;
        for (auto& [id, rec] : state.re_meta) {
            std::string to = "newyork:" + id;
            bool move = id.find(':') == std::string::npos && !state.re_meta.contains(to);
            renamed.insert_or_assign(move ? to : id, std::move(rec));
        }
        state.re_meta = std::move(renamed);
    }
    if (state.city.empty()) state.city = "newyork";
    // An older or edited save may carry a dividend policy above the cap; it pays the cap.
    if (!state.company_ticker.empty()) {
        auto it = state.dyn_stocks.find(state.company_ticker);
        if (it != state.dyn_stocks.end() && it->second.yield > MAX_DIVIDEND_PCT / 100.0)
            it->second.yield = MAX_DIVIDEND_PCT / 100.0;
    }
}

void fill_world(GameState& state) {
    for (const StockRow& row : STOCKS) {
        if (!state.stock_prices.contains(row.ticker))
            state.stock_prices[row.ticker] = stock_meta(state, row.ticker).price;
        if (!state.stock_prev.contains(row.ticker))
            state.stock_prev[row.ticker] = state.stock_prices.at(row.ticker);
    }
    for (const auto& [ticker, price] : state.stock_prices) {
        auto it = state.stock_hist.find(ticker);
        if (it == state.stock_hist.end() || it->second.empty())
            state.stock_hist.insert_or_assign(ticker, std::vector<double>{round_to(price, 3)});
    }
    for (const TycoonRow& t : TYCOONS)
        if (!state.npc_wealth.contains(t.name))
            state.npc_wealth[t.name] = static_cast<double>(t.fortune);
    for (const std::string& id : state.real_estate) meta_for(state.re_meta, id, state);
    for (const std::string& k : state.assets) meta_for(state.lux_meta, k, state);
    for (const std::string& k : state.sports_teams) meta_for(state.sports_meta, k, state);
    for (const std::string& k : state.businesses) meta_for(state.biz_meta, k, state);
}

Json to_json(const FinanceReport& r) {
    Json j = Json::object();
    j["businesses"] = r.businesses;
    j["sports"] = r.sports;
    j["rent"] = r.rent;
    j["dividends"] = r.dividends;
    j["sponsorship"] = r.sponsorship;
    j["income"] = r.income;
    j["driver_wages"] = r.driver_wages;
    j["staff_wages"] = r.staff_wages;
    j["exec_wages"] = r.exec_wages;
    j["emp_dividends"] = r.emp_dividends;
    j["float_dividends"] = r.float_dividends;
    j["wages"] = r.wages;
    j["expenses"] = r.expenses;
    j["net"] = r.net;
    j["motors_rev"] = r.motors_rev;
    j["motors_cost"] = r.motors_cost;
    j["motors_net"] = r.motors_net;
    j["income_all"] = r.income_all;
    j["expenses_all"] = r.expenses_all;
    j["net_all"] = r.net_all;
    return j;
}

Json to_json(const AssetClasses& a) {
    Json j = Json::object();
    j["cash"] = a.cash;
    j["stocks"] = a.stocks;
    j["re"] = a.re;
    j["biz"] = a.biz;
    j["sports"] = a.sports;
    j["lux"] = a.lux;
    j["vent"] = a.vent;
    j["motors"] = a.motors;
    return j;
}

}  // namespace kestavo::economy
