/*
 * Drives the title, new-career and load screens with posted clicks and keys, and checks the screen
 * fields, the career state, the drawn text and the files on disk. A test usually writes a profile
 * or save slots first, then enters a screen, so that the screen finds them when it is built. Input
 * takes effect as frames run, and a move to another screen is looked up after settle(). The last
 * two tests feed the title screen an UpdateCheck pointed at a local HTTP server and poll it until
 * it finishes.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "base/brand.h"
#include "record/new_career.h"
#include "record/save.h"
#include "screens/career_frame.h"
#include "screens/game_fixture.h"
#include "screens/load_game.h"
#include "screens/main_menu.h"
#include "screens/new_game.h"
#include "shell/game.h"
#include "shell/local_http_server.h"

using namespace kestavo;
using kestavo::testing::LocalHttpServer;

namespace {

// Typing and entering a screen both end with frames(), so the game has run before a test reads any
// result. A test that posts key events itself has to call frames() afterwards.
class Menus : public kestavo::testing::GameFixture {
  protected:
    // Sends one event per byte, so the text must be plain ASCII: a multi-byte UTF-8 character
    // would arrive in pieces.
    void type(const std::string& text) {
        for (char c : text) game_->post_logical_event(Event::text_input(std::string(1, c)));
        frames();
    }
    // Enters a screen and lets any fade finish.
    template <class S, class... A>
    S* enter(A&&... args) {
        game_->change_screen(std::make_unique<S>(*game_, std::forward<A>(args)...), true);
        frames();
        // The game owns the screen, so the pointer is only borrowed. It is null when the current
        // screen is not an S, which is why callers assert it first.
        return dynamic_cast<S*>(game_->current_screen());
    }
    // A save in its own slot, `age` seconds old.
    void write_slot(const std::string& team, int age, int64_t season = 1) {
        auto st = new_career(team, "Ann", "Balanced", "silver", 2, "star");
        // A failed ASSERT here leaves only this helper; the calling test carries on without the
        // slot.
        ASSERT_TRUE(st);
        st->season = season;
        const std::string slot = save_game(*st);
        // The file time is set by hand because slots written in quick succession would otherwise
        // have nearly equal times and no dependable order.
        std::filesystem::last_write_time(
            slot_path(slot),
            std::filesystem::file_time_type::clock::now() - std::chrono::seconds(age));
    }
    // The temporary stream closes at the end of the statement, so the whole file is on disk before
    // the next line runs.
    void write_profile(const std::string& json) { std::ofstream(dir_ / "profile.json") << json; }
};

}  // namespace

TEST_F(Menus, NewCareerFromTitleToHeadquarters) {
    write_profile(R"({"gold_cups": 3, "theme": "light"})");
    auto* title = enter<MainMenuScreen>(nullptr);
    ASSERT_TRUE(title);
    // The title is dark although the profile says light; the profile's theme is expected only once
    // the career starts.
    EXPECT_EQ(CURRENT_THEME(), "dark");
    EXPECT_FALSE(title->buttons[1].enabled);  // no saves yet

    click({640, 430});  // NEW CAREER
    EXPECT_TRUE(game_->fader.busy());
    settle();
    auto* ng = dynamic_cast<NewGameScreen*>(game_->current_screen());
    ASSERT_TRUE(ng);
    EXPECT_EQ(ng->cups, 3);

    // Names are capped; a company of spaces keeps START disabled.
    click({300, 180});
    // The manager field keeps 20 characters: "Alexandra " is 10 and "Vega-Holli" another 10, so "s
    // Junior" is dropped.
    type("Alexandra Vega-Hollis Junior");
    EXPECT_EQ(ng->manager_input.value, "Alexandra Vega-Holli");
    click({300, 270});
    type("   ");
    EXPECT_FALSE(ng->start.enabled);
    click({1080, 750});
    EXPECT_EQ(game_->current_screen(), ng);
    EXPECT_FALSE(game_->state);

    // Back in the company field: backspace the spaces, clear the manager, pick a livery, logo, tier
    // and style.
    click({300, 270});
    for (int i = 0; i < 3; ++i) game_->post_logical_event(Event::key_down(SDLK_BACKSPACE));
    frames();
    // The company field has a longer cap, 24 characters, which cuts the text just after the "T" of
    // "Team".
    type("Vega Motorsport Racing Team Ltd");
    EXPECT_EQ(ng->company_input.value, "Vega Motorsport Racing T");
    EXPECT_TRUE(ng->start.enabled);
    click({300, 180});
    // More presses than the 20 characters held, so backspace on an already empty field is covered
    // too.
    for (int i = 0; i < 25; ++i) game_->post_logical_event(Event::key_down(SDLK_BACKSPACE));
    frames();
    EXPECT_EQ(ng->manager_input.value, "");
    click(NewGameScreen::swatch_rect(9).center());
    click(NewGameScreen::logo_rect(13).center());
    click(NewGameScreen::tier_rect(2).center());
    click({90, 350});  // "<" wraps to the last style
    EXPECT_EQ(ng->livery, 9);
    EXPECT_EQ(ng->logo, 13);
    EXPECT_EQ(ng->tier, 2);
    EXPECT_EQ(ng->style, 4);
    // The last pick counts: the start tier checked below is bronze, not tier 2.
    click(NewGameScreen::tier_rect(0).center());  // back to bronze

    click({1080, 750});  // START CAREER
    // The career exists right after the click, while the headquarters screen is looked up only
    // after settle().
    ASSERT_TRUE(game_->state);
    const GameState& st = *game_->state;
    EXPECT_EQ(st.team.name, "Vega Motorsport Racing T");
    // The manager field was left empty, so the career falls back to this name.
    EXPECT_EQ(st.manager.name, "The Boss");
    EXPECT_EQ(st.manager.trait, "Motivator");
    EXPECT_EQ(st.team.cash, 500000000);
    EXPECT_EQ(st.start_tier, "bronze");
    EXPECT_EQ(st.team.color_name, TEAM_COLORS[9].name);
    EXPECT_EQ(st.team.logo, "laurel");
    EXPECT_EQ(st.news.front(),
              "BREAKING: Vega Motorsport Racing T announces entry into the Ostrel League");
    EXPECT_EQ(CURRENT_THEME(), "light");  // the profile's theme
    settle();
    auto* hq = dynamic_cast<CareerScreen*>(game_->current_screen());
    ASSERT_NE(hq, nullptr);
    EXPECT_EQ(hq->screen_name(), "hq");
    EXPECT_FALSE(has_save());  // nothing saved until the player saves
}

// A press that cannot act says why in red above START CAREER, and the line fades like a toast.
TEST_F(Menus, NewCareerRefusalsSayWhy) {
    write_profile(R"({"gold_cups": 3})");
    auto* ng = enter<NewGameScreen>();
    ASSERT_TRUE(ng);
    // Each row pairs a click with the line it must draw. The 3 in "3/10" comes from the profile
    // above, and the escaped bytes are a UTF-8 em dash.
    const struct {
        Point at;
        std::string why;
    } presses[] = {
        {{1080, 750}, "Name your company first \xE2\x80\x94 type it under COMPANY NAME"},
        {NewGameScreen::tier_rect(3).center(),
         "DIAMOND is locked \xE2\x80\x94 it unlocks at 10 Gold-tier Constructors' Cups (3/10)"},
        {NewGameScreen::tier_rect(4).center(),
         "PLATINUM is locked \xE2\x80\x94 it unlocks at 10 Gold-tier Constructors' Cups (3/10)"},
    };
    for (const auto& p : presses) {
        click(p.at);
        EXPECT_EQ(ng->tier, 0);
        EXPECT_FALSE(game_->state);
        const auto texts = drawn();
        const DrawnText* line = find(texts, p.why);
        ASSERT_NE(line, nullptr) << p.why;
        EXPECT_EQ(line->color, pal().RED);
    }
    // Taking 16 ms a frame, the integer division rounds down, so one extra frame carries the clock
    // past TOAST_MS.
    frames(TOAST_MS / 16 + 1);
    EXPECT_EQ(ng->notice, "");
    EXPECT_EQ(find(drawn(), presses[2].why), nullptr);
}

TEST_F(Menus, TierLockFollowsTheCupCount) {
    // The two counts on either side of the limit: with 9 cups both clicks leave tier 0, with 10
    // they select 3 and then 4.
    for (int cups : {9, 10}) {
        write_profile("{\"gold_cups\": " + std::to_string(cups) + "}");
        auto* ng = enter<NewGameScreen>();
        ASSERT_TRUE(ng);
        for (int t : {3, 4}) {
            click(NewGameScreen::tier_rect(t).center());
            EXPECT_EQ(ng->tier, cups >= 10 ? t : 0) << cups << " cups, tier " << t;
        }
        // With the lock, START does nothing even with a valid name; locked tiers are never chosen.
        EXPECT_EQ(ng->tier_is_locked(3), cups < 10);
        EXPECT_EQ(ng->tier_is_locked(4), cups < 10);
        EXPECT_FALSE(ng->tier_is_locked(2));
    }
}

TEST_F(Menus, LoadListsEverySaveNewestFirst) {
    // Ages run from 100 s for Team 0 down to 30 s for Team 7, so the last one written is the
    // newest and card i holds Team 7 - i.
    for (int i = 0; i < 8; ++i) write_slot("Team " + std::to_string(i), 100 - i * 10, i + 1);
    auto* ls = enter<LoadGameScreen>();
    ASSERT_TRUE(ls);
    ASSERT_EQ(ls->cards.size(), 8u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(ls->cards[i].slot.team_name, "Team " + std::to_string(7 - i));

    // Loading the third card takes its career and opens it in the profile's theme.
    write_profile(R"({"theme": "dark"})");
    // Set to the opposite of the profile, so that dark afterwards can only come from loading the
    // career.
    apply_theme("light");
    // Card 2 is Team 7 - 2 = 5, saved with season 5 + 1 = 6.
    click(ls->cards[2].load->rect.center());
    ASSERT_TRUE(game_->state);
    EXPECT_EQ(game_->state->team.name, "Team 5");
    EXPECT_EQ(game_->state->season, 6);
    EXPECT_EQ(CURRENT_THEME(), "dark");
}

TEST_F(Menus, TitleToggleChangesThemeButNotProfile) {
    write_slot("Somebody", 5);
    write_profile(R"({"theme": "light"})");
    auto* title = enter<MainMenuScreen>(nullptr);
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->buttons[1].enabled);
    click(MainMenuScreen::TOGGLE.center());
    EXPECT_EQ(CURRENT_THEME(), "light");
    // Two more clicks go to dark and back, so three in all end on light.
    click(MainMenuScreen::TOGGLE.center());
    click(MainMenuScreen::TOGGLE.center());
    EXPECT_EQ(CURRENT_THEME(), "light");
    EXPECT_EQ(load_profile().value("theme", ""), "light");
    click({640, 500});  // LOAD CAREER
    settle();
    EXPECT_TRUE(dynamic_cast<LoadGameScreen*>(game_->current_screen()));
}

TEST_F(Menus, UpdatePillAgainstALocalServer) {
    if (!KESTAVO_UPDATE_CHECK) GTEST_SKIP() << "built without the update check";
    // An empty `opens` means that a click must open nothing. The `R"j(` delimiter is needed where
    // the body itself contains `)"`, which would end a plain raw string early.
    struct Case {
        std::string body;
        bool shown;
        std::string opens;
        std::string host = {};  // what the pill names
    } cases[] = {
        {R"({"version": "1.0.1", "url": "https://example.org/dl"})", true, "https://example.org/dl",
         "EXAMPLE.ORG"},
        {R"({"version": "1.1"})", true, PRODUCT_URL, "KESTAVO.NET"},
        // An address the game would refuse to open is no offer at all.
        {R"({"version": "2", "url": "http://127.0.0.1/x"})", false, ""},
        {R"({"version": "2", "url": "file:///etc/passwd"})", false, ""},
        {R"j({"version": "2", "url": "https://x.org/$(reboot)"})j", false, ""},
        {R"({"version": "2", "url": "https://kestavo.net@evil.example/"})", false, ""},
        {R"({"version": "1.0", "url": "https://example.org/dl"})", false, ""},
        {R"({"version": "1.0.0"})", false, ""},
        {R"({"version": "1.0.x"})", false, ""},
    };
    for (const Case& c : cases) {
        LocalHttpServer server(c.body);
        UpdateCheck check(server.url());
        auto* title = enter<MainMenuScreen>(&check);
        ASSERT_TRUE(title);
        std::vector<std::string> opened;
        // Records the address instead of opening it, so the test can compare what a click asked
        // for.
        title->open_url = [&opened](const std::string& u) { opened.push_back(u); };
        const Point pill{640, 708};
        // Ends as soon as the check finishes. After 400 rounds of 5 ms, a little over 2 s, it
        // gives up and the assertion below fails instead of hanging.
        for (int i = 0; i < 400 && !check.finished(); ++i) {
            frames();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The check may finish during the last sleep, so the screen gets another run before its
        // pill is examined.
        frames();
        ASSERT_TRUE(check.finished()) << c.body;
        EXPECT_EQ(title->pill_rect.has_value(), c.shown) << c.body;
        // Clicked even when no pill is expected, to show that the bare spot opens nothing.
        click(pill);
        if (c.opens.empty()) {
            EXPECT_TRUE(opened.empty()) << c.body;
        } else {
            // Comparing the whole list also proves that one click opens the address exactly once.
            EXPECT_EQ(opened, std::vector<std::string>{c.opens}) << c.body;
        }
        // The pill's width follows its label.
        if (c.shown) {
            EXPECT_EQ(title->pill_rect->w, MainMenuScreen::pill_width(check.url()));
            EXPECT_EQ(MainMenuScreen::site_name(check.url()), c.host);
        }
    }
}

TEST_F(Menus, NoPillWhenTheServerIsDown) {
    std::string url;
    {
        // The server lives only inside this block, so the address is a real one that no longer has
        // its server when the check starts.
        LocalHttpServer gone("{}");
        url = gone.url();
    }
    UpdateCheck check(url);
    auto* title = enter<MainMenuScreen>(&check);
    ASSERT_TRUE(title);
    for (int i = 0; i < 400 && !check.finished(); ++i) {
        frames();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    frames();
    // A failed request must still count as finished, and it leaves no pill.
    EXPECT_TRUE(check.finished());
    EXPECT_FALSE(title->pill_rect);
}
