#pragma once
// What the chairman can buy outright: lifestyle assets, businesses and sports clubs.

#include <array>
#include <cstdint>

namespace kestavo::economy {

struct LuxuryItem {
    const char* key;
    const char* name;
    const char* cat;  // ESTATE, CAR, WATCH, BIKE, PLANE, BOAT or ART
    const char* loc;
    int64_t price;
    const char* desc;
};
extern const std::array<LuxuryItem, 64> LUXURY;

struct Business {
    const char* key;
    const char* name;
    const char* sector;
    int64_t cost;
    int64_t income;  // per week
};
extern const std::array<Business, 40> BUSINESSES;

struct SportsTeam {
    const char* key;
    const char* name;
    const char* sport;
    int64_t cost;
    int64_t income;  // per week
    const char* stage;
};
extern const std::array<SportsTeam, 8> SPORTS_TEAMS;

// A club's growth stage: the weekly drift and deviation of its value walk.
struct SportStage {
    const char* stage;
    double drift;
    double sigma;
};
extern const std::array<SportStage, 5> SPORT_STAGES;

// Weekly value walks of the other two catalogues.
inline constexpr double LUX_DRIFT = 0.0012, LUX_SIGMA = 0.003;
inline constexpr double BIZ_DRIFT = 0.0018, BIZ_SIGMA = 0.006;

}  // namespace kestavo::economy
