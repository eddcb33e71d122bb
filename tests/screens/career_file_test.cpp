// A career and its file: every save reachable on the load screen, one career per file, the
// autosave after each press of the time button, a close that asks, and destroying that asks.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "record/new_career.h"
#include "record/save.h"
#include "record/settings.h"
#include "rules/cars.h"
#include "rules/drivers.h"
#include "rules/hiring.h"
#include "rules/motors.h"
#include "screens/career_fixture.h"
#include "screens/kit/confirm.h"
#include "screens/load_game.h"
#include "screens/main_menu.h"
#include "screens/new_game.h"
#include "screens/session.h"
#include "screens/settings.h"
#include "shell/update_check.h"

using namespace kestavo;
namespace fs = std::filesystem;

namespace {

class CareerFileTest : public kestavo::testing::CareerFixture {
  protected:
    LoadGameScreen* load_screen() {
        game_->change_screen(std::make_unique<LoadGameScreen>(*game_), true);
        frames();
        return dynamic_cast<LoadGameScreen*>(game_->current_screen());
    }
    void write_slot(const std::string& team, int age) {
        auto st = new_career(team, "Ann", "Balanced", "silver", 2, "star");
        ASSERT_TRUE(st);
        const std::string slot = save_game(*st);
        fs::last_write_time(slot_path(slot),
                            fs::file_time_type::clock::now() - std::chrono::seconds(age));
    }
    // Card `i`'s LOAD button lies wholly inside the list, above BACK, and takes a press there.
    static bool reachable(LoadGameScreen* ls, size_t i) {
        const Rect b = ls->cards.at(i).load->rect;
        return LoadGameScreen::LIST_VIEW.contains(b.x, b.y) && b.bottom() <= ls->back.rect.y - 10;
    }
    bool quit_dialog_open() { return career() && career()->modal.id() == "quit"; }
};

}  // namespace

// Eight saves: every one can be brought into view by the wheel, by the keys and by dragging the
// scrollbar, and then loaded; no card ever lies under BACK.
TEST_F(CareerFileTest, EverySaveIsReachable) {
    for (int i = 0; i < 8; ++i) write_slot("Team " + std::to_string(i), 100 - i * 10);
    auto* ls = load_screen();
    ASSERT_TRUE(ls);
    ASSERT_EQ(ls->cards.size(), 8u);
    EXPECT_TRUE(reachable(ls, 0));
    EXPECT_FALSE(reachable(ls, 7));

    // The wheel, over the list.
    game_->post_logical_event(Event::motion({500, 400}));
    for (int i = 0; i < 20; ++i) {
        game_->post_logical_event(Event::wheel(-1));
        frames();
    }
    EXPECT_EQ(ls->scroll.offset, ls->furthest());
    EXPECT_TRUE(reachable(ls, 7));
    // The keys.
    key(SDLK_HOME);
    EXPECT_EQ(ls->scroll.offset, 0);
    key(SDLK_PAGEDOWN);
    EXPECT_GT(ls->scroll.offset, 0);
    key(SDLK_END);
    EXPECT_TRUE(reachable(ls, 7));
    key(SDLK_HOME);

    // The thumb, dragged to the foot of its track.
    const Rect thumb = ls->bar.thumb(0, 0, 0);  // empty: asked with nothing to scroll
    EXPECT_TRUE(thumb.empty());
    drag_down({1266, 180}, 760, 40);
    EXPECT_EQ(ls->scroll.offset, ls->furthest());
    ASSERT_TRUE(reachable(ls, 7));
    const std::string oldest = ls->cards[7].slot.team_name;
    click(ls->cards[7].load->rect.center());
    settle();
    ASSERT_TRUE(game_->state);
    EXPECT_EQ(game_->state->team.name, oldest);
}

