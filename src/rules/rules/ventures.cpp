/*
 * Runs the startup side of the game on the GameState passed in. Random offers fill
 * `venture_market`, `invest` turns one into a holding in `ventures`, and `advance` ages, grows,
 * promotes, closes or lists the private holdings once a week. A listing moves the stake into the
 * exchange's tables under a fresh ticker, and the holding is then dropped, so the same stake is
 * not held twice. Outcomes hang on `rng` draws made in sequence, so adding, dropping or reordering
 * a draw shifts what the later ones decide.
 */
#include "rules/ventures.h"

#include "base/money_text.h"
#include "base/random.h"
#include "rules/stocks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kestavo::ventures {

using economy::round_to;
using economy::sat_add;
using economy::sat_i64;

const char* const PREFIXES[24] = {"Nova",    "Quantum", "Apex",  "Vertex",  "Hyper",  "Nimbus",
                                  "Orbit",   "Pulse",   "Flux",  "Zenith",  "Cobalt", "Ember",
                                  "Halcyon", "Sable",   "Lumen", "Vantage", "Cipher", "Astra",
                                  "Volt",    "Forge",   "Kite",  "Terra",   "Onyx",   "Helix"};
const char* const SUFFIXES[16] = {
    "Labs",  "AI",     "Dynamics", "Systems",  "Bio",       "Robotics", "Networks", "Motors",
    "Space", "Energy", "Health",   "Mobility", "Analytics", "Foods",    "Compute",  "Fusion"};
const char* const SECTORS[10] = {"AI",       "Biotech",  "Fintech",  "Green Energy", "Space Tech",
                                 "Robotics", "Mobility", "Consumer", "DeepTech",     "Gaming"};

namespace {

struct OfferShape {
    const char* tier;
    int weight;
    std::vector<int64_t> asks;
    double stake_lo, stake_hi;
};

// The weights add up to 10, so Seed comes up half the time, Series A 30% and Series B 20%. Tier
// names must match `TIERS` and `next_round` letter for letter: a misspelt one would grow as a seed
// round and never raise another.
const OfferShape OFFER_SHAPES[] = {
    {.tier = "Seed",
     .weight = 5,
     .asks = {250000, 500000, 1000000, 2000000},
     .stake_lo = 0.08,
     .stake_hi = 0.2},
    {.tier = "Series A",
     .weight = 3,
     .asks = {3000000, 5000000, 8000000},
     .stake_lo = 0.05,
     .stake_hi = 0.12},
    {.tier = "Series B",
     .weight = 2,
     .asks = {12000000, 20000000, 35000000},
     .stake_lo = 0.03,
     .stake_hi = 0.08},
};

// A holding with a tier this version does not know grows like a seed round.
const Tier& tier_or_seed(std::string_view name) {
    const Tier* t = find_tier(name);
    return t ? *t : TIERS[0];
}

void headline(GameState& state, std::vector<Message>& events, std::string text, Tone tone) {
    // The news takes its copy first, at the front as the newest entry; the event may then take the
    // string itself. The other way round, the news would get a moved-from string.
    state.news.insert(state.news.begin(), text);
    events.push_back({std::move(text), tone});
}

}  // namespace

const Tier* find_tier(std::string_view name) {
    for (const Tier& t : TIERS)
        if (name == t.name) return &t;
    return nullptr;
}

std::string next_round(std::string_view tier) {
    if (tier == "Seed") return "Series A";
    if (tier == "Series A") return "Series B";
    // An unknown tier ends here as well as the last one, and `advance` reads the empty answer as
    // no further round.
    return {};
}

VentureOffer gen_startup() {
    int total = 0;
    for (const OfferShape& s : OFFER_SHAPES) total += s.weight;
    // Weighted pick: a draw of 0.62 gives 6.2, which is past Seed's 5, and the remaining 1.2 falls
    // within Series A's 3.
    double r = rng::random() * total;
    const OfferShape* shape = &OFFER_SHAPES[0];
    for (const OfferShape& s : OFFER_SHAPES) {
        // Set before the test, so the last shape stands if the loop runs out without a break.
        shape = &s;
        if (r < s.weight) break;
        r -= s.weight;
    }
    VentureOffer o;
    o.tier = shape->tier;
    o.ask = rng::choice(shape->asks);
    // Rounded before the valuation is worked out, so that the two agree. The lowest stake is 0.03,
    // which keeps the division below away from zero.
    o.stake = round_to(rng::uniform(shape->stake_lo, shape->stake_hi), 3);
    // Two draws in one expression would come in an order each compiler picks for itself.
    const std::string prefix(rng::choice(PREFIXES));
    o.name = prefix + rng::choice(SUFFIXES);
    o.sector = rng::choice(SECTORS);
    // An ask of 500,000 for a 0.125 stake values the startup at 4,000,000.
    o.valuation = sat_i64(static_cast<double>(o.ask) / o.stake);
    // Stays fixed while `advance` moves `valuation`, which is what lets `multiple` measure growth
    // since the offer.
    o.entry_val = o.valuation;
    o.id = "v" + std::to_string(rng::randint(100000, 999999));
    return o;
}

