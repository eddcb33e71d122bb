// The one table of screens: every ScreenId, every module name and every NAV tab opens a screen
// of its own kind, and a name no screen has is told, never a silent nothing.

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <typeindex>
#include <typeinfo>

#include "career_fixture.h"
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
#include "screens/nav.h"
#include "screens/new_game.h"
#include "screens/race_weekend.h"
#include "screens/registry.h"
#include "screens/sales.h"
#include "screens/screen_id.h"
#include "screens/season.h"
#include "screens/settings.h"
#include "screens/staff.h"
#include "screens/world.h"

using namespace kestavo;
using kestavo::testing::CareerFixture;

namespace {

// type_index wraps type_info, which cannot be copied, so that rows can be stored in a vector and
// compared.
struct Expected {
    ScreenId id;
    std::type_index type;
    const char* tab;  // the NAV tab a career screen lights; nullptr for the menus' screens
};

// The rows are built on the first call and then kept for the whole run, so references handed out
// by expected_for stay valid.
const std::vector<Expected>& expected() {
    static const std::vector<Expected> rows = {
        {ScreenId::Diagnostic, typeid(DiagnosticScreen), nullptr},
        {ScreenId::Gallery, typeid(GalleryScreen), nullptr},
        {ScreenId::MainMenu, typeid(MainMenuScreen), nullptr},
        {ScreenId::NewGame, typeid(NewGameScreen), nullptr},
        {ScreenId::LoadGame, typeid(LoadGameScreen), nullptr},
        {ScreenId::Settings, typeid(SettingsScreen), nullptr},
        {ScreenId::RaceWeekend, typeid(RaceWeekendScreen), nullptr},
        {ScreenId::Board, typeid(BoardScreen), "HQ"},
        {ScreenId::Company, typeid(CompanyScreen), "CHAIRMAN"},
        {ScreenId::Hq, typeid(HQScreen), "HQ"},
        {ScreenId::Facilities, typeid(FacilitiesScreen), "FACILITIES"},
        {ScreenId::Cars, typeid(CarsScreen), "CARS"},
        {ScreenId::Drivers, typeid(DriversScreen), "DRIVERS"},
        {ScreenId::Staff, typeid(StaffScreen), "STAFF"},
        {ScreenId::Sales, typeid(SalesScreen), "SALES"},
        {ScreenId::Season, typeid(SeasonScreen), "SEASON"},
        {ScreenId::World, typeid(WorldScreen), "WORLD"},
        {ScreenId::Chairman, typeid(ChairmanScreen), "CHAIRMAN"},
    };
    return rows;
}

// Throws instead of returning a null, so a missing row fails the calling test with the screen's
// name in the message.
const Expected& expected_for(ScreenId id) {
    for (const Expected& e : expected())
        if (e.id == id) return e;
    throw std::logic_error("no expected row for " + std::string(screen_name(id)));
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class ScreenTableTest : public CareerFixture {};

TEST_F(ScreenTableTest, EveryScreenOpensAsItsOwnKindByIdAndByName) {
    start_career();
    // Does two jobs: a failed insert shows a row listed twice, and after the loop the set shows
    // which ids were covered.
    std::set<ScreenId> seen;
    for (const Expected& e : expected()) {
        const std::string name(screen_name(e.id));
        SCOPED_TRACE(name);
        EXPECT_TRUE(seen.insert(e.id).second) << "listed twice";
        const auto by_id = open_screen(e.id, *game_);
        ASSERT_NE(by_id, nullptr);
        // typeid gives the type of the actual object only through a reference or a dereferenced
        // pointer. Applied to the pointer itself it would name the pointer type and tell the
        // screens apart no longer.
        const Screen& opened = *by_id;
        EXPECT_EQ(std::type_index(typeid(opened)), e.type);
        const auto by_name = make_screen(name, *game_);
        ASSERT_NE(by_name, nullptr);
        const Screen& named = *by_name;
        EXPECT_EQ(std::type_index(typeid(named)), e.type);
        // The name must lead back to the same id, so screen_name and find_screen undo each other.
        EXPECT_EQ(find_screen(name), e.id);
        // A career screen makes itself again under its own name, on its own tab.
        const auto* career = dynamic_cast<const CareerScreen*>(by_id.get());
        // Holds in both directions: a row with a tab must open a CareerScreen, and a row without
        // one must not.
        EXPECT_EQ(career != nullptr, e.tab != nullptr);
        if (career) {
            EXPECT_EQ(career->screen_name(), name);
            EXPECT_EQ(career->tab(), e.tab);
        }
    }
    // Every screen of the game is in the table above, and in the tools' list once, in order.
    const std::vector<std::string> names = screen_names();
    // Fatal on a mismatch, because the loop below indexes names up to SCREEN_COUNT.
    ASSERT_EQ(names.size(), SCREEN_COUNT);
    for (size_t i = 0; i < SCREEN_COUNT; ++i) {
        // The cast relies on the ids running from 0 to SCREEN_COUNT - 1 without gaps; names must
        // follow that same order.
        const auto id = static_cast<ScreenId>(i);
        EXPECT_TRUE(seen.count(id)) << names[i] << " has no expected row";
        EXPECT_EQ(names[i], screen_name(id));
    }
}

TEST_F(ScreenTableTest, EveryNavTabOpensTheScreenThatLightsIt) {
    start_career();
    std::set<ScreenId> tabs;
    // Taken by reference because the lookups below are compared by address with the entry in NAV;
    // a copy would have a different address.
    for (const NavTab& tab : NAV) {
        SCOPED_TRACE(std::string(tab.label));
        EXPECT_TRUE(tabs.insert(tab.screen).second) << "two tabs open one screen";
        EXPECT_EQ(find_nav_tab(tab.screen), &tab);
        EXPECT_EQ(find_nav_screen(screen_name(tab.screen)), &tab);
        const auto screen = open_screen(tab.screen, *game_);
        ASSERT_NE(screen, nullptr);
        const Screen& tab_screen = *screen;
        // Ties NAV to the table above, so a tab that opens the wrong kind of screen fails even if
        // its label matches.
        EXPECT_EQ(std::type_index(typeid(tab_screen)), expected_for(tab.screen).type);
        const auto* career = dynamic_cast<const CareerScreen*>(screen.get());
        ASSERT_NE(career, nullptr);
        EXPECT_EQ(career->tab(), tab.label);
    }
    // Sub-screens belong to a tab but are none.
    EXPECT_EQ(find_nav_tab(ScreenId::Board), nullptr);
    // Company lights CHAIRMAN in the table above, yet looking it up as a tab gives nothing: the
    // lookup goes by the screen a tab opens, not by the tab a screen lights.
    EXPECT_EQ(find_nav_tab(ScreenId::Company), nullptr);
    EXPECT_EQ(find_nav_screen("board"), nullptr);
}

TEST_F(ScreenTableTest, OlderNamesStillFindTheirScreens) {
    // Each older name must resolve to the same id as the screen's present name, so several names
    // may lead to one screen.
    const struct {
        const char* old;
        ScreenId now;
    } cases[] = {{"garage", ScreenId::Cars},
                 {"motors", ScreenId::Sales},
                 {"world_map", ScreenId::World},
                 {"staff_screen", ScreenId::Staff}};
    for (const auto& c : cases) EXPECT_EQ(find_screen(c.old), c.now) << c.old;
}

TEST_F(ScreenTableTest, AnUnknownNameIsToldNotIgnored) {
    // Matching is exact: a misspelling, a capital letter, a tab label, a trailing space and a
    // hyphen all fail, as does the empty name.
    for (const char* name : {"", "bord", "Board", "HQ", "board ", "main-menu"}) {
        SCOPED_TRACE(std::string("'") + name + "'");
        EXPECT_EQ(find_screen(name), std::nullopt);
        try {
            (void)make_screen(name, *game_);
            // Reached only if make_screen returns normally. An exception of another type is not
            // caught here and fails the test as well.
            ADD_FAILURE() << "no error for an unknown name";
        } catch (const std::invalid_argument& e) {
            // The message must hold the name in quotes, which keeps an empty name or a trailing
            // space visible to whoever reads it.
            EXPECT_NE(std::string(e.what()).find(std::string("'") + name + "'"), std::string::npos)
                << e.what();
        }
    }
}

}  // namespace
