#pragma once
// Save slots and the profile: one JSON file per career in the save folder, plus profile.json.
// Each keeps the previous good file as a hidden backup beside it (".<slot>.json.bak"). Beside
// a slot may lie its autosave ("<slot>.autosave.json"), written as the career is played and
// never over the player's own save; it is listed and loaded as a slot of its own
// ("<slot>.autosave") and goes when the career is next saved into its slot.
//
// Hostile folders: every file is read without blocking (a FIFO or a device named like a save
// is refused, never waited on) and only up to MAX_SAVE_BYTES (see record/save_check.h). A
// career holding a number JSON cannot carry (an infinity, NaN) is not saved at all: NotSaved
// is thrown before any file is touched.
//
// Where the save folder is: record/save_folder.h. Reading and checking a save file:
// record/save_check.h. The profile: record/profile.h.

#include "record/file_io.h"
#include "record/json_io.h"
#include "record/models.h"
#include "record/profile.h"
#include "record/save_check.h"
#include "record/save_folder.h"
#include "record/slug.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kestavo {

// A save refused because the career holds a number JSON cannot carry; nothing on disk changed.
// what() is the line to show the player.
struct NotSaved : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What the load screen shows for one slot.
struct SlotSummary {
    std::string slot;
    std::string team_name;
    std::string manager_name = "?";
    int64_t season = 1;
    int64_t cash = 0;
    std::string saved_at = "unknown";
    double mtime = 0.0;  // file modification time, seconds since the epoch
    // Empty when the slot loads; otherwise one line for its card ("damaged: the file ends early").
    std::string problem;
    // A damaged slot whose backup loads: it can be restored.
    bool backup = false;
    // The name is a folder, not a file: nothing the game should load or delete.
    bool folder = false;
    // An autosave: `slot` is "<career slot>.autosave".
    bool autosave = false;
    // The slot the career saves to: `slot` itself for an ordinary save; for an autosave, the
    // slot its _meta names (when that is a slot name), else its file's without ".autosave".
    std::string career_slot;

    bool operator==(const SlotSummary&) const = default;
};

// save_root() / "profile.json".
std::filesystem::path profile_path();
// The file of a slot: save_root() / "<slot>.json".
std::filesystem::path slot_path(std::string_view slot);
// The hidden backup beside a save or profile file: ".<name>.bak". A slot whose name is too
// long for it (over 245 bytes) has no backup.
std::filesystem::path backup_path(const std::filesystem::path& file);
// Before `path` is replaced, its current file becomes the backup when `good` says it reads well;
// a damaged file leaves the older backup alone, and a missing one (a deleted slot) takes its
// stale backup with it. The backup is written beside it by rename, so at every moment both the
// file and its backup are whole. Never fails: a backup is not worth a failed save.
void keep_backup(const std::filesystem::path& path,
                 const std::function<bool(std::string_view)>& good);
// The autosave of a career saved in `slot`: save_root() / "<slot>.autosave.json", the slot
// part cut between characters when the file name would pass MAX_FILE_NAME.
std::filesystem::path autosave_path(std::string_view slot);

// The session log of the career saved in `slot`: save_root() / "<slot>.log", cut as
// autosave_path cuts. It holds the career as it stood when the log began and every player
// operation since, as kestavo-sim request lines (see kestavo-sim --help, "replay").
std::filesystem::path session_log_path(std::string_view slot);
// Writes the session log of `slot` (atomically, creating the save folder).
void write_session_log(std::string_view slot, std::string_view text);

// The slot a new career of `team_name` saves to: its slug ("profile_career" for "profile")
// when nothing in the save folder claims it, else the slug with "_2", "_3" ... A slot is
// claimed by its file, its backup or its autosave, matched without regard to ASCII case, so
// a file system that ignores case cannot merge two careers.
std::string free_slot(std::string_view team_name);

// The save file's text: the career's fields in order, then _meta. `saved_at` as "YYYY-MM-DD HH:MM".
// Throws NotSaved when the career holds a real that is not finite.
std::string save_file_text(const GameState& state, const std::string& saved_at);
// Local time now as "YYYY-MM-DD HH:MM".
std::string local_timestamp();

// Writes a save file at `path` (atomically). Throws NotSaved (nothing written) for a career
// holding a real that is not finite, std::runtime_error when writing fails.
void write_save_file(const std::filesystem::path& path, const GameState& state);
// Reads a save file at `path`; absent when it is missing, unreadable, not JSON or not a career.
std::optional<GameState> read_save_file(const std::filesystem::path& path);

// Saves into `slot`, creating the save folder, and returns the slot. Without a slot, the slug
// of the team name (the scripting tool's way); with one, the slot's autosave is removed once
// the save is written. The previous good file becomes the slot's backup. Throws NotSaved
// (nothing on disk changed) for a career holding a real that is not finite, and
// std::runtime_error for a name that is no slot or a file that cannot be written.
std::string save_game(const GameState& state,
                      const std::optional<std::string>& slot = std::nullopt);
// Writes the career to autosave_path(slot) (atomically, no backup), never touching the slot's
// file or its backup. Its _meta ends with "slot": slot and "autosave": true. Throws as
// save_game does.
void write_autosave(const GameState& state, std::string_view slot);
// The career in `slot` ("vega", or an autosave's "vega.autosave"), or absent (missing,
// unreadable, invalid, or the profile).
std::optional<GameState> load_game(std::string_view slot);
// The career in `slot`, or why it does not load.
SaveCheck check_slot(std::string_view slot);
// Puts the slot's backup back in place of its file and returns that career; absent (and
// nothing changed) when the backup does not load. Throws std::runtime_error when writing fails.
std::optional<GameState> restore_backup(std::string_view slot);
// Removes the slot's file, its backup and its session log (not its autosave); never the
// profile.
void delete_save(std::string_view slot);
// Removes the autosave of the career saved in `slot`.
void delete_autosave(std::string_view slot);
// Every .json file in the save folder but the profile, autosaves included, newest first
// (equal times keep the folder's order). Those that do not load carry their problem: a
// FIFO, device or socket named like a save is listed, with no backup, and never waited on.
std::vector<SlotSummary> list_saves();
// True when list_saves() is not empty.
bool has_save();

}  // namespace kestavo
