/*
 * Turns donations and the two ranking tables into named calls. A donation goes to the rule
 * function and comes back as an outcome, while the tables are rebuilt from the career on each call
 * and copied row by row into JSON.
 */
#include "protocol/op_args.h"
#include "protocol/ops.h"
#include "rules/giving.h"

namespace kestavo::economy {

void register_giving_ops(Registry& r) {
    r.add(
        "donate",
        [](GameState& s, const Json& a) {
            max_args(a, 3);
            return answer(donate(s, arg_str(a, 0, "kind"), arg_str(a, 1, "key"),
                                 arg_real(a, 2, "amount", MONEY_REAL)));
        },
        "donate(kind, key, amount) - kind \"uni\" or a charity kind");
    r.add(
        "donated_to",
        [](GameState& s, const Json& a) {
            max_args(a, 2);
            return answer_result(donated_to(s, arg_str(a, 0, "kind"), arg_str(a, 1, "key")));
        },
        "donated_to(kind, key)");
    r.add(
        "donor_list",
        [](GameState& s, const Json& a) {
            max_args(a, 0);
            // Created as an array up front, so a list without donors answers [] and not null.
            Json out = Json::array();
            for (const DonorRow& d : donor_list(s))
                out.push_back({{"name", d.name},
                               {"note", d.note},
                               {"given", d.given},
                               {"is_player", d.is_player}});
            return answer_result(out);
        },
        "donor_list()");
    r.add(
        "rich_list",
        [](GameState& s, const Json& a) {
            max_args(a, 0);
            Json out = Json::array();
            // Rows keep the order in which rich_list returns them, and is_player marks the
            // player's own row, so a reader needn't match names.
            for (const RichRow& row : rich_list(s))
                out.push_back({{"name", row.name},
                               {"company", row.company},
                               {"worth", row.worth},
                               {"is_player", row.is_player},
                               {"note", row.note}});
            return answer_result(out);
        },
        "rich_list()");
}

}  // namespace kestavo::economy
