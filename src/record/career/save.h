#pragma once
// Save slots and the profile: one JSON file per career in the save folder, plus profile.json.
//
// The save folder:
// - KESTAVO_SAVE_DIR, when set and not empty, names it (tests, tools and players use this).
// - A development build is one whose executable sits inside the project folder it was built
//   from (KESTAVO_SOURCE_DIR, e.g. build/release/kestavo): it saves to "<project>/saves".
// - Any other run counts as a packaged one (an installed or copied executable, or a build made
//   with -DKESTAVO_PACKAGED): "Kestavo Saves" (or an existing "Ostrel Saves") beside the
//   application folder when writable, else the user's data folder.

#include "career/json_io.h"
#include "career/models.h"

#include <cstdint>
#include <filesystem>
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

    bool operator==(const SlotSummary&) const = default;
};

// The save folder (see the top of this file). Decided once per run unless KESTAVO_SAVE_DIR is set.
std::filesystem::path save_root();
// save_root() / "profile.json".
std::filesystem::path profile_path();
// The file of a slot: save_root() / "<slot>.json".
std::filesystem::path slot_path(std::string_view slot);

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

// Saves into `slot` (default: slug of the team name), creating the save folder; returns the slot.
// Throws std::runtime_error when the file cannot be written.
std::string save_game(const GameState& state, const std::optional<std::string>& slot = std::nullopt);
// The career in `slot`, or absent (missing, unreadable, invalid, or the profile).
std::optional<GameState> load_game(std::string_view slot);
// Removes the slot's file when it exists; never the profile.
void delete_save(std::string_view slot);
// Every readable slot, newest first (equal times keep the folder's order).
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
