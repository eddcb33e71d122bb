/*
 * Maps slot names to files in the save folder and writes, reads, lists and deletes careers there.
 * save_game and write_autosave check the name and build the whole text before touching the disk,
 * then hand it to write_file_atomic. Readers go through check_save_file or check_save_text, which
 * give either a state or a problem. The _meta object that career_text adds is what list_saves
 * later shows. Nothing is cached, so the folder itself is the only shared state.
 */
#include "record/save.h"

#include "base/random.h"
#include "base/text_util.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <stdexcept>
#include <system_error>
#include <unordered_set>

namespace kestavo {
namespace fs = std::filesystem;

namespace {

constexpr const char* PROFILE_FILE = "profile.json";

// Followed by ".json" this is the ending autosave_path writes, so the two must change together.
constexpr std::string_view AUTOSAVE_SUFFIX = ".autosave";

// Slot names become file names, so separators, a NUL and the dot names are refused: they would
// point outside the save folder or cut the path short. "profile" would land on profile.json.
bool valid_slot(std::string_view slot) {
    if (slot.empty() || slot == "." || slot == "..") return false;
    for (char c : slot)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return slot != "profile";
}

// A slot a career is saved into: an autosave's name is not one.
bool valid_career_slot(std::string_view slot) {
    // A career saved as "apex.autosave" would share its file with the autosave of "apex". Loading
    // uses valid_slot instead, so autosaves can still be opened.
    return valid_slot(slot) && !slot.ends_with(AUTOSAVE_SUFFIX);
}

// A file whose time cannot be read counts as 1970, which places it behind newer ones in
// list_saves.
double mtime_of(const fs::path& path) {
    std::error_code ec;
    auto t = fs::last_write_time(path, ec);
    if (ec) return 0.0;
    auto sys = std::chrono::file_clock::to_sys(t);
    return std::chrono::duration<double>(sys.time_since_epoch()).count();
}

std::string text_or(const Json& meta, const char* key, std::string fallback) {
    auto it = meta.find(key);
    return it != meta.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// The text of a save: the career, then _meta with `extra` appended to its usual keys.
std::string career_text(const GameState& state, const std::string& saved_at, Json extra) {
    Json doc = to_dict(state);
    Json meta = Json::object();
    meta["saved_at"] = saved_at;
    meta["team_name"] = state.team.name;
    meta["manager_name"] = state.manager.name;
    meta["season"] = state.season;
    meta["cash"] = state.team.cash;
    // Where the random sequence stands, so the career plays on as it would have.
    meta["rng"] = rng::state();
    // Extra keys go in last, so one named like a usual key would replace it.
    for (auto& [key, value] : extra.items()) meta[key] = value;
    doc["_meta"] = std::move(meta);
    std::optional<std::string> text = dump_json_finite(doc);
    if (!text) throw NotSaved("NOT SAVED \u2014 the career holds a number too large to write");
    return std::move(*text);
}

// Removes `path` when it is a file (or a link); a folder of that name is not the game's.
void remove_file(const fs::path& path) {
    // symlink_status looks at the link and not its target, so a link leading nowhere is removed
    // too. Errors are dropped because the save before this call has already succeeded.
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(path, ec);
    if (fs::is_regular_file(st) || fs::is_symlink(st)) fs::remove(path, ec);
}

}  // namespace

fs::path profile_path() {
    return save_root() / PROFILE_FILE;
}

fs::path slot_path(std::string_view slot) {
    return save_root() / (std::string(slot) + ".json");
}

// "apex.json" gives ".apex.json.bak". The ending is not ".json", so listed_file passes over
// backups.
fs::path backup_path(const fs::path& file) {
    return file.parent_path() / ("." + file.filename().string() + ".bak");
}

// Must run before the new text is written, while `path` still holds the old one. An old file that
// fails `good` is not copied, so an earlier good backup survives. Whatever is thrown is swallowed,
// since a failed backup must not stop the save that follows.
void keep_backup(const fs::path& path, const std::function<bool(std::string_view)>& good) {
    try {
        const fs::path backup = backup_path(path);
        // A slot named so long that its backup's name cannot be a file name goes without one.
        if (backup.filename().string().size() > MAX_FILE_NAME) return;
        std::error_code ec;
        // With no file there, a leftover backup belongs to a career that is gone, and
        // restore_backup could otherwise bring it back under the new one's name.
        if (!fs::exists(path, ec)) {
            fs::remove(backup, ec);
            return;
        }
        FileRead file = read_file_capped(path);
        if (file && good(file.text)) write_file_atomic(backup, file.text);
    } catch (...) {
    }
}

// The ending takes 14 bytes, so the slot is cut to MAX_FILE_NAME - 14. A cut name no longer tells
// the full slot, which is why write_autosave also stores it in _meta.
fs::path autosave_path(std::string_view slot) {
    constexpr std::string_view ending = ".autosave.json";
    return save_root() /
           (std::string(cut_utf8(slot, MAX_FILE_NAME - ending.size())) + std::string(ending));
}

fs::path session_log_path(std::string_view slot) {
    constexpr std::string_view ending = ".log";
    return save_root() /
           (std::string(cut_utf8(slot, MAX_FILE_NAME - ending.size())) + std::string(ending));
}

// `text` is the complete log: each call replaces the file instead of adding to it.
void write_session_log(std::string_view slot, std::string_view text) {
    if (!valid_career_slot(slot)) throw std::runtime_error("not a slot name: " + std::string(slot));
    std::error_code ec;
    fs::create_directories(save_root(), ec);
    write_file_atomic(session_log_path(slot), text);
}

std::string free_slot(std::string_view team_name) {
    std::string base = slug(team_name);
    // A team called "Profile" must not overwrite the profile file.
    if (base == "profile") base = "profile_career";
    std::unordered_set<std::string> taken;
    std::error_code ec;
    // A missing or unreadable folder ends the loop through `ec` with nothing taken, and the base
    // name is returned.
    for (fs::directory_iterator it(save_root(), ec), end; !ec && it != end; it.increment(ec))
        taken.insert(ascii_lower(it->path().filename().string()));
    // A name counts as used if its save, backup or autosave exists, so a new career never inherits
    // another's leftovers. Lower case is compared because some file systems treat "Apex.json" and
    // "apex.json" as one file.
    auto claimed = [&](const std::string& slot) {
        const fs::path file = slot_path(slot);
        for (const fs::path& p : {file, backup_path(file), autosave_path(slot)})
            if (taken.contains(ascii_lower(p.filename().string()))) return true;
        return false;
    };
    if (!claimed(base)) return base;
    // With "apex" claimed, "apex_2" is tried, then "apex_3". Nothing is reserved: the name is
    // taken only once a file is written.
    for (std::size_t n = 2;; ++n) {
        std::string slot = base + "_" + std::to_string(n);
        if (!claimed(slot)) return slot;
    }
}

std::string local_timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
#if defined(_WIN32)
    // The Windows call takes its arguments in the reverse order of the POSIX one. Both fill the
    // caller's `tm` instead of a shared static one.
    localtime_s(&tm, &now);
#else
    localtime_r(&now, &tm);
#endif
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &tm);
    return buf;
}

