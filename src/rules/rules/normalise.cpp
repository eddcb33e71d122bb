#include "rules/normalise.h"

#include "base/check.h"

#include "rules/finite.h"
#include "rules/normalise_steps.h"
#include "rules/ventures.h"

namespace kestavo::economy {

void normalise(GameState& state) {
    // Old saves first, so the fill-ins below see today's shapes: property ids with their city,
    // contracts, the Durability Center, cost bases; edited values brought into range.
    racing::migrate(state);
    migrate_world(state);
    staff::migrate(state);
    motors::migrate(state);

    // A new career holds little more than its team: the league (rivals, driver market,
    // calendar, records, news) and the venture market, then the markets, fortunes and value
    // records, the departments and executive candidates, and the motors division. Each only
    // adds what is missing, in this order because the draws of the random generator follow it.
    racing::fill_in(state);
    if (state.venture_market.empty()) ventures::refresh_market(state);
    fill_world(state);
    staff::fill_in(state);
    motors::fill_in(state);
    // A doctored save's reals near the largest double would not survive a week's drift.
    keep_reals_finite(state);

    // What every screen and rule may take for granted from here on.
    KESTAVO_CHECK(!state.facilities.empty(), "a completed career has its campus");
    KESTAVO_CHECK(!state.ai_teams.empty(), "a completed career has its rivals");
    KESTAVO_CHECK(!state.calendar.empty(), "a completed career has its calendar");
}

}  // namespace kestavo::economy
