// The garage: the cards for empty and filled slots, the part, service, scrap and build buttons
// calling their operations, and the chassis workshop's edits.
#include "screens/cars.h"
#include "base/money_text.h"
#include "record/save.h"
#include "rules/cars.h"
#include "rules/drivers.h"
#include "screens/career_fixture.h"
#include "screens/kit/confirm.h"

using namespace kestavo;
using kestavo::testing::CareerFixture;

namespace {

// The em dash as its three UTF-8 bytes, so the expected texts don't depend on how the compiler
// reads the source file's encoding.
const std::string DASH = "\xE2\x80\x94";

// The tests change the career through the GameState reference that career_with returns, then look
// at the screen from outside: drawn texts, hit areas and the toast. A hit area is only as fresh as
// the last frame, so the press helpers redraw before they search.
class Garage : public CareerFixture {
  protected:
    // Looked up anew on each call and null when another screen is current, so a test that has left
    // the garage must not go on using it.
    CarsScreen* garage() { return dynamic_cast<CarsScreen*>(game_->current_screen()); }

    // A new career on the garage with `cars` plain cars built.
    GameState& career_with(size_t cars) {
        GameState& st = start_career("bronze", "cars");
        // EXPECT and not ASSERT: gtest's ASSERT macros return without a value and so can't stand
        // in a function that returns a reference.
        for (size_t i = 0; i < cars; ++i) EXPECT_TRUE(racing::build_car(st).ok);
        edited();
        frames();
        return st;
    }

