/*
 * Converts the career record and its parts to and from JSON, and does the overflow-checked
 * arithmetic on team cash. A record's `fields` function drives both directions: FieldWriter
 * receives each key and member to build an object, FieldReader looks the same key up and decodes
 * into the member. The overloaded `enc` and `dec` recurse through lists, maps and nested records,
 * and Standings has its own pair because it has no `fields`. A value of the wrong type throws
 * LoadError from deep inside; from_dict turns that into an absent result, while from_json lets it
 * reach the caller.
 */
#include "record/models.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kestavo {

// Once the test passes, cash minus amount is zero or more, so the subtraction cannot overflow
// downwards. With cash at -5 even a charge of 0 is refused, since 0 > -5.
bool Team::spend(int64_t amount) {
    if (amount > cash) return false;
    // Only a negative charge (from an odd save) can overflow, upwards.
    if (__builtin_sub_overflow(cash, amount, &cash)) cash = std::numeric_limits<int64_t>::max();
    return true;
}

// Saturates instead of wrapping: overflow needs both operands to share a sign, so the sign of
// `amount` tells which limit was crossed. With cash 3 below the int64_t maximum, earning 10 leaves
// exactly the maximum.
void Team::earn(int64_t amount) {
    int64_t out = 0;
    if (__builtin_add_overflow(cash, amount, &out))
        out =
            amount > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    cash = out;
}

// `present` makes empty() false, so the record is then saved with three empty maps and not as {}.
// `extra` is left as it was.
void Standings::reset() {
    drivers.clear();
    teams.clear();
    driver_team.clear();
    present = true;
}

