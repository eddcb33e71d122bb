/*
 * Trades catalogue holdings for team cash and works out what they are worth and earn. Lifestyle
 * assets, businesses and sports clubs each keep a list of owned keys and a map of value records in
 * the state; a Shelf pairs the two so that one buy and one sell serve all three. The public
 * functions look up the catalogue row first, then pass its price and name on. The weekly totals go
 * through shared templates that remember row figures by position, and give the same values as the
 * lookups by key.
 */
#include "rules/catalogue.h"

#include "base/key_index.h"
#include "base/money_text.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kestavo::economy {

namespace {

// A holding is worth its catalogue price times its record's multiplier: 2,000,000 at 1.25 gives
// 2,500,000. Without a record the multiplier is 1.0, so the plain price stands.
int64_t value_of(const OrderedMap<ValueRecord>& store, std::string_view key, int64_t price) {
    auto it = store.find(key);
    double mult = it == store.end() ? 1.0 : it->second.mult;
    return sat_i64(static_cast<double>(price) * mult);
}

bool owns(const std::vector<std::string>& seq, std::string_view key) {
    return std::find(seq.begin(), seq.end(), key) != seq.end();
}

// The three catalogues share their rules; only the field names and sentences differ.
struct Shelf {
    // Both members are references into the GameState, so passing a Shelf by value still changes
    // the state's own list and map.
    std::vector<std::string>& owned;
    OrderedMap<ValueRecord>& meta;
};

OpResult buy(GameState& state, Shelf shelf, std::string_view key, const char* name, int64_t price,
             const char* verb, const char* tail) {
    // Both refusals come before the first change, so a failed purchase leaves cash, list and
    // records as they were. Cash exactly equal to the price is enough.
    if (owns(shelf.owned, key)) return {false, "Already owned"};
    if (state.team.cash < price) return {false, "Not enough cash"};
    state.team.cash -= price;
    shelf.owned.emplace_back(key);
    // A new holding always starts at the catalogue price, whatever a stray record said.
    ValueRecord rec;
    rec.week = state.total_weeks;
    rec.mult = 1.0;
    shelf.meta.insert_or_assign(key, rec);
    return {true, std::string(verb) + name + tail};
}

OpResult sell(GameState& state, Shelf shelf, std::string_view key, const std::string& name,
              int64_t price) {
    auto it = std::find(shelf.owned.begin(), shelf.owned.end(), key);
    if (it == shelf.owned.end()) return {false, "Not owned"};
    // The value has to be read before the record is erased; afterwards value_of would find no
    // record and fall back to the full catalogue price.
    int64_t value = value_of(shelf.meta, key, price);
    shelf.owned.erase(it);
    shelf.meta.erase(key);
    state.team.earn(value);
    // Gain is measured against the catalogue price, which is also what buy charges. A price of
    // 1,000,000 at multiplier 0.75 sells for 750,000, a gain of -250,000. An off-catalogue holding
    // has price 0, so value and gain are 0 and no bracket is added.
    int64_t gain = sat_add(value, -price);
    std::string msg = "Sold " + name + " for " + money_compact(value);
    if (gain > 0)
        msg += " (+" + money_compact(gain) + ")";
    else if (gain < 0)
        msg += " (" + money_compact(gain) + ")";
    return {true, msg};
}

}  // namespace

// Every holding is valued by key each week, so the catalogues are hashed once.
const LuxuryItem* find_luxury(std::string_view key) {
    static const KeyIndex index(LUXURY, &LuxuryItem::key);
    return index.find(key);
}
const Business* find_business(std::string_view key) {
    static const KeyIndex index(BUSINESSES, &Business::key);
    return index.find(key);
}
const SportsTeam* find_sports_team(std::string_view key) {
    static const KeyIndex index(SPORTS_TEAMS, &SportsTeam::key);
    return index.find(key);
}

const SportStage* find_stage(std::string_view stage) {
    for (const SportStage& s : SPORT_STAGES)
        if (stage == s.stage) return &s;
    return nullptr;
}

// Falls back both for a club not in the catalogue and for a club whose stage has no row. The last
// line dereferences without a check, so SPORT_STAGES must keep a "MEDIUM GROWTH" row.
const SportStage& stage_of_club(std::string_view key) {
    if (const SportsTeam* club = find_sports_team(key))
        if (const SportStage* s = find_stage(club->stage)) return *s;
    return *find_stage("MEDIUM GROWTH");
}

int64_t asset_value(const GameState& state, std::string_view key) {
    const LuxuryItem* item = find_luxury(key);
    return item ? value_of(state.lux_meta, key, item->price) : 0;
}

int64_t biz_value(const GameState& state, std::string_view key) {
    const Business* biz = find_business(key);
    return biz ? value_of(state.biz_meta, key, biz->cost) : 0;
}

int64_t sports_value(const GameState& state, std::string_view key) {
    const SportsTeam* club = find_sports_team(key);
    return club ? value_of(state.sports_meta, key, club->cost) : 0;
}

