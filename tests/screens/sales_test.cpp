// The SALES tab: factories, the model cards' controls, the market rows and the two overlays,
// driven through the real loop.
#include <random>

#include "base/money_text.h"
#include "base/random.h"
#include "rules/motors.h"
#include "rules/sim_math.h"
#include "screens/career_fixture.h"
#include "screens/kit/confirm.h"
#include "screens/sales.h"
#include "support/career_invariants.h"

using namespace kestavo;
using kestavo::testing::CareerFixture;

namespace {

// Both strings are raw UTF-8: three bytes each but one character each, so byte sizes and character
// counts differ in the text checks below.
const std::string DASH = "\xE2\x80\x94";
const std::string ELLIPSIS = "\xE2\x80\xA6";

// Controls of the first card (the sedan) at scroll 0, and of the Assembly Line row.
constexpr Point BUILD_ASSEMBLY{100, 380};
constexpr Point SELL_ASSEMBLY{200, 380};
// This lies in the space that the units box takes once the sedan is developed, so it is only
// meaningful while the card still shows DEVELOP.
constexpr Point DEVELOP_SEDAN{700, 388};
constexpr Point RENAME_SEDAN{880, 244};
constexpr Point PRICE_MINUS{640, 332}, PRICE_BOX{700, 332}, PRICE_PLUS{776, 332};
constexpr Point UNITS_MINUS{640, 372}, UNITS_BOX{700, 372}, UNITS_PLUS{776, 372};
constexpr Point MAX_SEDAN{818, 372};
constexpr Point REFRESH_SEDAN{520, 368};

// Every helper ends by running frames or reads the live career, so a test can click, type and then
// check state or drawn text at once.
class Sales : public CareerFixture {
  protected:
    // Gives nullptr when another screen is current. Most checks dereference it directly; the
    // random walk tests it first.
    SalesScreen* sales() { return dynamic_cast<SalesScreen*>(game_->current_screen()); }