    // The area of a kind (and key) the screen draws now: tests change the car behind the loop's
    // back, so the frame is drawn in full.
    std::optional<kit::Hit> area(const kit::HitList& hits, const std::string& kind,
                                 const std::string& key = {}, int64_t index = -1) {
        // The list comes in by reference and is searched after these frames, so the caller names
        // it before the redraw but gets the areas of the new one.
        edited();
        frames();
        // An empty key and a negative index match anything, and the first match wins. With two
        // cars built, a search by kind alone therefore finds the first car's button.
        for (const kit::Hit& h : hits.of_kind(kind))
            if ((key.empty() || h.key == key) && (index < 0 || h.index == index)) return h;
        return std::nullopt;
    }
    bool has(const std::string& kind, const std::string& key = {}) {
        return area(garage()->hits, kind, key).has_value();
    }
    void press(const std::string& kind, const std::string& key = {}) {
        const auto h = area(garage()->hits, kind, key);
        // A failed ASSERT leaves only this helper. The test itself carries on, and its later
        // checks run on a screen where nothing was pressed.
        ASSERT_TRUE(h) << kind << " " << key;
        click(h->rect.center());
    }
    void press_workshop(const std::string& kind, const std::string& key = {}, int64_t index = -1) {
        // The workshop keeps its own hit list apart from the garage's. Colour swatches are told
        // apart by index, options such as the wheels by key.
        const auto h = area(garage()->workshop.hits, kind, key, index);
        ASSERT_TRUE(h) << kind << " " << key;
        click(h->rect.center());
    }
    void expect_toast(const std::string& text, bool good) {
        EXPECT_EQ(garage()->toast, text);
        EXPECT_EQ(garage()->toast_good(), good);
    }
};

TEST_F(Garage, EmptySlotsBuildPlainAndBestSpecCars) {
    GameState& st = career_with(0);
    auto texts = drawn();
    EXPECT_NE(find(texts, "CAR SLOT 1"), nullptr);
    EXPECT_NE(find(texts, "CAR SLOT 2"), nullptr);
    EXPECT_NE(find(texts, "BUILD RACE CAR  \xC2\xB7  $1,800,000"), nullptr);
    // The best-spec price is taken from the rules for this very state, while the plain car's price
    // is pinned as a literal.
    EXPECT_NE(
        find(texts, "BUILD BEST SPEC  \xC2\xB7  " + money_short(racing::rebuild_best_cost(st))),
        nullptr);
    EXPECT_EQ(find(texts, "not enough cash"), nullptr);

    press("build");
    ASSERT_EQ(st.cars.size(), 1u);
    expect_toast(st.cars[0].name + " built and ready", true);
    EXPECT_NE(find(drawn(), "CAR SLOT 2"), nullptr);

    // Too poor for either: both stay clickable and say why.
    st.team.cash = 1000;
    // 1,000 is far below the 1,800,000 of the plain car, so both builds are out of reach. The two
    // presses below must each explain themselves, and the car count after them shows that neither
    // built anything.
    EXPECT_NE(find(drawn(), "not enough cash"), nullptr);
    press("build");
    expect_toast("Not enough cash", false);
    press("best");
    expect_toast("Best-spec build costs " + money(racing::rebuild_best_cost(st)), false);
    EXPECT_EQ(st.cars.size(), 1u);

    st.team.cash = 500'000'000;
    press("best");
    ASSERT_EQ(st.cars.size(), 2u);
    EXPECT_TRUE(garage()->toast_good());
    // Best spec means the highest level the team's facilities allow now, not the top level of the
    // part.
    EXPECT_EQ(st.cars[1].engine, racing::part_max_level(st, "engine"));
}

TEST_F(Garage, RatingShowsTheWornFigureOnlyWhenMoreThanHalfAPointBelow) {
    GameState& st = career_with(1);
    // Wear 3 still reads 61 because the loss is too small to show. Wear 22 reads 58, and a fully
    // worn car keeps 48 and doesn't drop to zero.
    const struct {
        double wear;
        std::string shown;
    } cases[] = {
        {0.0, "RATING  61"}, {3.0, "RATING  61"}, {22.0, "RATING  58"}, {100.0, "RATING  48"}};
    for (const auto& c : cases) {
        st.cars[0].wear = c.wear;
        EXPECT_NE(find(drawn(), c.shown), nullptr) << c.wear;
    }
}

TEST_F(Garage, PartRowsUpgradeUpToTheFacilityLimit) {
    GameState& st = career_with(1);
    Car& car = st.cars[0];
    // The price of the step from level 1 to 2. It is kept because the chassis, still at level 1
    // near the end of the test, must show the same figure.
    const std::string price = money_short(racing::part_upgrade_cost(st, 1));
    EXPECT_NE(find(drawn(), "+ LV2  " + price), nullptr);
    // A new league caps longevity at 1 until the Durability Center is built.
    EXPECT_NE(find(drawn(), "needs Durability Center L1"), nullptr);
    EXPECT_FALSE(has("part", "longevity"));

    press("part", "engine");
    EXPECT_EQ(car.engine, 2);
    expect_toast(car.name + " ENGINE -> Lv2", true);
    // Now at the Design Center's limit: a note, not a button, and a click there does nothing.
    EXPECT_NE(find(drawn(), "needs Design Center L2"), nullptr);
    EXPECT_FALSE(has("part", "engine"));
    // Cash is noted as well as the level, so a click that charged the team without upgrading would
    // fail too.
    const int64_t cash = st.team.cash;
    // With the hit area gone there is no rectangle to ask for, so the point is measured from the
    // card's corner. If the card's layout moves, this offset must move with it, or the click lands
    // on empty space and proves nothing.
    click(Point{CarsScreen::card_rect(0).right() - 112, CarsScreen::card_rect(0).y + 221});
    EXPECT_EQ(car.engine, 2);
    EXPECT_EQ(st.team.cash, cash);

    // Six is the top level. The row then shows neither a price nor a facility note, and there is
    // nothing to press.
    car.aero = 6;
    EXPECT_NE(find(drawn(), "MAXED"), nullptr);
    EXPECT_FALSE(has("part", "aero"));

    // An unaffordable step is still a button and says so.
    st.team.cash = 0;
    // The list is held in a variable because the pointer found in it is read on later lines; a
    // pointer into a temporary list would dangle.
    const auto texts = drawn();
    const DrawnText* chassis = find(texts, "+ LV2  " + price);
    ASSERT_NE(chassis, nullptr);
    EXPECT_EQ(chassis->color, pal().TEXT_DIM);
    press("part", "chassis");
    expect_toast("Not enough cash", false);
    EXPECT_EQ(car.chassis, 1);
}

TEST_F(Garage, ConditionDecidesTheServiceButton) {
    GameState& st = career_with(1);
    Car& car = st.cars[0];
    // 4.9 and 5.0 lie on either side of the service threshold. At 4.9 the condition is 95.1, shown
    // as 95%, and no service is offered; at 5.0 the button appears.
    car.wear = 4.9;
    auto texts = drawn();
    EXPECT_NE(find(texts, "95%"), nullptr);
    EXPECT_EQ(find(texts, "95%")->color, pal().GREEN);
    EXPECT_FALSE(has("service"));

    car.wear = 5.0;
    ASSERT_TRUE(has("service"));
    EXPECT_NE(find(drawn(), "MAINTAIN " + money_short(racing::service_cost(st, car))), nullptr);
    press("service");
    EXPECT_EQ(car.wear, 0.0);
    EXPECT_TRUE(garage()->toast_good());

    // Wear 80 leaves 20% condition: red, with a warning, but still open to service, unlike the
    // written-off car at wear 100.
    car.wear = 80.0;
    texts = drawn();
    EXPECT_NE(find(texts, "chassis is on borrowed time"), nullptr);
    EXPECT_EQ(find(texts, "20%")->color, pal().RED);
    st.team.cash = 0;
    press("service");
    // The refused refit leaves the wear at 80, so the cost worked out here, after the press, is
    // the one the toast quoted.
    expect_toast(
        "Refit costs " + money(racing::service_cost(st, car)) + " " + DASH + " not enough cash",
        false);
    EXPECT_EQ(car.wear, 80.0);
}

TEST_F(Garage, AWrittenOffCarOffersARebuildThatScrapsItEvenWhenTooPoor) {
    GameState& st = career_with(2);
    st.cars[0].wear = 100.0;
    // Names are copied as strings because scrapping removes a car from the vector, and a reference
    // into it would then mean another car or none.
    const std::string first = st.cars[0].name;
    const std::string second = st.cars[1].name;
    auto texts = drawn();
    EXPECT_NE(find(texts, "WRITTEN OFF " + DASH + " scrap it and build fresh"), nullptr);
    EXPECT_NE(find(texts, "REBUILD BEST " + money_short(racing::rebuild_best_cost(st))), nullptr);
    EXPECT_TRUE(has("rebuild"));
    EXPECT_FALSE(has("service"));

    // Starting from zero makes the salvage exact: cash ends at 270,000, which also shows that
    // nothing was spent on a new car.
    st.team.cash = 0;
    press("rebuild");
    ASSERT_EQ(st.cars.size(), 1u);
    // The surviving car moves up from index 1 to index 0, which leaves slot 2 empty.
    EXPECT_EQ(st.cars[0].name, second);
    EXPECT_EQ(st.team.cash, 270000);
    EXPECT_EQ(st.cars_scrapped, 1);
    // The red toast says the car went for salvage, not only that the new one was too dear.
    expect_toast(first + " scrapped " + DASH +
                     " $270,000 in salvage, but the best-spec build costs " +
                     money(racing::rebuild_best_cost(st)) + " " + DASH + " not enough cash",
                 false);
    EXPECT_NE(find(drawn(), "CAR SLOT 2"), nullptr);

    press("scrap");
    EXPECT_EQ(st.cars.size(), 1u);  // it asks first
    click(kit::CONFIRM_BUTTON.center());
    EXPECT_TRUE(st.cars.empty());
    expect_toast(second + " scrapped " + DASH + " $270,000 in salvage", true);
}

TEST_F(Garage, DriverLinePairsCarsWithRosterPlaces) {
    GameState& st = career_with(2);
    // The market is filled first so that there is a driver at index 0 to hire.
    racing::refresh_market(st);
    ASSERT_TRUE(racing::hire_driver(st, 0).ok);
    const auto texts = drawn();
    const DrawnText* paired = find(texts, "Driver: " + st.drivers[0].name);
    ASSERT_NE(paired, nullptr);
    EXPECT_EQ(paired->color, pal().GREEN);
    // The cards stand side by side, so the left edge of the second card tells which card a line
    // belongs to: the driver's name left of it, the missing driver's note at or beyond it.
    EXPECT_LT(paired->rect.x, CarsScreen::card_rect(1).x);
    const DrawnText* alone = find(texts, "No driver assigned " + DASH + " hire one!");
    ASSERT_NE(alone, nullptr);
    EXPECT_GE(alone->rect.x, CarsScreen::card_rect(1).x);
}

TEST_F(Garage, WorkshopRenamesTrimmedAndEscapeLeavesTheNameAlone) {
    GameState& st = career_with(2);
    const std::string old = st.cars[1].name;
    press("edit");  // the first card's pill
    ASSERT_TRUE(garage()->overlay_open());
    EXPECT_EQ(garage()->workshop.car(), std::optional<size_t>(0));
    // Once the workshop has opened on a car, the car has a number equal to its place: 1 for index
    // 0 and, below, 2 for index 1.
    EXPECT_EQ(st.cars[0].num, std::optional<int64_t>(1));
    key(SDLK_ESCAPE);
    EXPECT_FALSE(garage()->overlay_open());

    // Read straight from the hit list, as the search helper returns only the first match. The
    // rectangles are used again after the workshop has closed, which works because the cards stay
    // where they are.
    const auto pills = garage()->hits.of_kind("edit");
    ASSERT_EQ(pills.size(), 2u);
    click(pills[1].rect.center());
    ASSERT_EQ(garage()->workshop.car(), std::optional<size_t>(1));
    EXPECT_EQ(st.cars[1].num, std::optional<int64_t>(2));
    Workshop& ws = garage()->workshop;
    EXPECT_EQ(ws.name.value, old);

    // Escape while typing: closed, nothing renamed.
    click(ws.name.rect.center());
    ASSERT_TRUE(garage()->text_focus());
    game_->post_logical_event(Event::text_input("X"));
    key(SDLK_ESCAPE);
    EXPECT_FALSE(garage()->overlay_open());
    EXPECT_EQ(st.cars[1].name, old);

    click(pills[1].rect.center());
    click(ws.name.rect.center());
    // Twenty backspaces are more than the 14 characters the field takes, so it is empty before the
    // new text arrives.
    for (int i = 0; i < 20; ++i) game_->post_logical_event(Event::key_down(SDLK_BACKSPACE));
    game_->post_logical_event(Event::text_input("  Blue Arrow 2026 long"));
    frames();
    EXPECT_EQ(ws.name.value, "  Blue Arrow 2");  // 14 characters at most
    // The two leading spaces count towards the limit: 2 + 12 characters make 14, which cuts the
    // text after the first digit of 2026. Renaming then trims the spaces and stores the 12 that
    // are left.
    click(Workshop::RENAME.center());
    EXPECT_EQ(st.cars[1].name, "Blue Arrow 2");
    expect_toast("Chassis renamed to Blue Arrow 2", true);

    // A blank name does nothing.
    garage()->toast.clear();
    ws.name.value = "   ";
    click(Workshop::RENAME.center());
    EXPECT_EQ(st.cars[1].name, "Blue Arrow 2");
    EXPECT_TRUE(garage()->toast.empty());

    press_workshop("DONE");
    EXPECT_FALSE(garage()->overlay_open());
}

TEST_F(Garage, WorkshopEditsApplyAtOnceAndSurviveSaveAndLoad) {
    GameState& st = career_with(1);
    press("edit");
    ASSERT_TRUE(garage()->overlay_open());
    // This reference stays good for the whole test because no car is built or scrapped in it;
    // either could move the vector's elements.
    Car& car = st.cars[0];

    // The number wraps both ways.
    car.num = 99;
    click(Workshop::PLUS.center());
    EXPECT_EQ(car.num, std::optional<int64_t>(1));
    click(Workshop::MINUS.center());
    EXPECT_EQ(car.num, std::optional<int64_t>(99));
    EXPECT_NE(find(drawn(), "#99"), nullptr);

    // Paint swatches follow the order of TEAM_COLORS, so index 3 must store that entry's red,
    // green and blue.
    press_workshop("PAINT", {}, 3);
    const Color c3 = TEAM_COLORS[3].color;
    EXPECT_EQ(car.color, std::optional<Rgb>(Rgb{c3.r, c3.g, c3.b}));
    press_workshop("ACCENT", {}, 9);
    ASSERT_TRUE(car.accent);
    // In these four rows the kind is the row's title and the key is the option, and the car stores
    // the option's key unchanged.
    press_workshop("LIVERY STYLE", "RETRO");
    press_workshop("WHEELS", "GOLD");
    press_workshop("HALO", "ACCENT");
    press_workshop("WING & FIN", "DARK");
    EXPECT_EQ(car.style, std::optional<std::string>("RETRO"));
    EXPECT_EQ(car.rim, std::optional<std::string>("GOLD"));
    EXPECT_EQ(car.halo, std::optional<std::string>("ACCENT"));
    EXPECT_EQ(car.wing, std::optional<std::string>("DARK"));
    EXPECT_NE(find(drawn(), "twin heritage stripes"), nullptr);

    // Both texts are made with the same fixed time stamp, so any difference between them comes
    // from the career's data. Comparing the whole text also covers what the comparison of the cars
    // leaves out.
    const std::string text = save_file_text(st, "2026-12-15 12:00");
    const std::string slot = save_game(st);
    const auto loaded = load_game(slot);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->cars, st.cars);
    EXPECT_EQ(save_file_text(*loaded, "2026-12-15 12:00"), text);

