#pragma once
// Save slots and the profile: one JSON file per career in the save folder, plus profile.json.
// Each keeps the previous good file as a hidden backup beside it (".<slot>.json.bak").
//
// The save folder:
// - KESTAVO_SAVE_DIR, when set and not empty, names it (tests, tools and players use this).
// - A development build is one whose executable sits inside the project folder it was built
//   from (KESTAVO_SOURCE_DIR, e.g. build/release/kestavo): it saves to "<project>/saves".
// - Any other run counts as a packaged one: see choose_save_folder.

#include "record/json_io.h"
#include "record/models.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestavo {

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

    bool operator==(const SlotSummary&) const = default;
};

// What decides the save folder of a packaged run.
struct SaveFolderFacts {
    std::filesystem::path exe;             // the running executable; empty when unknown
    std::filesystem::path install_prefix;  // where this build installs (its configured prefix)
    std::filesystem::path home;            // the user's home folder
    std::string appdata;                   // APPDATA (Windows); may be empty
    bool macos = false;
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
// configured install prefix) never writes there, whoever runs it: it saves in the user's
// folder (~/Kestavo, $APPDATA/Kestavo, or on macOS ~/Library/Application Support/Kestavo).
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
// The hidden backup beside a save or profile file: ".<name>.bak".
std::filesystem::path backup_path(const std::filesystem::path& file);

// Slot name for a team: runs of characters other than ASCII letters and digits become one
// underscore, outer underscores go, lower case; "career" when nothing is left.
std::string slug(std::string_view team_name);

// The save file's text: the career's fields in order, then _meta. `saved_at` as "YYYY-MM-DD HH:MM".
std::string save_file_text(const GameState& state, const std::string& saved_at);
// Local time now as "YYYY-MM-DD HH:MM".
std::string local_timestamp();

// Writes a save file at `path` (atomically). Throws std::runtime_error when writing fails.
void write_save_file(const std::filesystem::path& path, const GameState& state);
// Reads a save file at `path`; absent when it is missing, unreadable, not JSON or not a career.
std::optional<GameState> read_save_file(const std::filesystem::path& path);

// A save file read the way loading reads it.
struct SaveCheck {
    std::optional<GameState> state;  // the career, when it loads
    std::string problem;             // otherwise why not, in one line for the player
    Json meta = Json::object();      // the file's _meta, when it has one
};
// Checks the text of a save file.
SaveCheck check_save_text(std::string_view text);
// Checks the file at `path` (missing, a folder, unreadable, or its text).
SaveCheck check_save_file(const std::filesystem::path& path);

// Saves into `slot` (default: slug of the team name), creating the save folder; returns the slot.
// Throws std::runtime_error when the file cannot be written.
std::string save_game(const GameState& state,
                      const std::optional<std::string>& slot = std::nullopt);
// The career in `slot`, or absent (missing, unreadable, invalid, or the profile).
std::optional<GameState> load_game(std::string_view slot);
// The career in `slot`, or why it does not load.
SaveCheck check_slot(std::string_view slot);
// Puts the slot's backup back in place of its file and returns that career; absent (and
// nothing changed) when the backup does not load. Throws std::runtime_error when writing fails.
std::optional<GameState> restore_backup(std::string_view slot);
// Removes the slot's file and its backup; never the profile.
void delete_save(std::string_view slot);
// Every .json file in the save folder but the profile, newest first (equal times keep the
// folder's order); those that do not load carry their problem.
std::vector<SlotSummary> list_saves();
// True when list_saves() is not empty.
bool has_save();

// The profile as a map; empty when missing, unreadable or not a JSON object.
Json load_profile();
// Writes the whole profile (creating the save folder). Throws std::runtime_error on failure.
void save_profile(const Json& profile);
// The profile's gold_cups, 0 when absent or not a number.
int64_t gold_cups();
// Raises gold_cups by one, keeping every other key; returns the new count.
int64_t add_gold_cup();

// Replaces `path` with `bytes` through a temporary file in the same folder, so a crash
// mid-write leaves the old file whole. Throws std::runtime_error on failure.
void write_file_atomic(const std::filesystem::path& path, std::string_view bytes);

}  // namespace kestavo
