#pragma once
// The 27 cities where property can be bought, with their price and rent factors.

#include <array>
#include <cstdint>

namespace kestavo::economy {

struct City {
    const char* key;
    const char* name;
    const char* code;  // two-letter country badge
    double price_factor;
    double rent_factor;
    std::array<int, 3> accent;
};
extern const std::array<City, 27> CITIES;

inline constexpr int64_t TRAVEL_COST = 250000;
inline constexpr double RE_RESALE_RATE = 0.92;

}  // namespace kestavo::economy
