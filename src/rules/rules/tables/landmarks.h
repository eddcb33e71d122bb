#pragma once
// Each city's unique landmarks at fixed prices (no city factor).

#include <array>
#include <cstdint>

namespace kestavo::economy {

struct Landmark {
    const char* city;
    const char* name;
    int64_t cost;
    int64_t income;  // per week
};
extern const std::array<Landmark, 102> CITY_LANDMARKS;

}  // namespace kestavo::economy
