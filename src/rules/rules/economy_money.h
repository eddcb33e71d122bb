#pragma once
// The economy's value records and the number helpers the wealth economy shares:
// saturating conversions and decimal rounding.

#include "base/money_text.h"
#include "record/models.h"
#include "rules/message.h"
#include "rules/sim_math.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestavo::economy {

// What a player operation answers: success and a finished sentence for a toast.
using kestavo::OpResult;

// The value record of `key` in `store`, created at this week with multiplier 1.0 when absent.
ValueRecord& meta_for(OrderedMap<ValueRecord>& store, std::string_view key, const GameState& state);
// One weekly step of every record: mult x (1 + gauss(drift, sigma)), clamped to [lo, hi].
void walk_records(OrderedMap<ValueRecord>& store, double drift, double sigma, double lo = 0.4,
                  double hi = 6.0);
// Whole weeks since the record of `key` was made; 0 without a record, never negative.
int64_t weeks_owned(const GameState& state, const OrderedMap<ValueRecord>& store,
                    std::string_view key);

// ---- quick look-ups for the weekly walks over every holding ----

// Equal text, compared a word at a time: the ledger compares keys by the thousand, and they are
// too short for a library call to pay its way. Keys of 4 to 32 bytes take no branch on their
// length, whose mix would defeat the predictor.
inline bool same_text(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    if (n != b.size()) return false;
    const char* p = a.data();
    const char* q = b.data();
    auto word = [](const char* at) {
        uint64_t w = 0;
        std::memcpy(&w, at, 8);
        return w;
    };
    auto half = [](const char* at) {
        uint32_t w = 0;
        std::memcpy(&w, at, 4);
        return w;
    };
    if (n >= 8 && n <= 32) {
        // Words at 0 and n-8 cover up to 16 bytes; 8 and n-16 cover the rest up to 32.
        const std::size_t mid = n > 16 ? 8 : 0;
        const std::size_t back = n > 16 ? n - 16 : 0;
        return ((word(p) ^ word(q)) | (word(p + n - 8) ^ word(q + n - 8)) |
                (word(p + mid) ^ word(q + mid)) | (word(p + back) ^ word(q + back))) == 0;
    }
    if (n >= 4 && n < 8) return ((half(p) ^ half(q)) | (half(p + n - 4) ^ half(q + n - 4))) == 0;
    return std::memcmp(p, q, n) == 0;
}

// map.find(key), trying the entry at `hint` before hashing; `hint` is left at the entry found
// (unchanged when there is none). Keys are unique, so a hit at the hint is the entry find gives.
template <class V>
typename OrderedMap<V>::const_iterator find_hinted(const OrderedMap<V>& map, std::string_view key,
                                                   std::size_t& hint);

namespace detail {
// Where `key` sits in the map; map.size() when it is absent.
template <class V>
[[gnu::noinline]] std::size_t position_in(const OrderedMap<V>& map, std::string_view key) {
    return static_cast<std::size_t>(map.find(key) - map.begin());
}
}  // namespace detail

template <class V>
inline typename OrderedMap<V>::const_iterator find_hinted(const OrderedMap<V>& map,
                                                          std::string_view key, std::size_t& hint) {
    const std::size_t n = map.size();
    if (hint < n && same_text((map.begin() + static_cast<std::ptrdiff_t>(hint))->first, key))
        [[likely]]
        return map.begin() + static_cast<std::ptrdiff_t>(hint);
    const std::size_t at = detail::position_in(map, key);
    if (at < n) hint = at;
    return map.begin() + static_cast<std::ptrdiff_t>(at);
}

// What the weekly walks need of a holding's table row: the row's own key (lasting text), its
// price and its weekly income.
struct RowFigures {
    std::string_view key;
    int64_t price = 0;
    int64_t income = 0;
};

// The row figures found at each position of a holdings list on the last walk, kept in order so
// the next walk reads them in turn and only confirms the text. Figures are reused only while
// the text at their position still equals their row's key, so they are always what the look-up
// would give. One per thread.
class FigureMemo {
  public:
    // Makes room for a walk over n positions.
    void reserve(std::size_t n) {
        if (memo_.size() < n) memo_.resize(n);
    }
    // The figures at position i (< the size reserved) for `key`, or nullptr when `look_up` (key
    // to std::optional<RowFigures>) finds no row; valid until the next reserve.
    template <class LookUp>
    const RowFigures* at(std::size_t i, std::string_view key, LookUp look_up) {
        RowFigures& e = memo_[i];
        if (e.key.data() && same_text(e.key, key)) [[likely]]
            return &e;
        return refill(e, key, look_up);
    }

  private:
    template <class LookUp>
    [[gnu::noinline]] static const RowFigures* refill(RowFigures& e, std::string_view key,
                                                      LookUp look_up) {
        const std::optional<RowFigures> found = look_up(key);
        e = found.value_or(RowFigures{});  // an empty key: nothing remembered
        return found ? &e : nullptr;
    }

    std::vector<RowFigures> memo_;
};

// ---- shared number helpers ----

// The rules' shared saturating arithmetic, under the names this module uses.
using kestavo::sat_add;
using kestavo::sat_mul;
inline int64_t sat_i64(double x) {
    return trunc_money(x);
}
double round_to(double x, int digits);

}  // namespace kestavo::economy
