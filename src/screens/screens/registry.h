#pragma once
// Screens by module name, for the game's start and the screenshot tool.

#include <memory>
#include <string>
#include <vector>

#include "shell/game.h"

namespace kestavo {

// A new screen of the named module, or nullptr when no screen has that name.
std::unique_ptr<Screen> make_screen(const std::string& name, Game& game);
// Every name make_screen knows, in a stable order.
std::vector<std::string> screen_names();
// The screen the game opens with.
std::unique_ptr<Screen> make_start_screen(Game& game);

}  // namespace kestavo
