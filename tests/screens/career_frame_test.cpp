// The career frame through the real loop: the time button, saving, the exit modal,
// event routing, the ticker and the header.
#include <fstream>
#include <regex>

#include "base/brand.h"
#include "base/money_text.h"
#include "base/random.h"
#include "record/news.h"
#include "rules/cars.h"
#include "rules/drivers.h"
#include "rules/league.h"
#include "rules/week.h"
#include "screens/career_fixture.h"
#include "screens/main_menu.h"
#include "screens/race_weekend.h"

using namespace kestavo;
using kestavo::testing::CareerFixture;

namespace {

// UTF-8 bytes of the middle dot and, below, the em dash, so the expected toasts do not depend on
// the encoding the compiler assumes for this source.
const std::string DOT = "\xC2\xB7";
const std::string DASH = "\xE2\x80\x94";

// A career screen that records what reaches its hooks.
class Probe : public CareerScreen {
  public:
    // The Staff id makes STAFF the probe's own tab, so a press on HQ would leave the screen if it
    // got through, while a press on STAFF must do nothing.
    explicit Probe(Game& g, bool overlay = false)
        : CareerScreen(g, ScreenId::Staff), overlay(overlay) {}
    // Left presses alone are kept, so a test can count exactly how many clicks the frame let
    // through to the content.
    void content_event(const Event& e) override {
        if (e.is_left_press()) presses.push_back(e.pos);
    }
    // Counted so that a test can see the content stand still while a modal is open.
    void content_update(int) override { ++updates; }
    bool overlay_open() const override { return overlay; }

