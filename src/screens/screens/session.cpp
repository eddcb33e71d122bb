#include "screens/session.h"

#include <exception>
#include <stdexcept>

#include "record/save.h"
#include "rules/normalise.h"
#include "screens/career_frame.h"
#include "screens/theme.h"

namespace kestavo {

void put_career_in_play(Game& game, GameState&& state, CareerOrigin origin) {
    restore_random_source(origin.meta);
    economy::normalise(state);
    // A new career never takes a slot that holds another one.
    if (origin.slot.empty()) {
        origin.slot = free_slot(state.team.name);
        origin.saved = false;
    }
    game.state = std::make_shared<GameState>(std::move(state));
    game.career_file.slot = origin.slot;
    game.career_file.saved.reset();
    if (origin.saved) game.career_file.saved = std::make_shared<const GameState>(*game.state);
    const Json profile = load_profile();
    auto it = profile.find("theme");
    set_theme(it != profile.end() && it->is_string() ? it->get<std::string>()
                                                     : std::string("light"));
}

void play_career(Game& game, GameState&& state, CareerOrigin origin) {
    put_career_in_play(game, std::move(state), std::move(origin));
    game.change_screen(make_hq_screen(game));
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
        game.career_file.saved = std::make_shared<const GameState>(*game.state);
        return {"GAME SAVED", Tone::Good};
    } catch (const NotSaved& e) {
        return {e.what(), Tone::Bad};
    } catch (const std::exception&) {
        return {"SAVE FAILED \xE2\x80\x94 career NOT saved (save folder not writable or disk full)",
                Tone::Bad};
    }
}

std::optional<Message> autosave_career(Game& game) {
    if (!game.state || game.career_file.slot.empty() || !autosave_enabled()) return std::nullopt;
    try {
        write_autosave(*game.state, game.career_file.slot);
        return std::nullopt;
    } catch (const NotSaved& e) {
        return Message{std::string("AUTOSAVE FAILED \xE2\x80\x94 ") + e.what(), Tone::Bad};
    } catch (const std::exception&) {
        return Message{"AUTOSAVE FAILED \xE2\x80\x94 save folder not writable or disk full",
                       Tone::Bad};
    }
}

void autosave_before_exit(Game& game) {
    if (!unsaved_changes(game) || game.career_file.slot.empty() || !autosave_enabled()) return;
    try {
        write_autosave(*game.state, game.career_file.slot);
    } catch (const std::exception&) {
        // Nothing more can be done on the way out.
    }
}

}  // namespace kestavo
