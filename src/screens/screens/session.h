#pragma once
// The career in play and its save slot: putting a career in play, SAVE, the autosave after each
// press of the time button, and whether closing the window now would lose anything.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "record/json_io.h"
#include "record/models.h"
#include "rules/message.h"
#include "shell/game.h"

namespace kestavo {

// Where a career comes from: its slot (empty for a new career, which takes a free one) and
// whether the career is exactly what that slot holds.
struct CareerOrigin {
    std::string slot;
    bool saved = false;
    // The _meta of the save it was read from: the random sequence carries on from there.
    Json meta = Json::object();
};

// The session log of the career in play: the career as the log began, then every player
// operation since as kestavo-sim request lines with their answers (kestavo-sim --replay runs
// it). Written beside the slot with every save and autosave.
struct SessionLog {
    std::string begin;
    std::vector<std::string> calls;
    std::size_t call_bytes = 0;
    // The whole file: the begin line, then one line a call.
    std::string text() const;
};

// The session log starts afresh from the career in play as it stands now (a career coming into
// play and SAVE do this; so does a tool or test that sets a career up by hand).
void start_session_log(Game& game);

// A player operation on the career in play, by its name in the rules' table (the one
// kestavo-sim calls, so the log replays exactly what was done): run, logged, and answered as
// the sentence a toast shows. A name the table lacks is a fault of the screen: it throws.
OpResult perform(Game& game, std::string_view name, Json args = Json::array());
// An operation a screen ran itself because it needs more than a sentence back (the time
// button, a race): logged as the call of `name` that answers `answer`.
void log_operation(Game& game, std::string_view name, Json args, const Json& answer);

// Puts a new or loaded career in play: completed, its slot kept for every later save, its
// random sequence where the save left it, the profile's career theme.
void put_career_in_play(Game& game, GameState&& state, CareerOrigin origin = {});
// put_career_in_play, then its HQ.
void play_career(Game& game, GameState&& state, CareerOrigin origin = {});
// True while the career in play differs from what its slot holds (or was never saved).
bool unsaved_changes(const Game& game);
// SAVE: the career into its own slot. "GAME SAVED", or why nothing was written (the old file
// is kept).
Message save_career(Game& game);
// Writes the career's autosave beside its slot (never over the player's save) when the
// profile allows it; a message only when that failed.
std::optional<Message> autosave_career(Game& game);
// A close that cannot ask the player (a signal): the autosave, when anything would be lost.
void autosave_before_exit(Game& game);

}  // namespace kestavo