namespace {

struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Chosen at compile time. Manager, Team and GameState have no `extra`, so enc writes just their
// fields and dec has to deal with their unknown keys differently.
template <class T>
inline constexpr bool has_extra_v = requires(T& t) {
    t.extra;
};

// Stores views, not copies, so the keys must outlive the set built from them; the string literals
// passed by `fields` do.
struct NameCollector {
    std::vector<std::string_view>& names;
    template <class T>
    void operator()(const char* key, const T&) {
        names.emplace_back(key);
    }
};

// The keys a record's fields are written under.
template <class T>
const std::unordered_set<std::string_view>& field_names() {
    // Built once per record type on first use. `fields` visits optional members even when they are
    // empty, so a default-made probe yields the full set of names.
    static const std::unordered_set<std::string_view> names = [] {
        std::vector<std::string_view> list;
        const T probe{};
        T::fields(probe, NameCollector{list});
        return std::unordered_set<std::string_view>(list.begin(), list.end());
    }();
    return names;
}

// Whether one of the first `count` members of `object` is `key`.
bool among_first(const Json& object, std::size_t count, const std::string& key) {
    // The limit keeps the scan to the fields written first, so its cost does not grow with the
    // extras appended behind them.
    std::size_t i = 0;
    for (auto it = object.begin(); it != object.end() && i < count; ++it, ++i)
        if (it.key() == key) return true;
    return false;
}

// ---- writing ----

Json enc(const std::string& v) {
    return v;
}
Json enc(int64_t v) {
    return v;
}
Json enc(double v) {
    return v;
}
Json enc(bool v) {
    return v;
}
Json enc(const Rgb& v) {
    return Json::array({v[0], v[1], v[2]});
}
// Declared ahead so that lists, maps and records can nest in one another inside the templates. The
// plain Standings overload wins over the record template, which would not compile for a type
// without `fields`.
Json enc(const Standings& v);
template <class T>
Json enc(const std::vector<T>& v);
template <class T>
Json enc(const OrderedMap<T>& v);
template <class T>
Json enc(const T& record);

template <class T>
Json enc(const std::vector<T>& v) {
    Json out = Json::array();
    for (const auto& item : v) out.push_back(enc(item));
    return out;
}

template <class T>
Json enc(const OrderedMap<T>& v) {
    Json out = Json::object();
    for (const auto& [key, item] : v) append_member(out, key, enc(item));  // keys are unique
    return out;
}

// The most specific overload decides how an empty value looks: an empty std::optional leaves its
// key out, an empty Nullable writes null.
struct FieldWriter {
    Json& out;
    template <class T>
    void operator()(const char* key, const T& value) {
        out[key] = enc(value);
    }
    template <class T>
    void operator()(const char* key, const std::optional<T>& value) {
        if (value) out[key] = enc(*value);
    }
    template <class T>
    void operator()(const char* key, const Nullable<T>& value) {
        out[key] = value ? enc(*value) : Json(nullptr);
    }
};

template <class T>
Json enc(const T& record) {
    Json out = Json::object();
    T::fields(record, FieldWriter{out});
    if constexpr (has_extra_v<T>) {
        // Extras are unique among themselves: only a field written above can hide one.
        const std::size_t written = out.size();
        // An extra that shares a field's name is kept only if that field was not written. For a
        // Car with "num" in `extra`, the extra is written while the `num` member is empty and
        // dropped once it holds a value. Checking field_names first spares unknown keys the scan.
        for (const auto& [key, item] : record.extra.items())
            if (!field_names<T>().contains(key) || !among_first(out, written, key))
                append_member(out, key, item);
    }
    return out;
}

// A record holding nothing but extras is not empty(), so it too gets the three maps ahead of them.
Json enc(const Standings& v) {
    Json out = Json::object();
    if (!v.empty()) {
        out["drivers"] = enc(v.drivers);
        out["teams"] = enc(v.teams);
        out["driver_team"] = enc(v.driver_team);
    }
    const std::size_t written = out.size();
    for (const auto& [key, item] : v.extra.items())
        if (!among_first(out, written, key)) append_member(out, key, item);
    return out;
}

// ---- reading ----

[[noreturn]] void wrong(const char* expected) {
    throw LoadError(std::string("expected ") + expected);
}

void dec(const Json& j, std::string& v) {
    if (!j.is_string()) wrong("text");
    v = j.get_ref<const std::string&>();
}

void dec(const Json& j, int64_t& v) {
    // The library also counts unsigned values as integers, and its parser stores non-negative
    // whole numbers as unsigned, so those are split off for a range check before the cast.
    if (j.is_number_integer() && !j.is_number_unsigned()) {
        v = j.get<int64_t>();
    } else if (j.is_number_unsigned()) {
        uint64_t u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            wrong("whole number in range");
        v = static_cast<int64_t>(u);
    } else if (j.is_number_float()) {
        // A whole value written as a real (40.0) is accepted; a fraction is not a whole number.
        double d = j.get<double>();
        // The bounds are -2^63, which fits, and 2^63, which does not. The upper one is exclusive
        // because a double cannot hold 2^63 - 1, and casting a value out of range would be
        // undefined. So 40.5 and 9223372036854775808.0 are both refused.
        if (!std::isfinite(d) || d != std::trunc(d) || d < -9223372036854775808.0 ||
            d >= 9223372036854775808.0)
            wrong("whole number");
        v = static_cast<int64_t>(d);
    } else {
        wrong("whole number");
    }
}

// Whole numbers are accepted as well: 32 reads as 32.0.
void dec(const Json& j, double& v) {
    if (!j.is_number()) wrong("number");
    v = j.get<double>();
}

void dec(const Json& j, bool& v) {
    if (!j.is_boolean()) wrong("true or false");
    v = j.get<bool>();
}

void dec(const Json& j, Rgb& v) {
    if (!j.is_array() || j.size() != 3) wrong("three colour channels");
    for (std::size_t i = 0; i < 3; ++i) dec(j[i], v[i]);
}

void dec(const Json& j, Standings& v);
template <class T>
void dec(const Json& j, std::vector<T>& v);
template <class T>
void dec(const Json& j, OrderedMap<T>& v);
template <class T>
void dec(const Json& j, T& record);

template <class T>
void dec(const Json& j, std::vector<T>& v) {
    if (!j.is_array()) wrong("sequence");
    // The list read replaces the old contents, defaults included, and one bad item fails the
    // entire read.
    v.clear();
    v.reserve(j.size());
    for (const auto& item : j) {
        T value{};
        dec(item, value);
        v.push_back(std::move(value));
    }
}

template <class T>
void dec(const Json& j, OrderedMap<T>& v) {
    if (!j.is_object()) wrong("map");
    v.clear();
    for (const auto& [key, item] : j.items()) {
        T value{};
        dec(item, value);
        v.insert_or_assign(key, std::move(value));
    }
}

// The members of a record's object by key. ordered_json finds a key by scanning, so a record
// given a million keys by a hostile file is indexed once instead of scanned per field.
class Members {
  public:
    // Up to 32 members are scanned in place; from 33 on they are indexed. The index holds views
    // and pointers into `j`, which must stay alive and unchanged as long as this object.
    explicit Members(const Json& j) : j_(j) {
        if (j.size() <= SCAN) return;
        index_.reserve(j.size());
        for (auto it = j.begin(); it != j.end(); ++it) index_.emplace(it.key(), &it.value());
    }

