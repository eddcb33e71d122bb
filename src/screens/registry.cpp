/*
 * Turns a screen name into a new screen through one ordered table of names and factories. Callers
 * such as make_hq_screen test the result for null, which is how an unregistered name reaches them.
 * No screen is built until its factory is called, and each call gives a fresh one owned by the
 * caller.
 */
#include "screens/registry.h"

#include <functional>
#include <utility>

#include "screens/base.h"
#include "screens/diagnostic.h"
#include "screens/gallery.h"
#include "screens/hq.h"
#include "screens/load_game.h"
#include "screens/main_menu.h"
#include "screens/new_game.h"
#include "screens/race_weekend.h"
#include "screens/season.h"

namespace kestavo {

namespace {

using Factory = std::function<std::unique_ptr<Screen>(Game&)>;

// Built on the first call and shared after that. Names are matched exactly and the first match
// wins, so a second row with the same name would never be reached. Callers look up "hq" and
// "main_menu" by text, so a renamed row still compiles but yields null.
const std::vector<std::pair<std::string, Factory>>& factories() {
    static const std::vector<std::pair<std::string, Factory>> list = {
        {"diagnostic", [](Game& g) { return std::make_unique<DiagnosticScreen>(g); }},
        {"gallery", [](Game& g) { return std::make_unique<GalleryScreen>(g); }},
        {"main_menu", [](Game& g) { return std::make_unique<MainMenuScreen>(g); }},
        {"new_game", [](Game& g) { return std::make_unique<NewGameScreen>(g); }},
        {"load_game", [](Game& g) { return std::make_unique<LoadGameScreen>(g); }},
        {"hq", [](Game& g) { return std::make_unique<HQScreen>(g); }},
        {"race_weekend", [](Game& g) { return std::make_unique<RaceWeekendScreen>(g); }},
        {"season", [](Game& g) { return std::make_unique<SeasonScreen>(g); }},
        // Tabs whose screens are still to come show a stand-in naming the tab.
        {"facilities", [](Game& g) { return std::make_unique<TabPlaceholderScreen>(g, "FACILITIES", "facilities"); }},
        {"garage", [](Game& g) { return std::make_unique<TabPlaceholderScreen>(g, "CARS", "garage"); }},
        {"drivers", [](Game& g) { return std::make_unique<TabPlaceholderScreen>(g, "DRIVERS", "drivers"); }},
        {"staff_screen", [](Game& g) { return std::make_unique<TabPlaceholderScreen>(g, "STAFF", "staff_screen"); }},
        {"motors", [](Game& g) { return std::make_unique<TabPlaceholderScreen>(g, "SALES", "motors"); }},
        {"world_map", [](Game& g) { return std::make_unique<TabPlaceholderScreen>(g, "WORLD", "world_map"); }},
        {"chairman", [](Game& g) { return std::make_unique<TabPlaceholderScreen>(g, "CHAIRMAN", "chairman"); }},
        {"board", [](Game& g) {
             return std::make_unique<TabPlaceholderScreen>(g, "HQ", "board", "BOARD REPORT", "HQ");
         }},
    };
    return list;
}

}  // namespace

std::unique_ptr<Screen> make_screen(const std::string& name, Game& game) {
    for (const auto& [n, f] : factories())
        if (n == name) return f(game);
    return nullptr;
}

// Keeps the table's order, so moving a row moves its name here too.
std::vector<std::string> screen_names() {
    std::vector<std::string> out;
    for (const auto& entry : factories()) out.push_back(entry.first);
    return out;
}

// Falls back to the diagnostic screen if main_menu has no row, and returns null if neither has
// one.
std::unique_ptr<Screen> make_start_screen(Game& game) {
    if (auto s = make_screen("main_menu", game)) return s;
    return make_screen("diagnostic", game);
}

}  // namespace kestavo
