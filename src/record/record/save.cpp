#include "record/save.h"

#include "base/random.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <system_error>
#include <unordered_set>

#if defined(_WIN32)
#include <windows.h>
#endif
#if defined(__APPLE__)
#include <mach-o/dyld.h>
#endif

namespace kestavo {
namespace fs = std::filesystem;

namespace {

constexpr const char* PROFILE_FILE = "profile.json";

fs::path executable_path() {
#if defined(_WIN32)
    wchar_t buf[32768];
    DWORD n = GetModuleFileNameW(nullptr, buf, 32768);
    if (n == 0 || n >= 32768) return {};
    return fs::path(std::wstring(buf, n));
#elif defined(__APPLE__)
    char buf[4096];
    uint32_t size = sizeof buf;
    if (_NSGetExecutablePath(buf, &size) != 0) return {};
    std::error_code ec;
    return fs::weakly_canonical(fs::path(buf), ec);
#else
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path{} : p;
#endif
}

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

bool is_inside(const fs::path& child, const fs::path& parent) {
    std::error_code ec;
    fs::path c = fs::weakly_canonical(child, ec);
    if (ec) return false;
    fs::path p = fs::weakly_canonical(parent, ec);
    if (ec) return false;
    auto mismatch = std::mismatch(p.begin(), p.end(), c.begin(), c.end());
    return mismatch.first == p.end();
}

bool probe_writable(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir)) return false;
    fs::path probe = dir / ".write_test";
    {
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << "ok";
        out.flush();
        if (!out) return false;
    }
    return fs::remove(probe, ec) && !ec;
}

// Copies the save files an earlier version left in `from` into the new folder `to`, once, when
// `to` is first made. Never writes to `from`. Never fails.
void import_saves(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().filename().string();
        std::error_code fec;
        if (file.ends_with(".json") && it->is_regular_file(fec))
            fs::copy_file(it->path(), to / file, fs::copy_options::skip_existing, fec);
    }
}

fs::path packaged_root(const fs::path& exe) {
    SaveFolderFacts facts;
    facts.exe = exe;
#if defined(KESTAVO_INSTALL_PREFIX)
    facts.install_prefix = KESTAVO_INSTALL_PREFIX;
#endif
    facts.home = env("HOME");
    if (facts.home.empty()) facts.home = env("USERPROFILE");
    facts.appdata = env("APPDATA");
    facts.xdg_data_home = env("XDG_DATA_HOME");
#if defined(__APPLE__)
    facts.macos = true;
#endif
    auto exists = [](const fs::path& p) {
        std::error_code ec;
        return fs::is_directory(p, ec);
    };
    SaveFolderChoice choice = choose_save_folder(facts, exists, probe_writable);
    std::error_code ec;
    const bool fresh = !fs::exists(choice.root, ec);
    fs::create_directories(choice.root, ec);
    if (fresh && choice.import_from && exists(choice.root))
        import_saves(*choice.import_from, choice.root);
    return choice.root;
}

fs::path choose_root() {
    fs::path exe = executable_path();
#if !defined(KESTAVO_PACKAGED) && defined(KESTAVO_SOURCE_DIR)
    fs::path project(KESTAVO_SOURCE_DIR);
    std::error_code ec;
    if (!exe.empty() && fs::is_directory(project, ec) && is_inside(exe, project))
        return project / "saves";
#endif
    return packaged_root(exe);
}

constexpr std::string_view AUTOSAVE_SUFFIX = ".autosave";

bool valid_slot(std::string_view slot) {
    if (slot.empty() || slot == "." || slot == "..") return false;
    for (char c : slot)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return slot != "profile";
}

// A slot a career is saved into: an autosave's name is not one.
bool valid_career_slot(std::string_view slot) {
    return valid_slot(slot) && !slot.ends_with(AUTOSAVE_SUFFIX);
}

std::optional<Json> read_json_file(const fs::path& path) {
    try {
        FileRead file = read_file_capped(path);
        if (!file) return std::nullopt;
        return parse_json(file.text);
    } catch (...) {
        return std::nullopt;  // out of memory: an unreadable profile reads as empty
    }
}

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

int64_t whole_or(const Json& meta, const char* key, int64_t fallback) {
    auto it = meta.find(key);
    if (it == meta.end()) return fallback;
    if (it->is_number_unsigned()) {
        uint64_t u = it->get<uint64_t>();
        return u > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(u);
    }
    if (it->is_number_integer()) return it->get<int64_t>();
    if (it->is_number_float()) {
        double d = it->get<double>();
        if (std::isfinite(d) && d > -9.2e18 && d < 9.2e18) return static_cast<int64_t>(d);
    }
    return fallback;
}