    const Json* find(std::string_view key) const {
        // Must be the same test as in the constructor, or a lookup would consult an index that was
        // never filled.
        if (j_.size() > SCAN) {
            auto hit = index_.find(key);
            return hit == index_.end() ? nullptr : hit->second;
        }
        for (auto it = j_.begin(); it != j_.end(); ++it)
            if (it.key() == key) return &it.value();
        return nullptr;
    }

  private:
    static constexpr std::size_t SCAN = 32;
    const Json& j_;
    std::unordered_map<std::string_view, const Json*> index_;
};

// A missing key leaves a plain or std::optional member at its current value, but empties a
// Nullable. Null is accepted for those two wrappers only; for a plain member it goes to dec, which
// throws.
struct FieldReader {
    const Members& in;
    template <class T>
    void operator()(const char* key, T& value) {
        if (const Json* item = in.find(key)) dec(*item, value);
    }
    template <class T>
    void operator()(const char* key, std::optional<T>& value) {
        const Json* item = in.find(key);
        if (!item || item->is_null()) return;  // null reads as absent
        T v{};
        dec(*item, v);
        value = std::move(v);
    }
    template <class T>
    void operator()(const char* key, Nullable<T>& value) {
        const Json* item = in.find(key);
        if (!item || item->is_null()) {
            value.reset();
            return;
        }
        T v{};
        dec(*item, v);
        value = std::move(v);
    }
};

// Known fields are read first, then the remaining keys are sorted by record type: kept in `extra`
// where there is one, ignored for GameState, refused for Manager and Team.
template <class T>
void dec(const Json& j, T& record) {
    if (!j.is_object()) wrong("record");
    const Members members(j);
    T::fields(record, FieldReader{members});
    if constexpr (std::is_same_v<T, AiTeam>) {
        // A rival record without its strength races and draws fans as an average team.
        if (!members.find("rating")) record.rating = 85;
    }
    const auto& known = field_names<T>();
    bool fresh = false;
    // Worked out before the loop, because the loop itself fills `extra`. A record that already
    // carries extras goes through operator[] instead, which replaces an existing key where
    // appending would duplicate it.
    if constexpr (has_extra_v<T>) fresh = record.extra.is_object() && record.extra.empty();
    for (const auto& [key, item] : j.items()) {
        if (known.contains(key)) continue;
        if constexpr (has_extra_v<T>) {
            // An object's keys are unique, so a fresh record's extras need no lookup.
            if (fresh)
                append_member(record.extra, key, item);
            else
                record.extra[key] = item;
        } else if constexpr (!std::is_same_v<T, GameState>) {
            // Manager and Team take only their own keys.
            throw LoadError("unknown key " + key);
        }
    }
}

// {} stays the empty record, while a single key is enough to set `present`: {"teams": {}} is
// written back with all three maps.
void dec(const Json& j, Standings& v) {
    if (!j.is_object()) wrong("standings record");
    v = Standings{};
    if (j.empty()) return;
    v.present = true;
    for (const auto& [key, item] : j.items()) {
        if (key == "drivers")
            dec(item, v.drivers);
        else if (key == "teams")
            dec(item, v.teams);
        else if (key == "driver_team")
            dec(item, v.driver_team);
        else
            append_member(v.extra, key, item);  // an object's keys are unique
    }
}

}  // namespace

