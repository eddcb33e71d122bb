// The DRIVERS tab: roster cards and their buttons, the market's order, scroll and HIRE buttons.
#include <algorithm>

#include "base/money_text.h"
#include "base/random.h"
#include "rules/cars.h"
#include "rules/drivers.h"
#include "rules/week.h"
#include "screens/career_fixture.h"
#include "screens/drivers.h"
#include "screens/kit/confirm.h"

using namespace kestavo;
using kestavo::testing::CareerFixture;

namespace {

// Both separators are spelled as UTF-8 bytes, so the comparisons with drawn text don't depend on
// how the compiler reads this source file.
const std::string DOT = "\xC2\xB7";
const std::string DASH = "\xE2\x80\x94";

// A driver whose overall is exactly `ovr` (all three skills equal).
Driver driver(std::string name, int64_t ovr, int64_t salary = 50000) {
    Driver d;
    d.name = std::move(name);
    d.age = 25;
    d.pace = d.consistency = d.racecraft = ovr;
    d.salary = salary;
    return d;
}

// Tests set up a career, draw it, then read two things back: the drawn texts with their place and
// colour, and the screen's hit areas. A change made straight to the career is followed by another
// draw before the tests look at the result.
class Drivers : public CareerFixture {
  protected:
    // Seeding before the career starts makes its generated parts repeat from run to run. The large
    // cash sum keeps money from being the reason for a refusal unless a test lowers it. An empty
    // `market` keeps the generated one, while an empty `roster` really empties the team.
    GameState& career_with(std::vector<Driver> roster, std::vector<Driver> market = {}) {
        rng::seed(5);
        GameState& st = start_career("bronze", "drivers");
        st.team.cash = 1'000'000'000;
        // This overwrites whatever the passed drivers held, so a test that needs another contract
        // end sets it after this call.
        for (Driver& d : roster) d.contract_until = st.season + 2;
        st.drivers = std::move(roster);
        if (!market.empty()) st.driver_market = std::move(market);
        frames();
        return st;
    }
    // The cast gives null when another screen is showing, and the helpers below use the result
    // unchecked, so they may only be called while the drivers screen is up.
    DriversScreen* screen() { return dynamic_cast<DriversScreen*>(game_->current_screen()); }
    // The one area of `kind` for roster place / market index `index`, if drawn.
    std::optional<kit::Hit> area(const std::string& kind, int64_t index) {
        for (const auto& h : screen()->hits.of_kind(kind))
            if (h.index == index) return h;
        // An empty result is an answer in itself: tests use it to show that a card offers no such
        // button.
        return std::nullopt;
    }
    // A failed ASSERT leaves only this helper, not the test that called it, so the expectations
    // after a missed press still run and may fail as well.
    void press(const std::string& kind, int64_t index) {
        const auto h = area(kind, index);
        ASSERT_TRUE(h) << kind << " " << index;
        click(h->rect.center());
    }
    // Negative notches scroll down the list and positive ones back up. The frame lets the screen
    // act on the event before its offset is read.
    void wheel(int notches) {
        game_->post_logical_event(Event::wheel(notches));
        frames();
    }
    // The roster place whose card holds a drawn text, or -1.
    static int card_of(const DrawnText& t) {
        // The centre of the text decides, so a label slightly wider than its card still belongs to
        // it. Text outside the four cards, such as a market row, gives -1.
        for (int place = 0; place < 4; ++place) {
            const Rect card{20 + DriversScreen::CARD_PITCH * place, DriversScreen::ROSTER_TOP,
                            DriversScreen::CARD_W, DriversScreen::CARD_H};
            if (card.contains(t.rect.center())) return place;
        }
        return -1;
    }
    // Here -1 means either that the text was not drawn or that it was drawn off the cards.
    int card_of(const std::vector<DrawnText>& texts, const std::string& text) {
        const DrawnText* t = find(texts, text);
        return t ? card_of(*t) : -1;
    }
};

TEST_F(Drivers, CardsFollowTheLineupAndMoveUpSwapsSeats) {
    GameState& st =
        career_with({driver("Ada One", 70), driver("Bea Two", 65), driver("Cy Three", 60)});
    // One car for three drivers shows every kind of card at once: place 0 has the car, place 1 a
    // race seat without one, place 2 is the bench and place 3 is empty.
    ASSERT_TRUE(racing::build_car(st).ok);
    auto texts = drawn();
    // The first driver has nobody above to swap with.
    EXPECT_FALSE(area("up", 0));
    EXPECT_TRUE(area("up", 1));
    EXPECT_TRUE(area("up", 2));
    EXPECT_EQ(find(texts, "Car: " + st.cars[0].name)->color, pal().GREEN);
    EXPECT_EQ(card_of(texts, "no car built!"), 1);
    EXPECT_EQ(find(texts, "no car built!")->color, pal().ACCENT);
    EXPECT_EQ(card_of(texts, "bench " + DASH + " ready to step in"), 2);
    EXPECT_EQ(card_of(texts, "empty " + DASH + " hire below"), 3);
    EXPECT_EQ(card_of(texts, "OVR 60"), 2);

    press("up", 2);
    EXPECT_EQ(career()->toast, "Cy Three moves up the lineup");
    texts = drawn();
    // The lineup is now Ada, Cy, Bea. Seat and car lines go with the place and not with the
    // driver, so card 1 still lacks a car and card 2 is still the bench.
    EXPECT_EQ(card_of(texts, "Cy Three"), 1);
    EXPECT_EQ(card_of(texts, "Bea Two"), 2);
    EXPECT_EQ(card_of(texts, "RACE SEAT 2"), 1);
    EXPECT_EQ(card_of(texts, "no car built!"), 1);
    EXPECT_EQ(card_of(texts, "bench " + DASH + " ready to step in"), 2);
}

TEST_F(Drivers, LongNamesAreCutOnTheCard) {
    // The cut counts characters, not bytes. In the last case the 18 characters kept take 19 bytes
    // because of the ø, so a cut at 18 bytes would lose the "k".
    const std::pair<std::string, std::string> cases[] = {
        {"Nineteen Characters", "Nineteen Characters"},              // 19: kept
        {"Twenty Characters Xy", "Twenty Characters \xE2\x80\xA6"},  // 20: cut to 18 + …
        {"Franco S\xC3\xB8rensen-Ekstr\xC3\xB6m",
         "Franco S\xC3\xB8rensen-Ek\xE2\x80\xA6"},  // 25 characters, 27 bytes
    };
    std::vector<Driver> roster;
    for (const auto& c : cases) roster.push_back(driver(c.first, 70));
    career_with(roster);
    const auto texts = drawn();
    for (const auto& [name, shown] : cases) EXPECT_NE(find(texts, shown), nullptr) << shown;
}

TEST_F(Drivers, TrainedShowsUntilTheNextWeeklyTick) {
    GameState& st = career_with({driver("Ada One", 70)});
    const std::string label = "TRAIN " + money_short(racing::driver_train_cost(st.drivers[0]));
    ASSERT_NE(find(drawn(), label), nullptr);
    press("train", 0);
    EXPECT_TRUE(career()->toast_good());
    // Read after the training, so any charge made by the click on the dimmed label would show.
    const int64_t cash = st.team.cash;
    auto texts = drawn();
    ASSERT_NE(find(texts, "TRAINED"), nullptr);
    EXPECT_EQ(find(texts, "TRAINED")->color, pal().TEXT_DIM);
    EXPECT_FALSE(area("train", 0));
    click(find(texts, "TRAINED")->rect.center());  // not a button any more
    EXPECT_EQ(st.team.cash, cash);

    economy::advance_week(st);
    texts = drawn();
    EXPECT_EQ(find(texts, "TRAINED"), nullptr);
    EXPECT_TRUE(area("train", 0));
}

// A driver at 99 in every skill has nothing left to learn: the button says so and is no
// button, while one point short of it still trains.
TEST_F(Drivers, TrainIsDoneForADriverAtTheTopOfEverySkill) {
    // Two skills at the top and one a point below it: a single unfinished skill is enough to keep
    // the button.
    Driver almost = driver("Bea Two", racing::MAX_SKILL);
    almost.racecraft = racing::MAX_SKILL - 1;
    GameState& st = career_with({driver("Ada One", racing::MAX_SKILL), almost});
    const int64_t cash = st.team.cash;
    const auto texts = drawn();
    const DrawnText* maxed = find(texts, "MAXED");
    ASSERT_NE(maxed, nullptr);
    EXPECT_EQ(card_of(*maxed), 0);
    EXPECT_EQ(maxed->color, pal().TEXT_DIM);
    EXPECT_FALSE(area("train", 0));
    click(maxed->rect.center());
    EXPECT_EQ(st.team.cash, cash);
    // Not even a refusal appeared, so the click reached no button.
    EXPECT_TRUE(career()->toast.empty());

    ASSERT_TRUE(area("train", 1));
    press("train", 1);
    EXPECT_TRUE(career()->toast_good());
    EXPECT_EQ(st.drivers[1].racecraft, racing::MAX_SKILL);
}

TEST_F(Drivers, RenewBarReplacesTheStatusAndContractLines) {
    GameState& st = career_with({driver("Ada One", 70, 58000), driver("Bea Two", 65)});
    // The car goes to Ada's card, so its missing line below shows that the bar took its place.
    ASSERT_TRUE(racing::build_car(st).ok);
    st.drivers[0].needs_renewal = true;
    // The demand differs from her salary of 58,000, so the bar can't pass by quoting what she
    // earns now.
    st.drivers[0].ask_salary = 66000;
    st.drivers[1].contract_until = st.season;
    auto texts = drawn();
    const std::string bar = "RENEW " + DOT + " $66,000/wk";
    EXPECT_EQ(card_of(texts, bar), 0);
    EXPECT_EQ(find(texts, "Car: " + st.cars[0].name), nullptr);
    // The running season counts too: seasons left is the contract's end minus the season plus 1.
    // An end at this season gives 1, two seasons on gives 3, and last season gives 0.
    EXPECT_EQ(card_of(texts, "contract: 1 season left"), 1);
    // The one contract line is Bea's, which proves that Ada's is gone.
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const DrawnText& t) { return t.text.starts_with("contract:"); }),
              1);

    // Without a fixed demand the bar quotes the going renewal price.
    st.drivers[0].ask_salary.reset();
    EXPECT_NE(find(drawn(),
                   "RENEW " + DOT + " " + money(racing::renewal_quote(st, st.drivers[0])) + "/wk"),
              nullptr);

    // The fixed demand comes back so that the signing message has a known sum.
    st.drivers[0].ask_salary = 66000;
    press("renew", 0);
    EXPECT_EQ(career()->toast,
              "Ada One re-signs for $66,000/wk through Season " + std::to_string(st.season + 2));
    texts = drawn();
    EXPECT_FALSE(area("renew", 0));
    EXPECT_EQ(card_of(texts, "contract: 3 seasons left"), 0);
    EXPECT_EQ(card_of(texts, "Car: " + st.cars[0].name), 0);

    st.drivers[1].contract_until = st.season - 1;  // run out: never below zero
    EXPECT_EQ(card_of(drawn(), "contract: 0 seasons left"), 1);
}