    bool overlay;
    std::vector<Point> presses;
    int updates = 0;
};

// Drives the frame with real clicks and foretells each week's toast by running the same week on a
// copy of the state.
class CareerFrame : public CareerFixture {
  protected:
    // The game owns the probe, so the pointer returned holds only until the next change of screen.
    // Fetch a new one after any click that may switch screens.
    Probe* probe(bool overlay = false) {
        game_->change_screen(std::make_unique<Probe>(*game_, overlay), true);
        frames();
        return dynamic_cast<Probe*>(game_->current_screen());
    }
    // Looks the tab up in the click areas the current career screen holds, so it needs such a
    // screen on show. An unknown tab fails the test but does not stop it: the caller goes on with
    // a default point.
    Point tab_point(std::string_view tab) {
        for (const auto& t : career()->tabs.items())
            if (t.key == tab) return t.rect.center();
        ADD_FAILURE() << "no tab " << tab;
        return {};
    }
    // What the week toast must read for a report.
    static std::pair<std::string, bool> week_toast(const economy::WeeklyReport& r,
                                                   const GameState& after) {
        // Achievements push the whole money line out of the toast and always count as good news,
        // even in a losing week. Three of them read as the first one's name and "(+2 more)".
        if (!r.achievements.empty()) {
            std::string extra = r.achievements.size() > 1
                                    ? "  (+" + std::to_string(r.achievements.size() - 1) + " more)"
                                    : "";
            return {"ACHIEVEMENT UNLOCKED " + DASH + " " + r.achievements[0] + extra, true};
        }
        // The week's market events are counted at the end; a shut-down makes the week bad news.
        std::string events;
        // One headline with SHUT DOWN in any of the three lists turns the toast bad, however much
        // the week earned.
        bool shut = false;
        // The order here is the order in the toast: the lists that are not empty are counted and
        // joined with commas, and empty ones leave no trace.
        for (const auto& [list, noun] :
             {std::pair{&r.buyouts, "buyout"}, std::pair{&r.ventures, "venture headline"},
              std::pair{&r.splits, "split"}}) {
            if (list->empty()) continue;
            events +=
                (events.empty() ? "" : ", ") + count_noun(static_cast<int64_t>(list->size()), noun);
            for (const std::string& text : texts_of(*list))
                shut = shut || text.find("SHUT DOWN") != std::string::npos;
        }
        // Puts the sign before the currency mark by formatting the absolute value: -1250 becomes
        // "-" and then money(1250). Zero gets no sign.
        auto sign = [](int64_t v) {
            return std::string(v > 0 ? "+" : v < 0 ? "-" : "") + money(v < 0 ? -v : v);
        };
        // The motor business is reported apart from r.total, so it is added here. The sum decides
        // both the figure shown and, at zero or above, whether the week was good.
        const int64_t net = r.total + r.motors_net;
        // Owning a factory or a model is enough to show the motors part, even when it made nothing
        // this week. Ownership is read after the week has run.
        const bool motors =
            !after.motor_factories.empty() || !after.motor_models.empty() || r.motors_net != 0;
        // Rent and equity drop out of the brackets when zero, while biz, div, sponsor and wages
        // always show. Wages other than zero get their minus by hand, and equity is shown with its
        // sign turned, so an equity of 500 reads as a loss of 500.
        return {"Week " + std::to_string(racing::season_week(after)) + ":  " + sign(net) +
                    " (biz " + money(r.biz) + (r.rent ? " " + DOT + " rent " + money(r.rent) : "") +
                    " " + DOT + " div " + money(r.div) + " " + DOT + " sponsor " +
                    money(r.sponsor) + " " + DOT + " wages " + (r.wages ? "-" : "") +
                    money(r.wages) + (r.equity ? " " + DOT + " equity " + sign(-r.equity) : "") +
                    (motors ? " " + DOT + " motors " + sign(r.motors_net) : "") + ")" +
                    (events.empty() ? "" : "  " + DOT + "  " + events + " " + DASH + " see NEWS"),
                net >= 0 && !shut};
    }
    // Presses ADVANCE WEEK and checks the toast against the report the same draws give.
    void press_week(uint64_t seed) {
        // The copy must be taken before the click, which advances the real state. Seeding again
        // right before the click makes both runs draw the same numbers; a draw slipped in between
        // would set the two reports apart.
        GameState copy = state();
        rng::seed(seed);
        const economy::WeeklyReport r = economy::advance_week(copy);
        const auto [text, good] = week_toast(r, copy);
        rng::seed(seed);
        click(TIME_BUTTON);
        // Stops here if the press did not advance the week, since comparing toasts would then tell
        // nothing.
        ASSERT_EQ(state().week, copy.week);
        EXPECT_EQ(career()->toast, text);
        EXPECT_EQ(career()->toast_good(), good);
    }
};

// Plays as a player who only ever presses the time button, with no car or driver, and lets the
// button's label say what each press should do.
TEST_F(CareerFrame, TwoSeasonsByTheTimeButtonAlone) {
    start_career();
    int weeks = 0, races = 0, seasons = 0;
    // The season starts at 1, so reaching 3 means two season ends. The cap of 200 presses keeps a
    // stuck button from looping for ever.
    for (int press = 0; press < 200 && state().season < 3; ++press) {
        ASSERT_NE(career(), nullptr);
        const std::string label = career()->time_state().label;
        if (label == "ADVANCE WEEK  >>") {
            // Each press gets a seed of its own, 1000 for the first, so the weeks differ from each
            // other but repeat from run to run.
            press_week(1000 + press);
            ++weeks;
        } else if (label == "RACE WEEKEND  >>") {
            // Copied before the press, as afterwards the next race is a different one.
            const CalendarRace race = *racing::next_race(state());
            const int64_t week = state().week;
            click(TIME_BUTTON);
            // Rounds count from 1 and the calendar from 0, so round 1 is calendar[0].
            const CalendarRace& done = state().calendar[race.round - 1];
            EXPECT_TRUE(done.done);
            EXPECT_EQ(state().week, week);  // a race never moves the week
            EXPECT_EQ(career()->toast, race.name + " run without you (no car/driver) " + DASH +
                                           " winner " + done.winner +
                                           ". Build a car & hire drivers to compete.");
            EXPECT_FALSE(career()->toast_good());
            ++races;
        } else {
            ASSERT_EQ(label, "END SEASON");
            // Kept only to compare addresses; it must not be read after the press, which replaces
            // the screen.
            const Screen* before = game_->current_screen();
            click(TIME_BUTTON);
            ASSERT_NE(career(), nullptr);
            EXPECT_NE(game_->current_screen(), before);  // a fresh screen of the same kind
            EXPECT_EQ(career()->screen_name(), "hq");
            // The champion, the place and the prize depend on the draws, so the pattern fixes only
            // their form, such as "P4 (+$250,000)". The season number is read after the press and
            // is already the new one.
            const std::regex form("Season " + std::to_string(state().season) +
                                  " begins! Champion: .+ " + DASH +
                                  " you finished P\\d+ \\(\\+\\$[0-9,]+\\)");
            EXPECT_TRUE(std::regex_match(career()->toast, form)) << career()->toast;
            ++seasons;
        }
    }
    EXPECT_EQ(seasons, 2);
    EXPECT_EQ(races, 20);
    EXPECT_GT(weeks, 40);
}

// Checks what the season toast adds about drivers. A departure outranks a renewal: with both
// present, the toast names the leaver alone and counts as bad news.
TEST_F(CareerFrame, SeasonToastNamesDeparturesOrRenewalsOnAFreshScreenOfTheSameTab) {
    struct Case {
        bool leaver;
        bool renewal;
        std::string extra;
        bool good;
    } cases[] = {
        {false, false, "", true},
        {false, true, "  " + DOT + "  1 driver contract up for renewal " + DASH + " see DRIVERS",
         true},
        {true, true, "  " + DOT + "  {leaver} LEFT (contract not renewed)", false},
    };
    for (const Case& c : cases) {
        // Every case starts a career of its own, and st refers to that career's state, so it is
        // taken afresh on each pass.
        GameState& st = start_career("bronze", "drivers");
        racing::refresh_market(st);
        if (c.leaver) {
            ASSERT_TRUE(racing::hire_driver(st, 0).ok);
            // A driver still flagged for renewal when the season ends leaves the team.
            st.drivers.back().needs_renewal = true;
        }
        if (c.renewal) {
            ASSERT_TRUE(racing::hire_driver(st, 0).ok);
            // A contract that runs out in the season now ending does not cost the driver at once;
            // it comes up for renewal in the new season.
            st.drivers.back().contract_until = st.season;
        }
        // The name is taken before the press, which removes the driver. The leaver was hired
        // first, hence front().
        const std::string leaver = c.leaver ? st.drivers.front().name : "";
        // With every race done the button offers END SEASON, without playing the weeks.
        for (auto& race : st.calendar) race.done = true;
        frames();
        ASSERT_EQ(career()->time_state().label, "END SEASON");
        click(TIME_BUTTON);
        ASSERT_NE(career(), nullptr);
        EXPECT_EQ(career()->tab(), "DRIVERS");
        std::string extra = c.extra;
        // 8 is the length of "{leaver}", the placeholder for a name known only once the driver is
        // hired.
        if (auto at = extra.find("{leaver}"); at != std::string::npos) extra.replace(at, 8, leaver);
        const std::string& toast = career()->toast;
        EXPECT_EQ(toast.rfind("Season 2 begins! Champion: ", 0), 0u) << toast;
        // Compares the end of the toast only, since the champion and prize in the middle vary.
        EXPECT_EQ(toast.substr(toast.size() - extra.size()), extra) << toast;
        EXPECT_EQ(career()->toast_good(), c.good);
    }
}

TEST_F(CareerFrame, SeveralAchievementsInOneWeekToastTheFirstAndACount) {
    GameState& st = start_career();
    st.team.cash = 9'000'000'000'000;  // crosses every wealth milestone at once
    frames();
    // Run on a copy with the seed press_week uses below, so r holds the same achievements the
    // press will bring. Needing at least two makes sure the "more" wording is really tested.
    GameState copy = st;
    rng::seed(7);
    const auto r = economy::advance_week(copy);
    ASSERT_GE(r.achievements.size(), 2u);
    press_week(7);
    EXPECT_EQ(career()->toast, "ACHIEVEMENT UNLOCKED " + DASH + " " + r.achievements[0] + "  (+" +
                                   std::to_string(r.achievements.size() - 1) + " more)");
}

TEST_F(CareerFrame, ReadyPlayerRaceWeekend) {
    GameState& st = start_career();
    ASSERT_TRUE(racing::build_car(st).ok);
    racing::refresh_market(st);
    ASSERT_TRUE(racing::hire_driver(st, 0).ok);
    // Jumps straight to the race's week, which together with a car and a driver makes the button
    // open the race weekend.
    st.week = racing::next_race(st)->week;
    frames();
    ASSERT_EQ(career()->time_state().label, "RACE WEEKEND  >>");
    click(TIME_BUTTON);
    settle();
    // The race weekend has a screen of its own; the round waits for its START.
    EXPECT_EQ(career(), nullptr);
    EXPECT_NE(dynamic_cast<RaceWeekendScreen*>(game_->current_screen()), nullptr);
    EXPECT_FALSE(st.calendar[0].done);
}

TEST_F(CareerFrame, SaveWritesTheWholeCareerAndLoadsBackEqual) {
    start_career();
    for (int i = 0; i < 3; ++i) click(TIME_BUTTON);
    click(SAVE_BUTTON);
    EXPECT_EQ(career()->toast, "GAME SAVED");
    EXPECT_TRUE(career()->toast_good());
    // Finds the save by the slug of the team name, so the test also holds the save to that file
    // name.
    const auto loaded = load_game(slug(state().team.name));
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(*loaded == state());
}

TEST_F(CareerFrame, AFailedSaveSaysSoAndNeverLeavesTheCareer) {
    start_career();
    // A save folder that cannot be made: its parent is a file.
    std::ofstream(dir_ / "blocker") << "x";
    setenv("KESTAVO_SAVE_DIR", (dir_ / "blocker" / "saves").c_str(), 1);
    click(SAVE_BUTTON);
    // rfind from position 0 tests the start only; whatever follows "SAVE FAILED" is left open.
    EXPECT_EQ(career()->toast.rfind("SAVE FAILED", 0), 0u) << career()->toast;
    EXPECT_FALSE(career()->toast_good());

    click(MENU_BUTTON);
    ASSERT_TRUE(career()->modal.is_open());
    click({640, 410});  // SAVE & EXIT TO TITLE
    settle();
    ASSERT_NE(career(), nullptr);  // still in the career
    EXPECT_FALSE(career()->modal.is_open());
    EXPECT_EQ(career()->toast.rfind("SAVE FAILED", 0), 0u);
}

TEST_F(CareerFrame, ExitModalBlocksTabsButtonsAndContentUntilClosed) {
    start_career();
    Probe* p = probe();
    const int64_t week = state().week;
    click(MENU_BUTTON);
    ASSERT_EQ(p->modal.id(), "exit");
    p->presses.clear();  // MENU's own press reached the content too
    // Read once the modal is open; the clicks and frames that follow must not raise it.
    const int updates = p->updates;
    // Three presses that would each show if they leaked: a change of screen, a new week, and an
    // entry in presses.
    click(tab_point("HQ"));
    click(TIME_BUTTON);
    click({300, 300});
    frames(3);
    EXPECT_EQ(game_->current_screen(), p);
    EXPECT_EQ(state().week, week);
    EXPECT_TRUE(p->presses.empty());
    EXPECT_EQ(p->updates, updates);

    key(SDLK_ESCAPE);
    EXPECT_FALSE(p->modal.is_open());
    click(MENU_BUTTON);
    click({530, 525});  // CANCEL
    EXPECT_FALSE(p->modal.is_open());

    click(MENU_BUTTON);
    click({640, 469});  // EXIT WITHOUT SAVING
    settle();
    EXPECT_NE(dynamic_cast<MainMenuScreen*>(game_->current_screen()), nullptr);
    EXPECT_TRUE(game_->state);  // the career stays in memory
    // Must be checked before the SAVE & EXIT below, which does write a save.
    EXPECT_FALSE(has_save());

    open("hq");
    click(MENU_BUTTON);
    click({640, 410});  // SAVE & EXIT TO TITLE
    settle();
    EXPECT_NE(dynamic_cast<MainMenuScreen*>(game_->current_screen()), nullptr);
    EXPECT_TRUE(has_save());
}

TEST_F(CareerFrame, RoutingOfTabsThemeAndOverlays) {
    start_career();
    // An overlay owns every event, NAV and header buttons included.
    Probe* p = probe(true);
    const int64_t week = state().week;
    click(tab_point("HQ"));
    click(TIME_BUTTON);
    EXPECT_EQ(game_->current_screen(), p);
    EXPECT_EQ(state().week, week);
    // Both presses, on the tab and on the time button, landed in the content instead.
    EXPECT_EQ(p->presses.size(), 2u);

    // Without one, buttons and content both see a press.
    p = probe(false);
    click(TIME_BUTTON);
    EXPECT_EQ(state().week, week + 1);
    EXPECT_EQ(p->presses.size(), 1u);
    click(tab_point("STAFF"));  // its own tab: nothing
    EXPECT_EQ(game_->current_screen(), p);

    // The theme toggle persists and says so; tabs switch without a fade.
    click(CareerScreen::THEME_TOGGLE.center());
    EXPECT_EQ(career()->toast, "LIGHT MODE");
    EXPECT_EQ(load_profile().at("theme"), "light");
    click(tab_point("SEASON"));
    EXPECT_FALSE(game_->fader.busy());
    EXPECT_EQ(career()->tab(), "SEASON");

    // A sub-screen of HQ: the HQ tab is inert there, BACK leaves.
    open("board");
    // Kept to tell an inert tab from one that opens HQ anew.
    const Screen* board = game_->current_screen();
    click(tab_point("HQ"));
    EXPECT_EQ(game_->current_screen(), board);
    click(tab_point("CARS"));
    EXPECT_EQ(career()->tab(), "CARS");
    // Undoes the toggle above, so the light theme does not carry over into tests run later in the
    // same process.
    apply_theme("dark");
}

TEST_F(CareerFrame, TickerShowsEightHeadlinesAndReentersFromTheWireTag) {
    EXPECT_EQ(CareerScreen::ticker_text({}), "All quiet on the world wire.");
    std::vector<std::string> news;
    // Twelve items, so that the last four must be cut.
    for (int i = 0; i < 12; ++i) news.push_back("item" + std::to_string(i));
    const std::string sep = "      " + DOT + DOT + DOT + "      ";
    std::string eight = "item0";
    for (int i = 1; i < 8; ++i) eight += sep + "item" + std::to_string(i);
    EXPECT_EQ(CareerScreen::ticker_text(news), eight);

    start_career();
    // Far enough left that the whole line has passed, whatever its length, so the next frame must
    // bring it in again.
    career()->ticker_x = -100000;
    frames();
    EXPECT_EQ(career()->ticker_x, 1172.0);
    frames(10);
    // Ten frames move it 10 * 16 * 0.055 = 8.8 to the left, to 1163.2. The tolerance takes up
    // rounding from adding the steps one by one.
    EXPECT_NEAR(career()->ticker_x, 1172.0 - 10 * 16 * 0.055, 1e-9);
}

TEST_F(CareerFrame, HeaderChipsShowCashNetWorthAndTheCalendar) {
    GameState& st = start_career();
    // A debt keeps its minus behind the dollar sign here, unlike in the week toast, and turns the
    // chip red.
    st.team.cash = -1250;
    auto texts = drawn();
    const DrawnText* cash = find(texts, "$-1,250");
    ASSERT_NE(cash, nullptr);
    EXPECT_EQ(cash->color, pal().RED);
    ASSERT_NE(find(texts, "W01 " + DOT + " " + std::to_string(racing::season_year(st))), nullptr);
    ASSERT_NE(find(texts, "SEASON 1"), nullptr);
    ASSERT_NE(find(texts, "Ann Lee  " + DOT + "  TEAM PRINCIPAL"), nullptr);

    st.team.cash = 1250;
    // Drawn again after the change. This replaces the list that cash points into, so the chip is
    // looked up anew.
    texts = drawn();
    ASSERT_NE(find(texts, "$1,250"), nullptr);
    EXPECT_EQ(find(texts, "$1,250")->color, pal().TEXT);
    // Chips lie right to left from x 1264, 8 apart.
    EXPECT_LT(find(texts, "$1,250")->rect.x,
              find(texts, "W01 " + DOT + " " + std::to_string(racing::season_year(st)))->rect.x);
}

}  // namespace
