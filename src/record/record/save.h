#pragma once
// Save slots and the profile: one JSON file per career in the save folder, plus profile.json.
// Each keeps the previous good file as a hidden backup beside it (".<slot>.json.bak"). Beside
// a slot may lie its autosave ("<slot>.autosave.json"), written as the career is played and
// never over the player's own save; it is listed and loaded as a slot of its own
// ("<slot>.autosave") and goes when the career is next saved into its slot.
//
// Hostile folders: every file is read without blocking (a FIFO or a device named like a save
// is refused, never waited on) and only up to MAX_SAVE_BYTES; parsing and building a career
// take time linear in the file's size. A career holding a number JSON cannot carry (an
// infinity, NaN) is not saved at all: NotSaved is thrown before any file is touched.
//
// The save folder:
// - KESTAVO_SAVE_DIR, when set and not empty, names it (tests, tools and players use this).
// - A development build is one whose executable sits inside the project folder it was built
//   from (KESTAVO_SOURCE_DIR, e.g. build/release/kestavo): it saves to "<project>/saves".
// - Any other run counts as a packaged one: see choose_save_folder.

#include "record/file_io.h"
#include "record/json_io.h"
#include "record/models.h"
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

// What decides the save folder of a packaged run.
struct SaveFolderFacts {
    std::filesystem::path exe;             // the running executable; empty when unknown
    std::filesystem::path install_prefix;  // where this build installs (its configured prefix)
    std::filesystem::path home;            // the user's home folder
    std::string appdata;                   // APPDATA (Windows); may be empty
    bool macos = false;
    std::string xdg_data_home;  // XDG_DATA_HOME; may be empty (then ~/.local/share)
};

struct SaveFolderChoice {
    std::filesystem::path root;
    // The folder an earlier version saved in; its files are copied into `root` when `root` is
    // first made, and the old folder itself is never written.
    std::optional<std::filesystem::path> import_from;
};

// A game unpacked into a folder of its own saves in "Kestavo Saves" (or an existing
// "Ostrel Saves") beside its application folder when `writable` says it can make and write
// that folder. A game run from a shared prefix (/usr, /usr/local, /opt/..., ~/.local or the
// configured install prefix) never writes there, whoever runs it: it saves in the user's data
// folder, $XDG_DATA_HOME/kestavo (~/.local/share/kestavo when unset or not absolute), or
// $APPDATA/Kestavo, or on macOS ~/Library/Application Support/Kestavo. A ~/Kestavo an earlier
// version saved in is copied into a new data folder once (and left in place).
// `exists` says whether a folder exists; `writable` is asked only about a folder the game may
// create, so a shared prefix is never touched.
SaveFolderChoice choose_save_folder(
    const SaveFolderFacts& facts, const std::function<bool(const std::filesystem::path&)>& exists,
    const std::function<bool(const std::filesystem::path&)>& writable);
// True for an application folder that other programs share (see choose_save_folder).
bool shared_prefix(const std::filesystem::path& app_folder, const SaveFolderFacts& facts);

// The save folder (see the top of this file). Decided once per run unless KESTAVO_SAVE_DIR is set.
std::filesystem::path save_root();
// save_root() / "profile.json".
std::filesystem::path profile_path();
// The file of a slot: save_root() / "<slot>.json".
std::filesystem::path slot_path(std::string_view slot);
// The hidden backup beside a save or profile file: ".<name>.bak". A slot whose name is too
// long for it (over 245 bytes) has no backup.
std::filesystem::path backup_path(const std::filesystem::path& file);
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

// A save file read the way loading reads it.
struct SaveCheck {
    std::optional<GameState> state;  // the career, when it loads
    std::string problem;             // otherwise why not, in one line for the player
    Json meta = Json::object();      // the file's _meta, when it has one
};
// Carries on the random sequence where the save with this _meta left it ("rng"); false, and
// the sequence untouched, for a save without one (an older version's) or with a damaged one.
bool restore_random_source(const Json& meta);

// Checks the text of a save file: "damaged: the file ends early", "damaged: garbled at byte N
// of M", "damaged: a number too large at byte N of M", "made by a newer version of Kestavo" ...
SaveCheck check_save_text(std::string_view text);
// Checks the file at `path`: "no such save", "not a save file: a folder", "not a save file:
// not a regular file" (a FIFO, device or socket), "damaged: too large" (over MAX_SAVE_BYTES),
// "cannot be read: <reason>", or what check_save_text finds.
SaveCheck check_save_file(const std::filesystem::path& path);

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

// The profile as a map; empty when missing, unreadable or not a JSON object.
Json load_profile();
// Writes the whole profile (creating the save folder). Throws NotSaved (nothing written) for a
// real that is not finite, std::runtime_error on failure.
void save_profile(const Json& profile);
// The profile's gold_cups, 0 when absent or not a number.
int64_t gold_cups();
// Raises gold_cups by one, keeping every other key; returns the new count.
int64_t add_gold_cup();
// Whether the career is autosaved: the profile's "autosave", true unless it is false.
bool autosave_enabled();
// Sets the profile's "autosave", keeping every other key.
void set_autosave_enabled(bool enabled);

}  // namespace kestavo