void refresh_market(GameState& state) {
    state.venture_market.clear();
    for (std::size_t i = 0; i < MARKET_SIZE; ++i) state.venture_market.push_back(gen_startup());
}

int64_t holding_value(const VentureHolding& v) {
    if (v.status == "Failed") return 0;
    // A 0.125 stake in 4,000,000 is worth 500,000, and a private holding then fetches 350,000.
    // Fractions are cut at both steps.
    int64_t value = sat_i64(v.stake * static_cast<double>(v.valuation));
    if (v.status == "Private") return sat_i64(static_cast<double>(value) * SECONDARY_DISCOUNT);
    return value;
}

double multiple(const VentureHolding& v) {
    if (v.entry_val == 0) return 0.0;
    return static_cast<double>(v.valuation) / static_cast<double>(v.entry_val);
}

double value_multiple(const VentureHolding& v) {
    // A holding just funded reads about 0.7 rather than 1.0, because the private discount applies
    // from the first day.
    if (v.invested <= 0) return 0.0;
    return static_cast<double>(holding_value(v)) / static_cast<double>(v.invested);
}

int64_t portfolio_value(const GameState& state) {
    int64_t total = 0;
    for (const VentureHolding& v : state.ventures) total = sat_add(total, holding_value(v));
    return total;
}

double ipo_chance(const VentureHolding& v) {
    if (v.status != "Private") return 0.0;
    const Tier& t = tier_or_seed(v.tier);
    int64_t over = v.weeks - t.maturity;
    if (over < 0) return 0.0;
    // A Seed holding at 20 weeks is 4 past its maturity of 16: 0.035 + 4 x 0.005 = 0.055. The cap
    // of 0.5 is reached 93 weeks past maturity.
    return std::min(0.5, t.ipo_base + 0.005 * static_cast<double>(over));
}

// The checks come before the first change, so a refusal leaves the state as it was. `offer` must
// not refer to an element of `state.venture_market`: the erase below moves or destroys those
// elements, while `offer` is still read for the comparison and the closing message.
OpResult invest(GameState& state, const VentureOffer& offer) {
    // A second press, or a button drawn before the round closed, must not fund it again.
    const bool offered = std::any_of(state.venture_market.begin(), state.venture_market.end(),
                                     [&](const VentureOffer& o) { return o.id == offer.id; });
    const bool held = std::any_of(state.ventures.begin(), state.ventures.end(),
                                  [&](const VentureHolding& v) { return v.id == offer.id; });
    if (!offered || held) return {false, "This round is no longer open"};
    if (state.team.cash < offer.ask) return {false, "Not enough cash to fund this round"};
    state.team.cash -= offer.ask;
    VentureHolding h;
    // Assigns only the offer part of the holding, so name, tier, stake, valuation and id carry
    // over in one step; the holding's own fields follow.
    static_cast<VentureOffer&>(h) = offer;
    h.invested = offer.ask;
    h.status = "Private";
    h.weeks = 0;
    h.peak = offer.valuation;
    state.ventures.push_back(std::move(h));
    std::erase_if(state.venture_market, [&](const VentureOffer& o) { return o.id == offer.id; });
    // Funding the last open round restocks the market, as signing the last free driver does.
    if (state.venture_market.empty()) refresh_market(state);
    return {true, "Funded " + offer.name + " for " + money_brief(static_cast<double>(offer.ask))};
}