TEST_F(Drivers, HireIsGreyWhenImpossibleAndTheRefusalExplains) {
    GameState& st =
        career_with({driver("A", 70), driver("B", 70), driver("C", 70), driver("D", 70)});
    // Returns copies, because callers pass the temporary list from drawn(), which is gone once the
    // statement ends.
    auto hires = [&](const std::vector<DrawnText>& texts) {
        std::vector<DrawnText> out;
        for (const auto& t : texts)
            if (t.text.starts_with("HIRE ")) out.push_back(t);
        return out;
    };
    const size_t market = st.driver_market.size();
    ASSERT_FALSE(hires(drawn()).empty());
    for (const auto& t : hires(drawn())) EXPECT_EQ(t.color, pal().TEXT_DIM) << t.text;
    // Unlike a dimmed TRAINED label, a grey HIRE still takes the click, and the answer is the
    // reason for the refusal.
    click(hires(drawn()).front().rect.center());
    EXPECT_EQ(career()->toast, "Roster full (4 drivers max)");
    EXPECT_FALSE(career()->toast_good());
    EXPECT_EQ(st.drivers.size(), 4u);

    press("release", 3);
    click(kit::CONFIRM_BUTTON.center());  // it asks first
    EXPECT_EQ(career()->toast, "D released (severance paid)");
    EXPECT_EQ(st.driver_market.size(), market + 1);
    for (const auto& t : hires(drawn())) EXPECT_EQ(t.color, text_on(pal().GREEN)) << t.text;

    // With a place now free, only the money can stand in the way.
    st.team.cash = 0;
    const auto texts = drawn();
    for (const auto& t : hires(texts)) EXPECT_EQ(t.color, pal().TEXT_DIM) << t.text;
    click(hires(texts).front().rect.center());
    EXPECT_EQ(career()->toast, "Not enough cash for signing fee");
    EXPECT_EQ(st.drivers.size(), 3u);
}

