#pragma once
// Hashed lookup of a constant table's rows by their text key, for tables searched every week.

#include <array>
#include <cstddef>
#include <string_view>
#include <unordered_map>

namespace kestavo {

template <class Row, std::size_t N>
class KeyIndex {
  public:
    KeyIndex(const std::array<Row, N>& table, const char* Row::*key) {
        rows_.reserve(N);
        // emplace keeps the first row of a repeated key, as a front-to-back scan would.
        for (const Row& row : table) rows_.emplace(row.*key, &row);
    }

    const Row* find(std::string_view key) const {
        auto it = rows_.find(key);
        return it == rows_.end() ? nullptr : it->second;
    }

  private:
    std::unordered_map<std::string_view, const Row*> rows_;
};

}  // namespace kestavo
