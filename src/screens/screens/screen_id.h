#pragma once
// Every screen of the game by a name the compiler checks. A screen opens another through
// open_screen; the factories behind it live in one table (screens/registry.cpp), so this
// header asks for no screen's header and any screen may include it.

#include <array>
#include <cstddef>
#include <memory>
#include <string_view>

#include "shell/game.h"

namespace kestavo {

// In the order the tools list them.
enum class ScreenId {
    Diagnostic,
    Gallery,
    MainMenu,
    NewGame,
    LoadGame,
    Settings,
    RaceWeekend,
    Board,
    Company,
    Hq,
    Facilities,
    Cars,
    Drivers,
    Staff,
    Sales,
    Season,
    World,
    Chairman,
};

inline constexpr size_t SCREEN_COUNT = static_cast<size_t>(ScreenId::Chairman) + 1;

// The module name of each screen ("cars"), by ScreenId: what the tools and the tests call it.
inline constexpr std::array<std::string_view, SCREEN_COUNT> SCREEN_NAMES = {
    "diagnostic",   "gallery", "main_menu", "new_game", "load_game",  "settings",
    "race_weekend", "board",   "company",   "hq",       "facilities", "cars",
    "drivers",      "staff",   "sales",     "season",   "world",      "chairman",
};

constexpr std::string_view screen_name(ScreenId id) {
    return SCREEN_NAMES[static_cast<size_t>(id)];
}

// A new screen of that kind.
std::unique_ptr<Screen> open_screen(ScreenId id, Game& game);

}  // namespace kestavo
