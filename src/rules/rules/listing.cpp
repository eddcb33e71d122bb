/*
 * Lists the player's company on the exchange, sets its dividend, renames it or its ticker and
 * takes it private again. A non-empty company_ticker marks the company as public, and the same key
 * links its listing, prices, history and shareholding across the stock maps, so these have to
 * change together. The listing price and share count start from company_valuation, which rests on
 * net worth and reputation. Operations make all their checks before the first write, so a refusal
 * leaves the state as it was.
 */
#include "rules/listing.h"

#include "base/money_text.h"
#include "base/text_util.h"
#include "record/news.h"
#include "rules/cars.h"
#include "rules/facilities.h"
#include "rules/ledger.h"
#include "rules/stocks.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

namespace kestavo::economy {

namespace {

// Null while private, and also when the ticker has no dynamic listing. The pointer leads into
// dyn_stocks, so it must not be used once that entry is erased or moved.
const Listing* company_listing(const GameState& state) {
    if (state.company_ticker.empty()) return nullptr;
    auto it = state.dyn_stocks.find(state.company_ticker);
    return it == state.dyn_stocks.end() ? nullptr : &it->second;
}

// The value is moved out before its entry is erased. Erasing `to` as well makes the insert append
// at the end instead of overwriting an old entry in place. With no entry under `from`, the one
// under `to` stays untouched.
template <class V>
void move_key(OrderedMap<V>& map, const std::string& from, const std::string& to) {
    auto it = map.find(from);
    if (it == map.end()) return;
    V value = std::move(it->second);
    map.erase(from);
    map.erase(to);
    map.insert_or_assign(to, std::move(value));
}

}  // namespace

// Other characters are skipped rather than refused: "ab-12cdefg" gives "ABCDE", and "T1" gives
// "T", which the callers then turn down as too short.
std::string clean_ticker(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (out.size() == 5) break;
        // std::isalpha is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes, hence the cast.
        if (std::isalpha(static_cast<unsigned char>(c))) out += ascii_upper(c);
    }
    return out;
}

bool ticker_taken(const GameState& state, std::string_view ticker) {
    return builtin_listing(ticker) != nullptr || state.dyn_stocks.contains(ticker);
}

int64_t company_valuation(const GameState& state) {
    // A net worth at the int64 end is only a bound: value the company on what it truly is.
    const int64_t worth = net_worth(state);
    const double nw = money_over_range(worth) ? static_cast<double>(net_worth_wide(state))
                                              : static_cast<double>(worth);
    // With a net worth of 100,000,000 and reputation 50 the sum is 60 + 100 + 50 = 210 million.
    // With both at zero it is 50 million, which the floor lifts to 80 million.
    int64_t v = sat_i64(nw * 0.6);
    v = sat_add(v, sat_mul(state.reputation, 2000000));
    v = sat_add(v, 50000000);
    return std::max(VALUATION_FLOOR, v);
}

std::string player_industry(const GameState& state) {
    AssetClasses a = asset_class_values(state);
    // Racing has no class of its own in the ledger, so its weight is estimated here: a fixed base,
    // four times the build cost per car, a square of each facility level and a sum per reputation
    // point. A level 4 facility adds 24,000,000, a level 2 one 6,000,000.
    double racing = 120000000.0 + static_cast<double>(state.cars.size()) *
                                      static_cast<double>(racing::CAR_BUILD_COST) * 4.0;
    for (const auto& f : racing::FACILITIES) {
        double lvl = static_cast<double>(racing::facility_level(state, f.key));
        racing += lvl * lvl * 1500000.0;
    }
    racing += static_cast<double>(state.reputation) * 1000000.0;
    // The ledger's stocks leave out the company's own shares already.
    const std::array<std::pair<const char*, double>, 5> buckets{{
        {"Motorsport", racing},
        {"Real Estate", static_cast<double>(a.re)},
        {"Investments", static_cast<double>(a.stocks) + static_cast<double>(a.vent)},
        {"Conglomerate", static_cast<double>(a.biz)},
        {"Sports & Media", static_cast<double>(a.sports)},
    }};
    double total = 0.0;
    for (const auto& b : buckets) total += b.second;
    if (total == 0.0) total = 1.0;
    std::size_t best = 0;
    // The strict comparison lets the earlier bucket win a tie.
    for (std::size_t i = 1; i < buckets.size(); ++i)
        if (buckets[i].second > buckets[best].second) best = i;
    // With 200 million in racing, 180 in real estate and 70 elsewhere, the bar is 0.45 x 450 =
    // 202.5 million, so the largest bucket falls short and the company is "Diversified".
    if (buckets[best].second < 0.45 * total) return "Diversified";
    return buckets[best].first;
}