std::string save_file_text(const GameState& state, const std::string& saved_at) {
    return career_text(state, saved_at, Json::object());
}

// Writes to the path as given, with no slot check, folder creation or backup; save_game does those
// itself.
void write_save_file(const fs::path& path, const GameState& state) {
    const std::string text = save_file_text(state, local_timestamp());
    write_file_atomic(path, text);
}

std::optional<GameState> read_save_file(const fs::path& path) {
    return check_save_file(path).state;
}

std::string save_game(const GameState& state, const std::optional<std::string>& slot) {
    std::string name = slot ? *slot : slug(state.team.name);
    // A team called "Profile" must not overwrite the profile file.
    if (!slot && name == "profile") name = "profile_career";
    if (!valid_career_slot(name)) throw std::runtime_error("not a slot name: " + name);
    // The text comes first: a career that cannot be written leaves the slot and its backup be.
    const std::string text = save_file_text(state, local_timestamp());
    std::error_code ec;
    fs::create_directories(save_root(), ec);
    const fs::path path = slot_path(name);
    keep_backup(path, [](std::string_view old) { return check_save_text(old).state.has_value(); });
    write_file_atomic(path, text);
    // The save supersedes what was autosaved of it.
    if (slot) remove_file(autosave_path(name));
    return name;
}

// Leaves the slot's own save and backup untouched, so the player can still return to the last
// deliberate save.
void write_autosave(const GameState& state, std::string_view slot) {
    if (!valid_career_slot(slot)) throw std::runtime_error("not a slot name: " + std::string(slot));
    Json extra = Json::object();
    extra["slot"] = std::string(slot);
    extra["autosave"] = true;
    const std::string text = career_text(state, local_timestamp(), std::move(extra));
    std::error_code ec;
    fs::create_directories(save_root(), ec);
    write_file_atomic(autosave_path(slot), text);
}

std::optional<GameState> load_game(std::string_view slot) {
    if (!valid_slot(slot)) return std::nullopt;
    return read_save_file(slot_path(slot));
}

