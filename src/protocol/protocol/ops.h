#pragma once
// Each module's kestavo-sim calls, added to a Registry by name. The rules know nothing of
// these bindings; register_all (protocol/registry.h) calls them in module order.

namespace kestavo {

class Registry;

// welcome_feed, random_headline, save_game, list_saves, gold_cups, add_gold_cup, money,
// money_short.
void register_career_ops(Registry& registry);
// Economy queries and operations (the money text as _fmt).
void register_economy_ops(Registry& registry);
// Venture queries and operations (ventures.ensure, ventures.advance, ...).
void register_ventures_ops(Registry& registry);
// Every motors operation and query as "motors.<name>".
void register_motors_ops(Registry& registry);

namespace racing {
// upgrade_facility, facility_upgrade_cost, signature_* operations and queries.
void register_facilities_ops(Registry& registry);
// Garage operations and car queries (cars by garage index).
void register_cars_ops(Registry& registry);
// Driver operations and queries (world.refresh_market, recycle_market, hire_driver ...).
void register_drivers_ops(Registry& registry);
// world.ensure, gen_ai_teams, blank_record, seed_records, season_year, build_calendar,
// next_race, race_due, season_over, team_pop, popularity_table, fans_count, TRAIT_EFFECTS.
void register_league_ops(Registry& registry);
// end_season, hof_score (a driver name or a record).
void register_season_ops(Registry& registry);
}  // namespace racing

namespace race {
// simulate (no arguments: the next round; or a calendar index), points_for, prize_for,
// apply_popularity, player_entrants.
void register_race_ops(Registry& registry);
}  // namespace race

namespace staff {
// staff.ensure, refresh_candidates, cycle_dept_tier, train_dept and every staff query.
void register_staff_ops(Registry& registry);
// capacity, can_hire, exec_accepts, set_headcount, hire_exec, fire_exec.
void register_hiring_ops(Registry& registry);
}  // namespace staff

namespace economy {
// finance_report, asset_class_values, net_worth, ensure_world.
void register_ledger_ops(Registry& registry);
// donate, donated_to, donor_list, rich_list.
void register_giving_ops(Registry& registry);
// Every listing operation (IPO, buyback, renames ...).
void register_listing_ops(Registry& registry);
// advance_week, play and the other wealth-economy registrations.
void register_week_ops(Registry& registry);
}  // namespace economy

namespace achievements {
// achievements.check and the table.
void register_achievements_ops(Registry& registry);
}  // namespace achievements

}  // namespace kestavo
