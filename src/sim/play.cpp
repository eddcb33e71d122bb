/*
 * Turns each press into exactly one step, a season's end, a race or a week, with the same rules
 * for a single press and a counted run.
 */
#include "sim/play.h"

#include "career/news.h"
#include "core/random.h"
#include "sim/drivers.h"
#include "sim/league.h"
#include "sim/race.h"
#include "sim/season.h"
#include "sim/week.h"

namespace kestavo::economy {

namespace {

Press press(GameState& state, std::vector<std::string>* titles) {
    // The order matters: a finished season rolls over before a race is looked for, and no week
    // passes while a race is due.
    if (world::season_over(state)) {
        world::end_season(state);
        return Press::Season;
    }
    if (world::race_due(state)) {
        race::simulate(state);
        return Press::Race;
    }
    WeeklyReport r = advance_week(state);
    world::recycle_market(state);
    // press_time passes null, so only play() collects the titles.
    if (titles) titles->insert(titles->end(), r.achievements.begin(), r.achievements.end());
    if (rng::random() < 0.4) push_news(state, random_headline(), NEWS_KEEP);
    return Press::Week;
}

}  // namespace

Press press_time(GameState& state) { return press(state, nullptr); }

// Zero or negative `presses` leaves the state untouched.
PlaySummary play(GameState& state, int64_t presses) {
    PlaySummary out;
    for (int64_t i = 0; i < presses; ++i) {
        switch (press(state, &out.achievements)) {
            case Press::Week: ++out.weeks; break;
            case Press::Race: ++out.races; break;
            case Press::Season: ++out.seasons; break;
        }
    }
    return out;
}

}  // namespace kestavo::economy
