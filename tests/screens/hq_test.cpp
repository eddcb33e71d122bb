// The HQ screen: what each column shows for the career's state, and its two controls.
#include "screens/hq.h"
#include "base/brand.h"
#include "base/money_text.h"
#include "rules/cars.h"
#include "rules/drivers.h"
#include "rules/league.h"
#include "rules/property.h"
#include "rules/staff.h"
#include "screens/career_fixture.h"

using namespace kestavo;
using kestavo::testing::CareerFixture;

namespace {

const std::string DASH = "\xE2\x80\x94";
// The tests click this fixed spot whether or not the chip is drawn, so it has to move with the
// chip if the column's layout changes.
constexpr Point CHANGE{358, 207};

class HQ : public CareerFixture {
  protected:
    // The cast gives null when some screen other than HQ is in front.
    HQScreen* hq() { return dynamic_cast<HQScreen*>(game_->current_screen()); }
    // Builds the same key that hq_property holds, the city's key followed by the building, so one
    // string serves both for buying and for checking the headquarters.
    std::string office(int city) {
        return std::string(economy::CITIES[city].key) + ":office_small";
    }
};

// One career goes from no office to one, then two, then a headquarters it doesn't own. Each step
// relies on the purchases before it, so their order matters.
TEST_F(HQ, ChangeAppearsWithTwoOfficesAndAlternatesTheHeadquarters) {
    GameState& st = start_career();
    click(CHANGE);
    EXPECT_TRUE(hq()->toast.empty());  // no chip, nothing to click
    // With no chip to click, the refusal can only be reached by calling the method directly.
    hq()->cycle_hq();
    EXPECT_EQ(hq()->toast, "Buy an office building in WORLD first");
    EXPECT_FALSE(hq()->toast_good());

    // The career is put in the city whose office it buys. The first purchase also becomes the
    // headquarters, with no click needed.
    st.city = economy::CITIES[0].key;
    ASSERT_TRUE(economy::buy_real_estate(st, office(0)).ok);
    auto texts = drawn();
    EXPECT_EQ(find(texts, "CHANGE"), nullptr);
    EXPECT_EQ(st.hq_property, office(0));
    ASSERT_NE(
        find(texts, "Offices 1  \xC2\xB7  Staff " + std::to_string(staff::headcount(st)) + "/12"),
        nullptr);

    st.city = economy::CITIES[1].key;
    ASSERT_TRUE(economy::buy_real_estate(st, office(1)).ok);
    // A second office brings the chip but leaves the headquarters where it was: the first click
    // moves from office 0 to office 1, and the next wraps round to office 0.
    ASSERT_NE(find(drawn(), "CHANGE"), nullptr);
    click(CHANGE);
    EXPECT_EQ(st.hq_property, office(1));
    EXPECT_TRUE(hq()->toast_good());
    click(CHANGE);
    EXPECT_EQ(st.hq_property, office(0));

    // A headquarters no longer owned: the warning, and CHANGE picks the first office.
    st.hq_property = "nowhere:office";
    // The property was edited directly and ordinary frames redraw only what changed, so a full
    // redraw comes before the warning is looked for and the chip clicked.
    texts = drawn();
    const DrawnText* none = find(texts, "No HQ " + DASH + " buy an office in WORLD");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->color, pal().ACCENT);
    click(CHANGE);
    EXPECT_EQ(st.hq_property, office(0));
    ASSERT_NE(find(drawn(), economy::CITIES[0].name), nullptr);
}

TEST_F(HQ, CupsCarsAndDrivers) {
    GameState& st = start_career();
    auto texts = drawn();
    EXPECT_EQ(find(texts, "0 won")->color, pal().TEXT_DIM);
    EXPECT_NE(find(texts, "No car! Build one in CARS"), nullptr);
    EXPECT_NE(find(texts, "No drivers! Hire in DRIVERS"), nullptr);

    // Titles are counted under the team's name, so the entry must use the current name for the
    // cups line to read 3.
    st.constructor_titles[st.team.name] = 3;
    ASSERT_TRUE(racing::build_car(st).ok);
    ASSERT_TRUE(racing::build_car(st).ok);
    racing::refresh_market(st);
    ASSERT_TRUE(racing::hire_driver(st, 0).ok);
    // A roster longer than the screen lists.
    for (int i = 0; i < 5; ++i) {
        // Copies of the hired driver, renamed so that each row can be told apart by its text.
        st.drivers.push_back(st.drivers.front());
        st.drivers.back().name = "Reserve " + std::to_string(i);
    }
    texts = drawn();
    EXPECT_EQ(find(texts, "3 won")->color, pal().GOLD);
    for (const Car& car : st.cars) EXPECT_NE(find(texts, car.name), nullptr) << car.name;
    // The hired driver and five reserves make six. Indexes 0 to 3 are listed, so Reserve 2 is the
    // last one seen and Reserve 3 and Reserve 4 must be absent.
    for (size_t i = 0; i < st.drivers.size(); ++i)
        EXPECT_EQ(find(texts, st.drivers[i].name) != nullptr, i < 4) << st.drivers[i].name;
    EXPECT_EQ(find(texts, "No car! Build one in CARS"), nullptr);
}