// Where a text stops being JSON: "ends early" is the mark of a file cut short (a full disk, a
// copy or sync that stopped), anything else is garbled.
std::string json_problem(const JsonFault& fault, std::size_t size) {
    const std::string where = std::to_string(fault.byte) + " of " + std::to_string(size);
    switch (fault.kind) {
        case JsonFault::Kind::too_deep:
            return "damaged: nested too deeply";
        case JsonFault::Kind::ends_early:
            return "damaged: the file ends early";
        case JsonFault::Kind::number_too_large:
            return "damaged: a number too large at byte " + where;
        case JsonFault::Kind::garbled:
            return "damaged: garbled at byte " + where;
        case JsonFault::Kind::unreadable:
            break;
    }
    return "damaged: the file cannot be read";
}

// The career's own keys, as a new career writes them.
const Json& career_shape() {
    static const Json shape = to_dict(GameState{});
    return shape;
}

const std::unordered_set<std::string>& career_keys() {
    static const std::unordered_set<std::string> keys = [] {
        std::unordered_set<std::string> out;
        for (const auto& [key, value] : career_shape().items()) out.insert(key);
        return out;
    }();
    return keys;
}

// Whether a career holding only `key`, as `value`, loads.
bool loads_alone(const std::string& key, Json value) {
    Json doc = Json::object();
    append_member(doc, key, std::move(value));
    return from_dict(doc).has_value();
}

// The first of `n` items for which `fails(i, i + 1)` holds, or n. `fails(a, b)` says whether
// items a to b-1 fail together, which they do exactly when one of them fails alone (every
// item of a career's containers and records reads on its own). Long runs are tried in blocks
// first, so a million items take a thousand tries rather than a million.
std::size_t first_failing(std::size_t n,
                          const std::function<bool(std::size_t, std::size_t)>& fails) {
    constexpr std::size_t BLOCK = 1024;
    for (std::size_t start = 0; start < n; start += BLOCK) {
        const std::size_t end = std::min(n, start + BLOCK);
        if (n > BLOCK && !fails(start, end)) continue;
        for (std::size_t i = start; i < end; ++i)
            if (fails(i, i + 1)) return i;
    }
    return n;
}

// The first value of `doc` this version cannot read, as a dotted name ("team.cash", "cars.1").
std::string bad_field(const Json& doc) {
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        const Json& value = it.value();
        // A career passes over keys it does not know.
        if (!career_keys().contains(key) || loads_alone(key, value)) continue;
        if (value.is_object()) {
            const auto& members = static_cast<const Json::object_t::Container&>(
                value.get_ref<const Json::object_t&>());
            const std::size_t i = first_failing(members.size(), [&](std::size_t a, std::size_t b) {
                Json part = Json::object();
                for (std::size_t k = a; k < b; ++k)
                    append_member(part, members[k].first, members[k].second);
                return !loads_alone(key, std::move(part));
            });
            if (i < members.size()) return key + "." + members[i].first;
        } else if (value.is_array()) {
            const std::size_t i = first_failing(value.size(), [&](std::size_t a, std::size_t b) {
                Json part = Json::array();
                for (std::size_t k = a; k < b; ++k) part.push_back(value[k]);
                return !loads_alone(key, std::move(part));
            });
            if (i < value.size()) return key + "." + std::to_string(i);
        }
        return key;
    }
    return {};
}

// Before `path` is replaced, its current file becomes the backup when `good` says it reads well;
// a damaged file leaves the older backup alone, and a missing one (a deleted slot) takes its
// stale backup with it. The backup is written beside it by rename, so at every moment both the
// file and its backup are whole. Never fails: a backup is not worth a failed save.
void keep_backup(const fs::path& path, const std::function<bool(std::string_view)>& good) {
    try {
        const fs::path backup = backup_path(path);
        // A slot named so long that its backup's name cannot be a file name goes without one.
        if (backup.filename().string().size() > MAX_FILE_NAME) return;
        std::error_code ec;
        if (!fs::exists(path, ec)) {
            fs::remove(backup, ec);
            return;
        }
        FileRead file = read_file_capped(path);
        if (file && good(file.text)) write_file_atomic(backup, file.text);
    } catch (...) {
    }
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
    for (auto& [key, value] : extra.items()) meta[key] = value;
    doc["_meta"] = std::move(meta);
    std::optional<std::string> text = dump_json_finite(doc);
    if (!text)
        throw NotSaved("NOT SAVED \xE2\x80\x94 the career holds a number too large to write");
    return std::move(*text);
}

// Removes `path` when it is a file (or a link); a folder of that name is not the game's.
void remove_file(const fs::path& path) {
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(path, ec);
    if (fs::is_regular_file(st) || fs::is_symlink(st)) fs::remove(path, ec);
}

}  // namespace

bool restore_random_source(const Json& meta) {
    auto it = meta.find("rng");
    return it != meta.end() && it->is_string() && rng::restore(it->get_ref<const std::string&>());
}