TEST_F(Drivers, MarketIsSortedByOverallAndTiesKeepTheMarketOrder) {
    GameState& st =
        career_with({}, {driver("Ann 70", 70), driver("Bo 80", 80), driver("Cid 70", 70),
                         driver("Dee 80", 80), driver("Eve 60", 60)});
    const auto texts = drawn();
    // Names in the order the rows were drawn, top to bottom.
    std::vector<std::pair<int, std::string>> rows;
    // Matching on the drivers' names picks the market rows out of all the screen's texts. The
    // pairs then sort by height first.
    for (const auto& t : texts)
        for (const Driver& d : st.driver_market)
            if (t.text == d.name) rows.emplace_back(t.rect.y, t.text);
    std::stable_sort(rows.begin(), rows.end());
    std::vector<std::string> shown;
    for (const auto& r : rows) shown.push_back(r.second);
    EXPECT_EQ(shown, (std::vector<std::string>{"Bo 80", "Dee 80", "Ann 70", "Cid 70", "Eve 60"}));
    EXPECT_EQ(find(texts, "80")->color, pal().GREEN);
    EXPECT_EQ(find(texts, "70")->color, pal().GOLD);
    EXPECT_EQ(find(texts, "60")->color, pal().GOLD);

    // The top row's HIRE signs the driver shown there, not the market's first.
    click(screen()->hits.of_kind("hire").front().rect.center());
    ASSERT_EQ(st.drivers.size(), 1u);
    // Bo is on the top row but at index 1 in the market, so the row has to lead back to its own
    // market entry.
    EXPECT_EQ(st.drivers[0].name, "Bo 80");
    EXPECT_EQ(career()->toast, "Bo 80 signs for " + st.team.name +
                                   " (RACE SEAT 1) through Season " +
                                   std::to_string(st.season + 2));
}

