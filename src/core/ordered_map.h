#pragma once
// The one map type of the game: text keys, kept in insertion order.
// Order is observable (save files, ranking ties), so every map in a career uses this.

#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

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
        index_.clear();
    }

    bool contains(std::string_view key) const { return index_.find(std::string(key)) != index_.end(); }
    std::size_t count(std::string_view key) const { return contains(key) ? 1 : 0; }

    iterator find(std::string_view key) {
        auto it = index_.find(std::string(key));
        return it == index_.end() ? items_.end() : items_.begin() + static_cast<std::ptrdiff_t>(it->second);
    }
    const_iterator find(std::string_view key) const {
        auto it = index_.find(std::string(key));
        return it == index_.end() ? items_.end() : items_.begin() + static_cast<std::ptrdiff_t>(it->second);
    }

    // A missing key is appended with a default value, as a dict's setdefault would.
    V& operator[](std::string_view key) {
        auto it = index_.find(std::string(key));
        if (it != index_.end()) return items_[it->second].second;
        index_.emplace(std::string(key), items_.size());
        items_.emplace_back(std::string(key), V{});
        return items_.back().second;
    }

    V& at(std::string_view key) {
        auto it = index_.find(std::string(key));
        if (it == index_.end()) throw std::out_of_range("OrderedMap: no key " + std::string(key));
        return items_[it->second].second;
    }
    const V& at(std::string_view key) const {
        auto it = index_.find(std::string(key));
        if (it == index_.end()) throw std::out_of_range("OrderedMap: no key " + std::string(key));
        return items_[it->second].second;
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
        auto it = index_.find(std::string(key));
        if (it == index_.end()) return 0;
        std::size_t pos = it->second;
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(pos));
        index_.erase(it);
        for (auto& [k, i] : index_)
            if (i > pos) --i;
        return 1;
    }

    std::vector<std::string> keys() const {
        std::vector<std::string> out;
        out.reserve(items_.size());
        for (const auto& kv : items_) out.push_back(kv.first);
        return out;
    }

    bool operator==(const OrderedMap& o) const { return items_ == o.items_; }

private:
    std::vector<value_type> items_;
    std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace kestavo
