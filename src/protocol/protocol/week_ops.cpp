/*
 * Registers the operations that move a career through time: a single week, a run of button
 * presses, or one press as the header's button makes it. Each handler changes the career it is
 * given and then answers with a report of what happened.
 */
#include "protocol/op_args.h"
#include "protocol/ops.h"
#include "protocol/session_log.h"
#include "rules/ledger.h"
#include "rules/play.h"
#include "rules/week.h"

namespace kestavo::economy {

void register_week_ops(Registry& r) {
    r.add(
        "advance_week",
        [](GameState& s, const Json& a) {
            max_args(a, 0);
            return answer_result(to_json(advance_week(s)));
        },
        "advance_week() - one non-race week; answers the weekly report");
    r.add(
        "play",
        [](GameState& s, const Json& a) {
            max_args(a, 1);
            constexpr IntRange PRESSES{0, 1'000'000};
            // With no argument this is one press; a given count is read with the range 0 to
            // 1,000,000.
            int64_t presses = has_arg(a, 0) ? arg_int(a, 0, "weeks", PRESSES) : 1;
            PlaySummary p = play(s, presses);
            Json out = Json::object();
            out["weeks"] = p.weeks;
            out["races"] = p.races;
            out["seasons"] = p.seasons;
            out["achievements"] = p.achievements;
            // Read after play returns, so these values show the career where the last press left
            // it.
            out["season"] = s.season;
            out["week"] = s.week;
            out["cash"] = s.team.cash;
            out["net_worth"] = net_worth(s);
            return answer_result(out);
        },
        "play(weeks) - presses the time button; a due race is raced, a finished season rolled "
        "over");
    r.add(
        "press_time",
        [](GameState& s, const Json& a) {
            max_args(a, 0);
            // A statement of its own, so the press has changed the career before press_message
            // reads it.
            const PressOutcome pressed = press_time(s);
            return press_answer(pressed, press_message(s, pressed));
        },
        "press_time() - one press of the time button as the header's button makes it (a due "
        "race only opens its weekend: \"simulate\" races it); answers the outcome and toast");
}

}  // namespace kestavo::economy
