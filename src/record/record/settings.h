#pragma once
// The player's preferences, kept in the profile beside the cups (unknown keys survive every
// write): the theme inside careers, the window, the autosave, the update check and the
// questions asked before destroying. A missing or odd value reads as its default.

#include <optional>

#include "record/json_io.h"

namespace kestavo {

// Where and how big the window was, for a game that remembers it.
struct WindowPlace {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const WindowPlace&) const = default;
};

struct Settings {
    bool dark = false;                  // profile "theme": "dark" or "light" (the default)
    bool fullscreen = false;            // "fullscreen"
    bool remember_window = true;        // "remember_window"
    bool autosave = true;               // "autosave"
    bool update_check = true;           // "update_check"
    bool confirm = true;                // "confirm": ask before DELETE, SCRAP, RELEASE, FIRE, SELL
    std::optional<WindowPlace> window;  // "window": {x, y, w, h}, kept while remembering
    bool operator==(const Settings&) const = default;
};

// The settings a profile holds.
Settings settings_from(const Json& profile);
// `profile` with `s` written into it, every other key kept as it was.
Json with_settings(Json profile, const Settings& s);
// The profile's settings (defaults when it is missing or damaged).
Settings load_settings();
// Writes the settings into the profile, keeping every other key. Throws as save_profile does.
void save_settings(const Settings& s);

}  // namespace kestavo