OpResult sell_venture(GameState& state, std::string_view id) {
    auto it = std::find_if(state.ventures.begin(), state.ventures.end(),
                           [&](const VentureHolding& v) { return v.id == id; });
    if (it == state.ventures.end()) return {false, "Not found"};
    // A copy, because the erase below ends the life of the element while the message still needs
    // its name, status and cost.
    const VentureHolding v = *it;
    const int64_t value = holding_value(v);
    state.ventures.erase(it);
    state.team.earn(value);
    // The holding is already gone here, so a false answer from this function does not always mean
    // that nothing changed.
    if (v.status == "Failed") return {false, "Wrote off " + v.name + " \u2014 total loss"};
    // Selling for 350,000 what cost 500,000 gives -150,000; the sign is written by hand below and
    // the amount formatted as a positive number.
    const int64_t gain = sat_add(value, -v.invested);
    // A sale reads as every other sale does (stocks, lifestyle): the economy's money form.
    std::string gain_text = gain >= 0 ? "+" + money_compact(gain) : "-" + money_compact(-gain);
    const char* verb = v.status == "IPO'd" ? "Cashed out" : "Sold stake in";
    return {true, std::string(verb) + " " + v.name + " for " + money_compact(value) + " (" +
                      gain_text + ")"};
}

std::string make_ticker(const GameState& state, std::string_view name) {
    std::string letters;
    for (char c : name) {
        char u = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        // Spaces, digits and accented bytes are dropped, so "Nova Labs" leaves NOVALABS and the
        // first candidate is NOVA.
        if (u >= 'A' && u <= 'Z') letters.push_back(u);
    }
    // A ticker counts as taken if it is a built-in listing, a dynamic one, or merely still has a
    // price.
    auto taken = [&](const std::string& t) {
        return economy::builtin_listing(t) != nullptr || state.dyn_stocks.contains(t) ||
               state.stock_prices.contains(t);
    };
    if (letters.size() >= 3) {
        std::string first = letters.substr(0, 4);
        if (!taken(first)) return first;
    }
    const std::string stem = letters.substr(0, 3);
    // Only nine candidates exist per stem, such as NOV1 to NOV9. The draws may repeat, hence far
    // more tries than candidates.
    for (int i = 0; i < 60; ++i) {
        std::string t = stem + std::to_string(rng::randint(1, 9));
        if (!taken(t)) return t;
    }
    // The drawn number, else the next free one, else IPOAA to IPOZZ: a listing reusing a live
    // ticker would take over its prices and holdings.
    const int64_t drawn = rng::randint(10, 99);
    for (int64_t i = 0; i < 90; ++i) {
        // Wraps within 10 to 99: with 97 drawn, the tries run 97, 98, 99, then 10, and so reach
        // each of the 90 numbers once.
        std::string t = "IPO" + std::to_string(10 + (drawn - 10 + i) % 90);
        if (!taken(t)) return t;
    }
    for (char a = 'A'; a <= 'Z'; ++a)
        for (char b = 'A'; b <= 'Z'; ++b) {
            std::string t = {'I', 'P', 'O', a, b};
            if (!taken(t)) return t;
        }
    return "IPO" +
           std::to_string(drawn);  // 766 tickers of this kind listed: no real save gets here
}

std::string list_on_market(GameState& state, const VentureHolding& v, double* price_out,
                           int64_t* shares_out) {
    const double price = round_to(rng::uniform(24, 140), 2);
    const std::string ticker = make_ticker(state, v.name);
    const double valuation = static_cast<double>(v.valuation);
    // At least one share, so that a tiny valuation still makes a listing.
    const int64_t total = std::max<int64_t>(1, sat_i64(valuation / price));
    // At a valuation of 10,000,000 and a price of 50 there are 200,000 shares, and a 0.125 stake
    // gets 25,000 of them. The result is held between one share and the whole issue.
    const int64_t mine =
        std::min(total, std::max<int64_t>(1, sat_i64(v.stake * valuation / price)));

    Listing l;
    l.name = v.name;
    l.price = price;
    l.yield = 0.0;
    l.float_ = total;
    l.shares_out = total;
    l.growth = rng::uniform(0.001, 0.005);
    // This flag and the zeroed `weeks` put the listing in reach of the weekly buy-out sweep in
    // week.cpp, which counts its age from here.
    l.ipo = true;
    l.weeks = 0;
    l.industry = v.sector.empty() ? "Startup" : v.sector;
    l.pe = rng::randint(35, 90);
    state.dyn_stocks.insert_or_assign(ticker, std::move(l));

    state.stock_prices.insert_or_assign(ticker, price);
    state.stock_prev.insert_or_assign(ticker, price);
    state.stock_hist.insert_or_assign(ticker, std::vector<double>{round_to(price, 3)});
    int64_t& shares = state.stocks[ticker];
    shares = sat_add(shares, mine);
    // The cost basis is the money first invested, not the shares at their listing price, so a gain
    // measured against it runs from the funding.
    int64_t& basis = state.stock_cost[ticker];
    basis = sat_add(basis, v.invested);
    if (price_out) *price_out = price;
    if (shares_out) *shares_out = mine;
    return ticker;
}

