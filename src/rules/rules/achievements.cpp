/*
 * Tests a fixed table of milestones against the game state and records those newly met. Both forms
 * of check wrap the state in a Facts and pass the two to check_with, which walks the table in
 * order, skips ids already recorded and calls the row's condition. Conditions read the state
 * directly, through the helpers above the table, or take the net worth from Facts, which keeps it
 * after the first request. A met condition stores its id with the current total_weeks and adds its
 * title to the returned list.
 */
#include "rules/achievements.h"

#include "rules/catalogue.h"
#include "rules/giving.h"
#include "rules/ledger.h"
#include "rules/stocks.h"
#include "rules/tables/cities.h"

#include <algorithm>
#include <set>

namespace kestavo::achievements {

namespace {

bool owns_asset(const GameState& s, std::string_view key) {
    return std::find(s.assets.begin(), s.assets.end(), key) != s.assets.end();
}

// True when the category has items and every one of them is owned.
bool owns_category(const GameState& s, std::string_view cat) {
    // Stays false when no catalogue row carries this category, so an unknown category is not won
    // by owning nothing of it.
    bool any = false;
    for (const auto& item : economy::LUXURY) {
        if (cat != item.cat) continue;
        any = true;
        if (!owns_asset(s, item.key)) return false;
    }
    return any;
}

// The share count goes unread here, as stock_weekly_div takes the state and the ticker. Adding
// with sat_add keeps a huge portfolio from overflowing the total.
int64_t weekly_dividends(const GameState& s) {
    int64_t total = 0;
    for (const auto& [ticker, shares] : s.stocks)
        total = economy::sat_add(total, economy::stock_weekly_div(s, ticker));
    return total;
}

int64_t largest_position(const GameState& s) {
    int64_t best = 0;
    for (const auto& [ticker, shares] : s.stocks)
        best = std::max(best, economy::stock_value(s, ticker));
    return best;
}

// The part of a property id before its first colon is the city, and the set drops repeats:
// "rome:1", "rome:2" and "oslo:1" make 2. An id without a colon counts whole, since find gives
// npos and substr then takes the full string.
std::size_t cities_owned(const GameState& s) {
    std::set<std::string> cities;
    for (const std::string& id : s.real_estate) cities.insert(id.substr(0, id.find(':')));
    return cities.size();
}

int64_t team_wins(const GameState& s) {
    int64_t n = 0;
    for (const RaceHistoryEntry& e : s.race_history)
        if (e.winner_team == s.team.name) ++n;
    return n;
}

}  // namespace

// The ids are the keys earned rows are stored under in the state, so changing one makes its row
// unearned again for existing careers. Conditions must be lambdas without captures, because
// Condition is a plain function pointer; what they share comes through Facts.
const std::array<Achievement, 28> ACHIEVEMENTS{{
    {"first_toy", "Business Expense", "Buy your first lifestyle asset.",
     [](const GameState& s, const Facts&) { return !s.assets.empty(); }},
    {"all_estate", "Landed Gentry", "Own every estate in the collection.",
     [](const GameState& s, const Facts&) { return owns_category(s, "ESTATE"); }},
    {"all_car", "Concours d'Excess", "Own every collector car.",
     [](const GameState& s, const Facts&) { return owns_category(s, "CAR"); }},
    {"all_boat", "Admiral of the Fleet", "Own every boat and yacht.",
     [](const GameState& s, const Facts&) { return owns_category(s, "BOAT"); }},
    {"all_plane", "Air Force None", "Own every aircraft.",
     [](const GameState& s, const Facts&) { return owns_category(s, "PLANE"); }},
    {"all_bike", "Full Leathers", "Own every motorcycle.",
     [](const GameState& s, const Facts&) { return owns_category(s, "BIKE"); }},
    {"all_watch", "Out of Time", "Own every timepiece.",
     [](const GameState& s, const Facts&) { return owns_category(s, "WATCH"); }},
    {"all_art", "Culture Vulture", "Own every work of fine art.",
     [](const GameState& s, const Facts&) { return owns_category(s, "ART"); }},
    {"all_lux", "The Full Catalogue", "Own every single lifestyle asset. Every. Single. One.",
     [](const GameState& s, const Facts&) {
         // Walks the whole catalogue rather than the seven categories above, so an item in a
         // category without its own row still has to be owned.
         for (const auto& item : economy::LUXURY)
             if (!owns_asset(s, item.key)) return false;
         return true;
     }},
    {"stock_100m", "Buy Low, Sell Higher", "Bank $100M of realized stock profit.",
     [](const GameState& s, const Facts&) { return s.realized_pl >= 100000000; }},
    {"stock_1b", "The Bull Whisperer", "Bank $1B of realized stock profit.",
     [](const GameState& s, const Facts&) { return s.realized_pl >= 1000000000; }},
    {"div_10m", "Dividend Duke", "Collect $10M+ in stock dividends per week.",
     [](const GameState& s, const Facts&) { return weekly_dividends(s) >= 10000000; }},
    {"whale", "Whale Position", "Hold a single stock position worth $1B+.",
     [](const GameState& s, const Facts&) { return largest_position(s) >= 1000000000; }},
    {"nw_1b", "Three Comma Club", "Reach $1B net worth.",
     [](const GameState&, const Facts& f) { return f.net_worth() >= 1000000000; }},
    {"nw_100b", "Decacorn Rancher", "Reach $100B net worth.",
     [](const GameState&, const Facts& f) { return f.net_worth() >= 100000000000; }},
    {"richest", "The New #1", "Top the World's Richest billboard.",
     [](const GameState& s, const Facts& f) {
         return economy::player_tops_rich_list(s, f.net_worth());
     }},
    {"props_10", "Monopoly Was Practice", "Own 10 income properties.",
     [](const GameState& s, const Facts&) { return s.real_estate.size() >= 10; }},
    {"cities_8", "Passport Full of Keys", "Own property in 8 different cities.",
     [](const GameState& s, const Facts&) { return cities_owned(s) >= 8; }},
    {"cities_all", "The Sun Never Sets", "Own property in every city on the world map.",
     [](const GameState& s, const Facts&) { return cities_owned(s) >= economy::CITIES.size(); }},
    {"biz_10", "Serial Acquirer", "Own 10 businesses at once.",
     [](const GameState& s, const Facts&) { return s.businesses.size() >= 10; }},
    {"give_first", "Signature Gift", "Make your first charitable donation.",
     [](const GameState& s, const Facts&) { return s.total_donated > 0; }},
    {"give_1b", "Name on the Library", "Donate $1B lifetime to universities and charities.",
     [](const GameState& s, const Facts&) { return s.total_donated >= 1000000000; }},
    {"give_100b", "The Great Endowment", "Donate $100B lifetime. History will remember.",
     [](const GameState& s, const Facts&) { return s.total_donated >= 100000000000; }},
    {"sports_all", "Owner's Box Everywhere", "Own every sports club.",
     [](const GameState& s, const Facts&) {
         for (const auto& club : economy::SPORTS_TEAMS)
             if (std::find(s.sports_teams.begin(), s.sports_teams.end(), club.key) ==
                 s.sports_teams.end())
                 return false;
         return true;
     }},
    {"win_1", "First Blood", "Win your first race.",
     [](const GameState& s, const Facts&) { return team_wins(s) >= 1; }},
    {"win_25", "Checkered Career", "Win 25 races with your team.",
     [](const GameState& s, const Facts&) { return team_wins(s) >= 25; }},
    {"cups_5", "Cup Runneth Over", "Win 5 Constructors' Cups.",
     [](const GameState& s, const Facts&) {
         return s.constructor_titles.get(s.team.name, 0) >= 5;
     }},
    {"scrap_1", "Ship of Theseus", "Wear a race car down to the bolts and scrap it.",
     [](const GameState& s, const Facts&) { return s.cars_scrapped >= 1; }},
}};

// An empty optional means not worked out yet, so a net worth of 0 is kept like other figures. The
// member is mutable because conditions receive a const Facts. Facts holds the state by reference,
// so the state must outlive it.
int64_t Facts::net_worth() const {
    if (!net_worth_) net_worth_ = economy::net_worth(state_);
    return *net_worth_;
}

namespace {

// Recording an achievement changes nothing the net worth counts, so `facts` holds throughout.
std::vector<std::string> check_with(GameState& state, const Facts& facts) {
    std::vector<std::string> titles;
    for (const Achievement& a : ACHIEVEMENTS) {
        // Skipping recorded ids keeps the week first stored from being overwritten and spares
        // running their conditions again.
        if (state.achievements.contains(a.id)) continue;
        bool earned = false;
        // Catching inside the loop confines a failure to its own row: later rows are still tested.
        try {
            earned = a.earned(state, facts);
        } catch (...) {
            earned = false;  // tried again next week
        }
        if (!earned) continue;
        state.achievements[a.id] = state.total_weeks;
        titles.emplace_back(a.title);
    }
    return titles;
}

}  // namespace

std::vector<std::string> check(GameState& state) {
    return check_with(state, Facts(state));
}

// Fills Facts in advance, so net_worth() returns the given figure without computing it. The figure
// must match the state: a row recorded on a stale one stays recorded.
std::vector<std::string> check(GameState& state, int64_t net_worth) {
    return check_with(state, Facts(state, net_worth));
}

}  // namespace kestavo::achievements