Json to_dict(const GameState& state) {
    return enc(state);
}

std::optional<GameState> from_dict(const Json& data) {
    // Catches everything, failed allocations included, and `state` is local, so a half-read career
    // never gets out.
    try {
        if (!data.is_object()) return std::nullopt;
        GameState state;
        dec(data, state);
        return state;
    } catch (...) {
        return std::nullopt;
    }
}

// These functions sit outside the unnamed namespace because the JSON library finds them by
// argument-dependent lookup in the records' own namespace.
#define KESTAVO_RECORD_TO_JSON(T)       \
    void to_json(Json& j, const T& v) { \
        j = enc(v);                     \
    }
// Types listed here but not under from_json, such as Team or PodiumEntry, are read only as parts
// of larger records. The from_json functions decode into a fresh value first, so a throw leaves
// the target unchanged.
KESTAVO_RECORD_TO_JSON(Manager)
KESTAVO_RECORD_TO_JSON(Team)
KESTAVO_RECORD_TO_JSON(Car)
KESTAVO_RECORD_TO_JSON(Driver)
KESTAVO_RECORD_TO_JSON(AiDriver)
KESTAVO_RECORD_TO_JSON(AiTeam)
KESTAVO_RECORD_TO_JSON(CalendarRace)
KESTAVO_RECORD_TO_JSON(Standings)
KESTAVO_RECORD_TO_JSON(DriverRecord)
KESTAVO_RECORD_TO_JSON(PodiumEntry)
KESTAVO_RECORD_TO_JSON(HistoryPlayerEntry)
KESTAVO_RECORD_TO_JSON(RaceHistoryEntry)
KESTAVO_RECORD_TO_JSON(Listing)
KESTAVO_RECORD_TO_JSON(ValueRecord)
KESTAVO_RECORD_TO_JSON(VentureOffer)
KESTAVO_RECORD_TO_JSON(VentureHolding)
KESTAVO_RECORD_TO_JSON(ModelLine)
KESTAVO_RECORD_TO_JSON(ModelWeek)
KESTAVO_RECORD_TO_JSON(MotorsWeek)
KESTAVO_RECORD_TO_JSON(MotorsStats)
KESTAVO_RECORD_TO_JSON(Executive)
KESTAVO_RECORD_TO_JSON(HistoryEntry)
KESTAVO_RECORD_TO_JSON(Signature)
#undef KESTAVO_RECORD_TO_JSON

#define KESTAVO_RECORD_FROM_JSON(T)       \
    void from_json(const Json& j, T& v) { \
        T fresh{};                        \
        dec(j, fresh);                    \
        v = std::move(fresh);             \
    }
KESTAVO_RECORD_FROM_JSON(Car)
KESTAVO_RECORD_FROM_JSON(Driver)
KESTAVO_RECORD_FROM_JSON(AiTeam)
KESTAVO_RECORD_FROM_JSON(CalendarRace)
KESTAVO_RECORD_FROM_JSON(DriverRecord)
KESTAVO_RECORD_FROM_JSON(RaceHistoryEntry)
KESTAVO_RECORD_FROM_JSON(Listing)
KESTAVO_RECORD_FROM_JSON(ValueRecord)
KESTAVO_RECORD_FROM_JSON(VentureOffer)
KESTAVO_RECORD_FROM_JSON(VentureHolding)
KESTAVO_RECORD_FROM_JSON(ModelLine)
KESTAVO_RECORD_FROM_JSON(MotorsStats)
KESTAVO_RECORD_FROM_JSON(Executive)
KESTAVO_RECORD_FROM_JSON(HistoryEntry)
KESTAVO_RECORD_FROM_JSON(Signature)
#undef KESTAVO_RECORD_FROM_JSON

}  // namespace kestavo
