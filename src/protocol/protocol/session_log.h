#pragma once
// The session log: a career as it stood when the log began, then every player operation since,
// each a kestavo-sim request line with the answer it got. kestavo-sim's "replay" runs a log
// and stops at the first answer that differs, so a player's bug can be played again.

#include "record/json_io.h"
#include "record/models.h"
#include "rules/message.h"
#include "rules/play.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace kestavo {

// More operations than this and the log starts afresh from the career as it then stands.
inline constexpr std::size_t SESSION_LOG_CAP = 20000;

// The first line: {"op":"begin","state":{...},"rng":"..."}, the career and where the random
// sequence stands.
std::string begin_line(const GameState& state);
// {"op":"call","name":name,"args":args,"answer":answer}.
std::string call_line(std::string_view name, const Json& args, const Json& answer);
// What an operation's answer says to the player: its "message" (or "error"), and ok.
OpResult as_result(const Json& answer);

// The answer of "press_time": what the press did ("week", "race_due", "race_without_player",
// "season") and the toast it ends with, read from the career after the press.
Json press_answer(const GameState& state, const economy::PressOutcome& outcome);

}  // namespace kestavo
