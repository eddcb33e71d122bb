/*
 * Turns the choices of a new-career form into a starting GameState, or into nothing when they do
 * not fit together. START_TIERS is the only source of tier data. The two yes/no helpers compare
 * the key alone, so an unknown key is simply not locked and not counted.
 */
#include "record/new_career.h"

#include "record/news.h"

namespace kestavo {

const StartTier* find_start_tier(std::string_view key) {
    for (const auto& t : START_TIERS)
        if (key == t.key) return &t;
    return nullptr;
}

bool tier_locked(std::string_view key, int64_t cups) {
    // With UNLOCK_CUPS at 10, 9 cups keep diamond shut and 10 open it.
    return (key == "diamond" || key == "platinum") && cups < UNLOCK_CUPS;
}

bool tier_counts_cups(std::string_view key) {
    return key == "gold" || key == "diamond" || key == "platinum";
}

std::optional<GameState> new_career(std::string_view team_name, std::string_view manager_name,
                                    std::string_view trait, std::string_view tier_key, int livery,
                                    std::string_view logo) {
    std::string team = trim(team_name);
    const StartTier* tier = find_start_tier(tier_key);
    // These checks must precede the state: tier is dereferenced and livery indexes TEAM_COLORS
    // below.
    if (team.empty() || !tier || livery < 0 ||
        static_cast<std::size_t>(livery) >= TEAM_COLORS.size())
        return std::nullopt;
    std::string manager = trim(manager_name);
    if (manager.empty()) manager = "The Boss";

    GameState state;
    state.manager.name = manager;
    state.manager.trait = std::string(trait);
    const auto& colour = TEAM_COLORS[static_cast<std::size_t>(livery)];
    state.team.name = team;
    state.team.color_name = colour.name;
    state.team.color = {colour.color.r, colour.color.g, colour.color.b};
    state.team.cash = tier->cash;
    state.team.logo = std::string(logo);
    state.start_tier = tier->key;
    state.news = welcome_feed(team, manager);
    return state;
}

}  // namespace kestavo