SaveCheck check_save_text(std::string_view text) {
    SaveCheck out;
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        out.problem = "damaged: the file is empty";
        return out;
    }
    JsonFault fault;
    std::optional<Json> doc = parse_json(text, &fault);
    if (!doc) {
        out.problem = json_problem(fault, text.size());
        return out;
    }
    bool career = false;
    if (doc->is_object())
        for (const auto& [key, value] : doc->items())
            if (key == "_meta" || career_keys().contains(key)) {
                career = true;
                break;
            }
    if (!career) {
        out.problem = "not a Kestavo career";
        return out;
    }
    if (auto m = doc->find("_meta"); m != doc->end()) {
        if (m->is_object()) out.meta = *m;
        doc->erase(m);
    }
    out.state = from_dict(*doc);
    if (out.state) return out;
    const Json& shape = career_shape();
    const std::string field = bad_field(*doc);
    const std::size_t dot = field.find('.');
    const std::string record = field.substr(0, dot);
    // The manager and team records refuse keys they do not know: a later version added them.
    if (dot != std::string::npos && (record == "manager" || record == "team") &&
        !shape[record].contains(field.substr(dot + 1))) {
        out.problem = "made by a newer version of Kestavo";
    } else if (!field.empty()) {
        out.problem = "damaged: \"" + field + "\" holds the wrong kind of value";
    } else {
        out.problem = "damaged: not a career this version can read";
    }
    return out;
}

SaveCheck check_save_file(const fs::path& path) {
    SaveCheck out;
    FileRead file = read_file_capped(path);
    switch (file.fault) {
        case FileRead::Fault::none:
            try {
                return check_save_text(file.text);
            } catch (...) {
                out.problem = "damaged: the file cannot be read";
            }
            break;
        case FileRead::Fault::missing:
            out.problem = "no such save";
            break;
        case FileRead::Fault::folder:
            out.problem = "not a save file: a folder";
            break;
        case FileRead::Fault::not_regular:
            out.problem = "not a save file: not a regular file";
            break;
        case FileRead::Fault::too_large:
            out.problem = "damaged: too large";
            break;
        case FileRead::Fault::unreadable:
            out.problem = std::string("cannot be read: ") + std::strerror(file.error);
            break;
    }
    return out;
}

bool shared_prefix(const fs::path& app_folder, const SaveFolderFacts& facts) {
    auto norm = [](const fs::path& p) {
        fs::path n = p.lexically_normal();
        if (n.has_relative_path() && !n.has_filename()) n = n.parent_path();  // "/usr/" is "/usr"
        return n;
    };
    const fs::path app = norm(app_folder);
    for (const fs::path& shared :
         {fs::path("/"), fs::path("/usr"), fs::path("/usr/local"), facts.install_prefix,
          facts.home.empty() ? fs::path() : facts.home / ".local"})
        if (!shared.empty() && app == norm(shared)) return true;
    // A folder of its own under /opt is still the system's.
    const fs::path opt("/opt");
    auto [o, a] = std::mismatch(opt.begin(), opt.end(), app.begin(), app.end());
    return o == opt.end();
}

SaveFolderChoice choose_save_folder(const SaveFolderFacts& facts,
                                    const std::function<bool(const fs::path&)>& exists,
                                    const std::function<bool(const fs::path&)>& writable) {
    fs::path user;
    if (facts.macos) {
        const fs::path support = facts.home / "Library" / "Application Support";
        user = exists(support / "Ostrel") ? support / "Ostrel" : support / "Kestavo";
    } else if (!facts.appdata.empty()) {
        user = fs::path(facts.appdata) / "Kestavo";
    } else {
        // The XDG data folder; a relative XDG_DATA_HOME counts as unset.
        const fs::path xdg(facts.xdg_data_home);
        user = (xdg.is_absolute() ? xdg : facts.home / ".local" / "share") / "kestavo";
    }
    // Where earlier versions saved for the user: its careers are copied in once.
    std::optional<fs::path> legacy;
    if (!facts.macos && facts.appdata.empty() && exists(facts.home / "Kestavo") && !exists(user))
        legacy = facts.home / "Kestavo";
    if (facts.exe.empty()) return {user, legacy};
    const fs::path exe_dir = facts.exe.parent_path();
    const fs::path app =
        facts.macos ? exe_dir.parent_path().parent_path().parent_path() : exe_dir.parent_path();
    const fs::path beside =
        exists(app / "Ostrel Saves") ? app / "Ostrel Saves" : app / "Kestavo Saves";
    if (!shared_prefix(app, facts)) {
        if (writable(beside)) return {beside, std::nullopt};
        return {user, legacy};
    }
    if (legacy) return {user, legacy};
    // Earlier versions saved beside a writable prefix (as root, into /usr): read those once.
    std::optional<fs::path> old;
    if (exists(beside) && !exists(user)) old = beside;
    return {user, old};
}