    // Back to the automatic colours: the optional fields are gone again.
    press_workshop("TEAM LIVERY");
    press_workshop("AUTO");
    EXPECT_FALSE(car.color);
    EXPECT_FALSE(car.accent);
}

TEST_F(Garage, WorkshopClosesWhenItsCarLeavesTheGarage) {
    GameState& st = career_with(2);
    const auto pills = garage()->hits.of_kind("edit");
    ASSERT_EQ(pills.size(), 2u);
    click(pills[1].rect.center());
    ASSERT_TRUE(garage()->overlay_open());
    // The car is scrapped through the rules, not the screen, while the workshop is open on index
    // 1. The workshop must follow its car to index 0 and not stay on an index that no longer
    // exists.
    ASSERT_TRUE(racing::scrap_car(st, 0).ok);  // the customized car moves up...
    edited();
    frames();
    EXPECT_EQ(garage()->workshop.car(), std::optional<size_t>(0));
    press_workshop("LIVERY STYLE", "GT");
    EXPECT_EQ(st.cars[0].style, std::optional<std::string>("GT"));
    ASSERT_TRUE(racing::scrap_car(st, 0).ok);  // ...and is gone
    edited();
    frames();
    EXPECT_FALSE(garage()->overlay_open());
}

}  // namespace
