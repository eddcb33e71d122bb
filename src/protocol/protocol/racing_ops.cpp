// kestavo-sim calls of the league, the race and the season rollover.

#include "protocol/op_args.h"
#include "protocol/ops.h"
#include "protocol/registry.h"
#include "rules/league.h"
#include "rules/normalise.h"
#include "rules/race.h"
#include "rules/season.h"

namespace kestavo {

namespace {

// The keys are the ones named in the usage text of popularity_table below; a change to one has to
// be made in both places.
Json popularity_row_json(const racing::PopularityRow& r) {
    Json j = Json::object();
    j["name"] = r.name;
    j["pop"] = r.pop;
    j["is_player"] = r.is_player;
    return j;
}

}  // namespace

namespace racing {

// Each handler calls max_args before anything else, so a call it rejects has not touched the
// career yet. Handlers that change the career do so in place through the reference they get.
void register_league_ops(Registry& r) {
    r.add(
        "world.ensure",
        [](GameState& s, const Json& a) {
            max_args(a, 0);
            // The rule completes the career in place, so there is nothing to hand back and the
            // answer carries a null result.
            economy::normalise(s);
            return answer_result(nullptr);
        },
        "world.ensure() - an alias of normalise: completes the career as \"new\" and \"load\" do");
    r.add(
        "gen_ai_teams",
        [](GameState&, const Json& a) {
            max_args(a, 1);
            // The name is optional, so has_arg is asked before arg_str reads it; an absent name
            // reaches the rule as an empty string.
            std::string name = has_arg(a, 0) ? arg_str(a, 0, "player_name") : std::string();
            Json out = Json::array();
            // The records go into the answer only; the career parameter has no name because this
            // handler does not use it.
            for (const auto& t : gen_ai_teams(name)) out.push_back(t);
            return answer_result(out);
        },
        "gen_ai_teams(player_name?) -> nine AI team records (the state is not changed)");
    r.add(
        "blank_record",
        [](GameState&, const Json& a) {
            max_args(a, 1);
            return answer_result(blank_record(arg_str(a, 0, "name")));
        },
        "blank_record(name)");
    r.add(
        "seed_records",
        [](GameState& s, const Json& a) {
            max_args(a, 0);
            seed_records(s);
            return answer_result(nullptr);
        },
        "seed_records()");
    r.add(
        "season_year",
        [](GameState& s, const Json& a) {
            max_args(a, 0);
            return answer_result(season_year(s));
        },
        "season_year()");
    r.add(
        "build_calendar",
        [](GameState& s, const Json& a) {
            max_args(a, 0);
            build_calendar(s);
            return answer_result(nullptr);
        },
        "build_calendar()");
    r.add(
        "next_race",
        [](GameState& s, const Json& a) {
            max_args(a, 0);
            // The cast passes the career as const, so this query holds only a read-only pointer to
            // the race.
            const CalendarRace* race = next_race(static_cast<const GameState&>(s));
            // No next race is a normal answer here, ok true with a null result, not a refusal.
            // Otherwise the entry is converted into the answer, so the pointer is not needed after
            // the call.
            return answer_result(race ? Json(*race) : Json(nullptr));
        },
        "next_race() -> calendar entry or null");
    r.add(
        "race_due",
        [](GameState& s, const Json& a) {
            max_args(a, 0);
            return answer_result(race_due(s));
        },
        "race_due()");
    r.add(
        "season_over",
        [](GameState& s, const Json& a) {
            max_args(a, 0);
            return answer_result(season_over(s));
        },
        "season_over()");
    r.add(
        "team_pop",
        [](GameState& s, const Json& a) {
            max_args(a, 1);
            return answer_result(team_pop(s, arg_str(a, 0, "name")));
        },
        "team_pop(name)");
    r.add(
        "popularity_table",
        [](GameState& s, const Json& a) {
            max_args(a, 0);
            Json out = Json::array();
            // Rows are appended in the order the rule returns them; the ranking is made there and
            // this loop must keep it.
            for (const auto& row : popularity_table(s)) out.push_back(popularity_row_json(row));
            return answer_result(out);
        },
        "popularity_table() -> [{name, pop, is_player}], most popular first");
    r.add(
        "fans_count",
        [](GameState&, const Json& a) {
            max_args(a, 1);
            // The reader is given the range 0 to 100, slightly wider than the 1 to 99 in which
            // popularity is kept.
            return answer_result(fans_count(arg_real(a, 0, "pop", POPULARITY)));
        },
        "fans_count(pop)");
    r.add(
        "TRAIT_EFFECTS",
        [](GameState&, const Json& a) {
            max_args(a, 0);
            Json out = Json::object();
            // The list becomes an object keyed by trait, so if two entries shared a trait, only
            // the later text would remain.
            for (const auto& t : TRAIT_EFFECTS) out[t.trait] = t.text;
            return answer_result(out);
        },
        "TRAIT_EFFECTS() -> {trait: text}");
}

void register_season_ops(Registry& r) {
    r.add(
        "end_season",
        [](GameState& s, const Json& a) {
            max_args(a, 0);
            auto summary = end_season(s);
            // An empty summary means the rule did not close the season. It is answered as a
            // refusal with a message, which a caller can tell from a result by the ok field.
            if (!summary) return answer_op(false, "The season is not over yet");
            return answer_result(to_json(*summary));
        },
        "end_season() -> season summary");
    r.add(
        "hof_score",
        [](GameState& s, const Json& a) {
            max_args(a, 1);
            const Json& v = arg(a, 0, "record");
            // An object is scored as a record in its own right, without a look at the career.
            // Anything else is read as a driver's name.
            if (v.is_object()) {
                DriverRecord rec;
                // A failed conversion is rethrown as ArgError so that the answer says which
                // argument was at fault, counted from one. Without this the caller would see only
                // the bare conversion message.
                try {
                    from_json(v, rec);
                } catch (const std::exception& e) {
                    throw ArgError(std::string("argument 1 (record) is not a career record: ") +
                                   e.what());
                }
                return answer_result(hof_score(rec));
            }
            std::string name = arg_str(a, 0, "record");
            // Looking the name up with find means an unknown driver is refused and no record is
            // added to the career by asking.
            auto it = s.driver_records.find(name);
            if (it == s.driver_records.end()) return answer_op(false, "No such driver record");
            return answer_result(hof_score(it->second));
        },
        "hof_score(driver name | career record)");
}

}  // namespace racing

namespace race {

void register_race_ops(Registry& r) {
    r.add(
        "simulate",
        [](GameState& s, const Json& a) {
            max_args(a, 1);
            std::optional<RaceResult> result;
            if (has_arg(a, 0)) {
                // The calendar's size is the bound given to arg_index, and the result indexes the
                // calendar directly below, so the two must stay in step.
                std::size_t i = arg_index(a, 0, "race", s.calendar.size());
                // An index may name a round out of calendar order. This check turns away only a
                // round already done; the others are passed on to the rule.
                if (s.calendar[i].done) return answer_op(false, "That round has already been run");
                result = simulate(s, s.calendar[i]);
            } else {
                // Asked before simulating so that a finished season gets its own message; an empty
                // result from the rule itself ends in the general refusal below.
                if (!racing::next_race(s))
                    return answer_op(false, "No race left to run \u2014 the season is over");
                result = simulate(s);
            }
            if (!result) return answer_op(false, "No race can be run");
            return answer_result(to_json(*result));
        },
        "simulate(race index?) -> race result; without an index the next round");
    r.add(
        "player_entrants",
        [](GameState& s, const Json& a) {
            max_args(a, 0);
            Json out = Json::array();
            // The entrants are converted one by one, in the order the rule lists them.
            for (const auto& e : player_entrants(s)) out.push_back(to_json(e));
            return answer_result(out);
        },
        "player_entrants() -> the player's entrants for the next race");
}

}  // namespace race

}  // namespace kestavo
