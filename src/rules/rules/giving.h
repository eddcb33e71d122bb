#pragma once
// Philanthropy and the World's Richest billboard: universities and charities to give to,
// the table of great philanthropists, and the ranking of fortunes.

#include "record/models.h"
#include "rules/economy_money.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestavo::economy {

struct Cause {
    std::string_view key;
    std::string_view name;
    std::string_view detail;  // a university's location, a charity's cause
};

struct Philanthropist {
    std::string_view name;
    std::string_view note;
    int64_t given;
};

extern const std::array<Cause, 12> UNIVERSITIES;
extern const std::array<Cause, 12> CHARITIES;
extern const std::array<Philanthropist, 13> PHILANTHROPISTS;

inline constexpr int64_t REPUTATION_STEP = 50000000;
inline constexpr int64_t GREAT_GIFT = 1000000000;

struct RichRow {
    std::string name;
    std::string company;
    int64_t worth = 0;  // saturating at the int64 ends
    bool is_player = false;
    std::string note;
    // The worth unsaturated: what orders two fortunes that are both past the int64 end.
    long double wide = 0;
    bool operator==(const RichRow&) const = default;
};

struct DonorRow {
    std::string name;
    std::string note;
    int64_t given = 0;
    bool is_player = false;
    bool operator==(const DonorRow&) const = default;
};

// Gives `amount` to a university (kind "uni") or a charity (any other kind).
OpResult donate(GameState& state, std::string_view kind, std::string_view key, double amount);
// Lifetime giving to the cause "{kind}:{key}" (0 when none).
int64_t donated_to(const GameState& state, std::string_view kind, std::string_view key);
// The philanthropists and the player, largest giving first.
std::vector<DonorRow> donor_list(const GameState& state);
// Every tycoon and the player, largest fortune first; fortunes past the int64 end are ranked by
// their unsaturated worth.
std::vector<RichRow> rich_list(const GameState& state);
// Whether the player heads rich_list(state), without building its rows.
bool player_tops_rich_list(const GameState& state);
// The same, given the player's net worth as it stands (saturating, as net_worth gives it).
bool player_tops_rich_list(const GameState& state, int64_t net_worth);

}  // namespace kestavo::economy
