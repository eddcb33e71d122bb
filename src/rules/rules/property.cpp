#include "rules/property.h"

#include "base/key_index.h"
#include "base/money_text.h"
#include "rules/catalogue.h"

#include <algorithm>
#include <cstring>

namespace kestavo::economy {

namespace {

// "wonder" -> 1, "wonder3" -> 3; 0 when the suffix is not a whole number.
std::size_t landmark_number(std::string_view tpl) {
    // The caller must have matched the "wonder" prefix already, because substr throws when the
    // text is shorter than six characters.
    std::string_view suffix = tpl.substr(6);
    if (suffix.empty()) return 1;
    // Nine digits at most keeps the sum below far from overflow; a longer suffix counts as
    // malformed and gives 0, which resolve rejects.
    if (suffix.size() > 9 || suffix.find_first_not_of("0123456789") != std::string_view::npos)
        return 0;
    std::size_t n = 0;
    for (char c : suffix) n = n * 10 + static_cast<std::size_t>(c - '0');
    return n;
}

// Compares the exact text, so a bare key and its full form count as different here; owned_entry is
// the lookup that bridges the two.
bool owns(const GameState& state, std::string_view id) {
    return std::find(state.real_estate.begin(), state.real_estate.end(), id) !=
           state.real_estate.end();
}

// The entry of real_estate that names the same property as `info`; an old save not yet
// upgraded may still hold bare template keys.
std::vector<std::string>::const_iterator owned_entry(const GameState& state, const PropInfo& info) {
    // The full form wins over a bare key. The second pass looks only at entries without a colon,
    // so a held "loft" matches "newyork:loft" but no other city's loft.
    auto it = std::find(state.real_estate.begin(), state.real_estate.end(), info.id);
    if (it != state.real_estate.end()) return it;
    return std::find_if(
        state.real_estate.begin(), state.real_estate.end(), [&](const std::string& e) {
            return e.find(':') == std::string::npos && normalise_property_id(e) == info.id;
        });
}

// The value record under the "{city}:{tpl}" form, else under the id as held.
const ValueRecord* meta_of(const GameState& state, std::string_view id, std::string_view full_id) {
    if (auto it = state.re_meta.find(full_id); it != state.re_meta.end()) return &it->second;
    if (auto it = state.re_meta.find(id); it != state.re_meta.end()) return &it->second;
    return nullptr;
}

}  // namespace

// Every property is valued through these each week, so the tables are hashed once.
const City* find_city(std::string_view key) {
    // A function-local static is built on the first call, and the language makes concurrent first
    // callers wait until it is ready.
    static const KeyIndex index(CITIES, &City::key);
    return index.find(key);
}

const PropertyTemplate* find_template(std::string_view key) {
    static const KeyIndex index(REAL_ESTATE, &PropertyTemplate::key);
    return index.find(key);
}

std::span<const Landmark> landmarks_of(std::string_view city) {
    // Relies on a city's landmarks standing next to each other in the table: the span ends at the
    // first row of another city, and later rows for the same city would be missed. An unknown city
    // makes both ends equal, hence an empty span.
    auto first = std::find_if(CITY_LANDMARKS.begin(), CITY_LANDMARKS.end(),
                              [&](const Landmark& l) { return city == l.city; });
    auto last = std::find_if(first, CITY_LANDMARKS.end(),
                             [&](const Landmark& l) { return city != l.city; });
    return {first, last};
}

namespace {

// A property id resolved to its table rows, without building any text.
struct Resolved {
    // After a successful resolve the city is set and exactly one of landmark and templ is
    // non-null, which cost and income depend on. tpl is a view into the id passed in, so a
    // Resolved must not outlive that text.
    const City* city = nullptr;
    std::string_view tpl;
    const Landmark* landmark = nullptr;       // set for a wonder
    const PropertyTemplate* templ = nullptr;  // set otherwise

