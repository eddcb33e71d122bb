/*
 * Checks a race weekend from the shape of its circuit to the step on to the season screen. Plain
 * tests cover the circuit builder and the lap and dot arithmetic; fixture tests open the weekend
 * on a prepared career and drive it with clicks and frames. START runs the race and stores its
 * result at once; the frames after it only replay that result line by line, moving the phase from
 * Ready through Running to Done, where CONTINUE leaves. Tests that compare races must therefore
 * seed the random numbers before START, and may edit the result only after it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "base/random.h"
#include "record/new_career.h"
#include "record/save.h"
#include "rules/cars.h"
#include "rules/drivers.h"
#include "rules/league.h"
#include "rules/ledger.h"
#include "rules/normalise.h"
#include "screens/game_fixture.h"
#include "screens/race_weekend.h"
#include "screens/registry.h"
#include "screens/season.h"
#include "screens/theme.h"
#include "shell/game.h"

using namespace kestavo;
using art::build_circuit;
using art::circuit_seed;
using art::CircuitRng;
using art::offset_loop;
using art::SAMPLES_PER_SEGMENT;

namespace {

// A career with two cars and two drivers whose first round is due.
GameState ready_career(uint64_t seed) {
    // Seeded before anything is built, so whatever the steps below draw repeats from run to run
    // and a test can rely on the career its seed gives.
    rng::seed(seed);
    auto st = *new_career("Vega Motorsport", "Ada", "Balanced", "bronze", 3, "shield");
    economy::normalise(st);
    racing::build_car(st);
    racing::build_car(st);
    racing::hire_driver(st, 0);
    racing::hire_driver(st, 0);
    // The week is set directly: the weeks before the first round are not played, so nothing else
    // in the career has moved on.
    st.week = st.calendar.front().week;
    return st;
}

class RaceWeekend : public kestavo::testing::GameFixture {
  protected:
    // Takes the career by value, so the caller's copy stays as it was and can open a second
    // weekend. The game owns the screen behind the returned pointer: the pointer is null if
    // another screen is on show, and dangles once a later call replaces the screen.
    RaceWeekendScreen* open_weekend(GameState st) {
        game_->state = std::make_shared<GameState>(std::move(st));
        game_->change_screen(std::make_unique<RaceWeekendScreen>(*game_), true);
        frames();
        return dynamic_cast<RaceWeekendScreen*>(game_->current_screen());
    }

    static constexpr Point START{640, 670};
    static constexpr Point SKIP{1165, 742};
    static constexpr Point CONTINUE{1000, 751};  // clear of SKIP, which it overlaps
};

TEST(Circuit, SameNameSameCircuitAndNamesDiffer) {
    std::set<std::vector<std::pair<double, double>>> seen;
    for (const char* name : racing::RACE_NAMES) {
        const auto a = build_circuit(name, TRACK_RECT);
        EXPECT_EQ(a, build_circuit(name, TRACK_RECT)) << name;
        // The loop holds SAMPLES_PER_SEGMENT points for each control point, so dividing gives the
        // number of controls; the remainder check below rules out a partly sampled segment.
        const size_t controls = a.size() / SAMPLES_PER_SEGMENT;
        EXPECT_EQ(a.size() % SAMPLES_PER_SEGMENT, 0u);
        EXPECT_GE(controls, 8u);
        EXPECT_LE(controls, 10u);
        // Pairs of coordinates have the ordering std::set needs, so a whole loop can serve as a
        // key.
        std::vector<std::pair<double, double>> key;
        for (const PointF& p : a) {
            key.emplace_back(p.x, p.y);
            // The loop plus its kerbs stays inside the panel.
            EXPECT_GT(p.x - 15, TRACK_RECT.x);
            EXPECT_LT(p.x + 15, TRACK_RECT.right());
            EXPECT_GT(p.y - 15, TRACK_RECT.y);
            EXPECT_LT(p.y + 15, TRACK_RECT.bottom());
        }
        seen.insert(key);
    }
    // The set drops equal loops, so the sizes match only if no two names share a circuit.
    EXPECT_EQ(seen.size(), racing::RACE_NAMES.size());
}

TEST(Circuit, SeedWeighsPositionsAndEmptyNameUsesSeven) {
    EXPECT_EQ(circuit_seed(""), 7u);
    // A single character of code 7 sums to 7 as well: the same circuit as the empty name.
    EXPECT_EQ(build_circuit("", TRACK_RECT), build_circuit(std::string(1, '\x07'), TRACK_RECT));
    // A plain sum of the codes would give 97 + 98 = 195 for both, so they differ only because
    // position counts.
    EXPECT_NE(circuit_seed("ab"), circuit_seed("ba"));
    // Code points, not bytes: "é" is one character.
    EXPECT_EQ(circuit_seed("\xC3\xA9"), 0xE9u);
}

TEST(Circuit, GeneratorDrawsAreInRange) {
    CircuitRng rng(circuit_seed("Kyoto Ring GP"));
    std::set<int64_t> counts;
    for (int i = 0; i < 2000; ++i) {
        const int64_t n = rng.randint(8, 10);
        counts.insert(n);
        // The two kinds of draw alternate on one generator, as neither may upset the range of the
        // other. The upper bound is exclusive here, while randint includes both of its ends.
        const double u = rng.uniform(-0.1, 0.1);
        EXPECT_GE(u, -0.1);
        EXPECT_LT(u, 0.1);
    }
    // Equality checks two things at once: nothing outside 8 to 10 came up, and both ends did.
    EXPECT_EQ(counts, (std::set<int64_t>{8, 9, 10}));
}

TEST(Circuit, OffsetLoopsLieAtTheHalfWidth) {
    const auto centre = build_circuit("Harbor City GP", TRACK_RECT);
    const auto outer = offset_loop(centre, 12), inner = offset_loop(centre, -12);
    for (size_t i = 0; i < centre.size(); ++i) {
        // Points are compared index by index, so offset_loop must keep the order of the centre
        // line's points. Only the distance is checked, not the side a loop lies on.
        EXPECT_NEAR(std::hypot(outer[i].x - centre[i].x, outer[i].y - centre[i].y), 12.0, 1e-9);
        EXPECT_NEAR(std::hypot(inner[i].x - centre[i].x, inner[i].y - centre[i].y), 12.0, 1e-9);
    }
}

TEST(Laps, TheLapsSpreadOverTheFeedAndTheLastLapComesWithTheLastLine) {
    const struct {
        size_t revealed, lines;
        int timer;
        int lap;
    } cases[] = {
        {1, 30, 0, 1},     {1, 30, 849, 2}, {15, 30, 0, 28},   {29, 30, 0, 56},
        {29, 30, 850, 57}, {30, 30, 0, 58}, {30, 30, 850, 58}, {2, 2, 0, 58},
        {1, 2, 850, 57},   {1, 1, 0, 58},   {0, 0, 0, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lap_number(c.revealed, c.lines, c.timer), c.lap)
            << c.revealed << "/" << c.lines << " +" << c.timer;
    // A hundred laps is well past the 58 the table ends on: the dots must keep moving however long
    // the replay lasts.
    const int64_t late = 100LL * LAP_MS;
    EXPECT_NE(dot_index(late, 0, 20, 260), dot_index(late + LAP_MS / 4, 0, 20, 260));
    // Cars follow the leader in classification order, a fixed gap apart.
    EXPECT_NE(dot_index(late, 0, 20, 260), dot_index(late, 1, 20, 260));
    // The result indexes a loop of 260 points, so it must wrap below 260 for each of the 20
    // places.
    for (size_t k = 0; k < 20; ++k) EXPECT_LT(dot_index(late + 123, k, 20, 260), 260u);
}

TEST_F(RaceWeekend, EntriesCountUsableCarsPairedWithDrivers) {
    const struct {
        std::vector<bool> usable;
        size_t drivers;
        size_t entries;
    } cases[] = {
        {{true, true}, 2, 2},
        // The first car written off: one entry, the first driver.
        {{false, true}, 2, 1},
        {{true, true}, 1, 1},
        {{true}, 3, 1},
        {{false, false}, 2, 0},
    };
    for (const auto& c : cases) {
        GameState st = ready_career(5);
        st.cars.resize(c.usable.size());
        // Wear of 100 takes a car out of the entries, while 10 leaves it usable.
        for (size_t i = 0; i < c.usable.size(); ++i) st.cars[i].wear = c.usable[i] ? 10.0 : 100.0;
        while (st.drivers.size() < c.drivers) st.drivers.push_back(racing::gen_driver());
        // The loop above has already filled a short list, so this only cuts a long one and never
        // adds blank drivers.
        st.drivers.resize(c.drivers);
        auto* w = open_weekend(st);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->entry_count(), c.entries);
        std::string names;
        // Names come from the front of the driver list, whichever car is usable: with the first
        // car written off, the first driver still races, in the second car.
        for (size_t i = 0; i < c.entries; ++i) names += (i ? ", " : "") + st.drivers[i].name;
        EXPECT_EQ(w->entries_line(), "Your entries (" + std::to_string(c.entries) + "): " + names);
    }
}

TEST_F(RaceWeekend, FeedShowsTheNewestElevenLines) {
    auto* w = open_weekend(ready_career(8));
    click(START);
    ASSERT_EQ(w->phase, RaceWeekendScreen::Phase::Running);
    // Invented lines make the expected text known. They can go in only after START, which creates
    // the result.
    w->result->events.clear();
    for (int i = 0; i < 15; ++i) w->result->events.push_back("line " + std::to_string(i));
    for (size_t revealed : {1u, 11u, 12u, 14u}) {
        w->revealed = revealed;
        const auto lines = w->feed_lines();
        ASSERT_EQ(lines.size(), std::min<size_t>(revealed, FEED_SHOWN));
        EXPECT_EQ(lines.back(), "line " + std::to_string(revealed - 1));
        EXPECT_EQ(lines.front(), "line " + std::to_string(revealed - lines.size()));
        frames();  // and it draws
    }
}

TEST_F(RaceWeekend, FeedRevealsALineEvery850msThenDone) {
    auto* w = open_weekend(ready_career(9));
    click(START);
    ASSERT_EQ(w->phase, RaceWeekendScreen::Phase::Running);
    EXPECT_EQ(w->revealed, 1u);
    const size_t lines = w->result->events.size();
    ASSERT_GT(lines, 3u);
    // The START frame and 52 more make 848 ms; the next one passes 850.
    frames(52);
    EXPECT_EQ(w->revealed, 1u);
    // The first of these frames reaches 864 ms and the second 880 ms, so one line is due and the
    // next is still far off.
    frames(2);
    EXPECT_EQ(w->revealed, 2u);
    // The cap ends the test with a failure, not a hang, if the feed stops advancing.
    for (int i = 0; i < 2000 && w->phase == RaceWeekendScreen::Phase::Running; ++i) frames();
    EXPECT_EQ(w->phase, RaceWeekendScreen::Phase::Done);
    EXPECT_EQ(w->revealed, lines);
}

TEST_F(RaceWeekend, TheLastLineShowsTheLastLapForOneStepBeforeTheClassification) {
    auto* w = open_weekend(ready_career(9));
    click(START);
    const size_t lines = w->result->events.size();
    for (int i = 0; i < 4000 && w->revealed < lines; ++i) frames();
    ASSERT_EQ(w->revealed, lines);
    // The chequered flag is on screen, with the lap counter at the flag.
    auto texts = drawn();
    EXPECT_EQ(w->phase, RaceWeekendScreen::Phase::Running);
    EXPECT_NE(find(texts, "LAP " + std::to_string(RACE_LAPS) + " / " + std::to_string(RACE_LAPS)),
              nullptr);
    EXPECT_NE(find(texts, w->result->events.back()), nullptr);
    // 850 / 16 is 53 in whole numbers, so this runs 51 frames, or 816 ms, leaving 34 ms for time
    // the feed has already counted. The four frames further down bring it to 880 ms, past the
    // step.
    frames(FEED_LINE_MS / 16 - 2);
    EXPECT_EQ(w->phase, RaceWeekendScreen::Phase::Running);
    frames(4);
    EXPECT_EQ(w->phase, RaceWeekendScreen::Phase::Done);
}

TEST_F(RaceWeekend, ARetiredPlayerCarShowsThePrizeTheHeaderCounts) {
    auto* w = open_weekend(ready_career(9));
    click(START);
    click(SKIP);
    ASSERT_EQ(w->phase, RaceWeekendScreen::Phase::Done);
    // Retire the player's second entry by hand, keeping its prize.
    auto& rows = w->result->classification;
    // Searching from the back finds the lower placed of the player's two cars.
    auto player =
        std::find_if(rows.rbegin(), rows.rend(), [](const auto& r) { return r.is_player; });
    ASSERT_NE(player, rows.rend());
    player->status = "DNF";
    // A fixed prize makes the text predictable whatever the race paid: 500000 shows as +$500K,
    // even beside DNF.
    player->prize = 500000;
    const auto texts = drawn();
    EXPECT_NE(find(texts, "DNF"), nullptr);
    EXPECT_NE(find(texts, "+$500K"), nullptr);
}

TEST_F(RaceWeekend, SkipDuringTheFirstLineGivesTheSameRace) {
    GameState base = ready_career(21);
    // Seeded after the career is built and again before the second race, so both STARTs begin from
    // the same career and the same random state.
    rng::seed(77);
    auto* a = open_weekend(base);
    click(START);
    click(SKIP);
    EXPECT_EQ(a->phase, RaceWeekendScreen::Phase::Done);
    EXPECT_EQ(a->revealed, a->result->events.size());
    // Kept as text because opening the second weekend replaces both this screen and the game's
    // state.
    const std::string skipped = race::to_json(*a->result).dump();
    const std::string skipped_state = save_file_text(*game_->state, "t");

    rng::seed(77);
    auto* b = open_weekend(base);
    click(START);
    for (int i = 0; i < 2000 && b->phase == RaceWeekendScreen::Phase::Running; ++i) frames();
    EXPECT_EQ(b->phase, RaceWeekendScreen::Phase::Done);
    EXPECT_EQ(race::to_json(*b->result).dump(), skipped);
    EXPECT_EQ(save_file_text(*game_->state, "t"), skipped_state);
}

TEST_F(RaceWeekend, EachPhaseListensOnlyToItsButton) {
    auto* w = open_weekend(ready_career(3));
    click(SKIP);
    click(CONTINUE);
    EXPECT_EQ(w->phase, RaceWeekendScreen::Phase::Ready);
    EXPECT_EQ(game_->state->race_index, 0);
    click(START);
    EXPECT_EQ(w->phase, RaceWeekendScreen::Phase::Running);
    click(START);
    // The point must lie outside SKIP: a click where the two buttons overlap would end the replay,
    // and the phase check below would fail.
    click(CONTINUE);
    EXPECT_EQ(game_->state->race_index, 1);  // run exactly once
    EXPECT_EQ(game_->current_screen(), w);
    EXPECT_EQ(w->phase, RaceWeekendScreen::Phase::Running);
}

TEST_F(RaceWeekend, TimeButtonOpensTheWeekendAndContinueLeadsToTheSeason) {
    game_->state = std::make_shared<GameState>(ready_career(4));
    game_->change_screen(make_screen("hq", *game_), true);
    frames();
    click({1169, 97});  // RACE WEEKEND  >>
    EXPECT_TRUE(game_->fader.busy());
    settle();
    auto* w = dynamic_cast<RaceWeekendScreen*>(game_->current_screen());
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->race);
    EXPECT_EQ(w->race->round, 1);
    EXPECT_EQ(w->circuit, build_circuit(w->race->name, TRACK_RECT));
    click(START);
    // The round counts as run from START on, while the replay is still showing.
    EXPECT_TRUE(game_->state->calendar.front().done);
    EXPECT_EQ(game_->state->race_history.size(), 1u);
    click(SKIP);
    frames();
    click(CONTINUE);
    settle();
    EXPECT_NE(dynamic_cast<SeasonScreen*>(game_->current_screen()), nullptr);
}

TEST_F(RaceWeekend, CareerWithoutACarRunsTheRoundWithoutTheWeekend) {
    GameState st = ready_career(6);
    st.cars.clear();
    const int64_t cash = st.team.cash;
    game_->state = std::make_shared<GameState>(st);
    game_->change_screen(make_screen("hq", *game_), true);
    frames();
    click({1169, 97});
    settle();
    EXPECT_EQ(dynamic_cast<RaceWeekendScreen*>(game_->current_screen()), nullptr);
    EXPECT_TRUE(game_->state->calendar.front().done);
    // A round run without a car neither costs nor earns the team anything.
    EXPECT_EQ(game_->state->team.cash, cash);
}

TEST_F(RaceWeekend, FinaleAndNoRaceDraw) {
    GameState st = ready_career(12);
    // Marks all rounds but the last. Writing i + 1 < size() avoids the wrap that size() - 1 would
    // give on an empty calendar.
    for (size_t i = 0; i + 1 < st.calendar.size(); ++i) st.calendar[i].done = true;
    st.week = st.calendar.back().week;
    auto* w = open_weekend(st);
    ASSERT_TRUE(w->race && w->race->is_gp);
    click(START);
    frames(5);
    w->seek(90LL * LAP_MS);
    frames();
    // The replay holds back the last line, and with it the last lap.
    EXPECT_EQ(w->revealed + 1, w->result->events.size());
    EXPECT_LT(lap_number(w->revealed, w->result->events.size(), w->timer), RACE_LAPS);
    EXPECT_EQ(w->phase, RaceWeekendScreen::Phase::Running);
    click(SKIP);
    frames();
    EXPECT_TRUE(racing::season_over(*game_->state));

    // Every round run: the screen names no race, and START leads straight to CONTINUE.
    auto* none = open_weekend(*game_->state);
    EXPECT_FALSE(none->race);
    click(START);
    EXPECT_EQ(none->phase, RaceWeekendScreen::Phase::Done);
    click(CONTINUE);
    settle();
    EXPECT_NE(dynamic_cast<SeasonScreen*>(game_->current_screen()), nullptr);
}

}  // namespace

// The map tells the feed's story: the pole sitter carries P1 as the lights go out, the winner
// by the last line, whoever else led between.
TEST_F(RaceWeekend, TheMapsLeaderIsTheFeedsLeader) {
    int lead_changes = 0;
    for (uint64_t seed : {9u, 21u, 33u, 45u}) {
        auto* w = open_weekend(ready_career(seed));
        click(START);
        ASSERT_EQ(w->phase, RaceWeekendScreen::Phase::Running);
        // Copied as strings, since the next turn of the loop replaces the screen that owns the
        // result.
        const std::string pole = w->result->grid.front().driver;
        const std::string winner = w->result->classification.front().driver;
        lead_changes += pole != winner;
        EXPECT_NE(find(drawn(), "P1 " + pole), nullptr) << seed;
        const size_t lines = w->result->events.size();
        for (int i = 0; i < 4000 && w->revealed < lines; ++i) frames();
        EXPECT_NE(find(drawn(), "P1 " + winner), nullptr) << seed;
    }
    // If the pole sitter won each race, a map that never changed its leader would pass the checks
    // above, so at least one seed must give another winner.
    EXPECT_GT(lead_changes, 0) << "no race here was won from behind";
}