// Names that one slug would merge ("Vega", "VEGA", "vega!") and names without Latin letters
// each keep a file of their own, loading their own career.
TEST_F(CareerFileTest, CollidingNamesNeverShareAFile) {
    const std::vector<std::string> names{"Vega", "VEGA", "vega!",
                                         "\xE6\x9D\xB1\xE4\xBA\xAC\xE3\x83\xAC\xE3\x83\xBC",
                                         "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0"};
    std::vector<std::string> slots;
    for (const std::string& name : names) {
        new_career_named(name);
        ASSERT_EQ(state().team.name, name);
        click(SAVE_BUTTON);
        EXPECT_EQ(career()->toast, "GAME SAVED");
        slots.push_back(game_->career_file.slot);
    }
    for (size_t i = 0; i < names.size(); ++i) {
        for (size_t j = 0; j < i; ++j) EXPECT_NE(slots[i], slots[j]);
        const auto loaded = load_game(slots[i]);
        ASSERT_TRUE(loaded) << slots[i];
        EXPECT_EQ(loaded->team.name, names[i]);
    }
    // Saving again, even after renaming the company, stays in the career's own slot.
    state().team.name = "Vega";
    click(SAVE_BUTTON);
    EXPECT_EQ(load_game(slots.back())->team.name, "Vega");
    EXPECT_EQ(load_game(slots.front())->team.name, "Vega");
    EXPECT_EQ(load_game(slots[1])->team.name, "VEGA");
}

// Each press of the time button writes the autosave beside the slot, never the slot; SAVE
// supersedes it; the load screen shows it as an autosave and loads it into its career's slot.
TEST_F(CareerFileTest, TheAutosaveFollowsEveryPress) {
    new_career_named("Auto Racing");
    const std::string slot = game_->career_file.slot;
    click(TIME_BUTTON);
    EXPECT_TRUE(fs::exists(autosave_path(slot)));
    EXPECT_FALSE(fs::exists(slot_path(slot)));
    EXPECT_EQ(load_game(slot + ".autosave")->week, state().week);
    click(SAVE_BUTTON);
    EXPECT_TRUE(fs::exists(slot_path(slot)));
    EXPECT_FALSE(fs::exists(autosave_path(slot)));
    click(TIME_BUTTON);
    click(TIME_BUTTON);
    const int64_t week = state().week;

    auto* ls = load_screen();
    ASSERT_TRUE(ls);
    ASSERT_EQ(ls->cards.size(), 2u);
    const auto& newest = ls->cards[0];
    EXPECT_TRUE(newest.slot.autosave);
    EXPECT_EQ(newest.slot.career_slot, slot);
    std::vector<std::string> texts;
    for (const DrawnText& t : drawn()) texts.push_back(t.text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "AUTOSAVE"), texts.end());
    click(newest.load->rect.center());
    settle();
    ASSERT_TRUE(game_->state);
    EXPECT_EQ(state().week, week);
    EXPECT_EQ(game_->career_file.slot, slot);
    EXPECT_TRUE(unsaved_changes(*game_));  // the slot still holds the older save

    // The switch in the profile turns it off.
    set_autosave_enabled(false);
    click(SAVE_BUTTON);
    click(TIME_BUTTON);
    EXPECT_FALSE(fs::exists(autosave_path(slot)));
}