    // Multiplied in double precision, then truncated: London's studio flats come to 804,999.
    int64_t cost() const {
        // A landmark's cost is used as it stands in the table; the city factor applies to
        // templates only.
        return landmark ? landmark->cost
                        : sat_i64(static_cast<double>(templ->cost) * city->price_factor);
    }
    int64_t income() const {
        return landmark ? landmark->income
                        : sat_i64(static_cast<double>(templ->income) * city->rent_factor);
    }
};

// Reads any spelling the game accepts: bare template keys, "wonder01", unknown cities.
std::optional<Resolved> parse(std::string_view id) {
    std::size_t colon = id.find(':');
    std::string_view city_key =
        colon == std::string_view::npos ? std::string_view("newyork") : id.substr(0, colon);
    Resolved r;
    r.tpl = colon == std::string_view::npos ? id : id.substr(colon + 1);
    r.city = find_city(city_key);
    if (!r.city) return std::nullopt;
    if (r.tpl.substr(0, 6) == "wonder") {
        auto list = landmarks_of(city_key);
        std::size_t n = landmark_number(r.tpl);
        if (n == 0 || n > list.size()) return std::nullopt;
        r.landmark = &list[n - 1];
        return r;
    }
    r.templ = find_template(r.tpl);
    if (!r.templ) return std::nullopt;
    return r;
}

// A quick mix of every byte of an id.
uint64_t id_hash(std::string_view s) {
    const std::size_t n = s.size();
    uint64_t h = static_cast<uint64_t>(n) * 0x9E3779B97F4A7C15ull;
    uint64_t w = 0;
    if (n < 8) {
        for (std::size_t i = 0; i < n; ++i) w = (w << 8) | static_cast<unsigned char>(s[i]);
        return ((h ^ w) * 0xBF58476D1CE4E5B9ull) >> 7;
    }
    for (std::size_t i = 0; i + 8 < n; i += 8) {
        std::memcpy(&w, s.data() + i, 8);
        h = (h ^ w) * 0xBF58476D1CE4E5B9ull;
    }
    std::memcpy(&w, s.data() + n - 8, 8);
    h = (h ^ w) * 0x94D049BB133111EBull;
    return h ^ (h >> 29);
}

// One "{city}:{tpl}" id as the tables spell it, parsed once.
struct KnownId {
    std::string_view id;
    std::size_t colon = 0;
    const City* city = nullptr;
    const Landmark* landmark = nullptr;
    const PropertyTemplate* templ = nullptr;
    int64_t cost = 0;
    int64_t income = 0;
};

// Every id the tables make ("london:studio", "dubai:wonder2", ...). The whole portfolio is
// valued by id several times a week, and parsing the text into the general tables on each
// look-up was most of the ledger's cost.
class KnownIds {
  public:
    KnownIds() {
        std::vector<std::string> ids;
        for (const City& c : CITIES) {
            const std::string prefix = std::string(c.key) + ":";
            for (const PropertyTemplate& t : REAL_ESTATE) ids.push_back(prefix + t.key);
            for (const std::string& w : wonder_keys(c.key)) ids.push_back(prefix + w);
        }
        std::size_t chars = 0;
        for (const std::string& id : ids) chars += id.size();
        text_.reserve(chars);  // the rows' views stay put
        for (const std::string& id : ids) add(id);

        std::size_t n = 64;
        while (n < 4 * rows_.size()) n *= 2;
        slots_.assign(n, 0);
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            std::size_t s = id_hash(rows_[i].id) & (n - 1);
            while (slots_[s] != 0) s = (s + 1) & (n - 1);
            slots_[s] = static_cast<uint32_t>(i + 1);
        }
    }

    const KnownId* find(std::string_view id) const {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t s = id_hash(id) & mask;; s = (s + 1) & mask) {
            const uint32_t at = slots_[s];
            if (at == 0) return nullptr;
            const KnownId& row = rows_[at - 1];
            if (same_text(row.id, id)) return &row;
        }
    }

  private:
    // Parsed by the general reader, so a known id resolves exactly as it always did.
    void add(const std::string& id) {
        auto r = parse(id);
        if (!r) return;
        KnownId k;
        k.colon = id.find(':');
        k.city = r->city;
        k.landmark = r->landmark;
        k.templ = r->templ;
        k.cost = r->cost();
        k.income = r->income();
        const std::size_t at = text_.size();
        text_ += id;
        k.id = std::string_view(text_).substr(at, id.size());
        rows_.push_back(k);
    }

