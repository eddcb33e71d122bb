#pragma once
// The exchange's built-in listings, sectors and the tycoons who hold founder stakes.

#include <array>
#include <cstdint>

namespace kestavo::economy {

struct StockRow {
    const char* ticker;
    const char* name;
    double price;  // listing price, at which `pe` holds
    double yield;
    int64_t float_;
    double growth;
    const char* industry;
    int64_t shares_out;
    int64_t pe;
    bool always_up = false;
};
extern const std::array<StockRow, 39> STOCKS;

struct SectorRow {
    const char* industry;
    const char* sector;
};
extern const std::array<SectorRow, 45> SECTOR_OF;

struct TycoonHolding {
    const char* tycoon;
    const char* ticker;
    double fraction;
};
extern const std::array<TycoonHolding, 24> TYCOON_HOLDINGS;

struct TycoonRow {
    const char* name;
    const char* company;
    int64_t fortune;  // starting base fortune
};
extern const std::array<TycoonRow, 33> TYCOONS;

inline constexpr double SPLIT_PRICE = 1600.0;
inline constexpr double SPLIT_CHANCE = 0.1;

}  // namespace kestavo::economy
