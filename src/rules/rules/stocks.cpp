/*
 * Prices listings, trades the player's shares, splits stocks and moves prices one step a week, all
 * against the GameState passed in. Reads resolve a ticker in two layers: stock_meta picks the
 * dynamic listing over the built-in row, and live_price picks the live price over the listing
 * price. The valuation functions build on those two, and buy_stock and sell_stock keep share
 * counts and total cost basis in step in two maps keyed by ticker. A split writes an adjusted
 * listing into dyn_stocks, which from then on shadows the built-in row. Share and money sums
 * saturate at the int64 ends instead of wrapping.
 */
#include "rules/stocks.h"

#include "base/key_index.h"
#include "base/money_text.h"
#include "base/random.h"
#include "base/text_util.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace kestavo::economy {

namespace {

// Built once, on the first call, and kept for the life of the program, so pointers and references
// into it stay valid.
const OrderedMap<Listing>& builtins() {
    static const OrderedMap<Listing> table = [] {
        OrderedMap<Listing> out;
        for (const StockRow& row : STOCKS) {
            Listing l;
            l.name = row.name;
            l.price = row.price;
            l.yield = row.yield;
            l.float_ = row.float_;
            l.growth = row.growth;
            l.industry = row.industry;
            l.shares_out = row.shares_out;
            l.pe = row.pe;
            // Left unset for ordinary rows; move_prices reads an unset flag as false.
            if (row.always_up) l.always_up = true;
            out.insert_or_assign(row.ticker, std::move(l));
        }
        return out;
    }();
    return table;
}

int64_t held(const GameState& state, std::string_view ticker) {
    return state.stocks.get(ticker, 0);
}

}  // namespace

const Listing* builtin_listing(std::string_view ticker) {
    auto it = builtins().find(ticker);
    return it == builtins().end() ? nullptr : &it->second;
}

// The shared empty record lets callers read fields of an unknown ticker without a null check.
const Listing& stock_meta(const GameState& state, std::string_view ticker) {
    static const Listing empty;
    if (auto it = state.dyn_stocks.find(ticker); it != state.dyn_stocks.end()) return it->second;
    if (const Listing* row = builtin_listing(ticker)) return *row;
    return empty;
}

OrderedMap<Listing> all_stocks(const GameState& state) {
    OrderedMap<Listing> out = builtins();
    // A shadowed built-in keeps its place; a new ticker goes to the end.
    for (const auto& [ticker, listing] : state.dyn_stocks) out.insert_or_assign(ticker, listing);
    return out;
}

std::string sector_of(std::string_view industry) {
    for (const SectorRow& row : SECTOR_OF)
        if (industry == row.industry) return row.sector;
    // An industry missing from the table becomes its own sector, in capitals.
    if (industry.empty()) return "OTHER";
    return ascii_upper(industry);
}

double live_price(const GameState& state, std::string_view ticker) {
    auto it = state.stock_prices.find(ticker);
    return it != state.stock_prices.end() ? it->second : stock_meta(state, ticker).price;
}

// Earnings per share are fixed by the listing price and its P/E, so the ratio follows the live
// price. Listed at 100 with a P/E of 20, a share earns 5; at a live price of 150 the P/E is 30.
std::optional<double> stock_pe(const GameState& state, std::string_view ticker) {
    const Listing& l = stock_meta(state, ticker);
    if (l.pe == 0 || l.price == 0) return std::nullopt;
    double eps = l.price / static_cast<double>(l.pe);
    return live_price(state, ticker) / eps;
}

int64_t market_cap(const GameState& state, std::string_view ticker) {
    return sat_i64(market_cap_wide(state, ticker));
}

// Multiplies in double because shares times price can pass the int64 end.
double market_cap_wide(const GameState& state, std::string_view ticker) {
    const Listing& l = stock_meta(state, ticker);
    int64_t shares = l.shares_out != 0 ? l.shares_out : l.float_;
    return static_cast<double>(shares) * live_price(state, ticker);
}

int64_t stock_available(const GameState& state, std::string_view ticker) {
    // The player's holding comes out of the float: 1,000 floated and 300 held leaves 700. The
    // inner max keeps the negation defined, since INT64_MIN has no positive counterpart.
    return std::max<int64_t>(0, sat_add(stock_meta(state, ticker).float_,
                                        -std::max<int64_t>(held(state, ticker), -INT64_MAX)));
}

double avg_cost(const GameState& state, std::string_view ticker) {
    int64_t n = held(state, ticker);
    if (n <= 0) return 0.0;
    return static_cast<double>(state.stock_cost.get(ticker, 0)) / static_cast<double>(n);
}

int64_t stock_weekly_div(const GameState& state, std::string_view ticker) {
    int64_t n = held(state, ticker);
    // The player's own company would pay it out of the player's own cash.
    if (n <= 0 || (!state.company_ticker.empty() && ticker == state.company_ticker)) return 0;
    // The yield is annual, hence the 52: 1,000 shares at 50 with a yield of 0.052 pay 50 a week.
    return sat_i64(static_cast<double>(n) * live_price(state, ticker) *
                   stock_meta(state, ticker).yield / 52.0);
}

