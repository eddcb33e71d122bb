#include "rules/tables/real_estate.h"

namespace kestavo::economy {

// clang-format off
// The first 26 are the commercial and residential types, the last 6 private homes; the order
// breaks ties when listings are sorted by cost.
const std::array<PropertyTemplate, 32> REAL_ESTATE = {{
    {.key = "studio", .name = "Studio Flats", .kind = "Residential", .cost = 700000, .income = 8000, .office = 0},
    {.key = "loft", .name = "City Loft", .kind = "Residential", .cost = 1200000, .income = 13000, .office = 0},
    {.key = "apts", .name = "Apartment Block", .kind = "Residential", .cost = 6000000, .income = 58000, .office = 0},
    {.key = "apt_tower", .name = "Apartment Tower", .kind = "Residential", .cost = 30000000, .income = 260000, .office = 0},
    {.key = "residences", .name = "Luxury Residences", .kind = "Residential", .cost = 90000000, .income = 720000, .office = 0},
    {.key = "shop", .name = "Boutique Storefront", .kind = "Retail", .cost = 2500000, .income = 26000, .office = 0},
    {.key = "retail", .name = "Retail Arcade", .kind = "Retail", .cost = 16000000, .income = 140000, .office = 0},
    {.key = "shopping_ctr", .name = "Shopping Center", .kind = "Retail", .cost = 60000000, .income = 480000, .office = 0},
    {.key = "megamall", .name = "Mega-Mall", .kind = "Retail", .cost = 300000000, .income = 2300000, .office = 0},
    {.key = "office_small", .name = "Business Suite", .kind = "Office", .cost = 12000000, .income = 95000, .office = 12},
    {.key = "office_mid", .name = "Midtown Offices", .kind = "Office", .cost = 26000000, .income = 220000, .office = 22},
    {.key = "office", .name = "Office Tower", .kind = "Office", .cost = 48000000, .income = 410000, .office = 35},
    {.key = "office_park", .name = "Suburban Office Park", .kind = "Office", .cost = 70000000, .income = 580000, .office = 50},
    {.key = "hq_tower", .name = "Corporate HQ Tower", .kind = "Office", .cost = 120000000, .income = 950000, .office = 85},
    {.key = "campus", .name = "Corporate Campus", .kind = "Office", .cost = 320000000, .income = 2400000, .office = 180},
    {.key = "hotel_boutique", .name = "Boutique Hotel", .kind = "Hospitality", .cost = 35000000, .income = 310000, .office = 0},
    {.key = "grand_hotel", .name = "Grand Palace Hotel", .kind = "Hospitality", .cost = 150000000, .income = 1300000, .office = 0},
    {.key = "resort", .name = "Five-Star Resort", .kind = "Hospitality", .cost = 500000000, .income = 4100000, .office = 0},
    {.key = "marina", .name = "Marina & Yacht Club", .kind = "Hospitality", .cost = 80000000, .income = 660000, .office = 0},
    {.key = "arena", .name = "Concert Arena", .kind = "Hospitality", .cost = 220000000, .income = 1800000, .office = 0},
    {.key = "parking", .name = "Parking Structure", .kind = "Commercial", .cost = 4000000, .income = 40000, .office = 0},
    {.key = "warehouse", .name = "Logistics Warehouse", .kind = "Commercial", .cost = 9000000, .income = 82000, .office = 0},
    {.key = "datacenter", .name = "Data Center Campus", .kind = "Commercial", .cost = 260000000, .income = 2150000, .office = 0},
    {.key = "mixed_use", .name = "Mixed-Use Complex", .kind = "Commercial", .cost = 140000000, .income = 1150000, .office = 0},
    {.key = "landmark", .name = "Landmark Skyscraper", .kind = "Commercial", .cost = 320000000, .income = 2600000, .office = 0},
    {.key = "district", .name = "Financial District Block", .kind = "Commercial", .cost = 900000000, .income = 7200000, .office = 0},
    {.key = "townhouse", .name = "Garden Townhouse", .kind = "Private Home", .cost = 3000000, .income = 24000, .office = 0, .home = true},
    {.key = "villa", .name = "Private Villa", .kind = "Private Home", .cost = 9000000, .income = 34000, .office = 0, .home = true},
    {.key = "penthouse", .name = "Sky Penthouse", .kind = "Private Home", .cost = 20000000, .income = 70000, .office = 0, .home = true},
    {.key = "mansion", .name = "Luxury Mansion", .kind = "Private Home", .cost = 45000000, .income = 110000, .office = 0, .home = true},
    {.key = "estate", .name = "Country Estate", .kind = "Private Home", .cost = 120000000, .income = 260000, .office = 0, .home = true},
    {.key = "compound", .name = "Waterfront Compound", .kind = "Private Home", .cost = 300000000, .income = 520000, .office = 0, .home = true},
}};
// clang-format on

}  // namespace kestavo::economy
