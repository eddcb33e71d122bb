#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "base/random.h"
#include "record/new_career.h"
#include "rules/cars.h"
#include "rules/drivers.h"
#include "rules/league.h"
#include "rules/ledger.h"
#include "rules/normalise.h"
#include "rules/play.h"
#include "rules/race.h"
#include "rules/season.h"
#include "screens/game_fixture.h"
#include "screens/season.h"
#include "screens/theme.h"
#include "shell/game.h"

using namespace kestavo;

namespace {

GameState fresh_career() {
    rng::seed(31);
    auto st = *new_career("Vega Motorsport", "Ada", "Balanced", "bronze", 3, "shield");
    economy::normalise(st);
    racing::build_car(st);
    racing::hire_driver(st, 0);
    return st;
}

// A career `seasons` seasons in, stopped with round 5 of the next one due.
GameState played_career(int64_t seasons) {
    GameState st = fresh_career();
    while (st.season <= seasons || st.race_index < 4 || !racing::race_due(st)) economy::play(st, 1);
    return st;
}

class Season : public kestavo::testing::GameFixture {
  protected:
    void wheel(int notches) {
        game_->post_logical_event(Event::wheel(notches));
        edited();  // the test changed the career or the screen behind the loop's back
        frames();
    }
    SeasonScreen* open(GameState st) {
        game_->state = std::make_shared<GameState>(std::move(st));
        game_->change_screen(std::make_unique<SeasonScreen>(*game_), true);
        edited();  // the test changed the career or the screen behind the loop's back
        frames();
        return dynamic_cast<SeasonScreen*>(game_->current_screen());
    }
    void show_view(SeasonScreen* s, int view) {
        click(s->hits.of_kind("view").at(static_cast<size_t>(view)).rect.center());
        edited();  // the test changed the career or the screen behind the loop's back
        frames();
        ASSERT_EQ(s->view, view);
    }
};

TEST_F(Season, BeforeTheFirstRaceTablesAndArchiveAreEmpty) {
    auto* s = open(fresh_career());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->notice, "No points scored yet \xE2\x80\x94 go racing!");
    click(s->hits.of_kind("table").at(1).rect.center());
    edited();  // the test changed the career or the screen behind the loop's back
    frames();
    EXPECT_EQ(s->table, "teams");
    EXPECT_EQ(s->notice, "No points scored yet \xE2\x80\x94 go racing!");
    show_view(s, 1);
    EXPECT_EQ(s->notice, "No races run yet.");
    EXPECT_TRUE(s->hits.of_kind("race").empty());
    for (int v : {2, 3}) {
        show_view(s, v);
        EXPECT_TRUE(s->notice.empty());
    }
}

TEST_F(Season, NewCareerHallOfFameListsTheLegendsInOrder) {
    const GameState st = fresh_career();
    const auto ranking = hall_of_fame(st);
    const char* legends[] = {"Enzo Castellani",        "Viktor Ragnarsson", "Hiro Tanaka",
                             "S\u00e9bastien Laurent", "Dominic Vale",      "Rafael Moreno"};
    ASSERT_GE(ranking.size(), 6u);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(ranking[i]->name, legends[i]);
    auto* s = open(st);
    show_view(s, 3);  // and the view draws
}

TEST_F(Season, RankingsAreStableOnTies) {
    GameState st = fresh_career();
    st.driver_records.clear();
    for (const char* name : {"A", "B", "C", "D"})
        st.driver_records[name] = racing::blank_record(name);
    st.driver_records["C"].wins = 2;       // 50 points of Hall of Fame score, ranked on wins too
    st.driver_records["B"].points = 1000;  // 50 points as well, but fewer wins
    const auto order = [](const std::vector<const DriverRecord*>& v) {
        std::string out;
        for (const auto* r : v) out += r->name;
        return out;
    };
    EXPECT_EQ(order(records_ranking(st)), "CBAD");
    EXPECT_EQ(order(hall_of_fame(st)), "BCAD");
}

TEST_F(Season, AfterARolloverTheNewSeasonIsEmptyButHistoryStays) {
    GameState st = played_career(1);
    while (!racing::season_over(st)) economy::play(st, 1);
    const size_t history = st.race_history.size();
    const size_t records = st.driver_records.size();
    economy::play(st, 1);  // END SEASON
    ASSERT_EQ(st.season, 3);
    auto* s = open(st);
    EXPECT_EQ(game_->state->calendar.size(), 10u);
    for (const auto& race : game_->state->calendar) EXPECT_FALSE(race.done);
    EXPECT_EQ(s->notice, "No points scored yet \xE2\x80\x94 go racing!");
    show_view(s, 1);
    EXPECT_TRUE(s->notice.empty());
    EXPECT_FALSE(s->hits.of_kind("race").empty());
    EXPECT_EQ(game_->state->race_history.size(), history);
    EXPECT_EQ(records_ranking(*game_->state).size(), records);
}

TEST_F(Season, SwitchingViewsResetsTheScrollAndListsClampIt) {
    auto* s = open(played_career(2));
    // Each view's list is longer than its area: the drivers' table, the archive, records, Hall of
    // Fame.
    for (int v : {0, 1, 2, 3}) {
        show_view(s, v);
        EXPECT_EQ(s->list.offset, 0) << v;
        wheel(-3);
        EXPECT_EQ(s->list.offset, 3 * SeasonScreen::SCROLL_STEP) << v;
        s->list.offset = 1000000;
        edited();  // the test changed the career or the screen behind the loop's back
        frames();
        const int bottom = s->list.offset;
        EXPECT_GT(bottom, 0) << v;
        EXPECT_LT(bottom, 1000000) << v;
        wheel(1);  // up: towards the top
        EXPECT_EQ(s->list.offset, bottom - SeasonScreen::SCROLL_STEP) << v;
    }
    // Ten constructors fit their table: nothing to scroll.
    show_view(s, 0);
    click(s->hits.of_kind("table").at(1).rect.center());
    wheel(-3);
    EXPECT_EQ(s->list.offset, 0);
}

TEST_F(Season, ArchiveSelectionKeepsItsPlaceWhenARaceIsAdded) {
    auto* s = open(played_career(1));
    show_view(s, 1);
    ASSERT_GT(s->hits.of_kind("race").size(), 3u);
    click(s->hits.of_kind("race").at(2).rect.center());
    edited();  // the test changed the career or the screen behind the loop's back
    frames();
    ASSERT_EQ(s->selected, 2u);
    const RaceHistoryEntry newer = game_->state->race_history.at(1);
    ASSERT_TRUE(race::simulate(*game_->state));
    edited();  // the test changed the career or the screen behind the loop's back
    frames();
    EXPECT_EQ(s->selected, 2u);
    const RaceHistoryEntry& shown = game_->state->race_history.at(s->selected);
    EXPECT_EQ(shown, newer);

    // A selection past the end of a shorter archive falls back to its last race.
    s->selected = 1000;
    edited();  // the test changed the career or the screen behind the loop's back
    frames();
    EXPECT_EQ(s->selected, game_->state->race_history.size() - 1);
}

}  // namespace
