#pragma once
// Building templates offered in every city, at New York prices and rents.

#include <array>
#include <cstdint>

namespace kestavo::economy {

struct PropertyTemplate {
    const char* key;
    const char* name;
    const char* kind;  // Residential, Private Home, Retail, Office, Hospitality, Commercial
    int64_t cost;
    int64_t income;  // per week
    int64_t office;  // office seats
    bool home = false;
};
extern const std::array<PropertyTemplate, 32> REAL_ESTATE;

// BASE_TYPES are the first 26 templates, HOME_TYPES the last 6.
inline constexpr std::size_t BASE_TYPE_COUNT = 26;
inline constexpr std::size_t HOME_TYPE_COUNT = 6;

}  // namespace kestavo::economy