    std::string text_;  // every id, back to back
    std::vector<KnownId> rows_;
    std::vector<uint32_t> slots_;  // 1 + the row; 0 marks an empty slot
};

const KnownId* known_id(std::string_view id) {
    static const KnownIds table;
    return table.find(id);
}

std::optional<Resolved> resolve(std::string_view id) {
    if (const KnownId* k = known_id(id))
        return Resolved{k->city, id.substr(k->colon + 1), k->landmark, k->templ};
    return parse(id);
}

// The known row of each owned property, remembered by position between walks.
class OwnedRows {
  public:
    explicit OwnedRows(std::size_t n) : memo_(memo()) { memo_.reserve(n); }
    // Cost and rent of the known id at position i; nullptr for an id the tables do not spell.
    const RowFigures* at(std::size_t i, std::string_view id) {
        return memo_.at(i, id, [](std::string_view key) -> std::optional<RowFigures> {
            const KnownId* k = known_id(key);
            if (!k) return std::nullopt;
            return RowFigures{k->id, k->cost, k->income};
        });
    }

  private:
    static FigureMemo& memo() {
        thread_local FigureMemo m;
        return m;
    }
    FigureMemo& memo_;
};

}  // namespace

std::optional<PropInfo> prop_info(std::string_view id) {
    auto r = resolve(id);
    if (!r) return std::nullopt;
    PropInfo p;
    p.city = r->city->key;
    p.city_name = r->city->name;
    p.tpl = std::string(r->tpl);
    // Rebuilt from the resolved parts, so a bare key comes out with its city. Deals rely on this
    // to compare and store one form.
    p.id = p.city + ":" + p.tpl;
    p.cost = r->cost();
    p.income = r->income();
    // A landmark returns before the office and home fields are filled, leaving them at 0 and
    // false, so it can never become the headquarters.
    if (r->landmark) {
        p.name = r->landmark->name;
        p.kind = "Crown Landmark";
        p.wonder = true;
        return p;
    }
    p.name = r->templ->name;
    p.kind = r->templ->kind;
    p.office = r->templ->office;
    p.home = r->templ->home;
    return p;
}

std::string normalise_property_id(std::string_view id) {
    auto p = prop_info(id);
    return p ? p->id : std::string();
}

int64_t re_value(const GameState& state, std::string_view id) {
    // Valued every week, so no PropInfo: an id with a city already is its own "{city}:{tpl}" form.
    auto r = resolve(id);
    if (!r) return 0;
    const ValueRecord* rec = nullptr;
    if (id.find(':') != std::string_view::npos) {
        if (auto it = state.re_meta.find(id); it != state.re_meta.end()) rec = &it->second;
    } else {
        // Only a bare id needs the joined text, since its record may be held under either form.
        rec = meta_of(state, id, r->city->key + std::string(":") + std::string(r->tpl));
    }
    // The cost is already a whole number before the multiplier applies: 1,000,000 at 1.25 gives
    // 1,250,000.
    return sat_i64(static_cast<double>(r->cost()) * (rec ? rec->mult : 1.0));
}

int64_t real_estate_value(const GameState& state) {
    int64_t total = 0;
    // Value records are made as properties are bought, so they usually run in the same order.
    std::size_t next = 0;
    OwnedRows rows(state.real_estate.size());
    for (std::size_t i = 0; i < state.real_estate.size(); ++i) {
        const std::string& id = state.real_estate[i];
        const RowFigures* k = rows.at(i, id);
        if (!k) {
            total = sat_add(total, re_value(state, id));  // a bare or odd id keeps its own rules
            continue;
        }
        // A known id has its city, so its record is only ever under the id itself.
        auto rec = find_hinted(state.re_meta, id, next);
        const double mult = rec == state.re_meta.end() ? 1.0 : rec->second.mult;
        if (rec != state.re_meta.end()) ++next;
        total = sat_add(total, sat_i64(static_cast<double>(k->price) * mult));
    }
    return total;
}