namespace {
constexpr const char* DIVIDEND_CAP_TEXT = "Dividend policy is capped at 20% / yr";
}  // namespace

OpResult ipo_company(GameState& state, std::string_view ticker_text, double price,
                     double div_yield_pct, double float_pct) {
    if (!state.company_ticker.empty()) return {false, "Your company is already public"};
    std::string ticker = clean_ticker(ticker_text);
    if (ticker.size() < 2) return {false, "Ticker needs at least 2 letters"};
    if (ticker_taken(state, ticker))
        return {false, ticker + " is already listed \u2014 pick another"};
    // A NaN yield passes this test, since it compares false; it becomes 0 where the yield is
    // stored.
    if (div_yield_pct > MAX_DIVIDEND_PCT) return {false, DIVIDEND_CAP_TEXT};
    if (!(price >= 1.0)) price = 1.0;  // NaN too
    // std::clamp would hand a NaN straight through, so it is replaced first.
    if (!(float_pct == float_pct)) float_pct = 0.05;
    double share = std::clamp(float_pct, 0.05, 0.9);
    double valuation = static_cast<double>(company_valuation(state));
    // The price asked sets the number of shares, not the value: at a valuation of 80,000,000 and a
    // price of 10 there are 8,000,000 shares. Floating 0.25 sells 2,000,000 for 20,000,000 and
    // leaves the player 6,000,000.
    int64_t total = std::max<int64_t>(1, sat_i64(valuation / price));
    int64_t sold = sat_i64(static_cast<double>(total) * share);
    // Taken as the remainder, so that sold and retained add up to the total exactly.
    int64_t retained = total - sold;
    int64_t raised = sat_i64(static_cast<double>(sold) * price);

    Listing rec;
    rec.name = state.team.name;
    rec.price = price;
    rec.yield = std::max(0.0, div_yield_pct == div_yield_pct ? div_yield_pct : 0.0) / 100.0;
    // Holds the whole share count, the player's part included; buyback_cost subtracts that part to
    // find what outsiders hold.
    rec.float_ = total;
    rec.shares_out = total;
    rec.growth = 0.002;
    rec.player = true;
    rec.industry = player_industry(state);
    rec.pe = 22;
    state.dyn_stocks.insert_or_assign(ticker, std::move(rec));

    state.stock_prices.insert_or_assign(ticker, price);
    // Previous price, history and cost basis all start from the listing price, so the holding
    // opens without a gain or a loss.
    state.stock_prev.insert_or_assign(ticker, price);
    state.stock_hist.insert_or_assign(ticker, std::vector<double>{round_to(price, 3)});
    state.stocks.insert_or_assign(ticker, retained);
    state.stock_cost.insert_or_assign(ticker, sat_i64(static_cast<double>(retained) * price));
    state.team.cash = sat_add(state.team.cash, raised);
    state.company_ticker = ticker;
    return {true, state.team.name + " IPO'd as " + ticker + " \u2014 raised " +
                      money_compact(raised) + ", you retain " + commas(retained) + " shares"};
}

int64_t own_stake_value(const GameState& state) {
    if (state.company_ticker.empty()) return 0;
    return sat_i64(static_cast<double>(state.stocks.get(state.company_ticker, 0)) *
                   std::max(0.0, state.stock_prices.get(state.company_ticker, 0.0)));
}

int64_t buyback_cost(const GameState& state) {
    const Listing* rec = company_listing(state);
    if (!rec) return 0;
    const std::string& ticker = state.company_ticker;
    const double price = std::max(0.0, state.stock_prices.get(ticker, 0.0));
    // INT64_MIN has no positive counterpart, so the stake is lifted to -INT64_MAX before its sign
    // is turned. A stake larger than the float counts as nothing left outside, not as a negative
    // cost.
    int64_t outside = std::max<int64_t>(
        0, sat_add(rec->float_, -std::max<int64_t>(state.stocks.get(ticker, 0), -INT64_MAX)));
    return sat_i64(static_cast<double>(outside) * price * BUYBACK_PREMIUM);
}