TEST_F(HQ, NextRaceCountdownReadinessAndSeasonEnd) {
    GameState& st = start_career();
    // A copy, so every case below counts its weeks from the same race.
    const CalendarRace race = *racing::next_race(st);
    const std::string not_ready = "NOT RACE-READY: need a car + a driver";
    struct Case {
        int64_t weeks_before;
        std::string countdown;
    } cases[] = {{2, "in 2 weeks"},
                 {1, "in 1 week"},
                 {0, "THIS WEEK " + DASH + " hit RACE WEEKEND!"},
                 {-3, "THIS WEEK " + DASH + " hit RACE WEEKEND!"}};
    for (const Case& c : cases) {
        // A negative count puts the career past the race: -3 gives race.week + 3, and a race still
        // not done reads THIS WEEK instead of a negative countdown.
        st.week = race.week - c.weeks_before;
        const auto texts = drawn();
        ASSERT_NE(find(texts, c.countdown), nullptr) << c.countdown;
        EXPECT_NE(find(texts, not_ready), nullptr);
        EXPECT_NE(find(texts, race.name), nullptr);
        // The round stays at 1 in every case, because moving the week marks no race as done.
        EXPECT_NE(find(texts, "ROUND 1 OF " + std::to_string(st.calendar.size())), nullptr);
    }
    ASSERT_TRUE(racing::build_car(st).ok);
    racing::refresh_market(st);
    ASSERT_TRUE(racing::hire_driver(st, 0).ok);
    EXPECT_EQ(find(drawn(), not_ready), nullptr);

    // The finale reads gold with its host line.
    for (auto& r : st.calendar) r.done = !r.is_gp;
    auto texts = drawn();
    // Only the grand prix is still open, so it is the next race wherever it stands in the
    // calendar.
    const CalendarRace& gp = *racing::next_race(st);
    ASSERT_TRUE(gp.is_gp);
    EXPECT_EQ(find(texts, gp.name)->color, pal().GOLD);
    EXPECT_NE(find(texts, std::string(GRAND_PRIX_HOST) + " \xC2\xB7 Founder & CEO " + SPONSOR_CEO),
              nullptr);

    for (auto& r : st.calendar) r.done = true;
    EXPECT_NE(find(drawn(), "SEASON COMPLETE " + DASH + " end the season!"), nullptr);
}

TEST_F(HQ, FinanceRowsShowADashForZeroAndTheSignedNet) {
    GameState& st = start_career();
    auto texts = drawn();
    EXPECT_EQ(find(texts, "Motorcar Sales (last wk)")->color, pal().TEXT_DIM);
    EXPECT_EQ(find(texts, "Vehicle Production (last wk)")->color, pal().TEXT_DIM);
    ASSERT_NE(find(texts, "$0"), nullptr);  // a zero net carries no sign
    // Zero counts as the good side: the net turns red only below it.
    EXPECT_EQ(find(texts, "$0")->color, pal().GREEN);

    ASSERT_TRUE(racing::build_car(st).ok);
    racing::refresh_market(st);
    ASSERT_TRUE(racing::hire_driver(st, 0).ok);
    texts = drawn();
    EXPECT_EQ(find(texts, "Driver Wages")->color, pal().TEXT);
    // The salary is stored as a positive amount; the row adds the minus sign and the red.
    const DrawnText* wage = find(texts, "-" + money(st.drivers[0].salary));
    ASSERT_NE(wage, nullptr);
    EXPECT_EQ(wage->color, pal().RED);
}

TEST_F(HQ, NewsWrapsGreedilyAndCutsAtTwoLines) {
    const TextStyle font{.size = 14};
    const auto lines = wrap_words("one two three", 10000, font);
    EXPECT_EQ(lines, std::vector<std::string>{"one two three"});
    const auto narrow = wrap_words("one two three", 1, font);  // a word alone may overflow
    EXPECT_EQ(narrow, (std::vector<std::string>{"one", "two", "three"}));
    const std::string longest(
        "Headline that runs on and on about the paddock gossip, the sponsors, the weather, the "
        "tyres and "
        "everything else a wire service could possibly want to say in one go");
    // The width and font size must match those of the news column, or the lines worked out here
    // would not be the ones the screen draws. More than two are needed so that there is a third to
    // leave out.
    const auto wrapped = wrap_words(longest, 318, font);
    ASSERT_GT(wrapped.size(), 2u);
    for (const auto& l : wrapped) EXPECT_LE(measure_text(l, font).w, 318) << l;

    GameState& st = start_career();
    st.news = {longest};
    const auto texts = drawn();
    EXPECT_NE(find(texts, wrapped[0]), nullptr);
    // The match is on the whole text, so the second line must be drawn exactly as wrapped, with no
    // ellipsis to mark the cut.
    EXPECT_NE(find(texts, wrapped[1]), nullptr);
    EXPECT_EQ(find(texts, wrapped[2]), nullptr);
}

TEST_F(HQ, BoardReportButtonOpensTheBoardScreen) {
    start_career();
    click({640, 731});
    ASSERT_NE(career(), nullptr);
    EXPECT_EQ(career()->screen_name(), "board");
    // The board has no tab of its own: HQ stays the selected one while the board is open.
    EXPECT_EQ(career()->tab(), "HQ");
}

}  // namespace
