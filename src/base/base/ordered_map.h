#pragma once
// The one map type of the game: text keys, kept in insertion order.
// Order is observable (save files, ranking ties), so every map in a career uses this.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/check.h"

namespace kestavo {

template <typename V>
class OrderedMap {
  public:
    using key_type = std::string;
    using mapped_type = V;
    using value_type = std::pair<std::string, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> items) {
        for (const auto& kv : items) insert_or_assign(kv.first, kv.second);
    }

    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    void clear() {
        items_.clear();
        hashes_.clear();
        slots_.clear();
    }

    bool contains(std::string_view key) const { return position(key) != NONE; }
    std::size_t count(std::string_view key) const { return contains(key) ? 1 : 0; }

    iterator find(std::string_view key) {
        std::size_t i = position(key);
        return i == NONE ? items_.end() : items_.begin() + static_cast<std::ptrdiff_t>(i);
    }
    const_iterator find(std::string_view key) const {
        std::size_t i = position(key);
        return i == NONE ? items_.end() : items_.begin() + static_cast<std::ptrdiff_t>(i);
    }

    // A missing key is appended with a default value, as a dict's setdefault would.
    V& operator[](std::string_view key) {
        const std::size_t h = hash(key);
        if (std::size_t i = position(key, h); i != NONE) return items_[i].second;
        items_.emplace_back(std::string(key), V{});
        hashes_.push_back(h);
        if (2 * items_.size() > slots_.size())
            rebuild();
        else
            place(items_.size() - 1);
        check_index();
        return items_.back().second;
    }

    V& at(std::string_view key) {
        std::size_t i = position(key);
        if (i == NONE) throw std::out_of_range("OrderedMap: no key " + std::string(key));
        return items_[i].second;
    }
    const V& at(std::string_view key) const {
        std::size_t i = position(key);
        if (i == NONE) throw std::out_of_range("OrderedMap: no key " + std::string(key));
        return items_[i].second;
    }

    // The value for `key`, or `fallback` when absent.
    V get(std::string_view key, V fallback) const {
        auto it = find(key);
        return it == end() ? fallback : it->second;
    }

    // An existing key keeps its place; a new key goes to the end.
    void insert_or_assign(std::string_view key, V value) { (*this)[key] = std::move(value); }

    // Removes `key`; later entries keep their relative order. Returns 1 when removed.
    std::size_t erase(std::string_view key) {
        std::size_t i = position(key);
        if (i == NONE) return 0;
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
        hashes_.erase(hashes_.begin() + static_cast<std::ptrdiff_t>(i));
        rebuild();  // later entries moved down one place
        check_index();
        return 1;
    }

    // Removes every entry whose key is in `keys` (absent ones are skipped); the rest keep their
    // order. The survivors move down once and the index is rebuilt once, where erasing the keys
    // one by one would do both for every key. Returns how many were removed.
    template <typename Keys>
    std::size_t erase_keys(const Keys& keys) {
        std::vector<bool> gone(items_.size(), false);
        std::size_t first = items_.size();
        std::size_t removed = 0;
        for (const auto& key : keys) {
            const std::size_t i = position(key);
            if (i == NONE || gone[i]) continue;
            gone[i] = true;
            first = std::min(first, i);
            ++removed;
        }
        if (removed == 0) return 0;
        std::size_t kept = first;
        for (std::size_t i = first + 1; i < items_.size(); ++i) {
            if (gone[i]) continue;
            items_[kept] = std::move(items_[i]);
            hashes_[kept] = hashes_[i];
            ++kept;
        }
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(kept), items_.end());
        hashes_.resize(kept);
        rebuild();
        check_index();
        return removed;
    }

    std::vector<std::string> keys() const {
        std::vector<std::string> out;
        out.reserve(items_.size());
        for (const auto& kv : items_) out.push_back(kv.first);
        return out;
    }

    bool operator==(const OrderedMap& o) const { return items_ == o.items_; }

  private:
    // The index is a flat open-addressing table rather than node-based: the weekly tick looks
    // keys up thousands of times and copies whole price maps, and flat vectors make both cheap.
    static constexpr std::size_t NONE = static_cast<std::size_t>(-1);

    static std::size_t hash(std::string_view key) { return std::hash<std::string_view>{}(key); }

    std::size_t position(std::string_view key) const {
        return slots_.empty() ? NONE : position(key, hash(key));
    }
    std::size_t position(std::string_view key, std::size_t h) const {
        if (slots_.empty()) return NONE;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t s = h & mask;; s = (s + 1) & mask) {
            const uint32_t at = slots_[s];
            if (at == 0) return NONE;
            if (hashes_[at - 1] == h && items_[at - 1].first == key) return at - 1;
        }
    }

    void place(std::size_t i) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t s = hashes_[i] & mask;
        while (slots_[s] != 0) s = (s + 1) & mask;
        slots_[s] = static_cast<uint32_t>(i + 1);
    }

    // Every key has its hash beside it and at most half the slots are taken. (Where the checks
    // are on, a key changed through an iterator shows as a key its own index cannot find.)
    void check_index() const {
        KESTAVO_CHECK(hashes_.size() == items_.size(), "OrderedMap: a hash for every entry");
        KESTAVO_CHECK(2 * items_.size() <= slots_.size(), "OrderedMap: the index has room");
        KESTAVO_CHECK(items_.empty() || position(items_.back().first) == items_.size() - 1,
                      "OrderedMap: the last key is found where it is");
    }

    // Sized so at most half the slots are taken, which keeps probe runs short.
    void rebuild() {
        std::size_t n = 8;
        while (n < 2 * items_.size()) n *= 2;
        slots_.assign(n, 0);
        for (std::size_t i = 0; i < items_.size(); ++i) place(i);
    }

    std::vector<value_type> items_;
    std::vector<std::size_t> hashes_;  // hash of each key, parallel to items_
    std::vector<uint32_t> slots_;      // 1 + the key's position in items_; 0 marks an empty slot
};

}  // namespace kestavo
