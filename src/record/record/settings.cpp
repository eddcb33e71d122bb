/*
 * Translates between the profile's JSON and the Settings struct. Reading judges each key by
 * itself, so one odd value costs only its own default. Saving loads the profile afresh, lays the
 * settings over it and writes the result back, which carries the other keys through.
 */
#include "record/settings.h"

#include <climits>

#include "record/profile.h"

namespace kestavo {

namespace {

bool flag(const Json& profile, const char* key, bool fallback) {
    auto it = profile.find(key);
    return it != profile.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

// Takes 800 but not 800.0, which JSON holds as a float, nor 100001. The range check comes before
// the cast, so the value fits an int.
std::optional<int> whole(const Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer()) return std::nullopt;
    const int64_t v = it->get<int64_t>();
    if (v < -100000 || v > 100000) return std::nullopt;
    return static_cast<int>(v);
}

}  // namespace

Settings settings_from(const Json& profile) {
    Settings s;
    if (!profile.is_object()) return s;
    auto theme = profile.find("theme");
    s.dark = theme != profile.end() && theme->is_string() && theme->get<std::string>() == "dark";
    s.fullscreen = flag(profile, "fullscreen", false);
    s.remember_window = flag(profile, "remember_window", true);
    // Only a plain false turns these off: an odd value must not lose progress or a question.
    s.autosave = flag(profile, "autosave", true);
    s.update_check = flag(profile, "update_check", true);
    s.confirm = flag(profile, "confirm", true);
    if (auto w = profile.find("window"); w != profile.end() && w->is_object()) {
        const auto x = whole(*w, "x"), y = whole(*w, "y"), wd = whole(*w, "w"), h = whole(*w, "h");
        // All four numbers or no window at all. x and y may be negative, as on a screen left of
        // the main one; a width of 0 drops the whole place.
        if (x && y && wd && h && *wd > 0 && *h > 0) s.window = WindowPlace{*x, *y, *wd, *h};
    }
    return s;
}

Json with_settings(Json profile, const Settings& s) {
    // The keyed writes below need an object, so anything else is replaced by an empty one.
    if (!profile.is_object()) profile = Json::object();
    profile["theme"] = s.dark ? "dark" : "light";
    profile["fullscreen"] = s.fullscreen;
    profile["remember_window"] = s.remember_window;
    profile["autosave"] = s.autosave;
    profile["update_check"] = s.update_check;
    profile["confirm"] = s.confirm;
    if (s.window && s.remember_window) {
        Json w = Json::object();
        w["x"] = s.window->x;
        w["y"] = s.window->y;
        w["w"] = s.window->w;
        w["h"] = s.window->h;
        profile["window"] = std::move(w);
    } else if (auto it = profile.find("window"); it != profile.end()) {
        // Without a place to remember, or with remembering turned off, the stored one goes, so a
        // later run cannot pick up a stale position.
        profile.erase(it);
    }
    return profile;
}

Settings load_settings() {
    return settings_from(load_profile());
}

void save_settings(const Settings& s) {
    save_profile(with_settings(load_profile(), s));
}

}  // namespace kestavo