std::vector<std::string> wonder_keys(std::string_view city) {
    std::vector<std::string> out;
    // Mirrors landmark_number: index 0 becomes "wonder" and index 1 becomes "wonder2", so each key
    // resolves back to the landmark it came from.
    std::size_t n = landmarks_of(city).size();
    for (std::size_t i = 0; i < n; ++i)
        out.push_back(i == 0 ? "wonder" : "wonder" + std::to_string(i + 1));
    return out;
}

std::vector<std::string> city_types(std::string_view city) {
    std::vector<std::string> out;
    // The extra four is only a capacity guess; a city with more landmarks makes the vector grow.
    out.reserve(REAL_ESTATE.size() + 4);
    for (const PropertyTemplate& t : REAL_ESTATE) out.emplace_back(t.key);
    for (auto& k : wonder_keys(city)) out.push_back(std::move(k));
    return out;
}

std::vector<PropInfo> city_listings(const GameState& state, std::string_view city) {
    std::vector<PropInfo> out;
    if (!find_city(city)) return out;
    std::string prefix = std::string(city) + ":";
    for (const std::string& tpl : city_types(city)) {
        auto p = prop_info(prefix + tpl);
        if (!p) continue;
        p->owned = owns(state, p->id);
        out.push_back(std::move(*p));
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const PropInfo& a, const PropInfo& b) { return a.cost < b.cost; });
    return out;
}

std::vector<PropInfo> owned_offices(const GameState& state) {
    std::vector<PropInfo> out;
    for (const std::string& id : state.real_estate) {
        auto p = prop_info(id);
        // Entries that no longer resolve are skipped, so an unknown id in a save costs its seats
        // but does not stop the count.
        if (p && p->office > 0) out.push_back(std::move(*p));
    }
    return out;
}

int64_t office_capacity(const GameState& state) {
    int64_t seats = 0;
    for (const PropInfo& p : owned_offices(state)) seats = sat_add(seats, p.office);
    return seats;
}

int64_t rent_income(const GameState& state) {
    int64_t total = 0;
    OwnedRows rows(state.real_estate.size());
    for (std::size_t i = 0; i < state.real_estate.size(); ++i) {
        const std::string& id = state.real_estate[i];
        if (const RowFigures* k = rows.at(i, id))
            total = sat_add(total, k->income);
        else if (auto r = parse(id))
            total = sat_add(total, r->income());
    }
    return total;
}

std::optional<PropInfo> hq_info(const GameState& state) {
    // The headquarters must match a held entry character for character, which is why set_hq stores
    // the entry's own text.
    if (state.hq_property.empty() || !owns(state, state.hq_property)) return std::nullopt;
    return prop_info(state.hq_property);
}

bool has_private_jet(const GameState& state) {
    for (const std::string& key : state.assets) {
        const LuxuryItem* item = find_luxury(key);
        if (item && std::string_view(item->cat) == "PLANE") return true;
    }
    return false;
}

std::pair<std::string, std::string> market_signal(std::string_view city) {
    const City* c = find_city(city);
    if (!c) return {"BALANCED MARKET", "neutral"};
    // Tested from the highest band down: rent 1.2 over price 1.0 gives 1.2, a high-yield market,
    // while 0.9 over 1.5 gives 0.6 and falls through to trophy.
    double ratio = c->rent_factor / c->price_factor;
    if (ratio >= 1.5) return {"PRIME YIELD MARKET", "buy"};
    if (ratio >= 1.05) return {"HIGH-YIELD MARKET", "buy"};
    if (ratio >= 0.8) return {"BALANCED MARKET", "neutral"};
    return {"TROPHY MARKET", "own"};
}

OpResult set_hq(GameState& state, std::string_view id) {
    auto p = prop_info(id);
    if (!p || owned_entry(state, *p) == state.real_estate.end())
        return {false, "You don't own that building"};
    if (p->office <= 0) return {false, "Headquarters must be an office building"};
    // Stores the text as held, not p->id: with a bare "office_mid" in real_estate, the full form
    // would make hq_info report no headquarters.
    state.hq_property = *owned_entry(state, *p);
    return {true, "HQ moved to " + p->name + ", " + p->city_name};
}