// A close request with unsaved changes opens the quit dialog; CANCEL plays on; with nothing
// unsaved, or on the title screen, the game quits at once.
TEST_F(CareerFileTest, ACloseWithUnsavedChangesAsks) {
    new_career_named("Close Racing");
    click(TIME_BUTTON);
    click(TIME_BUTTON);
    // The window manager's close arrives with SDL's quit: one request.
    game_->post_logical_event(Event::quit());
    game_->post_logical_event(Event::quit());
    frames();
    EXPECT_TRUE(game_->running);
    EXPECT_TRUE(quit_dialog_open());
    std::vector<std::string> texts;
    for (const DrawnText& t : drawn()) texts.push_back(t.text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "QUIT KESTAVO?"), texts.end());
    click({530, 525});  // CANCEL
    EXPECT_FALSE(career()->modal.is_open());
    const GameState before = state();
    click(TIME_BUTTON);
    EXPECT_FALSE(state() == before) << "the time button did nothing after CANCEL";
    EXPECT_TRUE(game_->running);
    const GameState played = state();

    // Asked again and answered SAVE & QUIT: saved, then gone.
    game_->post_logical_event(Event::quit());
    frames();
    ASSERT_TRUE(quit_dialog_open());
    click({640, 410});
    EXPECT_FALSE(game_->running);
    EXPECT_EQ(to_dict(*load_game(game_->career_file.slot)), to_dict(played));
    EXPECT_FALSE(unsaved_changes(*game_));

    // Nothing unsaved: no question.
    game_->running = true;
    game_->post_logical_event(Event::quit());
    frames();
    EXPECT_FALSE(game_->running);
    // On the title screen: no question either.
    game_->running = true;
    state().week += 1;
    game_->change_screen(std::make_unique<MainMenuScreen>(*game_, nullptr), true);
    frames();
    game_->post_logical_event(Event::quit());
    frames();
    EXPECT_FALSE(game_->running);
}

// A close that arrives during a fade is answered by the screen the fade leads to.
TEST_F(CareerFileTest, ACloseDuringAFadeWaitsForIt) {
    new_career_named("Fade Racing");
    click(MENU_BUTTON);
    click({640, 474});  // EXIT WITHOUT SAVING: fades to the title
    ASSERT_TRUE(game_->fader.busy());
    game_->post_logical_event(Event::quit());
    frames();
    EXPECT_TRUE(game_->running);
    settle();
    EXPECT_FALSE(game_->running);  // the title screen lets it go
}

