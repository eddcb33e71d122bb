#pragma once
// The time button without screens. `press_time` is the one sequence behind the header's
// button: the career frame turns its outcome into toasts and screen changes, and `play`
// (kestavo-sim, tests, benchmarks) races a due round itself.

#include "record/models.h"
#include "rules/race.h"
#include "rules/season.h"
#include "rules/week.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kestavo::economy {

// The fill-in every entry into a career runs: the league, then the economy's world top-up.
// Both only add what is missing, so new careers and old saves end up alike.
void enter_career(GameState& state);

// What one press of the time button did.
namespace pressed {
// A week went by (the driver market churned; maybe a wire headline).
struct Week {
    WeeklyReport report;
};
// A round is due and the player can race it: nothing changed; the race weekend opens.
struct RaceDue {};
// A round was due without a usable car or a signed driver: it was run without the player.
struct RaceWithoutPlayer {
    CalendarRace race;
    std::optional<race::RaceResult> result;  // absent only when the league has nobody to race
};
// Every round was run: the season rolled over.
struct Season {
    racing::SeasonSummary summary;
};
}  // namespace pressed

using PressOutcome =
    std::variant<pressed::Week, pressed::RaceDue, pressed::RaceWithoutPlayer, pressed::Season>;

// The player can race: at least one usable car and at least one signed driver.
bool player_ready(const GameState& state);

// One press of the time button, by the calendar: END SEASON, RACE WEEKEND or ADVANCE WEEK.
PressOutcome press_time(GameState& state);

// The toast a press ends with, read from the career after the press; none when a race
// weekend opens instead. Every toast of the time button is composed here.
std::optional<Message> press_message(const GameState& state, const PressOutcome& outcome);

struct PlaySummary {
    int64_t weeks = 0;
    int64_t races = 0;
    int64_t seasons = 0;
    std::vector<std::string> achievements;  // titles earned on the way, in order
};

// `presses` presses of the time button; a due race the player can enter is raced directly.
PlaySummary play(GameState& state, int64_t presses);

}  // namespace kestavo::economy
