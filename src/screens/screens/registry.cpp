/*
 * Turns ScreenId values and text names into newly built screens. One constexpr table holds a
 * factory function for each id, and a compile-time check ties an entry's position to its id, so
 * open_screen can index the table directly. make_screen looks a name up with find_screen and hands
 * the id to open_screen; an unknown name is nullopt from the first and an exception from the
 * second.
 */
#include "screens/registry.h"

#include <stdexcept>
#include <utility>

#include "screens/board.h"
#include "screens/cars.h"
#include "screens/chairman/screen.h"
#include "screens/company.h"
#include "screens/diagnostic.h"
#include "screens/drivers.h"
#include "screens/facilities.h"
#include "screens/gallery.h"
#include "screens/hq.h"
#include "screens/load_game.h"
#include "screens/main_menu.h"
#include "screens/new_game.h"
#include "screens/race_weekend.h"
#include "screens/sales.h"
#include "screens/season.h"
#include "screens/settings.h"
#include "screens/staff.h"
#include "screens/world.h"

namespace kestavo {

namespace {

using Factory = std::unique_ptr<Screen> (*)(Game&);

// Gives every screen constructor the same plain function signature, so that its address fits
// Factory and can sit in a constexpr table.
template <class S>
std::unique_ptr<Screen> make(Game& g) {
    return std::make_unique<S>(g);
}

struct Entry {
    ScreenId id;
    Factory make;
};

// The one table of screens: the NAV tabs and every screen reached from them or the title.
constexpr std::array<Entry, SCREEN_COUNT> SCREENS = {{
    {ScreenId::Diagnostic, make<DiagnosticScreen>},
    {ScreenId::Gallery, make<GalleryScreen>},
    {ScreenId::MainMenu, make<MainMenuScreen>},
    {ScreenId::NewGame, make<NewGameScreen>},
    {ScreenId::LoadGame, make<LoadGameScreen>},
    {ScreenId::Settings, make<SettingsScreen>},
    {ScreenId::RaceWeekend, make<RaceWeekendScreen>},
    {ScreenId::Board, make<BoardScreen>},
    {ScreenId::Company, make<CompanyScreen>},
    {ScreenId::Hq, make<HQScreen>},
    {ScreenId::Facilities, make<FacilitiesScreen>},
    {ScreenId::Cars, make<CarsScreen>},
    {ScreenId::Drivers, make<DriversScreen>},
    {ScreenId::Staff, make<StaffScreen>},
    {ScreenId::Sales, make<SalesScreen>},
    {ScreenId::Season, make<SeasonScreen>},
    {ScreenId::World, make<WorldScreen>},
    {ScreenId::Chairman, make<ChairmanScreen>},
}};

// Compares each entry's id with its position. With the first two entries swapped, index 0 would
// hold Gallery and the build would stop at the static_assert.
constexpr bool in_id_order() {
    for (size_t i = 0; i < SCREENS.size(); ++i)
        if (static_cast<size_t>(SCREENS[i].id) != i) return false;
    return true;
}
static_assert(in_id_order(), "SCREENS is indexed by ScreenId");

// Earlier names of screens, kept for kestavo-shot scripts.
constexpr std::pair<std::string_view, ScreenId> OLD_NAMES[] = {{"garage", ScreenId::Cars},
                                                               {"motors", ScreenId::Sales},
                                                               {"world_map", ScreenId::World},
                                                               {"staff_screen", ScreenId::Staff}};

}  // namespace

// The id is used as an index with no range check, so it must be one the table holds. The caller
// owns the returned screen.
std::unique_ptr<Screen> open_screen(ScreenId id, Game& game) {
    return SCREENS[static_cast<size_t>(id)].make(game);
}

std::optional<ScreenId> find_screen(std::string_view name) {
    // Old names are tried first, so one that equalled a current module name would win over it.
    for (const auto& [old, id] : OLD_NAMES)
        if (name == old) return id;
    // The position in SCREEN_NAMES is cast straight to the id, so that array has to stay in
    // ScreenId order.
    for (size_t i = 0; i < SCREEN_NAMES.size(); ++i)
        if (SCREEN_NAMES[i] == name) return static_cast<ScreenId>(i);
    return std::nullopt;
}

std::vector<std::string> screen_names() {
    return {SCREEN_NAMES.begin(), SCREEN_NAMES.end()};
}

std::unique_ptr<Screen> make_screen(std::string_view name, Game& game) {
    const std::optional<ScreenId> id = find_screen(name);
    if (!id) throw std::invalid_argument("no screen is named '" + std::string(name) + "'");
    return open_screen(*id, game);
}

}  // namespace kestavo
