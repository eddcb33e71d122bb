#pragma once
// Screens by module name, for the tools and tests that take a screen's name from outside (a
// command line, a table of cases). The game itself opens screens by ScreenId.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screens/screen_id.h"
#include "shell/game.h"

namespace kestavo {

// The screen of a module name, or of an older name that scripts may still use ("garage" is
// now "cars"); nullopt for a name no screen has.
std::optional<ScreenId> find_screen(std::string_view name);
// Every module name, in ScreenId order.
std::vector<std::string> screen_names();
// A new screen of the named module; throws std::invalid_argument for an unknown name.
std::unique_ptr<Screen> make_screen(std::string_view name, Game& game);

}  // namespace kestavo
