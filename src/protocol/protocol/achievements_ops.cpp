// kestavo-sim calls of the achievements.

#include "protocol/op_args.h"
#include "protocol/ops.h"
#include "rules/achievements.h"

namespace kestavo::achievements {

// Both calls take no arguments and send their value through answer_result. The check call works on
// the live game, while the table call leaves its state parameter unnamed because it reads just the
// fixed ACHIEVEMENTS list.
void register_achievements_ops(Registry& r) {
    r.add(
        "achievements.check",
        [](GameState& s, const Json& a) {
            max_args(a, 0);
            return answer_result(check(s));
        },
        "achievements.check() - records and returns the titles newly earned");
    r.add(
        "achievements.table",
        [](GameState&, const Json& a) {
            max_args(a, 0);
            // Starting from an explicit array keeps the answer [] instead of null if the list has
            // no rows.
            Json out = Json::array();
            for (const Achievement& x : ACHIEVEMENTS)
                out.push_back({{"id", x.id}, {"title", x.title}, {"description", x.description}});
            return answer_result(out);
        },
        "achievements.table() - id, title and description of every achievement");
}

}  // namespace kestavo::achievements