SaveCheck check_slot(std::string_view slot) {
    if (!valid_slot(slot)) return SaveCheck{std::nullopt, "not a save slot", Json::object()};
    return check_save_file(slot_path(slot));
}

std::optional<GameState> restore_backup(std::string_view slot) {
    if (!valid_slot(slot)) return std::nullopt;
    const fs::path path = slot_path(slot);
    FileRead backup = read_file_capped(backup_path(path));
    if (!backup) return std::nullopt;
    // The backup is checked before anything is written, so a bad one never replaces the slot's
    // file. Its text is then written back unchanged, _meta included.
    SaveCheck check = check_save_text(backup.text);
    if (!check.state) return std::nullopt;
    // The backup stays as it is: the damaged file is not worth keeping as one.
    write_file_atomic(path, backup.text);
    return std::move(check.state);
}

// The autosave stays; delete_autosave removes it separately. Folders fail the regular-file test
// and are left alone.
void delete_save(std::string_view slot) {
    if (!valid_slot(slot)) return;
    std::error_code ec;
    const fs::path p = slot_path(slot);
    for (const fs::path& f : {p, backup_path(p), session_log_path(slot)})
        if (fs::is_regular_file(f, ec)) fs::remove(f, ec);
}

void delete_autosave(std::string_view slot) {
    if (!valid_career_slot(slot)) return;
    std::error_code ec;
    const fs::path p = autosave_path(slot);
    if (fs::is_regular_file(p, ec)) fs::remove(p, ec);
}

namespace {

bool listed_file(const std::string& file) {
    // More than 5 characters means something precedes ".json", so the slot name cut from it is
    // never empty.
    return file != PROFILE_FILE && file.size() > 5 && file.ends_with(".json");
}

// An entry the load screen shows: anything named like a save that is there (a link that leads
// nowhere is not), so a folder, a FIFO or a device gets a card saying what it is.
bool listed_entry(const fs::directory_entry& entry) {
    std::error_code ec;
    return listed_file(entry.path().filename().string()) && fs::exists(entry.status(ec));
}

}  // namespace

std::vector<SlotSummary> list_saves() {
    std::vector<SlotSummary> out;
    fs::path root = save_root();
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return out;
    sweep_stale_temp_files(root);
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (!listed_entry(*it)) continue;
        const fs::path& p = it->path();
        const std::string file = p.filename().string();
        // A separate error code keeps one unreadable entry from ending the loop, which stops on
        // `ec`.
        std::error_code fec;
        const bool folder = it->is_directory(fec);
        const bool regular = it->is_regular_file(fec);
        SaveCheck check = check_save_file(p);
        const Json& meta = check.meta;
        SlotSummary s;
        s.slot = file.substr(0, file.size() - 5);
        s.team_name = text_or(meta, "team_name", s.slot);
        s.manager_name = text_or(meta, "manager_name", "?");
        s.season = whole_or(meta, "season", 1);
        s.cash = whole_or(meta, "cash", 0);
        s.saved_at = text_or(meta, "saved_at", "unknown");
        s.mtime = mtime_of(p);
        s.problem = std::move(check.problem);
        s.folder = folder;
        // The strict size test keeps a file named just ".autosave.json" an ordinary slot, as no
        // career name would remain.
        s.autosave = s.slot.size() > AUTOSAVE_SUFFIX.size() && s.slot.ends_with(AUTOSAVE_SUFFIX);
        s.career_slot = s.slot;
        if (s.autosave) {
            // The stored slot wins because the file name may have been cut. Without a valid one
            // the suffix is taken off: "apex.autosave" gives "apex".
            const std::string named = text_or(meta, "slot", "");
            s.career_slot = valid_career_slot(named)
                                ? named
                                : s.slot.substr(0, s.slot.size() - AUTOSAVE_SUFFIX.size());
        } else if (!s.problem.empty() && regular) {
            // The backup is read only for a damaged regular file, the case where an offer to
            // restore makes sense; sound saves skip the second read.
            s.backup = check_save_file(backup_path(p)).state.has_value();
        }
        out.push_back(std::move(s));
    }
    // Newest first; entries with equal times keep the order the folder gave them.
    std::stable_sort(out.begin(), out.end(),
                     [](const SlotSummary& a, const SlotSummary& b) { return a.mtime > b.mtime; });
    return out;
}

// Stops at the first match and parses nothing, so a damaged save counts as well.
bool has_save() {
    std::error_code ec;
    for (fs::directory_iterator it(save_root(), ec), end; !ec && it != end; it.increment(ec))
        if (listed_entry(*it)) return true;
    return false;
}

}  // namespace kestavo