int64_t stock_value(const GameState& state, std::string_view ticker) {
    return sat_i64(static_cast<double>(held(state, ticker)) * live_price(state, ticker));
}

std::pair<int64_t, double> position_pl(const GameState& state, std::string_view ticker) {
    int64_t n = held(state, ticker);
    if (n <= 0) return {0, 0.0};
    double value = static_cast<double>(n) * live_price(state, ticker);
    double cost = static_cast<double>(state.stock_cost.get(ticker, 0));
    double diff = value - cost;
    // A zero cost basis reports 0 percent rather than dividing by zero. A position worth 1,200
    // that cost 1,000 gives 200 and 20.0.
    return {sat_i64(diff), cost == 0 ? 0.0 : diff / cost * 100.0};
}

const TycoonHolding* stake_holder(std::string_view ticker) {
    for (const TycoonHolding& h : TYCOON_HOLDINGS)
        if (ticker == h.ticker) return &h;
    return nullptr;
}

const TycoonHolding* tycoon_stake(std::string_view tycoon) {
    // The rich list marks every tycoon's stake each week.
    static const KeyIndex index(TYCOON_HOLDINGS, &TycoonHolding::tycoon);
    return index.find(tycoon);
}

int64_t tycoon_stake_value(const GameState& state, std::string_view tycoon) {
    const TycoonHolding* h = tycoon_stake(tycoon);
    if (!h) return 0;
    // On the whole-dollar cap; past the int64 end on the real one, not on the saturated figure.
    double cap = market_cap_wide(state, h->ticker);
    if (!money_over_range(cap)) cap = std::trunc(cap);
    return sat_i64(h->fraction * cap);
}

// Each refusal returns before anything is written, so a failed order leaves cash, shares and basis
// as they were.
OpResult buy_stock(GameState& state, std::string_view ticker, int64_t shares) {
    if (shares <= 0) return {false, "Enter a share amount"};
    int64_t available = stock_available(state, ticker);
    if (available <= 0) return {false, "No shares left on the market"};
    if (shares > available) return {false, "Only " + commas(available) + " shares available"};
    double price = live_price(state, ticker);
    // Only a damaged save holds a price at or below zero; at it shares would be free or pay.
    if (!(price > 0.0))
        return {false, "No market price for " + std::string(ticker) + " \u2014 trading halted"};
    int64_t cost = sat_i64(static_cast<double>(shares) * price);
    if (state.team.cash < cost)
        return {false, "Need " + money_compact(cost) + " \u2014 not enough cash"};
    state.team.cash -= cost;
    int64_t& pos = state.stocks[ticker];
    pos = sat_add(pos, shares);
    int64_t& basis = state.stock_cost[ticker];
    basis = sat_add(basis, cost);
    return {true, "Bought " + commas(shares) + " " + std::string(ticker) + " @ " +
                      money_compact(sat_i64(price))};
}

// Uses average cost. With 100 shares held at a basis of 1,000, selling 40 at 15 brings in 600,
// realizes a gain of 200 and leaves 60 shares with a basis of 600. An order for more than is held
// sells the whole position.
OpResult sell_stock(GameState& state, std::string_view ticker, int64_t shares) {
    int64_t owned = held(state, ticker);
    if (owned <= 0) return {false, "No shares owned"};
    if (shares <= 0) return {false, "Enter a share amount"};
    shares = std::min(shares, owned);
    double price = live_price(state, ticker);
    int64_t value = sat_i64(static_cast<double>(shares) * price);
    int64_t basis = state.stock_cost.get(ticker, 0);
    double average = static_cast<double>(basis) / static_cast<double>(owned);

    state.team.earn(value);
    state.stocks[ticker] = owned - shares;
    state.stock_cost[ticker] =
        std::max<int64_t>(0, sat_add(basis, -sat_i64(average * static_cast<double>(shares))));
    int64_t gain = sat_i64((price - average) * static_cast<double>(shares));
    state.realized_pl = sat_add(state.realized_pl, gain);
    // A closed position leaves both maps together, so no basis remains to be added to a later
    // purchase.
    if (owned - shares == 0) {
        state.stocks.erase(ticker);
        state.stock_cost.erase(ticker);
    } else if (state.stock_cost[ticker] <= 0) {
        // Rounding can eat the whole basis of a vast position; the rest costs what it is worth.
        state.stock_cost[ticker] = sat_i64(static_cast<double>(owned - shares) * price);
    }
    std::string gain_text = gain >= 0 ? "+" + money_compact(gain)
                                      : "-" + money_compact(static_cast<double>(gain) * -1.0);
    return {true, "Sold " + commas(shares) + " " + std::string(ticker) + " for " +
                      money_compact(value) + " (" + gain_text + ")"};
}

