#pragma once
// Switching between the light and dark palettes (the sun/moon toggle is the kit's ThemeToggle).

#include <functional>
#include <string>
#include <string_view>

#include "shell/hover.h"
#include "shell/surface.h"

namespace kestavo {

// Makes `name` the theme in force and empties every cache holding palette colours
// (text, effects, logos, registered caches, scaled copies). Nothing when already in force.
void set_theme(std::string_view name);
// Switches light <-> dark; with `persist` the profile's "theme" records it. Returns the new name.
std::string toggle_theme(bool persist = true);

// Adds a cache that set_theme empties after the logos and before the scaled copies
// (the world map's city pictures). Returns an id for unregister_theme_cache.
int register_theme_cache(std::function<void()> flush);
void unregister_theme_cache(int id);

}  // namespace kestavo
