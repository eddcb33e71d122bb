/*
 * Switches the palette, empties the caches that depend on it, including those registered from
 * elsewhere by a flush function, and can write the choice to the profile.
 */
#include "screens/theme.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "art/picture_cache.h"
#include "record/save.h"
#include "shell/canvas.h"
#include "shell/draw.h"
#include "shell/fx.h"
#include "shell/logos.h"
#include "shell/text.h"

namespace kestavo {

namespace {

// A function-local static is built on first use, so a cache registered during static
// initialisation still finds a ready list.
std::vector<std::pair<int, std::function<void()>>>& extra_caches() {
    static std::vector<std::pair<int, std::function<void()>>> list;
    return list;
}

}  // namespace

int register_theme_cache(std::function<void()> flush) {
    static int next_id = 1;
    extra_caches().emplace_back(next_id, std::move(flush));
    return next_id++;
}

void unregister_theme_cache(int id) {
    auto& list = extra_caches();
    std::erase_if(list, [id](const auto& e) { return e.first == id; });
}

void set_theme(std::string_view name) {
    if (name == CURRENT_THEME()) return;
    apply_theme(name);
    clear_caches();
    clear_fx_cache();
    clear_logo_cache();
    art::clear_picture_caches();
    // A flush must not register or unregister a cache, since that would change the list under this
    // loop.
    for (const auto& [id, flush] : extra_caches()) flush();
    clear_cache();
}

std::string toggle_theme(bool persist) {
    const std::string next = CURRENT_THEME() == "light" ? "dark" : "light";
    set_theme(next);
    if (persist) {
        Json profile = load_profile();
        profile["theme"] = next;
        // A profile that cannot be written keeps the old preference; the switch still holds.
        try {
            save_profile(profile);
        } catch (const std::exception&) {
        }
    }
    return next;
}

}  // namespace kestavo
