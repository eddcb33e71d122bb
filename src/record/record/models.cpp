/*
 * Converts career records to and from ordered JSON through two overload sets, enc for writing and
 * dec for reading, which recurse through containers and nested records. A record's own fields list
 * drives both: FieldWriter and FieldReader visit it to move the values, and NameCollector visits
 * it to tell known keys from unknown ones. A value of the wrong type throws LoadError, which
 * from_dict turns into an absent career and from_json lets through to its caller. The money
 * methods of Team clamp at the int64_t limits instead of wrapping.
 */
#include "record/models.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <vector>

namespace kestavo {

bool Team::spend(int64_t amount) {
    // With cash below zero even an amount of 0 is refused, since 0 > cash. Past this test a charge
    // of zero or more cannot take cash below zero.
    if (amount > cash) return false;
    // Only a negative charge (from an odd save) can overflow, upwards.
    if (__builtin_sub_overflow(cash, amount, &cash)) cash = std::numeric_limits<int64_t>::max();
    return true;
}

void Team::earn(int64_t amount) {
    int64_t out = 0;
    // Overflow can only go the way of the amount's sign, so the sign picks the limit to clamp to.
    if (__builtin_add_overflow(cash, amount, &out))
        out =
            amount > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    cash = out;
}

void Standings::reset() {
    drivers.clear();
    teams.clear();
    driver_team.clear();
    // Makes enc write the three maps although they are empty; without it a reset record with no
    // extra keys would be saved as {}. Keys in extra survive the reset.
    present = true;
}

namespace {

struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// False for Manager, Team and GameState, which have no `extra`; VentureHolding inherits its one
// from VentureOffer.
template <class T>
inline constexpr bool has_extra_v = requires(T& t) {
    t.extra;
};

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
// Declared ahead of the template bodies because containers and records nest in each other: a call
// for std::vector<double> inside a template finds these overloads only if they are already
// declared.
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
    for (const auto& [key, item] : v) out[key] = enc(item);
    return out;
}

// Keys are appended in the order fields calls this, which sets their order in the save. An empty
// std::optional leaves no key, while an empty Nullable, matched by its own more specific overload,
// writes null.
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
        for (const auto& [key, item] : record.extra.items())
            if (!out.contains(key)) out[key] = item;
    }
    return out;
}

Json enc(const Standings& v) {
    Json out = Json::object();
    // The three maps are written together or not at all, so {} stays {} after a load and a save.
    if (!v.empty()) {
        out["drivers"] = enc(v.drivers);
        out["teams"] = enc(v.teams);
        out["driver_team"] = enc(v.driver_team);
    }
    for (const auto& [key, item] : v.extra.items())
        if (!out.contains(key)) out[key] = item;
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
    // is_number_integer is also true for unsigned values, so those are excluded here and
    // range-checked below. The parser stores non-negative whole numbers as unsigned.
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
        // The bounds are -2^63, which fits, and 2^63, which does not; the test must come before
        // the cast, which is undefined out of range. 40.0 reads as 40, while 40.5 and 1e19 are
        // refused.
        if (!std::isfinite(d) || d != std::trunc(d) || d < -9223372036854775808.0 ||
            d >= 9223372036854775808.0)
            wrong("whole number");
        v = static_cast<int64_t>(d);
    } else {
        wrong("whole number");
    }
}

// Whole numbers are accepted too: 32 reads as 32.0.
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
    v.clear();
    v.reserve(j.size());
    for (const auto& item : j) {
        // A fresh value for each item, so keys missing from the JSON take the type's defaults and
        // nothing carries over from the item before.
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

// A missing key leaves the field as it was, so records must arrive freshly built for their
// defaults to count. Null is accepted only for optional and Nullable fields; in a plain field it
// fails the load.
struct FieldReader {
    const Json& in;
    template <class T>
    void operator()(const char* key, T& value) {
        auto it = in.find(key);
        if (it != in.end()) dec(*it, value);
    }
    template <class T>
    void operator()(const char* key, std::optional<T>& value) {
        auto it = in.find(key);
        if (it == in.end() || it->is_null()) return;  // null reads as absent
        T v{};
        dec(*it, v);
        value = std::move(v);
    }
    template <class T>
    void operator()(const char* key, Nullable<T>& value) {
        auto it = in.find(key);
        if (it == in.end() || it->is_null()) {
            value.reset();
            return;
        }
        T v{};
        dec(*it, v);
        value = std::move(v);
    }
};

struct NameCollector {
    std::vector<std::string_view>& names;
    template <class T>
    void operator()(const char* key, const T&) {
        names.emplace_back(key);
    }
};

template <class T>
void dec(const Json& j, T& record) {
    if (!j.is_object()) wrong("record");
    T::fields(record, FieldReader{j});
    // Applies only when the key is missing: a saved rating of 0 stays 0, though 0 is also the
    // struct's default.
    if constexpr (std::is_same_v<T, AiTeam>) {
        // A rival record without its strength races and draws fans as an average team.
        if (!j.contains("rating")) record.rating = 85;
    }
    std::vector<std::string_view> known;
    T::fields(std::as_const(record), NameCollector{known});
    // An unknown key meets one of three fates: records with `extra` keep it for the next save,
    // GameState drops it (so the _meta block of a save file does no harm), and Manager or Team
    // refuse the whole load.
    for (const auto& [key, item] : j.items()) {
        bool is_known = false;
        for (auto name : known)
            if (name == key) is_known = true;
        if (is_known) continue;
        if constexpr (has_extra_v<T>) {
            record.extra[key] = item;
        } else if constexpr (!std::is_same_v<T, GameState>) {
            // Manager and Team take only their own keys.
            throw LoadError("unknown key " + key);
        }
    }
}

void dec(const Json& j, Standings& v) {
    if (!j.is_object()) wrong("standings record");
    v = Standings{};
    if (j.empty()) return;
    // Any key at all marks the maps as present, so a record holding only "drivers" is saved again
    // with empty "teams" and "driver_team".
    v.present = true;
    for (const auto& [key, item] : j.items()) {
        if (key == "drivers")
            dec(item, v.drivers);
        else if (key == "teams")
            dec(item, v.teams);
        else if (key == "driver_team")
            dec(item, v.driver_team);
        else
            v.extra[key] = item;
    }
}

}  // namespace

Json to_dict(const GameState& state) {
    return enc(state);
}

std::optional<GameState> from_dict(const Json& data) {
    // The career is built in a local, so a failure halfway never exposes a partial one. An empty
    // object is valid and gives a career of defaults.
    try {
        if (!data.is_object()) return std::nullopt;
        GameState state;
        dec(data, state);
        return state;
    } catch (...) {
        return std::nullopt;
    }
}

// nlohmann finds these functions by argument type, so a record converts to Json directly. The
// from_json counterparts below decode into a fresh record before assigning, so a throw while
// decoding leaves the target unchanged.
#define KESTAVO_RECORD_TO_JSON(T)       \
    void to_json(Json& j, const T& v) { \
        j = enc(v);                     \
    }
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