OpResult travel(GameState& state, std::string_view city) {
    const City* c = find_city(city);
    if (!c) return {false, "Unknown city"};
    if (state.city == city) return {false, "You are already here"};
    const int64_t fare = has_private_jet(state) ? 0 : TRAVEL_COST;
    if (state.team.cash < fare) return {false, "Not enough cash for the flight"};
    state.team.cash -= fare;
    state.city = c->key;
    return {true, std::string("Touched down in ") + c->name +
                      (fare == 0 ? " by private jet (free)" : " (" + money_compact(fare) + ")")};
}

OpResult buy_real_estate(GameState& state, std::string_view id) {
    auto p = prop_info(id);
    if (!p) return {false, "Unknown property"};
    if (state.city != p->city)
        return {false, "Fly to " + p->city_name + " first to close this deal"};
    if (owned_entry(state, *p) != state.real_estate.end()) return {false, "Already owned"};
    if (state.team.cash < p->cost) return {false, "Not enough cash"};
    state.team.cash -= p->cost;
    state.real_estate.push_back(p->id);
    meta_for(state.re_meta, p->id, state);
    std::string msg = "Acquired " + p->name + " in " + p->city_name;
    if (p->office > 0 && !hq_info(state)) {
        state.hq_property = p->id;
        msg += " \u2014 set as your HQ";
    }
    return {true, msg};
}

OpResult buy_all_in_city(GameState& state, std::string_view city) {
    const City* c = find_city(city);
    if (!c) return {false, "Unknown city"};
    // The flight comes first because buy_real_estate refuses a property outside the current city.
    if (state.city != city) {
        // The fare is not refunded if nothing turns out to be affordable there.
        OpResult flight = travel(state, city);
        if (!flight.ok) return flight;
    }
    int64_t count = 0;
    int64_t total = 0;
    // The listings are a copy made before the first purchase, so buying does not disturb the loop.
    // They run cheapest first: with 100 in cash and prices of 40, 50 and 60, the first two are
    // bought and the third is skipped.
    for (const PropInfo& p : city_listings(state, city)) {
        if (*p.owned || p.cost > state.team.cash) continue;
        // The purchase repeats its own checks, and only a successful one enters the count and
        // total.
        if (buy_real_estate(state, p.id).ok) {
            ++count;
            total = sat_add(total, p.cost);
        }
    }
    if (count == 0)
        return {false, std::string("Nothing left to buy in ") + c->name + " you can afford"};
    return {true, "Acquired " + std::to_string(count) + (count == 1 ? " property" : " properties") +
                      " in " + c->name + " for " + money_compact(total)};
}

int64_t re_resale(const GameState& state, std::string_view id) {
    return sat_i64(static_cast<double>(re_value(state, id)) * RE_RESALE_RATE);
}

OpResult sell_real_estate(GameState& state, std::string_view id) {
    auto p = prop_info(id);
    if (!p) return {false, "Not owned"};
    auto entry = owned_entry(state, *p);
    if (entry == state.real_estate.end()) return {false, "Not owned"};
    // Copied because the erase below destroys the string that entry points to, while the key is
    // still needed for the records and headquarters.
    const std::string key = *entry;
    // Worked out before the record is erased; afterwards the multiplier would fall back to 1.0 and
    // change the payout.
    const int64_t proceeds = re_resale(state, key);
    state.real_estate.erase(entry);
    state.re_meta.erase(key);
    // The record may sit under either form, so both are removed; re_value would still find one
    // left behind.
    if (key != p->id) state.re_meta.erase(p->id);
    state.team.earn(proceeds);
    if (state.hq_property == key || state.hq_property == p->id) {
        // The oldest remaining office takes over, or there is no HQ any more.
        state.hq_property.clear();
        // Purchases are appended, so the first office met is the one held longest. Its text is
        // stored as held, as hq_info requires.
        for (const std::string& other : state.real_estate) {
            auto o = prop_info(other);
            if (o && o->office > 0) {
                state.hq_property = other;
                break;
            }
        }
    }
    return {true, "Sold " + p->name + " (" + p->city_name + ")"};
}

}  // namespace kestavo::economy
