#include "screens/theme.h"

#include <cmath>
#include <numbers>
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

void draw_theme_toggle(Surface& surface, const Rect& rect, Pointer mouse) {
    const Palette& p = pal();
    const bool hovered = mouse.over(rect);
    const Color fill = hovered ? p.BG_PANEL_HI : p.BG_PANEL;
    draw::rect(surface, fill, rect, 0, BTN_RADIUS);
    draw::rect(surface, hovered ? p.BORDER_HI : p.BORDER, rect, 1, BTN_RADIUS);
    const Point c = rect.center();
    if (CURRENT_THEME() == "light") {
        // A crescent: the disc's upper right is covered in the toggle's own fill.
        draw::circle(surface, p.TEXT_MUTED, PointF(c), 7);
        draw::circle(surface, fill, PointF(c.x + 3, c.y - 2), 6);
    } else {
        draw::circle(surface, p.GOLD, PointF(c), 5);
        for (int i = 0; i < 8; ++i) {
            const double a = i * 45.0 * std::numbers::pi / 180.0;
            const double dx = std::cos(a), dy = std::sin(a);
            draw::line(surface, p.GOLD, PointF(c.x + 7 * dx, c.y + 7 * dy),
                       PointF(c.x + 10 * dx, c.y + 10 * dy), 2);
        }
    }
}

}  // namespace kestavo
