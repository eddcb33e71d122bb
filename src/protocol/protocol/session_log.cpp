/*
 * Writes the lines of a log that op_replay can run, and turns answers into the types callers use
 * and back. The line from begin_line must come first, since replay refuses a log that starts
 * otherwise.
 */
#include "protocol/session_log.h"

#include "base/random.h"
#include "protocol/registry.h"

#include <type_traits>
#include <variant>

namespace kestavo {

std::string begin_line(const GameState& state) {
    Json line = Json::object();
    line["op"] = "begin";
    line["state"] = to_dict(state);
    line["rng"] = rng::state();
    return dump_json_line(line);
}

std::string call_line(std::string_view name, const Json& args, const Json& answer) {
    Json line = Json::object();
    line["op"] = "call";
    line["name"] = std::string(name);
    line["args"] = args;
    // Replay removes this key from the request and compares it with the new answer.
    line["answer"] = answer;
    return dump_json_line(line);
}

OpResult as_result(const Json& answer) {
    const bool ok = answer.is_object() && answer.value("ok", false);
    std::string text;
    if (answer.is_object()) {
        // "message" is tried before "error"; with neither as text, the result's text stays empty.
        for (const char* key : {"message", "error"})
            if (auto it = answer.find(key); it != answer.end() && it->is_string()) {
                text = it->get<std::string>();
                break;
            }
    }
    return {ok, std::move(text)};
}

Json press_answer(const economy::PressOutcome& outcome, const std::optional<Message>& toast) {
    Json out = Json::object();
    out["outcome"] = std::visit(
        [](const auto& o) -> const char* {
            using T = std::decay_t<decltype(o)>;
            // Whatever none of these tests matches is reported as "season", so a new outcome needs
            // its own test.
            if constexpr (std::is_same_v<T, economy::pressed::Week>) return "week";
            if constexpr (std::is_same_v<T, economy::pressed::RaceDue>) return "race_due";
            if constexpr (std::is_same_v<T, economy::pressed::RaceWithoutPlayer>)
                return "race_without_player";
            return "season";
        },
        outcome);
    // Without a toast the message is null, not an empty text.
    out["message"] = toast ? Json(toast->text) : Json();
    return answer_result(std::move(out));
}

}  // namespace kestavo
