// kestavo-sim calls of the career record: news, save slots, the profile and money texts.

#include "base/money_text.h"
#include "protocol/op_args.h"
#include "protocol/ops.h"
#include "protocol/registry.h"
#include "record/news.h"
#include "record/save.h"

namespace kestavo {

namespace {

// Copies the summary field by field, so a field added to SlotSummary stays out of the list_saves
// answer until it gets a line here.
Json summary_json(const SlotSummary& s) {
    Json j = Json::object();
    j["slot"] = s.slot;
    j["team_name"] = s.team_name;
    j["manager_name"] = s.manager_name;
    j["season"] = s.season;
    j["cash"] = s.cash;
    j["saved_at"] = s.saved_at;
    j["mtime"] = s.mtime;
    return j;
}

}  // namespace

// Adds a name, a handler and a usage line per call. The handlers capture nothing and check the
// argument count before doing any work, so a surplus argument is refused before a save is written
// or a cup added.
void register_career_ops(Registry& r) {
    r.add(
        "welcome_feed",
        [](GameState&, const Json& a) {
            max_args(a, 2);
            // Both names are required and must be text; null is refused, but an empty string
            // passes this check.
            std::string team = arg_str(a, 0, "team_name");
            std::string manager = arg_str(a, 1, "manager_name");
            Json feed = Json::array();
            for (auto& line : welcome_feed(team, manager)) feed.push_back(line);
            return answer_result(feed);
        },
        "welcome_feed(team_name, manager_name)");
    r.add(
        "random_headline",
        [](GameState&, const Json& a) {
            max_args(a, 0);
            return answer_result(random_headline());
        },
        "random_headline()");
    r.add(
        "save_game",
        [](GameState& s, const Json& a) {
            max_args(a, 1);
            std::optional<std::string> slot;
            // Left out or null, the slot stays nullopt and save_game settles the name, which is
            // why the answer reports the slot used. A value that is neither null nor text is an
            // error, not a missing name.
            if (has_arg(a, 0)) slot = arg_str(a, 0, "slot_name");
            return answer_result(save_game(s, slot));
        },
        "save_game(slot_name?) -> slot used, in the save folder (KESTAVO_SAVE_DIR)");
    r.add(
        "list_saves",
        [](GameState&, const Json& a) {
            max_args(a, 0);
            Json out = Json::array();
            for (const auto& s : list_saves()) out.push_back(summary_json(s));
            return answer_result(out);
        },
        "list_saves()");
    r.add(
        "gold_cups",
        [](GameState&, const Json& a) {
            max_args(a, 0);
            // The career is not passed on, here or in add_gold_cup, so the handler's state
            // parameter stays unnamed.
            return answer_result(gold_cups());
        },
        "gold_cups()");
    r.add(
        "add_gold_cup",
        [](GameState&, const Json& a) {
            max_args(a, 0);
            return answer_result(add_gold_cup());
        },
        "add_gold_cup()");
    r.add(
        "money",
        [](GameState&, const Json& a) {
            max_args(a, 1);
            const Json& v = arg(a, 0, "amount");
            // Integers keep their own path so that large amounts are not rounded through a double:
            // 9007199254740993 stays exact. 1000.0 is a float in JSON and takes the real path,
            // while a text amount falls to arg_int and is refused as not a whole number.
            if (v.is_number_float())
                return answer_result(money(arg_real(a, 0, "amount", ANY_DOLLARS_REAL)));
            return answer_result(money(arg_int(a, 0, "amount", ANY_DOLLARS)));
        },
        "money(amount)");
    r.add(
        "money_short",
        [](GameState&, const Json& a) {
            max_args(a, 1);
            // Whole amounts are read as reals too, so 1500000 and 1500000.0 reach money_short as
            // the same value.
            return answer_result(money_short(arg_real(a, 0, "amount", ANY_DOLLARS_REAL)));
        },
        "money_short(amount)");
}

}  // namespace kestavo
