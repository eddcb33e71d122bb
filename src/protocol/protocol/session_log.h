#pragma once
// The session log: a career as it stood when the log began, then every player operation since,
// each a kestavo-sim request line with the answer it got. kestavo-sim's "replay" runs a log
// and stops at the first answer that differs, so a player's bug can be played again.

#include "record/json_io.h"
#include "record/models.h"
#include "rules/message.h"
#include "rules/play.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kestavo {

// More operations than this, or more bytes of them than the second (a race's answer is some
// 7 KB), and the log starts afresh from the career as it then stands: every autosave writes
// the whole log, so it must stay quick to write.
inline constexpr std::size_t SESSION_LOG_CAP = 20000;
inline constexpr std::size_t SESSION_LOG_BYTES = 4 << 20;

// The first line: {"op":"begin","state":{...},"rng":"..."}, the career and where the random
// sequence stands.
std::string begin_line(const GameState& state);
// {"op":"call","name":name,"args":args,"answer":answer}.
std::string call_line(std::string_view name, const Json& args, const Json& answer);
// What an operation's answer says to the player: its "message" (or "error"), and ok.
OpResult as_result(const Json& answer);

// The answer of "press_time": what the press did ("week", "race_due", "race_without_player",
// "season") and the toast it ends with (economy::press_message, read after the press).
Json press_answer(const economy::PressOutcome& outcome, const std::optional<Message>& toast);

}  // namespace kestavo
