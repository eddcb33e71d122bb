/*
 * Decides what one press of the time button does, and repeats presses for unattended play.
 * press_time looks for a finished season first, then for a due race, and runs an ordinary week
 * only when neither holds; play loops over it and counts the outcomes.
 */
#include "sim/play.h"

#include "career/news.h"
#include "core/random.h"
#include "sim/cars.h"
#include "sim/drivers.h"
#include "sim/league.h"
#include "sim/ledger.h"

#include <algorithm>

namespace kestavo::economy {

bool player_ready(const GameState& state) {
    const bool has_car = std::any_of(state.cars.begin(), state.cars.end(),
                                     [](const Car& c) { return world::car_usable(c); });
    return has_car && !state.drivers.empty();
}

PressOutcome press_time(GameState& state) {
    if (world::season_over(state)) return pressed::Season{world::end_season(state).value()};
    if (world::race_due(state)) {
        // Nothing is run here: the caller has to run the race, or the next press finds it still
        // due.
        if (player_ready(state)) return pressed::RaceDue{};
        // The round is run all the same, without the player.
        pressed::RaceWithoutPlayer out{*world::next_race(state), std::nullopt};
        out.result = race::simulate(state, out.race);
        return out;
    }
    pressed::Week out{advance_week(state)};
    world::recycle_market(state);
    if (rng::random() < 0.4) push_news(state, random_headline(), NEWS_KEEP);
    return out;
}

PlaySummary play(GameState& state, int64_t presses) {
    PlaySummary out;
    for (int64_t i = 0; i < presses; ++i) {
        PressOutcome p = press_time(state);
        if (auto* week = std::get_if<pressed::Week>(&p)) {
            ++out.weeks;
            const auto& titles = week->report.achievements;
            out.achievements.insert(out.achievements.end(), titles.begin(), titles.end());
        } else if (std::holds_alternative<pressed::Season>(p)) {
            ++out.seasons;
        } else {
            // RaceDue leaves the race to the caller, while RaceWithoutPlayer has already been
            // through race::simulate in press_time.
            if (std::holds_alternative<pressed::RaceDue>(p)) race::simulate(state);
            ++out.races;
        }
    }
    return out;
}

}  // namespace kestavo::economy
