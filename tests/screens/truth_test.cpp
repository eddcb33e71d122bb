// What the screens tell the player is true: the week's toast against the cash, weeks counted
// within the season, one car rating, texts that read right and nothing drawn across an edge.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "art/picture_cache.h"
#include "base/money_text.h"
#include "base/random.h"
#include "base/text_util.h"
#include "rules/cars.h"
#include "rules/drivers.h"
#include "rules/league.h"
#include "rules/listing.h"
#include "rules/motors.h"
#include "rules/play.h"
#include "rules/property.h"
#include "rules/staff.h"
#include "rules/stocks.h"
#include "rules/week.h"
#include "screens/career_fixture.h"
#include "screens/chairman/catalog.h"
#include "screens/chairman/screen.h"
#include "screens/company.h"
#include "screens/facilities.h"
#include "screens/kit/controls.h"
#include "screens/kit/rows.h"
#include "screens/new_game.h"
#include "screens/season.h"
#include "screens/staff.h"

using namespace kestavo;
using kestavo::testing::CareerFixture;

namespace {

// The middle dot U+00B7, written as its two UTF-8 bytes so that the matches do not depend on how
// the compiler reads this source file.
const std::string DOT = "\xC2\xB7";

// Lookups such as `starting` hand back a pointer into the vector they were given. A test that
// reads the text afterwards must keep that vector in a variable. Calling a lookup on a temporary
// `drawn()` works just for a null check within the same statement.
class Truth : public CareerFixture {
  protected:
    // The first drawn text that starts with `prefix`, if any.
    static const DrawnText* starting(const std::vector<DrawnText>& texts,
                                     const std::string& prefix) {
        for (const auto& t : texts)
            if (t.text.starts_with(prefix)) return &t;
        return nullptr;
    }
    // Null when another screen is on show, which lets a test use it to assert that a click led to
    // the chairman's screen.
    ChairmanScreen* chairman() { return dynamic_cast<ChairmanScreen*>(game_->current_screen()); }
};

// "Week 4:  -$1,234 (biz ..." -> -1234.
int64_t toast_total(const std::string& toast) {
    // Cuts the figure out between the colon with its two spaces and the bracket that opens the
    // breakdown. In the example the colon is at 6 and " (" at 16, so seven characters from 9 on
    // give "-$1,234". Both marks must be present.
    const size_t at = toast.find(":  ");
    const size_t end = toast.find(" (", at);
    std::string figure = toast.substr(at + 3, end - at - 3);
    const bool minus = figure.starts_with("-");
    int64_t v = 0;
    // Skips the dollar sign and the commas and builds the number digit by digit: 1, 12, 123, 1234.
    // The figure has to be written out in full, as a shortened one like "1.2M" would read as 12.
    for (char c : figure)
        if (c >= '0' && c <= '9') v = v * 10 + (c - '0');
    return minus ? -v : v;
}

TEST_F(Truth, WeekToastTotalIsTheWeeksCashChangeWithAFactoryRunning) {
    // A fixed seed makes the weeks below play out the same on each run, so the number of
    // comparisons does not vary by chance.
    rng::seed(40);
    GameState& st = start_career();
    st.team.cash = 2'000'000'000;
    ASSERT_TRUE(motors::buy_factory(st, "assembly").ok);
    ASSERT_TRUE(motors::develop_model(st, "sedan").ok);
    motors::set_units(st, "sedan", 400);
    int compared = 0;
    // Some presses give nothing to compare, so up to 30 are made to collect 12 comparisons. The
    // check after the loop asks for at least 8, otherwise a run that skipped nearly every week
    // would pass without testing anything.
    for (int press = 0; press < 30 && compared < 12; ++press) {
        if (career()->time_state().label != "ADVANCE WEEK  >>") {
            click(TIME_BUTTON);  // a round run without the player moves no cash
            settle();
            continue;
        }
        // Copied before the click because `st` refers to the career in play, whose cash the press
        // changes.
        const int64_t before = st.team.cash;
        click(TIME_BUTTON);
        const std::string& toast = career()->toast;
        if (!toast.starts_with("Week ")) continue;  // an achievement or a venture took the toast
        const int64_t change = st.team.cash - before;
        EXPECT_EQ(toast_total(toast), change) << toast;
        EXPECT_EQ(career()->toast_good(), change >= 0);
        // The breakdown must name the factory's part too, so a matching total cannot come from a
        // week in which motors was left out.
        EXPECT_NE(toast.find(DOT + " motors "), std::string::npos) << toast;
        ++compared;
    }
    EXPECT_GE(compared, 8);
}

TEST_F(Truth, WeeksAreCountedWithinTheSeasonOnTheHeaderAndTheCalendar) {
    rng::seed(41);
    GameState& st = start_career();
    while (st.season < 2) economy::press_time(st);
    // The season has just turned over, so the header must start again at W01 instead of carrying
    // on the count from season one.
    open("hq");
    EXPECT_NE(find(drawn(), "W01 " + DOT + " " + std::to_string(racing::season_year(st))), nullptr);
    economy::press_time(st);
    game_->redraw_all();  // the career moved on behind the loop
    EXPECT_NE(find(drawn(), "W02 " + DOT + " " + std::to_string(racing::season_year(st))), nullptr);
    open("season");
    const auto texts = drawn();
    EXPECT_NE(find(texts, "week 3"), nullptr);   // round 1, as in every season
    EXPECT_NE(find(texts, "week 27"), nullptr);  // round 9, the last before the finale
    // The calendar's stored week number must not reach the screen as it is: round 1 is shown as
    // week 3, counted from the start of the season.
    EXPECT_EQ(find(texts, "week " + std::to_string(st.calendar.front().week)), nullptr);
}

TEST_F(Truth, HqBoardAndCarsShowTheSameRatingForAWornCar) {
    GameState& st = start_career();
    ASSERT_TRUE(racing::build_car(st).ok);
    // Wear is what sets the two ratings apart. The assertion below confirms that they differ here,
    // as equal figures would let a screen showing the wrong one pass.
    st.cars[0].wear = 50.0;
    const std::string shown = std::to_string(racing::shown_rating(st.cars[0]));
    ASSERT_NE(shown, std::to_string(racing::car_rating(st.cars[0])));

    open("hq");
    EXPECT_NE(find(drawn(), "rating " + shown), nullptr);
    open("cars");
    EXPECT_NE(find(drawn(), "RATING  " + shown), nullptr);
    open("board");
    const auto texts = drawn();
    const DrawnText* label = find(texts, "TOP CAR RATING");
    ASSERT_NE(label, nullptr);
    // The chip's figure sits in the label's column.
    const auto figure = std::find_if(texts.begin(), texts.end(), [&](const DrawnText& t) {
        // The figure has no caption of its own in its text, so it is found by place: all digits,
        // and within 40 pixels of the label both ways. The empty check is needed because `all_of`
        // is true for an empty string.
        return std::abs(t.rect.x - label->rect.x) < 40 && std::abs(t.rect.y - label->rect.y) < 40 &&
               !t.text.empty() && std::all_of(t.text.begin(), t.text.end(), ::isdigit);
    });
    ASSERT_NE(figure, texts.end());
    EXPECT_EQ(figure->text, shown);
}

TEST_F(Truth, ZerosCarryNoSignAndSignsFollowTheRoundedFigure) {
    // The value is already in percent and the second argument is the number of decimals. At one
    // decimal -0.04 rounds to 0.0 and loses its minus, while -0.06 rounds to -0.1 and keeps it.
    const struct {
        std::string got, want;
    } cases[] = {
        {signed_money(0, Flow::Expense, MoneyText::Short), "$0"},
        {signed_money(0, Flow::Income), "$0"},
        {signed_pct(-0.0004, 0), "0%"},
        {signed_pct(-0.04, 1), "0.0%"},
        {signed_pct(-0.06, 1), "-0.1%"},
        {signed_pct(0.06, 1), "+0.1%"},
        {signed_pct(0.0, 2), "0.00%"},
        {money_short(-0.3), "$0"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);

    // A division with nothing built shows its zero costs without a sign.
    GameState& st = start_career("bronze", "sales");
    (void)st;
    const auto texts = drawn();
    // Matching by prefix also catches a signed zero that has more text after it, such as a unit.
    EXPECT_EQ(starting(texts, "-$0"), nullptr);
    EXPECT_EQ(starting(texts, "+$0"), nullptr);
}

TEST_F(Truth, CountsAgreeWithTheirNouns) {
    GameState& st = start_career("bronze", "season");
    st.standings.drivers.insert_or_assign("Ida One", 1);
    st.standings.drivers.insert_or_assign("Bo Two", 25);
    auto texts = drawn();
    EXPECT_NE(find(texts, "1 pt"), nullptr);
    EXPECT_NE(find(texts, "25 pts"), nullptr);

    // A reference into the career's own records, so the edits below show up in the next `drawn()`.
    // Wins, podiums and poles are all set to 1 to bring out each singular noun in a single line.
    DriverRecord& legend = st.driver_records.begin()->second;
    legend.titles = 99;
    legend.wins = 1;
    legend.podiums = 1;
    legend.poles = 1;
    dynamic_cast<SeasonScreen*>(game_->current_screen())->view = 3;
    texts = drawn();
    const std::string gap = "   " + DOT + "   ";
    // Just the tail of the line is compared, which leaves the name and whatever else comes before
    // the wins free to vary.
    const auto line = std::find_if(texts.begin(), texts.end(), [&](const DrawnText& t) {
        return t.text.ends_with(gap + "1 win" + gap + "1 podium" + gap + "1 pole");
    });
    EXPECT_NE(line, texts.end());
}

TEST_F(Truth, GoodAndNeutralNewsToastsGreen) {
    GameState& st = start_career();
    st.stock_prices.insert_or_assign("VRB", 5000.0);  // far above the split price
    // Find a week whose toast is the split and whose latest headline is the split's: a sponsor
    // headline drawn in the same press would come after it.
    uint64_t seed = 0;
    economy::WeeklyReport report;
    // Each seed is tried on a fresh copy, so the search leaves the career in play untouched. Seeds
    // start at 1 because 0 stands for "none found", and the first match ends the loop.
    for (uint64_t s = 1; s < 400 && !seed; ++s) {
        GameState copy = st;
        rng::seed(s);
        const auto out = economy::press_time(copy);
        // A press need not play a week, and `get_if` gives null for the other outcomes. Weeks with
        // achievements, buyouts or ventures are passed over, since the test wants the split to be
        // the news that is counted.
        if (const auto* week = std::get_if<economy::pressed::Week>(&out))
            if (!week->report.splits.empty() && week->report.achievements.empty() &&
                week->report.buyouts.empty() && week->report.ventures.empty() &&
                copy.news.front() == week->report.splits.front().text) {
                seed = s;
                report = week->report;
            }
    }
    ASSERT_NE(seed, 0u);
    // Seeding again with the seed that was found makes the click replay the week already seen on
    // the copy. That is why `report` can serve as the expected result; any random draw between
    // here and the click would break the match.
    rng::seed(seed);
    click(TIME_BUTTON);
    // The week's figures stay on show; the split is in the news and counted.
    EXPECT_TRUE(career()->toast.starts_with("Week ")) << career()->toast;
    EXPECT_TRUE(career()->toast.ends_with("1 split \xE2\x80\x94 see NEWS")) << career()->toast;
    EXPECT_EQ(state().news.front(), report.splits.front().text);
    // The colour follows the week's net figure, so a split does not by itself decide it.
    EXPECT_EQ(career()->toast_good(), report.week_net() >= 0);
}

TEST_F(Truth, WorldSaysTheFirmOperatesOnlyWhereItOwnsProperty) {
    GameState& st = start_career("bronze", "world");
    // Checked before the purchase as well, so the line cannot pass by being drawn in every city.
    EXPECT_EQ(find(drawn(), "your firm operates here"), nullptr);
    ASSERT_TRUE(economy::buy_real_estate(st, st.city + ":office_small").ok);
    EXPECT_NE(find(drawn(), "your firm operates here"), nullptr);
}

TEST_F(Truth, CompanyLabelsStayByTheirFieldsAndBackReturnsToThePortfolio) {
    GameState& st = start_career("bronze", "company");
    auto* company = dynamic_cast<CompanyScreen*>(game_->current_screen());
    ASSERT_NE(company, nullptr);
    // True when the caption starts 0 to 20 pixels right of the field and their centres lie within
    // 8 pixels in height. A caption that was not drawn counts as false, so the lookups need no
    // null check of their own.
    auto beside = [](const DrawnText* caption, const Rect& field) {
        return caption && std::abs(caption->rect.centery() - field.centery()) <= 8 &&
               caption->rect.x >= field.right() && caption->rect.x - field.right() <= 20;
    };
    auto texts = drawn();
    EXPECT_TRUE(beside(find(texts, "DIVIDEND  (%/yr)"), company->dividend.rect));
    EXPECT_TRUE(beside(find(texts, "FLOAT SOLD  (%)"), company->float_field.rect));

    // Listing the company changes what this page offers, so the dividend caption is checked again
    // in the new state along with the buttons' places.
    ASSERT_TRUE(economy::ipo_company(st, "VEGA", 100.0, 5.0, 0.25).ok);
    texts = drawn();
    EXPECT_TRUE(beside(find(texts, "DIVIDEND  (%/yr)"), company->dividend.rect));
    const Rect panel{640, 162, 620, 400};
    // The panel ends at 162 + 400 = 562, so the lower button may reach 558 at most. The next check
    // keeps 4 pixels between the two buttons.
    EXPECT_LE(company->go_private.rect.bottom(), panel.bottom() - 4);
    EXPECT_LE(company->update_dividend.rect.bottom(), company->go_private.rect.y - 4);

    click(company->back.rect.center());
    ASSERT_NE(chairman(), nullptr);
    EXPECT_EQ(chairman()->current_label(), "PORTFOLIO");
}

TEST_F(Truth, TheCampusTitleBlockNamesThePlayersTeam) {
    GameState& st = start_career("bronze", "facilities");
    art::clear_picture_caches();  // the plan's texts are drawn once into its cached picture
    EXPECT_NE(find(drawn(), "VEGA RACING"), nullptr);
    // Renaming after the plan has been drawn once checks that the cached picture follows the name.
    // The accented letter checks that capitals are made beyond ASCII: C3 A9 must become C3 89.
    st.team.name = "Caf\xC3\xA9 Motors";
    EXPECT_NE(find(drawn(), "CAF\xC3\x89 MOTORS"), nullptr);
    EXPECT_EQ(find(drawn(), "VARROWBY RACING"), nullptr);
}

TEST_F(Truth, EachStartingTierShowsItsOwnBlurbOnly) {
    game_->change_screen(std::make_unique<NewGameScreen>(*game_), true);
    frames();
    for (int tier = 0; tier < 3; ++tier) {
        click(NewGameScreen::tier_rect(tier).center());
        EXPECT_NE(find(drawn(), START_TIERS[tier].blurb), nullptr) << tier;
    }
}

TEST_F(Truth, TheFanBaseChangeCountsOnlyEntriesWithAPopularity) {
    GameState& st = start_career("bronze", "facilities");
    st.popularity = 40.0;
    st.history.assign(5, HistoryEntry{});  // written before popularity was recorded
    HistoryEntry a, b;
    a.pop = 39.0;
    b.pop = 39.5;
    st.history.push_back(a);
    st.history.push_back(b);
    const auto texts = drawn();
    // The change runs from the oldest entry that has a popularity: 40.0 - 39.0 = +1.0. Reading the
    // five blank entries as zero would give the +40.0 ruled out below.
    EXPECT_NE(find(texts, "+1.0"), nullptr);
    EXPECT_EQ(find(texts, "+40.0"), nullptr);
}

TEST_F(Truth, TheWheelOnNetWorthScrollsThePortfolioList) {
    GameState& st = start_career("bronze", "chairman");
    for (size_t i = 0; i < 16 && i < economy::STOCKS.size(); ++i)
        st.stocks.insert_or_assign(std::string(economy::STOCKS[i].ticker),
                                   10);  // more rows than fit
    auto tab = [&](const char* label) {
        click(ChairmanScreen::tab_rect(ChairmanScreen::tab_index(label)).center());
    };
    // Where each held ticker's row is drawn.
    auto rows = [&] {
        std::map<std::string, int> at;
        // Keeps the first place each ticker is drawn, so a later text with the same ticker does
        // not replace the row's height.
        for (const auto& t : drawn())
            if (st.stocks.contains(t.text) && !at.contains(t.text)) at[t.text] = t.rect.y;
        return at;
    };
    tab("PORTFOLIO");
    const auto before = rows();
    ASSERT_GE(before.size(), 5u);
    tab("NET WORTH");
    // The pointer is moved over the page before the wheel turns, while NET WORTH is the tab on
    // show. The effect is then read back on PORTFOLIO.
    game_->post_logical_event(Event::motion({400, 450}));
    game_->post_logical_event(Event::wheel(-1));
    frames();
    tab("PORTFOLIO");
    const auto after = rows();
    int common = 0;
    for (const auto& [ticker, y] : after)
        if (before.contains(ticker)) {
            EXPECT_EQ(y, before.at(ticker) - 40) << ticker;  // one notch of the portfolio's scroll
            ++common;
        }
    // Rows that scrolled out of view or into it are in one map only and are not compared. Without
    // this count the loop could pass having compared none.
    EXPECT_GT(common, 3);
}

TEST_F(Truth, NothingSitsOnOrAcrossAnEdge) {
    // The fifth executive card inside its panel.
    start_career("bronze", "staff");
    auto texts = drawn();
    const DrawnText* fifth = find(texts, std::string(staff::EXEC_ROLES.back().full_title));
    ASSERT_NE(fifth, nullptr);
    // The card is measured from its title: its top is 8 pixels above the text and it is 106 high.
    EXPECT_LE(fifth->rect.y - 8 + 106, StaffScreen::EXECS_PANEL.bottom() - 2);

    // FINANCE's net line above its panel's foot.
    open("chairman");
    click(ChairmanScreen::tab_rect(ChairmanScreen::tab_index("FINANCE")).center());
    texts = drawn();
    const DrawnText* net = find(texts, "NET WEEKLY");
    ASSERT_NE(net, nullptr);
    for (const auto& t : texts) {
        // Picks out the figures on the net line: texts to the right of the label and less than 16
        // pixels from it in height. Each must end 4 pixels above the panel's foot at 746.
        if (std::abs(t.rect.y - net->rect.y) < 16 && t.rect.x > net->rect.x) {
            EXPECT_LE(t.rect.bottom(), 746 - 4) << t.text;
        }
    }
    EXPECT_LE(net->rect.bottom(), 746 - 4);

    // The board's two totals on one line, clear of the statement panel's foot.
    open("board");
    texts = drawn();
    const DrawnText* income = find(texts, "Total Income");
    const DrawnText* expenses = find(texts, "Total Expenses");
    ASSERT_TRUE(income && expenses);
    EXPECT_EQ(income->rect.y, expenses->rect.y);
    // The panel's foot is at 559 + 205 = 764, so the totals must end by 758. Checking one of them
    // is enough, as the line above holds both to the same height.
    EXPECT_LE(income->rect.bottom(), 559 + 205 - 6);

    // The exit dialog's tip between its last button and its foot.
    click(MENU_BUTTON);
    texts = drawn();
    const DrawnText* tip = starting(texts, "Tip: F11");
    ASSERT_NE(tip, nullptr);
    // The dialog's foot is at 270 + 320 = 590, which leaves 586 as the lowest the tip may reach.
    EXPECT_LE(tip->rect.bottom(), 270 + 320 - 4);
    const DrawnText* cancel = find(texts, "CANCEL");
    ASSERT_NE(cancel, nullptr);
    EXPECT_GE(tip->rect.y, cancel->rect.bottom() + 4);
    key(SDLK_ESCAPE);

    // The new-career rows clear of the captions below them.
    game_->change_screen(std::make_unique<NewGameScreen>(*game_), true);
    texts = drawn();
    const DrawnText* livery = find(texts, "TEAM LIVERY");
    const DrawnText* budget = find(texts, "STARTING BUDGET");
    ASSERT_TRUE(livery && budget);
    for (const auto& t : texts) {
        if (t.rect.x < 640 && t.rect.y > 370 && t.rect.y < livery->rect.y) {  // the form's column
            EXPECT_LE(t.rect.bottom(), livery->rect.y - 2) << t.text;
        }
    }
    EXPECT_GE(NewGameScreen::swatch_rect(0).inflate(6, 6).y,
              livery->rect.bottom() + 1);  // the selection ring
    // The last rows are held against the captions beneath them, logos against the budget and
    // swatches against the logo caption, each with 2 pixels to spare.
    EXPECT_LE(NewGameScreen::logo_rect(19).bottom(), budget->rect.y - 2);
    EXPECT_LE(NewGameScreen::swatch_rect(15).inflate(6, 6).bottom(),
              find(texts, "COMPANY LOGO")->rect.y - 2);
}

TEST_F(Truth, TheSalesBuildLabelKeepsTheInkOfItsHoverFill) {
    for (const char* theme : {"dark", "light"}) {
        apply_theme(theme);
        GameState& st = start_career("bronze", "sales");
        st.team.cash = 5'000'000'000;
        // Built from the factory's own cost, so a change of price does not break the lookup.
        const std::string label = "BUILD  " + money_short(motors::find_factory("assembly")->cost);
        const std::vector<DrawnText> before = drawn();
        const DrawnText* at = find(before, label);
        ASSERT_NE(at, nullptr);
        const Point over = at->rect.center();
        game_->post_logical_event(Event::motion(over));
        frames(2);
        const std::vector<DrawnText> after = drawn();
        const DrawnText* hovered = find(after, label);
        ASSERT_NE(hovered, nullptr);
        // The expected ink is worked out from the fill the button has under the pointer, not from
        // plain green, because the lighter or darker hover fill could call for a different ink in
        // either theme.
        EXPECT_EQ(hovered->color, text_on(kit::hover_fill(pal().GREEN, true, 20))) << theme;
    }
}

}  // namespace