int64_t split_ratio(double price) {
    double n = std::nearbyint(price / 220.0);  // the default rounding mode sends ties to even
    // Written as a negation so that NaN also lands on 2. At 1,600 the quotient is about 7.27,
    // giving 7; at 550 it is exactly 2.5, and the tie goes to 2.
    if (!(n >= 2.0)) return 2;
    return n > 20.0 ? 20 : static_cast<int64_t>(n);
}

bool split_fits(const GameState& state, std::string_view ticker) {
    const int64_t n = split_ratio(live_price(state, ticker));
    const Listing& rec = stock_meta(state, ticker);
    int64_t out = 0;
    for (int64_t count : {rec.float_, rec.shares_out, held(state, ticker)})
        if (__builtin_mul_overflow(count, n, &out)) return false;
    return true;
}

// Does not check split_fits itself; counts that would overflow saturate here. The player's total
// cost basis stays untouched, so average cost per share falls by the same factor as the price.
std::string stock_split(GameState& state, std::string_view ticker) {
    const double price = live_price(state, ticker);
    const int64_t n = split_ratio(price);
    const double dn = static_cast<double>(n);

    // Works on a copy: the built-in row is const, and inserting into dyn_stocks could invalidate
    // the reference from stock_meta.
    Listing rec = stock_meta(state, ticker);
    rec.price = (rec.price != 0 ? rec.price : price) / dn;
    const int64_t pre_float = rec.float_;
    rec.float_ = sat_mul(pre_float, n);
    // Falls back to the float from before the split; rec.float_ is already multiplied here and
    // would apply the ratio twice.
    rec.shares_out = sat_mul(rec.shares_out != 0 ? rec.shares_out : pre_float, n);
    const std::string name = rec.name;
    state.dyn_stocks.insert_or_assign(ticker, std::move(rec));

    // Previous price and history are rescaled with the live price, so the split does not look like
    // a crash.
    if (auto it = state.stock_prices.find(ticker); it != state.stock_prices.end()) it->second /= dn;
    if (auto it = state.stock_prev.find(ticker); it != state.stock_prev.end()) it->second /= dn;
    if (auto it = state.stock_hist.find(ticker); it != state.stock_hist.end())
        for (double& p : it->second) p = round_to(p / dn, 3);
    if (auto it = state.stocks.find(ticker); it != state.stocks.end())
        it->second = sat_mul(it->second, n);

    std::string headline = "STOCK SPLIT: " + name + " (" + std::string(ticker) + ") splits " +
                           std::to_string(n) + "-for-1 \u2014 price resets to $" +
                           whole_with_commas(live_price(state, ticker));
    state.news.insert(state.news.begin(), headline);
    return headline;
}

void move_prices(GameState& state, double mood) {
    for (auto& [ticker, price] : state.stock_prices) {
        const Listing& meta = stock_meta(state, ticker);
        const double g = meta.growth_or_default();
        if (meta.always_up.value_or(false)) {
            // The flagship never has a down week: no mood, no surprise.
            double d = rng::gauss(g, 0.004);
            if (d < 0) d = rng::uniform(0.0005, 0.002);
            price = price * (1.0 + d);
        } else {
            // Volatility rises with growth within fixed bounds: growth of 0.002 gives 0.0124,
            // while 0.02 would give 0.052 and is held at 0.032.
            const double v = std::clamp(0.008 + 2.2 * g, 0.008, 0.032);
            double d = rng::gauss(g, v) + mood;
            // One draw decides on a surprise: a 1.2% chance of an extra 5 to 14 point fall, and
            // the same chance of an extra 5 to 12 point rise.
            const double s = rng::random();
            if (s < 0.012)
                d -= rng::uniform(0.05, 0.14);
            else if (s > 0.988)
                d += rng::uniform(0.05, 0.12);
            // The floor of 1.0 stops a run of bad weeks from taking a price to zero or below.
            price = std::max(1.0, price * (1.0 + d));
        }
        std::vector<double>& hist = state.stock_hist[ticker];
        // The history gets the rounded price while the live price keeps full precision, so
        // rounding does not build up week after week.
        hist.push_back(round_to(price, 3));
        if (hist.size() > PRICE_HISTORY_LEN)
            hist.erase(hist.begin(),
                       hist.begin() + static_cast<std::ptrdiff_t>(hist.size() - PRICE_HISTORY_LEN));
    }
}

void drop_ticker(GameState& state, std::string_view ticker) {
    drop_tickers(state, {std::string(ticker)});
}

// Pays nothing for shares held and leaves realized_pl alone. The built-in table is not touched, so
// a dropped built-in ticker still resolves to its table row.
void drop_tickers(GameState& state, const std::vector<std::string>& tickers) {
    state.stocks.erase_keys(tickers);
    state.stock_cost.erase_keys(tickers);
    state.stock_prices.erase_keys(tickers);
    state.stock_prev.erase_keys(tickers);
    state.stock_hist.erase_keys(tickers);
    state.dyn_stocks.erase_keys(tickers);
}

}  // namespace kestavo::economy
