/*
 * Keeps three things about the career in play in step: the live state, a copy of it as last saved,
 * and a log of the operations run on it. Operations run through perform, or reported to
 * log_operation by a screen that ran them itself, are recorded in that log. A save renews the copy
 * and restarts the log, while an autosave leaves both as they are, so the career still counts as
 * unsaved afterwards. All three live in Game, and with no state there the operations and saves
 * return early.
 */
#include "screens/session.h"

#include <exception>
#include <stdexcept>

#include "protocol/registry.h"
#include "protocol/session_log.h"
#include "record/save.h"
#include "rules/normalise.h"
#include "screens/screen_id.h"
#include "screens/theme.h"

namespace kestavo {

namespace {

const Registry& rules_table() {
    static const Registry table = [] {
        Registry r;
        register_all(r);
        return r;
    }();
    return table;
}

void write_log(Game& game) {
    if (!game.career_file.log || game.career_file.slot.empty()) return;
    write_session_log(game.career_file.slot, game.career_file.log->text());
}

}  // namespace

void start_session_log(Game& game) {
    if (!game.state) return;
    game.career_file.log = std::make_shared<SessionLog>(SessionLog{begin_line(*game.state), {}, 0});
}

std::string SessionLog::text() const {
    std::string out = begin;
    out += '\n';
    for (const std::string& call : calls) {
        out += call;
        out += '\n';
    }
    return out;
}

void log_operation(Game& game, std::string_view name, Json args, const Json& answer) {
    if (!game.state) return;
    if (!game.career_file.log) start_session_log(game);
    SessionLog& log = *game.career_file.log;
    // The limits are tested before the append, so the last call may carry the log past the byte
    // cap. By now the operation has changed the state, so the new begin line already includes its
    // effect; appending the call as well would apply it twice on a replay.
    if (log.calls.size() >= SESSION_LOG_CAP || log.call_bytes >= SESSION_LOG_BYTES) {
        // A long session begins again from where the career now stands.
        start_session_log(game);
        // The reference log points into the object just replaced, so it must not be used after the
        // restart.
        return;
    }
    log.calls.push_back(call_line(name, args, answer));
    log.call_bytes += log.calls.back().size();
}

OpResult perform(Game& game, std::string_view name, Json args) {
    if (!game.state) return OpResult::fail("No career in play");
    const OpHandler* handler = rules_table().find(name);
    if (!handler) throw std::logic_error("no rule named " + std::string(name));
    Json answer;
    try {
        answer = (*handler)(*game.state, args);
    } catch (const ArgError& e) {
        // Bad arguments become an ordinary error answer, so a refused call is logged like the
        // others. Any other exception leaves perform before anything is logged.
        answer = answer_error(e.what());
    }
    log_operation(game, name, std::move(args), answer);
    return as_result(answer);
}

void put_career_in_play(Game& game, GameState&& state, CareerOrigin origin) {
    restore_random_source(origin.meta);
    economy::normalise(state);
    // A new career never takes a slot that holds another one.
    if (origin.slot.empty()) {
        // The team name has to be read here, before state is moved from below.
        origin.slot = free_slot(state.team.name);
        origin.saved = false;
    }
    game.state = std::make_shared<GameState>(std::move(state));
    game.career_file.slot = origin.slot;
    game.career_file.saved.reset();
    // Copied after normalise, so whatever that changed in a loaded career does not count as an
    // unsaved change.
    if (origin.saved) game.career_file.saved = std::make_shared<const GameState>(*game.state);
    start_session_log(game);
    const Json profile = load_profile();
    auto it = profile.find("theme");
    set_theme(it != profile.end() && it->is_string() ? it->get<std::string>()
                                                     : std::string("light"));
}

void play_career(Game& game, GameState&& state, CareerOrigin origin) {
    put_career_in_play(game, std::move(state), std::move(origin));
    game.change_screen(open_screen(ScreenId::Hq, game));
}

bool unsaved_changes(const Game& game) {
    if (!game.state) return false;
    // A copy of the saved career compares faster than a second serialisation would.
    return !game.career_file.saved || !(*game.career_file.saved == *game.state);
}

Message save_career(Game& game) {
    if (!game.state) return {"Nothing to save", Tone::Bad};
    if (game.career_file.slot.empty()) game.career_file.slot = free_slot(game.state->team.name);
    try {
        save_game(*game.state, game.career_file.slot);
        // Reached only when save_game did not throw; after a failure the old copy stays and the
        // career still compares as unsaved.
        game.career_file.saved = std::make_shared<const GameState>(*game.state);
        // Restarted before it is written, so the log beside the slot begins at the career just
        // saved and holds no calls yet.
        start_session_log(game);
        write_log(game);
        return {"GAME SAVED", Tone::Good};
    } catch (const NotSaved& e) {
        return {e.what(), Tone::Bad};
    } catch (const std::exception&) {
        return {"SAVE FAILED \u2014 career NOT saved (save folder not writable or disk full)",
                Tone::Bad};
    }
}

std::optional<Message> autosave_career(Game& game) {
    if (!game.state || game.career_file.slot.empty() || !autosave_enabled()) return std::nullopt;
    try {
        write_autosave(*game.state, game.career_file.slot);
        write_log(game);
        return std::nullopt;
    } catch (const NotSaved& e) {
        return Message{std::string("AUTOSAVE FAILED \u2014 ") + e.what(), Tone::Bad};
    } catch (const std::exception&) {
        return Message{"AUTOSAVE FAILED \u2014 save folder not writable or disk full", Tone::Bad};
    }
}

void autosave_before_exit(Game& game) {
    // unsaved_changes is false without a career, so the state pointer is set once this line is
    // passed.
    if (!unsaved_changes(game) || game.career_file.slot.empty() || !autosave_enabled()) return;
    try {
        write_autosave(*game.state, game.career_file.slot);
        write_log(game);
    } catch (const std::exception&) {
        // Nothing more can be done on the way out.
    }
}

}  // namespace kestavo