// SCRAP, RELEASE, FIRE and SELL ask once, naming what is lost; CANCEL changes nothing.
TEST_F(CareerFileTest, DestroyingAsksFirst) {
    GameState st = career_with_everything();
    racing::hire_driver(st, 0);
    ASSERT_FALSE(st.exec_market.get("cfo", {}).empty());
    ASSERT_TRUE(staff::hire_exec(st, "cfo", st.exec_market.get("cfo", {}).front()).ok);
    motors::buy_factory(st, motors::FACTORY_ORDER.front());
    struct Case {
        const char* screen;
        const char* kind;
        const char* word;
        std::function<size_t(const GameState&)> count;
    } cases[] = {
        {"cars", "scrap", "SCRAP", [](const GameState& s) { return s.cars.size(); }},
        {"drivers", "release", "RELEASE", [](const GameState& s) { return s.drivers.size(); }},
        {"staff", "fire", "FIRE", [](const GameState& s) { return s.execs.size(); }},
        {"sales", "", "SELL",
         [](const GameState& s) { return static_cast<size_t>(s.motor_factories.size()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        *game_->state = st;
        open(c.screen);
        const size_t before = c.count(state());
        ASSERT_GT(before, 0u);
        Point at{};
        if (*c.kind) {
            at = first_area(c.kind);
        } else {
            for (const DrawnText& t : drawn())
                if (t.text == c.word) at = t.rect.center();
        }
        click(at);
        ASSERT_EQ(career()->modal.id(), "confirm");
        EXPECT_EQ(c.count(state()), before);
        click(kit::CONFIRM_CANCEL.center());
        EXPECT_EQ(c.count(state()), before);
        click(at);
        click(kit::CONFIRM_BUTTON.center());
        EXPECT_LT(c.count(state()), before);
    }
}

// A team name far too long for any picture (a doctored save) draws everywhere it shows, cut to
// its box, and the load screen still offers DELETE.
TEST_F(CareerFileTest, AHugeNameDrawsCut) {
    std::string name;
    for (int i = 0; i < 800; ++i) name += "\xEF\xBC\xB7";  // a wide W
    auto st = new_career(name, name, "Balanced", "silver", 2, "star");
    ASSERT_TRUE(st);
    save_game(*st, std::string("huge"));
    auto* ls = load_screen();
    ASSERT_TRUE(ls);
    ASSERT_EQ(ls->cards.size(), 1u);
    const std::string wide = "\xEF\xBC\xB7";
    for (const DrawnText& t : drawn())
        if (t.text.starts_with(wide)) {
            EXPECT_LE(t.rect.right(), ls->cards[0].load->rect.x);
        }
    ASSERT_TRUE(ls->cards[0].remove);
    click(ls->cards[0].load->rect.center());
    settle();
    ASSERT_TRUE(career());
    each_view_in_both_themes([&](const std::string& screen, const std::string& tab) {
        // The ticker scrolls its line through a clip of its own.
        for (const DrawnText& t : drawn())
            if (t.rect.y < TICKER_BAND.y && t.text.find(wide) != std::string::npos) {
                EXPECT_LE(t.rect.right(), SCREEN_W)
                    << screen << " " << tab << " " << t.rect.x << "," << t.rect.y;
            }
    });
}

// SETTINGS from the title and from a career's MENU: mouse and keys change the profile at once,
// Escape and BACK lead back where the player came from, and the choices take effect.
TEST_F(CareerFileTest, SettingsAreKeptAndTakeEffect) {
    game_->change_screen(std::make_unique<MainMenuScreen>(*game_, nullptr), true);
    frames();
    click(MainMenuScreen::SETTINGS_BUTTON.center());
    settle();
    auto* set = dynamic_cast<SettingsScreen*>(game_->current_screen());
    ASSERT_TRUE(set);
    click(SettingsScreen::choice_rect(0, 1).center());  // DARK
    EXPECT_TRUE(load_settings().dark);
    key(SDLK_DOWN);
    key(SDLK_DOWN);
    key(SDLK_DOWN);  // Autosave
    key(SDLK_RIGHT);
    EXPECT_FALSE(load_settings().autosave);
    EXPECT_FALSE(autosave_enabled());
    key(SDLK_SPACE);
    EXPECT_TRUE(load_settings().autosave);
    click(SettingsScreen::choice_rect(5, 1).center());  // no questions before destroying
    EXPECT_FALSE(load_settings().confirm);
    key(SDLK_ESCAPE);
    settle();
    EXPECT_TRUE(dynamic_cast<MainMenuScreen*>(game_->current_screen()));

    // From a career: MENU, SETTINGS, BACK to the same screen; with the questions off SCRAP acts
    // at once.
    GameState st = career_with_everything();
    *game_->state = st;
    open("cars");
    click(MENU_BUTTON);
    click({747, 525});  // SETTINGS
    settle();
    ASSERT_TRUE(dynamic_cast<SettingsScreen*>(game_->current_screen()));
    click({145, 752});  // BACK
    settle();
    ASSERT_TRUE(career());
    EXPECT_EQ(career()->screen_name(), "cars");
    const size_t cars = state().cars.size();
    ASSERT_GT(cars, 0u);
    click(first_area("scrap"));
    EXPECT_FALSE(career()->modal.is_open());
    EXPECT_EQ(state().cars.size(), cars - 1);
}

// With the update check turned off the title screen asks nothing of the network.
TEST_F(CareerFileTest, NoUpdateCheckWithoutConsent) {
    Settings s = load_settings();
    s.update_check = false;
    save_settings(s);
    UpdateCheck check("http://127.0.0.1:1/");
    game_->change_screen(std::make_unique<MainMenuScreen>(*game_, &check), true);
    frames(3);
    EXPECT_FALSE(check.started());
    s.update_check = true;
    save_settings(s);
    game_->change_screen(std::make_unique<MainMenuScreen>(*game_, &check), true);
    frames();
    EXPECT_TRUE(check.started());
}
