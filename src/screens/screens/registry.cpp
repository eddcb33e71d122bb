#include "screens/registry.h"

#include <functional>
#include <utility>

#include "screens/board.h"
#include "screens/career_frame.h"
#include "screens/company.h"
#include "screens/diagnostic.h"
#include "screens/gallery.h"
#include "screens/load_game.h"
#include "screens/main_menu.h"
#include "screens/nav.h"
#include "screens/new_game.h"
#include "screens/race_weekend.h"
#include "screens/settings.h"

namespace kestavo {

namespace {

using Factory = std::function<std::unique_ptr<Screen>(Game&)>;

const std::vector<std::pair<std::string, Factory>>& factories() {
    static const std::vector<std::pair<std::string, Factory>> list = {
        {"diagnostic", [](Game& g) { return std::make_unique<DiagnosticScreen>(g); }},
        {"gallery", [](Game& g) { return std::make_unique<GalleryScreen>(g); }},
        {"main_menu", [](Game& g) { return std::make_unique<MainMenuScreen>(g); }},
        {"new_game", [](Game& g) { return std::make_unique<NewGameScreen>(g); }},
        {"load_game", [](Game& g) { return std::make_unique<LoadGameScreen>(g); }},
        {"settings", [](Game& g) { return std::make_unique<SettingsScreen>(g); }},
        {"race_weekend", [](Game& g) { return std::make_unique<RaceWeekendScreen>(g); }},
        {"board", [](Game& g) { return std::make_unique<BoardScreen>(g); }},
        {"company", [](Game& g) { return std::make_unique<CompanyScreen>(g); }},
    };
    return list;
}

// Earlier names of screens, kept for kestavo-shot scripts.
constexpr std::pair<const char*, const char*> OLD_NAMES[] = {
    {"garage", "cars"}, {"motors", "sales"}, {"world_map", "world"}, {"staff_screen", "staff"}};

}  // namespace

std::string canonical_screen_name(const std::string& name) {
    for (const auto& [old, now] : OLD_NAMES)
        if (name == old) return now;
    return name;
}

std::unique_ptr<Screen> make_screen(const std::string& given, Game& game) {
    const std::string name = canonical_screen_name(given);
    if (const NavTab* tab = find_nav_screen(name)) return tab->make(game, *tab);
    for (const auto& [n, f] : factories())
        if (n == name) return f(game);
    return nullptr;
}

std::vector<std::string> screen_names() {
    std::vector<std::string> out;
    for (const auto& entry : factories()) out.push_back(entry.first);
    for (const NavTab& tab : NAV) out.emplace_back(tab.screen);
    return out;
}

std::unique_ptr<Screen> make_start_screen(Game& game) {
    if (auto s = make_screen("main_menu", game)) return s;
    return make_screen("diagnostic", game);
}

}  // namespace kestavo
