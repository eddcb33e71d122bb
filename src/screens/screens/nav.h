#pragma once
// The NAV bar's nine tabs, one row each: label, icon and the screen the tab opens.

#include <array>
#include <string_view>

#include "screens/screen_id.h"
#include "shell/game.h"

namespace kestavo {

struct NavTab {
    std::string_view label;  // "CARS"
    ScreenId screen;         // the screen the tab opens
    void (*icon)(Surface& s, double cx, double cy, const Color& color);
};

// In bar order.
extern const std::array<NavTab, 9> NAV;

// The row of the tab that opens `screen`, or nullptr for a screen that is no tab.
const NavTab* find_nav_tab(ScreenId screen);
// The row whose screen has the module name `screen`, or nullptr.
const NavTab* find_nav_screen(std::string_view screen);

}  // namespace kestavo