    // A new career on the SALES tab with `cash` in the bank.
    GameState& start(int64_t cash) {
        // The reference is to the running career, so tests can change cash, ages or names through
        // it later. Cash is set after the career starts, and the frames that follow draw the
        // screen with that amount.
        GameState& st = start_career("bronze", "sales");
        st.team.cash = cash;
        frames();
        return st;
    }
    void type(const std::string& text) {
        // One event is sent per byte, so only ASCII text can be typed this way; a multi-byte
        // character would arrive in pieces.
        for (char c : text) game_->post_logical_event(Event::text_input(std::string(1, c)));
        frames();
    }
    void clear_field() {
        // Thirty presses empty the prefilled values used here, such as the ten characters of
        // "Meridian S". A longer value would keep its start.
        for (int i = 0; i < 30; ++i) game_->post_logical_event(Event::key_down(SDLK_BACKSPACE));
        frames();
    }
    void wheel_at(Point p, int notches) {
        // The motion comes first because the wheel acts on whatever lies under the pointer.
        game_->post_logical_event(Event::motion(p));
        game_->post_logical_event(Event::wheel(notches));
        frames();
    }
    void expect_toast(const std::string& text, bool good) {
        EXPECT_EQ(sales()->toast, text);
        EXPECT_EQ(sales()->toast_good(), good);
    }
    int64_t price() { return motors::price(state(), "sedan"); }
    // The colour near the right end of the sedan's freshness bar (118 wide from x 348).
    Color bar_end() {
        // The full bar ends at 348 + 118 = 466, so x 462 is 4 inside it. SS turns layout
        // coordinates into surface pixels, and the colour is rebuilt from r, g and b so that the
        // pixel's alpha plays no part in comparisons.
        const Color c = game_->surface().get_at(462 * SS, 371 * SS);
        return Color(c.r, c.g, c.b);
    }
    // Reads an existing entry, so it is used only after the sedan has been developed.
    int64_t units() { return state().motor_models.at("sedan").units; }
};

TEST_F(Sales, FactoriesAreBuiltOnlyWithTheCashAndSoldBack) {
    GameState& st = start(100'000'000);
    click(BUILD_ASSEMBLY);
    expect_toast("Need $180.0M to build it", false);
    EXPECT_TRUE(st.motor_factories.empty());
    EXPECT_EQ(st.team.cash, 100'000'000);
    click(SELL_ASSEMBLY);  // no SELL without a factory
    // The toast is still the one from the refused BUILD; had this click done something, the text
    // would have changed.
    expect_toast("Need $180.0M to build it", false);

    // The purchase leaves 200M - 180M = 20M, which is the first term of the final cash check.
    st.team.cash = 200'000'000;
    click(BUILD_ASSEMBLY);
    expect_toast("Built an Assembly Line " + DASH + " +500 units/week capacity", true);
    EXPECT_EQ(st.motor_factories.at("assembly"), 1);
    auto texts = drawn();
    EXPECT_NE(find(texts, "x1"), nullptr);
    EXPECT_NE(find(texts, "0 / 500 units/wk"), nullptr);

    click(SELL_ASSEMBLY);
    EXPECT_EQ(st.motor_factories.at("assembly"), 1);  // it asks first
    // The sale happens here and not on the SELL click, which only opened the question.
    click(kit::CONFIRM_BUTTON.center());
    expect_toast("Sold an Assembly Line for $99.0M", true);
    // Selling the last factory removes its key instead of leaving a count of zero.
    EXPECT_FALSE(st.motor_factories.contains("assembly"));
    EXPECT_EQ(st.team.cash, 20'000'000 + 99'000'000);
}

TEST_F(Sales, WithoutFactoriesTheStepsAreTheFloorsAndMaxIsZero) {
    GameState& st = start(1'000'000'000);
    auto texts = drawn();
    ASSERT_NE(find(texts, "0 / 0 units/wk"), nullptr);
    ASSERT_NE(find(texts, "DEVELOP  \xC2\xB7  R&D $120.0M"), nullptr);
    EXPECT_EQ(find(texts, "PRICE"), nullptr);  // an undeveloped card has no controls

    click(DEVELOP_SEDAN);
    expect_toast("Developed the Meridian S " + DASH + " set a price and production", true);
    ASSERT_TRUE(motors::developed(st, "sedan"));
    texts = drawn();
    EXPECT_NE(find(texts, "$32,000"), nullptr);
    EXPECT_NE(find(texts, "+0% vs MSRP $32K"), nullptr);
    EXPECT_NE(find(texts, "IDLE LINE"), nullptr);

    // With no factories there is no capacity to take, so MAX sets zero.
    click(MAX_SEDAN);
    EXPECT_EQ(units(), 0);
    click(UNITS_MINUS);
    EXPECT_EQ(units(), 0);  // the floor holds
    // A share of zero capacity would be a step of zero; the floor of 25 keeps the button useful.
    click(UNITS_PLUS);
    EXPECT_EQ(units(), 25);
    // The price step is 800: 32,000 goes up to 32,800, then two steps down give 31,200.
    click(PRICE_PLUS);
    EXPECT_EQ(price(), 32'800);
    click(PRICE_MINUS);
    click(PRICE_MINUS);
    EXPECT_EQ(price(), 31'200);
    // 31,200 is 2.5% under 32,000 and is shown as -3%, so the half is rounded away from zero.
    EXPECT_NE(find(drawn(), "-3% vs MSRP $32K"), nullptr);
    // Puts the price straight on its lower limit, so the next click has nowhere to go.
    motors::set_price(st, "sedan", 1000);
    click(PRICE_MINUS);
    EXPECT_EQ(price(), 1000);
    EXPECT_EQ(find(drawn(), "BELOW COST")->color, text_on(pal().RED));
}

TEST_F(Sales, MaxTakesTheCapacityTheOtherLinesLeave) {
    GameState& st = start(5'000'000'000);
    ASSERT_TRUE(motors::buy_factory(st, "plant").ok);
    ASSERT_TRUE(motors::develop_model(st, "sedan").ok);
    ASSERT_TRUE(motors::develop_model(st, "suv").ok);
    motors::set_units(st, "suv", 1500);
    frames();  // the cards show the new lines before they are clicked
    click(MAX_SEDAN);
    // The plant makes 1,800 a week and the SUV line holds 1,500 of it, which leaves 300.
    EXPECT_EQ(units(), 300);
    EXPECT_NE(find(drawn(), "1,800 / 1,800 units/wk"), nullptr);
    click(UNITS_PLUS);  // a fortieth of 1,800 in 25s
    // 1,800 / 40 = 45, which becomes 50 on the grid of 25, so 300 goes to 350. The button does not
    // stop at capacity: the two lines now plan 1,850.
    EXPECT_EQ(units(), 350);
    EXPECT_NE(find(drawn(), "1,800 / 1,800 units/wk"), nullptr);  // used never shows above capacity
}

TEST_F(Sales, TheNumberOverlayTakesDigitsAndReportsTheClampedValue) {
    GameState& st = start(1'000'000'000);
    ASSERT_TRUE(motors::develop_model(st, "sedan").ok);
    // The model was developed by a direct call and not by a click, so the card has to be drawn
    // again before its price and units controls can be clicked.
    edited();
    frames();
    // The rows run in order on one career: "abc" must leave the 45,500 set by the row before it.
    // Commas and a dollar sign are accepted, 9 is raised to 1,000 and 9,999,999 is lowered to
    // 5,000,000.
    const struct {
        const char* typed;
        int64_t want;
        std::string toast;
        bool good;
    } prices[] = {
        {"45,500", 45'500, "Meridian S priced at $45,500", true},
        {"abc", 45'500, "Enter a number", false},
        {"9", 1'000, "Meridian S priced at $1,000", true},
        {"$9999999", 5'000'000, "Meridian S priced at $5,000,000", true},
    };
    for (const auto& c : prices) {
        click(PRICE_BOX);
        ASSERT_TRUE(sales()->overlay_open());
        EXPECT_EQ(sales()->num_field, "price");
        // The box opens with the current figure in it, and typed digits would be added to that.
        clear_field();
        type(c.typed);
        key(SDLK_RETURN);
        // The overlay closes on a refused entry too; the toast alone tells the player why nothing
        // changed.
        EXPECT_FALSE(sales()->overlay_open()) << c.typed;
        EXPECT_EQ(price(), c.want) << c.typed;
        expect_toast(c.toast, c.good);
    }

    // The build figure, prefilled with the current one; the clamp shows in the message.
    st.motor_models.at("sedan").units = 40;
    edited();
    frames();
    click(UNITS_BOX);
    auto texts = drawn();
    EXPECT_NE(find(texts, "SET WEEKLY BUILD  -  MERIDIAN S"), nullptr);
    EXPECT_NE(find(texts, "40"), nullptr);
    clear_field();
    type("999999999");
    click(SalesScreen::NUMBER_OK.center());
    // No factory is owned here, so the limit that applies is the fixed ceiling on units and not
    // the weekly capacity.
    EXPECT_EQ(units(), 1'000'000);
    expect_toast("Meridian S build set to 1,000,000/wk", true);

    // CANCEL and Escape close without a change; nothing behind the overlay is reached.
    click(UNITS_BOX);
    type("5");
    // The career can still afford the $180.0M, so an empty factory list shows that the overlay
    // held the click back.
    click(BUILD_ASSEMBLY);
    EXPECT_TRUE(st.motor_factories.empty());
    click(SalesScreen::NUMBER_CANCEL.center());
    EXPECT_FALSE(sales()->overlay_open());
    click(PRICE_BOX);
    type("7");
    key(SDLK_ESCAPE);
    EXPECT_FALSE(sales()->overlay_open());
    EXPECT_EQ(units(), 1'000'000);
    EXPECT_EQ(price(), 5'000'000);
}

TEST_F(Sales, RenamingRefusesBlanksAndKeepsTheOldName) {
    GameState& st = start(1'000'000'000);
    ASSERT_TRUE(motors::develop_model(st, "sedan").ok);
    edited();
    frames();
    click(RENAME_SEDAN);
    // rename_key holds the key of the model being renamed and is empty while the rename overlay is
    // closed, which the random walk relies on.
    ASSERT_EQ(sales()->rename_key, "sedan");
    EXPECT_EQ(sales()->name_in.value, "Meridian S");
    EXPECT_NE(find(drawn(), "SEDAN line"), nullptr);
    clear_field();
    // Spaces alone count as no name, even though the field is not empty.
    type("    ");
    click(SalesScreen::RENAME_OK.center());
    expect_toast("Enter a name", false);
    EXPECT_EQ(motors::model_name(st, "sedan"), "Meridian S");
    EXPECT_FALSE(sales()->overlay_open());

    click(RENAME_SEDAN);
    clear_field();
    type("Comet");
    // A key press and its text are separate events. This sends the press alone, which must add no
    // character, and the next line sends the text, so the name ends in a single 1.
    key(SDLK_1);  // a digit key types; it is no tab shortcut here
    type("1");
    key(SDLK_RETURN);
    expect_toast("Renamed to Comet1", true);
    EXPECT_NE(find(drawn(), "Comet1"), nullptr);
    EXPECT_EQ(career()->tab(), "SALES");
}

TEST_F(Sales, RefreshAppearsFromAgeTwelveAndRestoresFreshness) {
    GameState& st = start(1'000'000'000);
    ASSERT_TRUE(motors::develop_model(st, "sedan").ok);
    st.motor_models.at("sedan").age = 11;
    EXPECT_EQ(find(drawn(), "REFRESH $42.0M"), nullptr);
    // Clicks the place where the button will appear; an unchanged age shows that nothing acts
    // there yet.
    click(REFRESH_SEDAN);
    EXPECT_EQ(st.motor_models.at("sedan").age, 11);

    st.motor_models.at("sedan").age = 12;
    ASSERT_NE(find(drawn(), "REFRESH $42.0M"), nullptr);
    // At 0.94 the fill is about 111 wide and ends near x 459, short of the sampled 462. At full
    // freshness it reaches 466 and covers it.
    EXPECT_EQ(bar_end(), pal().BG_INSET);  // 0.94 fresh: the bar stops short
    click(REFRESH_SEDAN);
    expect_toast("Refreshed the Meridian S " + DASH + " appeal restored", true);
    EXPECT_EQ(st.motor_models.at("sedan").age, 0);
    EXPECT_EQ(find(drawn(), "REFRESH $42.0M"), nullptr);
    EXPECT_EQ(bar_end(), pal().GREEN);  // full again
}

TEST_F(Sales, TheWheelScrollsOnlyOverTheModelsAndHiddenControlsCannotBeClicked) {
    GameState& st = start(1'000'000'000);
    // Each row starts from the offset the last one left, at 48 a notch: 48, then 48 + 96 = 144,
    // then back to 96. At x 328 and 948, just outside the column, nothing moves. The last two rows
    // hit the limits, 0 and 6 * 210 - 544 = 716.
    const struct {
        int x, notches, want;
    } cases[] = {
        {600, -1, 48}, {329, -2, 144}, {947, 1, 96},    {328, -5, 96},
        {948, -5, 96}, {600, 9, 0},    {600, -40, 716},  // six cards less the column's 544
    };
    for (const auto& c : cases) {
        wheel_at({c.x, 500}, c.notches);
        EXPECT_EQ(sales()->scroll.offset, c.want) << c.x << " " << c.notches;
    }
    // The coupe's DEVELOP half under the page title: only its visible part acts.
    wheel_at({600, 500}, 20);
    // Twenty notches up return to the top from any offset, and eight down then give exactly 8 * 48
    // = 384.
    wheel_at({600, 500}, -8);
    ASSERT_EQ(sales()->card_top(1), SalesScreen::COLUMN_TOP + 210 - 384);
    // The button's centre is now at y 388 + 210 - 384 = 214. Both clicks fall within the button,
    // but 210 is above the column's visible top and 226 is below it.
    click({700, 210});
    EXPECT_FALSE(motors::developed(st, "coupe"));
    click({700, 226});
    EXPECT_TRUE(motors::developed(st, "coupe"));
}

TEST_F(Sales, TheMarketCutsLongNamesAndTheLastWeekFollowsTheDivision) {
    GameState& st = start(3'000'000'000);
    st.team.name = "Abcdefghijklmnopqrst";
    auto texts = drawn();
    // Twenty characters are over the limit, so the first 15 are kept and the ellipsis makes the
    // sixteenth.
    EXPECT_NE(find(texts, "Abcdefghijklmno" + ELLIPSIS), nullptr);
    EXPECT_EQ(find(texts, "Abcdefghijklmno" + ELLIPSIS)->color, pal().GOLD);
    EXPECT_NE(find(texts, "0.0%"), nullptr);
    st.team.name = "Abcdefghijklmnop";  // 16 characters fit
    EXPECT_NE(find(drawn(), "Abcdefghijklmnop"), nullptr);

    // Fixes the random numbers so that the simulated week comes out the same on each run.
    rng::seed(5);
    ASSERT_TRUE(motors::buy_factory(st, "assembly").ok);
    ASSERT_TRUE(motors::develop_model(st, "sedan").ok);
    // 400 fits within the Assembly Line's 500 a week.
    motors::set_units(st, "sedan", 400);
    motors::advance(st);
    const MotorsWeek& last = *st.motors_stats.last;
    const ModelWeek& wk = last.by_model->at("sedan");
    texts = drawn();
    EXPECT_NE(find(texts, commas(*last.sold)), nullptr);
    EXPECT_NE(find(texts, "-" + money_short(*last.cost)), nullptr);
    // The sign is written apart from the amount, so the amount is formatted from its absolute
    // value. The pointer comes from a search of texts, which must not be refilled before the
    // colour is checked.
    const DrawnText* net =
        find(texts, (*last.net >= 0 ? "+" : "-") + money_short(std::abs(*last.net)));
    ASSERT_NE(net, nullptr);
    EXPECT_EQ(net->color, *last.net >= 0 ? pal().GREEN : pal().RED);
    // Cost is counted on cars built, not cars sold, so unsold cars lower the card's profit.
    const int64_t profit = wk.rev - wk.built * motors::unit_cost(st, "sedan");
    const std::string line = "last wk: sold " + commas(wk.sold) + "  (" +
                             (profit >= 0 ? "+" : "-") + money_short(std::abs(profit)) + ")";
    ASSERT_NE(find(texts, line), nullptr) << line;
    EXPECT_EQ(find(texts, line)->color, profit >= 0 ? pal().GREEN : pal().RED);
}

// Random input over the sales screen alone: nothing breaks, and both overlays get opened.
TEST_F(Sales, RandomInputReachesBothOverlaysAndKeepsTheCareerSound) {
    GameState& st = start(8'000'000'000);
    rng::seed(11);
    // A fixed seed repeats the walk, though uniform_int_distribution may give other numbers under
    // another standard library.
    std::mt19937_64 gen(20261215);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    bool renamed = false, numbered = false;
    // At least 1,500 events, and on until both overlays have been opened (the walk is seeded,
    // so how soon it finds the small RENAME buttons depends on the layout).
    for (int sent = 0; sent < 1500 || (!(renamed && numbered) && sent < 4000);) {
        // A few events between frames, as a quick player's clicks arrive.
        for (int burst = pick(1, 6); burst > 0; --burst, ++sent) {
            const int roll = pick(0, 99);
            // Braces evaluate the two picks from left to right, which keeps the walk repeatable.
            // Starting y at COLUMN_TOP keeps clicks below the page title.
            const Point p{pick(0, SCREEN_W - 1), pick(SalesScreen::COLUMN_TOP, SCREEN_H - 1)};
            game_->post_logical_event(Event::motion(p));
            if (roll < 60)
                game_->post_logical_event(Event::mouse_down(p));
            else if (roll < 72)
                game_->post_logical_event(Event::wheel(pick(-3, 3)));
            else if (roll < 84)
                game_->post_logical_event(Event::text_input(pick(0, 1) ? "7" : "x"));
            else {
                static constexpr SDL_Keycode keys[] = {SDLK_RETURN, SDLK_ESCAPE, SDLK_BACKSPACE};
                game_->post_logical_event(Event::key_down(keys[pick(0, 2)]));
            }
        }
        // A copy is needed, since the frames may add achievements to the live map and the
        // invariants are checked against those held before.
        const OrderedMap<int64_t> earned = st.achievements;
        frames();
        ASSERT_NE(sales(), nullptr);
        kestavo::testing::check_invariants(*game_->state, earned);
        // A fatal failure inside the helper only leaves the helper, so the test has to stop
        // itself.
        if (::testing::Test::HasFatalFailure()) return;
        // Sampled after the frames, so an overlay opened and closed within one burst is not
        // counted.
        renamed |= !sales()->rename_key.empty();
        numbered |= !sales()->num_key.empty();
        for (const auto& [key, line] : st.motor_models) {
            // The price is optional, so its presence is tested before its range.
            ASSERT_TRUE(line.price && *line.price >= motors::PRICE_MIN &&
                        *line.price <= motors::PRICE_MAX)
                << key;
            ASSERT_TRUE(line.units >= 0 && line.units <= motors::UNITS_MAX) << key;
            // The limit is in characters, not bytes.
            ASSERT_LE(utf8::length(*line.name), motors::NAME_LIMIT) << key;
        }
    }
    // The loop also ends at about 4,000 events without success, and these two checks turn that
    // into a failure.
    EXPECT_TRUE(renamed);
    EXPECT_TRUE(numbered);
    // Without a developed model the range checks above would have run over nothing.
    EXPECT_FALSE(st.motor_models.empty());
}

// A shortened text always fits and never ends in punctuation before its "…".
TEST(SalesText, ShorteningFitsAndDropsTrailingPunctuation) {
    const TextStyle font{.size = 11};
    const std::string blurb = "The volume workhorse " + DASH + " sensible, spacious, everywhere.";
    const int full = measure_text(blurb, font).w;
    // A text exactly as wide as its room is returned unchanged.
    EXPECT_EQ(shorten_to_fit(blurb, full, font), blurb);
    // Room stays below the full width, so every pass has to cut.
    for (int room = 20; room < full; room += 3) {
        const std::string cut = shorten_to_fit(blurb, room, font);
        ASSERT_TRUE(cut.ends_with(ELLIPSIS)) << room;
        EXPECT_LE(measure_text(cut, font).w, room) << cut;
        const std::string head = cut.substr(0, cut.size() - ELLIPSIS.size());
        EXPECT_FALSE(head.ends_with(" ") || head.ends_with(",") || head.ends_with("-") ||
                     head.ends_with(DASH))
            << cut;
    }
    EXPECT_EQ(cut_name("Abcdefghijklmnopq", 16, 15), "Abcdefghijklmno" + ELLIPSIS);
    // The first letter takes two bytes, so this is 17 bytes but 16 characters; a limit counted in
    // bytes would cut it.
    EXPECT_EQ(cut_name("\xC3\xA9" + std::string(15, 'x'), 16, 15),
              "\xC3\xA9" + std::string(15, 'x'));  // 16 characters
}

}  // namespace
