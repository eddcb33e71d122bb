/*
 * Turns the player's cash into recorded gifts and ranks the player among the donors and the
 * tycoons. `donate` is the only function here that changes the state; the lists are built afresh
 * from it on each call. Both lists add the player's row last and sort stably, so on a tie the
 * player stands below. `rich_list` and `player_tops_rich_list` go through the same worth and
 * comparison helpers, which bring in a wider figure once a worth reaches an int64 end, and so
 * agree on who is first.
 */
#include "rules/giving.h"

#include "base/money_text.h"
#include "record/news.h"
#include "rules/ledger.h"
#include "rules/stocks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <unordered_map>

namespace kestavo::economy {

// A key here becomes part of the "uni:key" entry in `state.donations`, so renaming one cuts a
// saved career off from what it has already given.
const std::array<Cause, 12> UNIVERSITIES{{
    {"harvale", "Harvale University", "Boston, USA"},
    {"oxbridge", "Oxbridge University", "England, UK"},
    {"mit", "Meridian Institute of Technology", "Boston, USA"},
    {"stanmore", "Stanmore University", "California, USA"},
    {"camwell", "Camwell University", "England, UK"},
    {"alpine", "Alpine Federal Institute", "Zurich, CH"},
    {"pactech", "Pacific Institute of Technology", "California, USA"},
    {"imperial", "Imperial College of Sciences", "London, UK"},
    {"tokai", "Tokai National University", "Tokyo, JP"},
    {"straits", "Straits National University", "Singapore"},
    {"lumiere", "Université Lumière", "Paris, FR"},
    {"konigsberg", "Königsberg Technical University", "Berlin, DE"},
}};

const std::array<Cause, 12> CHARITIES{{
    {"health", "Global Health Fund", "Eradicating preventable disease worldwide"},
    {"water", "Clean Water Initiative", "Wells, sanitation and safe water access"},
    {"literacy", "World Literacy Project", "Schools, teachers and books for every child"},
    {"children", "Children's Hospitals Alliance", "Pediatric care and research hospitals"},
    {"ocean", "Ocean Restoration Trust", "Reef recovery and plastic-free seas"},
    {"forest", "Rainforest Preservation Fund", "Protecting the world's great forests"},
    {"disaster", "Disaster Relief Corps", "First response to earthquakes, floods and storms"},
    {"safety", "Motorsport Safety Foundation", "Safer circuits, barriers and driver research"},
    {"food", "Food Security Programme", "Ending hunger through resilient farming"},
    {"housing", "Housing for All", "Dignified homes in the world's megacities"},
    {"arts", "The Arts Endowment", "Museums, orchestras and public art"},
    {"wildlife", "Wildlife Conservation Union", "Saving endangered species and habitats"},
}};

// Fixed totals in whole dollars that the player's `total_donated` is ranked against. A player at
// exactly 120,000,000 still stands below the last row and needs a dollar more to pass it.
const std::array<Philanthropist, 13> PHILANTHROPISTS{{
    {"Dravmir", "Varrowby Capital \u2014 The Dravmir Pledge", 500000000000},
    {"Aurelia Vanterpool", "Vanterpool Luxury Group", 61000000000},
    {"Kenji Morimoto", "Morimoto Robotics", 38000000000},
    {"Marcus Thorne", "Thorne Pharmaceuticals", 24000000000},
    {"Isabella Ferran", "Ferran Automotive", 17000000000},
    {"Harriet Kessler", "Kessler BioSciences", 12000000000},
    {"Priya Anand", "Anand Aerospace", 8500000000},
    {"Mei-Lin Zhao", "Dynasty Grocers", 6000000000},
    {"Celeste Beaumont", "Beaumont Grand Hotels", 3400000000},
    {"Ingrid Sørensen", "Nordwind Energy", 2100000000},
    {"Dmitri Volkonsky", "Volkonsky Energy", 1200000000},
    {"Chip Westbrook III", "Westbrook Media", 400000000},
    {"Sana Park", "Park Games Studio", 120000000},
}};

namespace {

const Cause* find_cause(std::string_view kind, std::string_view key) {
    // Only "uni" selects the universities; every other kind is looked up among the charities. Both
    // tables have the same type, so the reference binds to the table itself without a copy.
    const auto& table = kind == "uni" ? UNIVERSITIES : CHARITIES;
    for (const Cause& c : table)
        if (c.key == key) return &c;
    return nullptr;
}

// A tycoon's company, or nullptr for a name not in the table. The last row of a repeated name wins.
const char* company_of(std::string_view tycoon) {
    // Built once, on the first call, so ranking many tycoons costs one hash look-up each instead
    // of a scan of TYCOONS.
    static const std::unordered_map<std::string_view, const char*> companies = [] {
        std::unordered_map<std::string_view, const char*> out;
        for (const TycoonRow& t : TYCOONS) out.insert_or_assign(t.name, t.company);
        return out;
    }();
    auto it = companies.find(tycoon);
    return it == companies.end() ? nullptr : it->second;
}

// A fortune plus any founder stake marked to market.
int64_t npc_worth(const GameState& state, std::string_view name, double fortune) {
    // The sum saturates, so a huge fortune plus a huge stake stops at the int64 end instead of
    // wrapping to a negative worth.
    return sat_add(sat_i64(fortune), tycoon_stake_value(state, name));
}

// The same unsaturated, for a worth at an int64 end: `worth` as it is anywhere else.
long double npc_worth_wide(const GameState& state, std::string_view name, double fortune,
                           int64_t worth) {
    // Away from the ends the int64 worth is already the answer, and the stake need not be valued a
    // second time.
    if (!money_over_range(worth)) return static_cast<long double>(worth);
    const TycoonHolding* h = tycoon_stake(name);
    const long double stake =
        h ? static_cast<long double>(h->fraction) * market_cap_wide(state, h->ticker) : 0;
    return static_cast<long double>(fortune) + stake;
}

// The player's net worth unsaturated, for a worth at an int64 end.
long double player_worth_wide(const GameState& state, int64_t worth) {
    return money_over_range(worth) ? net_worth_wide(state) : static_cast<long double>(worth);
}

// Richer first; two fortunes both at the int64 end by what they are past it.
bool richer(int64_t a, long double a_wide, int64_t b, long double b_wide) {
    // The int64 figures decide whenever they differ. When both sit at the top end, wide figures of
    // 1.2e19 and 1.0e19 still put the first ahead. Equal worths inside the range are a tie:
    // neither is richer, which is what lets a stable sort keep their order.
    if (a != b) return a > b;
    return money_over_range(a) && a_wide > b_wide;
}

}  // namespace

OpResult donate(GameState& state, std::string_view kind, std::string_view key, double amount_in) {
    // NaN becomes 0 and is refused below, as is a gift under one dollar: 0.9 truncates to 0.
    int64_t amount = std::isnan(amount_in) ? 0 : sat_i64(amount_in);
    if (amount <= 0) return {false, "Enter a donation amount"};
    const Cause* cause = find_cause(kind, key);
    if (!cause) return {false, "Unknown cause"};
    // Giving the whole balance is allowed and leaves 0. Every refusal comes before the first
    // change, so a failed gift alters nothing.
    if (state.team.cash < amount)
        return {false, "Not enough cash \u2014 the gift is " + money_compact(amount)};
    state.team.cash -= amount;
    // `donated_to` builds the same "kind:key" text to read the total back, so the two must change
    // together.
    std::string cause_key = std::string(kind) + ":" + std::string(key);
    state.donations[cause_key] = sat_add(state.donations.get(cause_key, 0), amount);
    state.total_donated = sat_add(state.total_donated, amount);
    // Whole steps only, counted per gift: the remainder is dropped, so two gifts each just short
    // of REPUTATION_STEP earn nothing, while one gift of their sum earns at least a point.
    state.reputation = sat_add(state.reputation, amount / REPUTATION_STEP);
    // Judged on this gift alone; small gifts that add up to GREAT_GIFT make no news.
    if (amount >= GREAT_GIFT)
        push_news(state,
                  state.manager.name + " donates " + money_compact(amount) + " to " +
                      std::string(cause->name) + " \u2014 one of the great gifts of the age",
                  NEWS_KEEP);
    return {true, "Donated " + money_compact(amount) + " to " + std::string(cause->name)};
}

int64_t donated_to(const GameState& state, std::string_view kind, std::string_view key) {
    return state.donations.get(std::string(kind) + ":" + std::string(key), 0);
}

std::vector<DonorRow> donor_list(const GameState& state) {
    std::vector<DonorRow> rows;
    rows.reserve(PHILANTHROPISTS.size() + 1);
    for (const Philanthropist& p : PHILANTHROPISTS)
        rows.push_back({std::string(p.name), std::string(p.note), p.given, false});
    rows.push_back(
        {state.manager.name, "Chairman \u2014 " + state.team.name, state.total_donated, true});
    // Stability matters here: the player's row was pushed last, and an unstable sort could lift it
    // over a philanthropist with the same total.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const DonorRow& a, const DonorRow& b) { return a.given > b.given; });
    return rows;
}

std::vector<RichRow> rich_list(const GameState& state) {
    std::vector<RichRow> rows;
    rows.reserve(state.npc_wealth.size() + 1);
    for (const auto& [name, fortune] : state.npc_wealth) {
        RichRow row;
        row.name = name;
        const char* company = company_of(name);
        // A name in `npc_wealth` that TYCOONS lacks still gets its row, with a dash for the
        // company.
        row.company = company ? company : "\u2014";
        row.worth = npc_worth(state, name, fortune);
        // Takes the saturated worth just computed, which tells it whether a wider figure is needed
        // at all.
        row.wide = npc_worth_wide(state, name, fortune, row.worth);
        if (const TycoonHolding* h = tycoon_stake(name))
            row.note = "owns " + percent(h->fraction * 100.0, 0) + " of " + h->ticker;
        rows.push_back(std::move(row));
    }
    const int64_t mine = net_worth(state);
    rows.push_back({state.manager.name, "Chairman \u2014 " + state.team.name, mine, true, "",
                    player_worth_wide(state, mine)});
    std::stable_sort(rows.begin(), rows.end(), [](const RichRow& a, const RichRow& b) {
        return richer(a.worth, a.wide, b.worth, b.wide);
    });
    return rows;
}

bool player_tops_rich_list(const GameState& state) {
    // For callers without a net worth at hand; the other overload spares a second valuation when
    // it is already known.
    return player_tops_rich_list(state, net_worth(state));
}

bool player_tops_rich_list(const GameState& state, int64_t mine) {
    // The player's row sorts after the tycoons', so a tie leaves the tycoon on top.
    std::optional<long double> mine_wide;  // worked out only for a tie at the int64 end
    // Gives the answer of `rich_list` without building or sorting rows: one tycoon at least as
    // rich settles it as false. With no tycoons at all the player is on top.
    for (const auto& [name, fortune] : state.npc_wealth) {
        const int64_t theirs = npc_worth(state, name, fortune);
        if (theirs != mine) {
            if (theirs > mine) return false;
            continue;
        }
        // An equal worth inside the range is a true tie, which the tycoon wins; only at an int64
        // end can the wide figures still separate the two.
        if (!money_over_range(mine)) return false;
        // Kept for the rest of the loop, so several ties at the end value the player's holdings
        // only once.
        if (!mine_wide) mine_wide = player_worth_wide(state, mine);
        if (!richer(mine, *mine_wide, theirs, npc_worth_wide(state, name, fortune, theirs)))
            return false;
    }
    return true;
}

}  // namespace kestavo::economy