// An unstable sort can happen to keep ties in order on a short list, so the five drivers above
// would not be proof enough. Here the expected order is 0, 3 … 18, then 1, 4 … 19, then 2, 5 … 17.
TEST(DriversMarketOrder, LongMarketsKeepTiesInMarketOrder) {
    // Twenty drivers in three bands of equal overall: best band first, each in market order.
    GameState st;
    std::vector<size_t> expected[3];
    for (size_t i = 0; i < 20; ++i) {
        st.driver_market.push_back(
            driver("D" + std::to_string(i), 80 - 10 * static_cast<int64_t>(i % 3)));
        expected[i % 3].push_back(i);
    }
    std::vector<size_t> order;
    for (const auto& band : expected) order.insert(order.end(), band.begin(), band.end());
    EXPECT_EQ(market_order(st), order);
}

TEST_F(Drivers, MarketScrollsToItsLastRowAndNoFurther) {
    std::vector<Driver> market;
    for (int i = 0; i < 12; ++i)
        market.push_back(driver("Driver " + std::string(1, char('A' + i)), 90 - i));
    GameState& st = career_with({}, market);
    // Twelve rows of 52 less the panel's 364, plus 16 to spare: 624 - 364 + 16 = 260 + 16 = 276.
    const int limit = 12 * 52 - DriversScreen::MARKET_PANEL.h + 16;
    EXPECT_EQ(DriversScreen::MARKET_PANEL.h, 364);
    // Each notch moves 40, so two give 80. The next twenty would add 800 and are held at 276.
    wheel(-2);
    EXPECT_EQ(screen()->market.offset, 80);
    wheel(-20);
    EXPECT_EQ(screen()->market.offset, limit);
    auto texts = drawn();
    EXPECT_EQ(find(texts, "Driver A"), nullptr);  // scrolled out of the panel
    ASSERT_NE(find(texts, "Driver L"), nullptr);
    EXPECT_LT(find(texts, "Driver L")->rect.bottom(), DriversScreen::MARKET_PANEL.bottom());

    // Every HIRE area lies inside the panel; the lowest signs the last driver.
    const auto hires = screen()->hits.of_kind("hire");
    for (const auto& h : hires) EXPECT_TRUE(DriversScreen::MARKET_PANEL.contains(h.rect.center()));
    // The areas come in row order, so the last one belongs to the lowest row.
    click(hires.back().rect.center());
    ASSERT_EQ(st.drivers.size(), 1u);
    EXPECT_EQ(st.drivers[0].name, "Driver L");

    // Eleven left: the limit shrinks with the list.
    frames();
    // 572 - 364 + 16 = 224. The old offset of 276 is pulled back by drawing alone, with no wheel
    // event.
    EXPECT_EQ(screen()->market.offset, 11 * 52 - DriversScreen::MARKET_PANEL.h + 16);
    // Thirty notches are worth 1200, far more than 224, so this checks the stop at the top.
    wheel(30);
    EXPECT_EQ(screen()->market.offset, 0);
    ASSERT_NE(find(drawn(), "Driver A"), nullptr);
}

}  // namespace