std::vector<Message> advance(GameState& state) {
    std::vector<Message> events;
    // A market an older save left empty is restocked as the week begins.
    if (state.venture_market.empty()) refresh_market(state);
    // Holdings are only marked during the walk and dropped afterwards, which keeps the index and
    // the reference `v` valid. Nothing in the loop adds a holding, so the sizes stay equal.
    std::vector<bool> remove(state.ventures.size(), false);
    for (std::size_t i = 0; i < state.ventures.size(); ++i) {
        VentureHolding& v = state.ventures[i];
        if (v.status != "Private") continue;
        // The tier at the start of the week: failure, growth and volatility come from it even if
        // the holding raises a round further down.
        const Tier& t = tier_or_seed(v.tier);
        v.weeks = sat_add(v.weeks, 1);
        if (rng::random() < t.failure) {
            remove[i] = true;
            headline(state, events,
                     v.name + " (" + v.sector + ") has SHUT DOWN \u2014 your stake is written off",
                     Tone::Bad);
            continue;
        }
        const double g = rng::gauss(t.growth, t.volatility);
        // A gauss draw below -1 would make the valuation negative; the floor of 1 prevents that.
        v.valuation = std::max<int64_t>(1, sat_i64(static_cast<double>(v.valuation) * (1.0 + g)));
        v.peak = std::max(v.peak, v.valuation);
        const std::string next = next_round(v.tier);
        // The last tier skips the draw altogether, because the empty name is tested first.
        if (!next.empty() && rng::random() < ROUND_UP_CHANCE) {
            // `weeks` is not reset. A Seed holding that raises at 13 weeks is already past Series
            // A's maturity of 12 and may list this same week, with a chance of 0.05.
            v.tier = next;
            v.valuation = sat_i64(static_cast<double>(v.valuation) * rng::uniform(1.3, 1.8));
            headline(state, events,
                     v.name + " raises its " + v.tier + " round at " +
                         money_brief(static_cast<double>(v.valuation)) + " valuation",
                     Tone::Good);
        }
        // Worked out with the tier the holding has now, after any round this week.
        if (rng::random() < ipo_chance(v)) {
            // The jump must come before the listing, which works out the share count from this
            // valuation.
            v.valuation = sat_i64(static_cast<double>(v.valuation) * rng::uniform(1.6, 3.2));
            double price = 0;
            int64_t shares = 0;
            const std::string ticker = list_on_market(state, v, &price, &shares);
            remove[i] = true;
            headline(
                state, events,
                "IPO! " + v.name + " lists on the market as " + ticker + " at $" + fixed(price, 0) +
                    " \u2014 you hold " + commas(shares) + " shares (" +
                    money_brief(static_cast<double>(sat_i64(static_cast<double>(shares) * price))) +
                    ")",
                Tone::Good);
        }
    }
    std::vector<VentureHolding> kept;
    kept.reserve(state.ventures.size());
    for (std::size_t i = 0; i < state.ventures.size(); ++i)
        if (!remove[i]) kept.push_back(std::move(state.ventures[i]));
    state.ventures = std::move(kept);

    // An offer closes before one may arrive, so a full market can lose one and be back at four
    // within the week. The emptiness test also keeps `rng::index` from being asked for a position
    // among none.
    if (!state.venture_market.empty() && rng::random() < 0.15)
        state.venture_market.erase(
            state.venture_market.begin() +
            static_cast<std::ptrdiff_t>(rng::index(state.venture_market.size())));
    if (state.venture_market.size() < MARKET_SIZE && rng::random() < 0.55)
        state.venture_market.push_back(gen_startup());
    // A week that closes the last round restocks the market.
    if (state.venture_market.empty()) refresh_market(state);

    // Headlines go in at the front, so cutting the tail drops the oldest.
    if (state.news.size() > 8) state.news.resize(8);
    return events;
}

}  // namespace kestavo::ventures