OpResult take_private(GameState& state) {
    const Listing* rec = company_listing(state);
    if (!rec) return {false, "Your company isn't public"};
    const std::string ticker = state.company_ticker;
    const double price = state.stock_prices.get(ticker, 0.0);
    // Only a damaged save holds a price at or below zero; at it the buyback would be free or pay.
    if (!(price > 0.0))
        return {false, "No market price for " + ticker + " \u2014 the buyback is on hold"};
    // Worked out before drop_ticker, because it needs the listing, the price and the stake.
    const int64_t cost = buyback_cost(state);
    if (state.team.cash < cost)
        return {false, "Buying back the float costs " + money_compact(cost)};
    state.team.cash -= cost;
    drop_ticker(state, ticker);
    state.company_ticker.clear();
    push_news(state, state.team.name + " goes PRIVATE again in " +
                         with_article(money_compact(cost)) + " founder buyback");
    return {true, "Bought back the float for " + money_compact(cost) + " \u2014 " +
                      state.team.name + " is private again"};
}

OpResult set_dividend(GameState& state, double div_yield_pct) {
    if (!company_listing(state)) return {false, "Your company isn't public yet"};
    // NaN has to go before the cap test, which it would pass. Negative values end at 0, and 4.5 is
    // stored as the fraction 0.045.
    if (!(div_yield_pct == div_yield_pct)) div_yield_pct = 0.0;
    if (div_yield_pct > MAX_DIVIDEND_PCT) return {false, DIVIDEND_CAP_TEXT};
    double pct = std::max(0.0, div_yield_pct);
    state.dyn_stocks.at(state.company_ticker).yield = pct / 100.0;
    return {true, "Dividend policy set to " + fixed(pct, 1) + "% / yr"};
}

// Leaves company_ticker alone: the caller has to set it afterwards, or the company's own listing
// is no longer found.
void migrate_ticker(GameState& state, const std::string& from, const std::string& to) {
    move_key(state.stocks, from, to);
    move_key(state.stock_cost, from, to);
    move_key(state.stock_prices, from, to);
    move_key(state.stock_prev, from, to);
    move_key(state.stock_hist, from, to);
    move_key(state.dyn_stocks, from, to);
}

OpResult rename_ticker(GameState& state, std::string_view new_ticker) {
    if (!company_listing(state)) return {false, "Your company isn't public yet"};
    std::string ticker = clean_ticker(new_ticker);
    if (ticker.size() < 2) return {false, "Ticker needs at least 2 letters"};
    // Tested before ticker_taken, which would find the company's own listing and report it as
    // someone else's.
    if (ticker == state.company_ticker) return {false, "That's already your ticker"};
    if (ticker_taken(state, ticker)) return {false, ticker + " is already listed"};
    // company_ticker is passed by reference as `from`, so it may only be overwritten once all six
    // maps have moved.
    migrate_ticker(state, state.company_ticker, ticker);
    state.company_ticker = ticker;
    return {true, "Ticker changed to " + ticker};
}

OpResult rename_company(GameState& state, std::string_view new_name) {
    std::string name = trim(new_name);
    const std::string old = state.team.name;
    if (name.empty() || name == old) return {false, "Enter a new company name"};
    // A shared name would do more than confuse: move_key would erase the rival's standings and
    // titles under that name.
    for (const AiTeam& t : state.ai_teams)
        if (t.name == name) return {false, "A rival team already uses that name"};
    state.team.name = name;
    move_key(state.standings.teams, old, name);
    // The team's name also serves as a plain value in driver links, records and race history, so
    // each match is rewritten; one left behind would point to a team that no longer exists.
    for (auto& [driver, team] : state.standings.driver_team)
        if (team == old) team = name;
    move_key(state.constructor_titles, old, name);
    for (auto& [key, rec] : state.driver_records)
        if (rec.team == old) rec.team = name;
    for (RaceHistoryEntry& e : state.race_history) {
        if (e.winner_team == old) e.winner_team = name;
        for (PodiumEntry& p : e.podium)
            if (p.team == old) p.team = name;
    }
    if (!state.company_ticker.empty()) {
        auto it = state.dyn_stocks.find(state.company_ticker);
        if (it != state.dyn_stocks.end()) it->second.name = name;
    }
    return {true, "Company renamed to " + name};
}

OpResult rename_manager(GameState& state, std::string_view new_name) {
    std::string name = trim(new_name);
    if (name.empty() || name == state.manager.name) return {false, "Enter a new name"};
    state.manager.name = name;
    return {true, "You are now " + name};
}

}  // namespace kestavo::economy
