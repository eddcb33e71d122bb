// One press of the time button: which of its four outcomes the calendar and the team give,
// and the order of the week's steps and draws.

#include "base/random.h"
#include "record/new_career.h"
#include "record/news.h"
#include "rules/cars.h"
#include "rules/drivers.h"
#include "rules/league.h"
#include "rules/normalise.h"
#include "rules/play.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace kestavo {
namespace {

namespace fs = std::filesystem;
using economy::PressOutcome;
namespace pressed = economy::pressed;

class TimeButton : public ::testing::Test {
  protected:
    // The season rollover may write a cup to the profile: keep it out of the real save folder.
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("kestavo-time-button-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        ::setenv("KESTAVO_SAVE_DIR", dir_.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("KESTAVO_SAVE_DIR");
        fs::remove_all(dir_);
    }
    static GameState fresh(uint64_t seed) {
        rng::seed(seed);
        GameState s = *new_career("Apex Racing", "Ada", "Balanced", "bronze", 0, "shield");
        economy::normalise(s);
        return s;
    }
    fs::path dir_;
};

TEST_F(TimeButton, OutcomeFollowsTheCalendarAndTheTeam) {
    GameState s = fresh(11);
    ASSERT_FALSE(economy::player_ready(s));
    int seen[4] = {};
    // A whole season without car or driver, then its rollover.
    while (s.season == 1) {
        const bool over = racing::season_over(s), due = racing::race_due(s);
        const int64_t week = s.total_weeks;
        const PressOutcome p = economy::press_time(s);
        ++seen[p.index()];
        if (over) {
            const auto* season = std::get_if<pressed::Season>(&p);
            ASSERT_NE(season, nullptr);
            EXPECT_EQ(season->summary.player_pos, 10);  // raced no round
            EXPECT_EQ(s.season, 2);
        } else if (due) {
            const auto* raced = std::get_if<pressed::RaceWithoutPlayer>(&p);
            ASSERT_NE(raced, nullptr);
            ASSERT_TRUE(raced->result);
            EXPECT_FALSE(raced->result->player_raced);
            const CalendarRace& round =
                s.calendar.at(static_cast<std::size_t>(raced->race.round - 1));
            EXPECT_TRUE(round.done);
            EXPECT_EQ(round.winner, raced->result->classification.front().driver);
            EXPECT_EQ(s.total_weeks, week);  // a race never moves the week
        } else {
            ASSERT_TRUE(std::holds_alternative<pressed::Week>(p));
            EXPECT_EQ(s.total_weeks, week + 1);
        }
    }
    EXPECT_EQ(seen[1], 0);  // never due to the player without a car
    EXPECT_EQ(seen[2], 10);
    EXPECT_EQ(seen[3], 1);
    EXPECT_GT(seen[0], 20);

    // Ready: a due round opens the race weekend and changes nothing, not even the draws.
    ASSERT_TRUE(racing::build_car(s).ok);
    ASSERT_TRUE(racing::hire_driver(s, 0).ok);
    ASSERT_TRUE(economy::player_ready(s));
    while (!racing::race_due(s)) economy::press_time(s);
    const Json before = to_dict(s);
    rng::seed(3);
    EXPECT_TRUE(std::holds_alternative<pressed::RaceDue>(economy::press_time(s)));
    const double next_draw = rng::random();
    rng::seed(3);
    EXPECT_EQ(next_draw, rng::random());
    EXPECT_EQ(to_dict(s), before);

    // play races it with the player and moves on.
    const int64_t round = racing::next_race(s)->round;
    const economy::PlaySummary played = economy::play(s, 1);
    EXPECT_EQ(played.races, 1);
    EXPECT_TRUE(s.calendar.at(static_cast<std::size_t>(round - 1)).done);
    EXPECT_EQ(s.race_history.front().winner,
              s.calendar.at(static_cast<std::size_t>(round - 1)).winner);
}

// A week is the tick, then the driver market's churn, then a 0.4 chance of a wire headline.
TEST_F(TimeButton, WeekIsTickThenMarketThenMaybeAHeadline) {
    const GameState start = fresh(5);
    int headlines = 0;
    for (uint64_t seed = 1; seed <= 16; ++seed) {
        GameState by_hand = start, pressed_once = start;
        rng::seed(seed);
        const economy::WeeklyReport report = economy::advance_week(by_hand);
        racing::recycle_market(by_hand);
        if (rng::random() < 0.4) {
            push_news(by_hand, random_headline(by_hand.news.front()), NEWS_KEEP);
            ++headlines;
        }
        rng::seed(seed);
        const PressOutcome p = economy::press_time(pressed_once);
        ASSERT_TRUE(std::holds_alternative<pressed::Week>(p));
        EXPECT_EQ(std::get<pressed::Week>(p).report, report) << seed;
        EXPECT_EQ(to_dict(pressed_once), to_dict(by_hand)) << seed;
    }
    EXPECT_GT(headlines, 0);
    EXPECT_LT(headlines, 16);
}

// The wire never repeats the headline on top of the news: a pick equal to it gives way to the
// next different one, with no extra draw.
TEST_F(TimeButton, TheWireNeverRepeatsItselfInARow) {
    const std::vector<std::string>& pool = headline_pool();
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        rng::seed(seed);
        const std::string free_pick = random_headline();
        const double after_free = rng::random();
        rng::seed(seed);
        const std::string avoided = random_headline(free_pick);
        EXPECT_EQ(rng::random(), after_free) << "the avoidance drew again";
        EXPECT_NE(avoided, free_pick);
        EXPECT_NE(std::find(pool.begin(), pool.end(), avoided), pool.end());
    }
}

}  // namespace
}  // namespace kestavo