fs::path save_root() {
    std::string override_dir = env("KESTAVO_SAVE_DIR");
    if (!override_dir.empty()) return fs::path(override_dir);
    static const fs::path root = choose_root();
    return root;
}

fs::path profile_path() {
    return save_root() / PROFILE_FILE;
}

fs::path slot_path(std::string_view slot) {
    return save_root() / (std::string(slot) + ".json");
}

fs::path backup_path(const fs::path& file) {
    return file.parent_path() / ("." + file.filename().string() + ".bak");
}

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

void write_session_log(std::string_view slot, std::string_view text) {
    if (!valid_career_slot(slot)) throw std::runtime_error("not a slot name: " + std::string(slot));
    std::error_code ec;
    fs::create_directories(save_root(), ec);
    write_file_atomic(session_log_path(slot), text);
}

namespace {

std::string ascii_lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

std::string free_slot(std::string_view team_name) {
    std::string base = slug(team_name);
    // A team called "Profile" must not overwrite the profile file.
    if (base == "profile") base = "profile_career";
    std::unordered_set<std::string> taken;
    std::error_code ec;
    for (fs::directory_iterator it(save_root(), ec), end; !ec && it != end; it.increment(ec))
        taken.insert(ascii_lower(it->path().filename().string()));
    auto claimed = [&](const std::string& slot) {
        const fs::path file = slot_path(slot);
        for (const fs::path& p : {file, backup_path(file), autosave_path(slot)})
            if (taken.contains(ascii_lower(p.filename().string()))) return true;
        return false;
    };
    if (!claimed(base)) return base;
    for (std::size_t n = 2;; ++n) {
        std::string slot = base + "_" + std::to_string(n);
        if (!claimed(slot)) return slot;
    }
}

std::string local_timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
#if defined(_WIN32)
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
    SaveCheck check = check_save_text(backup.text);
    if (!check.state) return std::nullopt;
    // The backup stays as it is: the damaged file is not worth keeping as one.
    write_file_atomic(path, backup.text);
    return std::move(check.state);
}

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
        s.autosave = s.slot.size() > AUTOSAVE_SUFFIX.size() && s.slot.ends_with(AUTOSAVE_SUFFIX);
        s.career_slot = s.slot;
        if (s.autosave) {
            const std::string named = text_or(meta, "slot", "");
            s.career_slot = valid_career_slot(named)
                                ? named
                                : s.slot.substr(0, s.slot.size() - AUTOSAVE_SUFFIX.size());
        } else if (!s.problem.empty() && regular) {
            s.backup = check_save_file(backup_path(p)).state.has_value();
        }
        out.push_back(std::move(s));
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const SlotSummary& a, const SlotSummary& b) { return a.mtime > b.mtime; });
    return out;
}

bool has_save() {
    std::error_code ec;
    for (fs::directory_iterator it(save_root(), ec), end; !ec && it != end; it.increment(ec))
        if (listed_entry(*it)) return true;
    return false;
}

namespace {

bool good_profile(std::string_view text) {
    auto doc = parse_json(text);
    return doc && doc->is_object();
}

}  // namespace

Json load_profile() {
    const fs::path path = profile_path();
    auto doc = read_json_file(path);
    if (doc && doc->is_object()) return *doc;
    // A damaged profile falls back on its backup; one the player removed stays removed.
    std::error_code ec;
    if (!fs::exists(path, ec)) return Json::object();
    doc = read_json_file(backup_path(path));
    return doc && doc->is_object() ? *doc : Json::object();
}

void save_profile(const Json& profile) {
    std::optional<std::string> text = dump_json_finite(profile);
    if (!text)
        throw NotSaved("NOT SAVED \xE2\x80\x94 the profile holds a number too large to write");
    std::error_code ec;
    fs::create_directories(save_root(), ec);
    keep_backup(profile_path(), good_profile);
    write_file_atomic(profile_path(), *text);
}

int64_t gold_cups() {
    return whole_or(load_profile(), "gold_cups", 0);
}

int64_t add_gold_cup() {
    Json profile = load_profile();
    int64_t cups = whole_or(profile, "gold_cups", 0);
    if (cups < INT64_MAX) ++cups;
    profile["gold_cups"] = cups;
    save_profile(profile);
    return cups;
}

bool autosave_enabled() {
    const Json profile = load_profile();
    auto it = profile.find("autosave");
    // Only a plain "false" turns it off: an odd value must not lose a career's progress.
    return it == profile.end() || !it->is_boolean() || it->get<bool>();
}

void set_autosave_enabled(bool enabled) {
    Json profile = load_profile();
    profile["autosave"] = enabled;
    save_profile(profile);
}

}  // namespace kestavo
