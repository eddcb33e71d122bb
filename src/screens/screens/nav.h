#pragma once
// The NAV bar's nine tabs, one row each: label, icon and the screen the tab opens.

#include <array>
#include <memory>
#include <string_view>

#include "shell/game.h"

namespace kestavo {

struct NavTab {
    std::string_view label;   // "CARS"
    std::string_view screen;  // the module that makes its screen ("cars")
    void (*icon)(Surface& s, double cx, double cy, const Color& color);
    std::unique_ptr<Screen> (*make)(Game& game, const NavTab& tab);
};

// In bar order.
extern const std::array<NavTab, 9> NAV;

// The row of a tab label, or nullptr.
const NavTab* find_nav_tab(std::string_view label);
// The row whose screen module is `screen`, or nullptr.
const NavTab* find_nav_screen(std::string_view screen);

}  // namespace kestavo