namespace {

// The ledger and the income statement walk every holding each week: rows are remembered by
// position, and value records are tried in purchase order (the order they are made in), before
// anything is hashed.
template <class Row>
const RowFigures* row_at(FigureMemo& memo, std::size_t i, std::string_view key,
                         const Row* (*find)(std::string_view), int64_t Row::*price) {
    return memo.at(i, key, [&](std::string_view k) -> std::optional<RowFigures> {
        const Row* row = find(k);
        if (!row) return std::nullopt;
        int64_t income = 0;
        // Row types without an income field compile too and leave the income at 0, which lets one
        // template serve all the catalogues.
        if constexpr (requires { row->income; }) income = row->income;
        return RowFigures{row->key, row->*price, income};
    });
}

template <class Row>
int64_t holdings_value(const std::vector<std::string>& owned, const OrderedMap<ValueRecord>& meta,
                       FigureMemo& memo, const Row* (*find)(std::string_view),
                       int64_t Row::*price) {
    memo.reserve(owned.size());
    int64_t total = 0;
    // Position in `meta` where the next record is expected. It moves on only when a record is
    // found: with holdings A, B, C and records for A and C, it is 0 at A, then 1 at B and still 1
    // at C, which is where C's record lies.
    std::size_t next = 0;
    for (std::size_t i = 0; i < owned.size(); ++i) {
        const RowFigures* row = row_at(memo, i, owned[i], find, price);
        if (!row) continue;  // off-catalogue: worth 0
        auto rec = find_hinted(meta, owned[i], next);
        const double mult = rec == meta.end() ? 1.0 : rec->second.mult;
        if (rec != meta.end()) ++next;
        // The same product as in value_of; the two must change together, or the totals would stop
        // matching the single values.
        total = sat_add(total, sat_i64(static_cast<double>(row->price) * mult));
    }
    return total;
}

// The price goes unused in the sum but still has to be the catalogue's own price field: these rows
// go into the memo that holdings_value reads, and a row remembered here supplies the price there.
template <class Row>
int64_t holdings_income(const std::vector<std::string>& owned, FigureMemo& memo,
                        const Row* (*find)(std::string_view), int64_t Row::*price) {
    memo.reserve(owned.size());
    int64_t total = 0;
    for (std::size_t i = 0; i < owned.size(); ++i)
        if (const RowFigures* row = row_at(memo, i, owned[i], find, price))
            total = sat_add(total, row->income);
    return total;
}

// One memo per catalogue, because rows are remembered by position and position 0 means a different
// item in each list. Being thread_local, it persists between calls and needs no lock.
FigureMemo& lux_rows() {
    thread_local FigureMemo memo;
    return memo;
}
FigureMemo& biz_rows() {
    thread_local FigureMemo memo;
    return memo;
}
FigureMemo& club_rows() {
    thread_local FigureMemo memo;
    return memo;
}

}  // namespace

int64_t lux_holdings_value(const GameState& state) {
    return holdings_value(state.assets, state.lux_meta, lux_rows(), find_luxury,
                          &LuxuryItem::price);
}

int64_t biz_holdings_value(const GameState& state) {
    return holdings_value(state.businesses, state.biz_meta, biz_rows(), find_business,
                          &Business::cost);
}

int64_t sports_holdings_value(const GameState& state) {
    return holdings_value(state.sports_teams, state.sports_meta, club_rows(), find_sports_team,
                          &SportsTeam::cost);
}

int64_t biz_holdings_income(const GameState& state) {
    return holdings_income(state.businesses, biz_rows(), find_business, &Business::cost);
}

int64_t sports_holdings_income(const GameState& state) {
    return holdings_income(state.sports_teams, club_rows(), find_sports_team, &SportsTeam::cost);
}

OpResult buy_asset(GameState& state, std::string_view key) {
    const LuxuryItem* item = find_luxury(key);
    if (!item) return {false, "Unknown item"};
    return buy(state, {state.assets, state.lux_meta}, key, item->name, item->price, "Purchased ",
               "");
}

OpResult buy_business(GameState& state, std::string_view key) {
    const Business* biz = find_business(key);
    if (!biz) return {false, "Unknown business"};
    return buy(state, {state.businesses, state.biz_meta}, key, biz->name, biz->cost, "Acquired ",
               "");
}

OpResult buy_sports_team(GameState& state, std::string_view key) {
    const SportsTeam* club = find_sports_team(key);
    if (!club) return {false, "Unknown club"};
    return buy(state, {state.sports_teams, state.sports_meta}, key, club->name, club->cost,
               "You now own ", "!");
}

// A holding whose key left the catalogue is worth 0 and sells under its key.
OpResult sell_asset(GameState& state, std::string_view key) {
    const LuxuryItem* item = find_luxury(key);
    return sell(state, {state.assets, state.lux_meta}, key, item ? item->name : std::string(key),
                item ? item->price : 0);
}

OpResult sell_business(GameState& state, std::string_view key) {
    // The row may be missing here, unlike when buying; ownership is settled in sell, so an unknown
    // key that is not held ends as "Not owned".
    const Business* biz = find_business(key);
    return sell(state, {state.businesses, state.biz_meta}, key, biz ? biz->name : std::string(key),
                biz ? biz->cost : 0);
}

OpResult sell_sports_team(GameState& state, std::string_view key) {
    const SportsTeam* club = find_sports_team(key);
    return sell(state, {state.sports_teams, state.sports_meta}, key,
                club ? club->name : std::string(key), club ? club->cost : 0);
}

}  // namespace kestavo::economy
