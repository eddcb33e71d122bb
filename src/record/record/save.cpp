/*
 * Stores careers and the player profile as JSON files in one folder, and explains why a file
 * cannot be read. The folder comes from an environment override or is chosen once per process from
 * where the program runs. A save turns the state into text, keeps the old file as a backup if it
 * still reads well, then replaces the file by renaming a finished temporary one. Loading, listing
 * and restoring share one checker, which yields either a state or a problem text. Slot names are
 * checked before they become paths.
 */
#include "record/save.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <limits>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <system_error>

#if defined(_WIN32)
#include <io.h>
#include <process.h>
#include <windows.h>
#else
#include <signal.h>
#include <unistd.h>
#endif
#if defined(__APPLE__)
#include <mach-o/dyld.h>
#endif

namespace kestavo {
namespace fs = std::filesystem;

namespace {

constexpr const char* PROFILE_FILE = "profile.json";

// Gives the running program's own path, or an empty path when the system does not tell;
// choose_save_folder then falls back on the user's folder.
fs::path executable_path() {
#if defined(_WIN32)
    wchar_t buf[32768];
    DWORD n = GetModuleFileNameW(nullptr, buf, 32768);
    // A result equal to the buffer size means the path was cut off, so it counts as unknown.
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

// An unset variable and an empty one look the same to callers.
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// Compares whole path components after resolving links, so "/a/bc" is not inside "/a/b". A folder
// counts as inside itself, and a path that cannot be resolved counts as outside.
bool is_inside(const fs::path& child, const fs::path& parent) {
    std::error_code ec;
    fs::path c = fs::weakly_canonical(child, ec);
    if (ec) return false;
    fs::path p = fs::weakly_canonical(parent, ec);
    if (ec) return false;
    auto mismatch = std::mismatch(p.begin(), p.end(), c.begin(), c.end());
    return mismatch.first == p.end();
}

// Tries a real write, because permission bits do not reveal a read-only mount or a full disk. The
// folder is created on the way and stays behind even if the answer is no.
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
    // The stream was closed by the scope above; Windows would refuse to remove a file that is
    // still open.
    return fs::remove(probe, ec) && !ec;
}

// Copies the save files an earlier version left in `from` into the new folder `to`, once, when
// `to` is first made. Never writes to `from`. Never fails.
void import_saves(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    // Each copy reports into its own error code, so one unreadable file does not stop the rest.
    // The name test takes profile.json along with the careers, but not the backups, which end in
    // ".bak".
    for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().filename().string();
        std::error_code fec;
        if (file.ends_with(".json") && it->is_regular_file(fec))
            fs::copy_file(it->path(), to / file, fs::copy_options::skip_existing, fec);
    }
}

// Gathers the facts about this machine, lets choose_save_folder decide, then creates the chosen
// folder and fills it from an older one if asked to.
fs::path packaged_root(const fs::path& exe) {
    SaveFolderFacts facts;
    facts.exe = exe;
#if defined(KESTAVO_INSTALL_PREFIX)
    facts.install_prefix = KESTAVO_INSTALL_PREFIX;
#endif
    facts.home = env("HOME");
    if (facts.home.empty()) facts.home = env("USERPROFILE");
    facts.appdata = env("APPDATA");
#if defined(__APPLE__)
    facts.macos = true;
#endif
    auto exists = [](const fs::path& p) {
        std::error_code ec;
        return fs::is_directory(p, ec);
    };
    SaveFolderChoice choice = choose_save_folder(facts, exists, probe_writable);
    std::error_code ec;
    // Has to be read before create_directories, after which the folder would exist and the import
    // would never run.
    const bool fresh = !fs::exists(choice.root, ec);
    fs::create_directories(choice.root, ec);
    if (fresh && choice.import_from && exists(choice.root))
        import_saves(*choice.import_from, choice.root);
    return choice.root;
}

// A development build started from inside its source tree saves into that tree; the same build run
// from elsewhere is treated like a packaged one.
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

// A slot becomes a file name under save_root, so separators and dot names, which could point
// elsewhere, are refused. "profile" is refused because slot_path would turn it into the profile
// file.
bool valid_slot(std::string_view slot) {
    if (slot.empty() || slot == "." || slot == "..") return false;
    for (char c : slot)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return slot != "profile";
}

// Reads in binary so that the bytes arrive unchanged, which matters when they are written back as
// a backup or a restored save. An empty file gives an empty string, not an absent one.
std::optional<std::string> read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buf;
    buf << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return buf.str();
}

std::optional<Json> read_json_file(const fs::path& path) {
    try {
        auto text = read_file(path);
        if (!text) return std::nullopt;
        return parse_json(*text);
    } catch (...) {
        return std::nullopt;
    }
}

// Seconds since the Unix epoch, or 0.0 on failure, which puts the file at the end of a
// newest-first list.
double mtime_of(const fs::path& path) {
    std::error_code ec;
    auto t = fs::last_write_time(path, ec);
    if (ec) return 0.0;
    auto sys = std::chrono::file_clock::to_sys(t);
    return std::chrono::duration<double>(sys.time_since_epoch()).count();
}

// A value of another type is treated like a missing one, so damaged metadata cannot make the list
// fail.
std::string text_or(const Json& meta, const char* key, std::string fallback) {
    auto it = meta.find(key);
    return it != meta.end() && it->is_string() ? it->get<std::string>() : fallback;
}

int64_t whole_or(const Json& meta, const char* key, int64_t fallback) {
    auto it = meta.find(key);
    if (it == meta.end()) return fallback;
    // Tested first because is_number_integer is also true for unsigned values. One above INT64_MAX
    // is clamped here, where a plain conversion would turn it negative.
    if (it->is_number_unsigned()) {
        uint64_t u = it->get<uint64_t>();
        return u > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(u);
    }
    if (it->is_number_integer()) return it->get<int64_t>();
    if (it->is_number_float()) {
        double d = it->get<double>();
        // The bounds lie just inside the int64_t range of about 9.22e18, since casting a double
        // outside it is undefined. The fraction is dropped: 3.9 gives 3.
        if (std::isfinite(d) && d > -9.2e18 && d < 9.2e18) return static_cast<int64_t>(d);
    }
    return fallback;
}

uint64_t own_pid() {
#if defined(_WIN32)
    return static_cast<uint64_t>(_getpid());
#else
    return static_cast<uint64_t>(getpid());
#endif
}

// Names of the temporary files this process is writing right now; a sweep leaves them alone.
std::mutex in_flight_mutex;
// Guarded by in_flight_mutex. A name is entered before its file is opened and leaves after the
// rename or the removal, so a sweep in another thread cannot delete a file halfway through.
std::set<std::string> in_flight;

// A pid or counter of a temporary file's name: digits without a leading zero.
std::optional<uint64_t> name_number(std::string_view text) {
    // Eighteen digits stay below 10^18, so the sum below cannot overflow uint64_t.
    if (text.empty() || text.size() > 18 || text[0] == '0') return std::nullopt;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    return v;
}

// The writer's pid when `file` is exactly what write_file_atomic names its temporary file for a
// JSON file or its backup: "." + "<name>.json" (or ".<name>.json.bak") + ".tmp-" + pid + "-" +
// counter.
std::optional<uint64_t> temp_file_writer(std::string_view file) {
    // Searches from the end, because the save's own name may contain dashes.
    // ".team.json.tmp-4321-7" splits into counter 7 and the head ".team.json.tmp-4321"; the mark
    // is at 10, the target is "team.json" and the pid is 4321.
    std::size_t dash = file.rfind('-');
    if (file.empty() || file[0] != '.' || dash == std::string_view::npos) return std::nullopt;
    if (!name_number(file.substr(dash + 1))) return std::nullopt;
    std::string_view head = file.substr(0, dash);
    std::size_t mark = head.rfind(".tmp-");
    if (mark == std::string_view::npos || mark < 1) return std::nullopt;
    std::string_view target = head.substr(1, mark - 1);
    // The temporary file of a backup has a second dot in front: "..team.json.bak.tmp-4321-8" has
    // the target ".team.json.bak", which loses ".bak" and then passes the same ".json" test.
    if (target.ends_with(".json.bak") && target.size() > 10 && target[0] == '.')
        target.remove_suffix(4);
    if (target.size() <= 5 || !target.ends_with(".json")) return std::nullopt;
    return name_number(head.substr(mark + 5));
}

// When in doubt the answer is yes, since a wrong no would delete a file another process is still
// writing.
bool process_alive(uint64_t pid) {
#if defined(_WIN32)
    if (pid > 0xFFFFFFFFull) return false;  // wider than a Windows process id
    HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    // Only an invalid parameter means there is no such process; a refusal for lack of rights still
    // proves that one exists.
    if (!h) return GetLastError() != ERROR_INVALID_PARAMETER;
    // A process handle is signalled when the process ends, so a wait of zero that times out means
    // it is still running.
    bool running = WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
    CloseHandle(h);
    return running;
#else
    // A wider number would change in the cast to pid_t and could name a different process or, if
    // negative, a process group.
    if (pid > static_cast<uint64_t>(std::numeric_limits<pid_t>::max())) return false;
    // Another user's live process answers EPERM: only "no such process" means the writer is gone.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
#endif
}

// Removes the temporary files that writers killed mid-save left in `dir`: those of processes
// that are gone, and our own that no write of ours is still using. Never fails.
void sweep_stale_temp_files(const fs::path& dir) {
    try {
        const uint64_t self = own_pid();
        // Paths are collected first and removed after the loop, so the folder is not changed while
        // it is being walked.
        std::vector<fs::path> stale;
        std::error_code ec;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string file = it->path().filename().string();
            std::optional<uint64_t> pid = temp_file_writer(file);
            std::error_code fec;
            if (!pid || !it->is_regular_file(fec)) continue;
            bool gone = false;
            // A file with our pid that is not in flight was left by a failed removal or by an
            // earlier process that had the same pid.
            if (*pid == self) {
                std::lock_guard<std::mutex> lock(in_flight_mutex);
                gone = !in_flight.contains(file);
            } else {
                gone = !process_alive(*pid);
            }
            if (gone) stale.push_back(it->path());
        }
        for (const fs::path& p : stale) fs::remove(p, ec);
    } catch (...) {
        // Tidying up is never worth a failed save or an empty load list.
    }
}

// Finds where a text stops being JSON without building it: "ends early" is the mark of a file
// cut short (a full disk, a copy or sync that stopped), anything else is garbled.
struct JsonProbe : nlohmann::json_sax<Json> {
    // Byte position of the syntax error, counted from 1. It stays 0 when a depth check stops the
    // parse, because a callback that returns false does not trigger parse_error.
    std::size_t error_at = 0;
    int depth = 0;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    // Returning false makes the parser stop at once, which bounds the nesting it follows.
    bool start_object(std::size_t) override { return ++depth <= MAX_JSON_DEPTH; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return --depth, true; }
    bool start_array(std::size_t) override { return ++depth <= MAX_JSON_DEPTH; }
    bool end_array() override { return --depth, true; }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception&) override {
        error_at = position;
        return false;
    }
};

// Called for a text that parse_json has refused. If the probe finds no fault in it, only the
// general message is left to give.
std::string json_problem(std::string_view text) {
    JsonProbe probe;
    if (Json::sax_parse(text, &probe)) return "damaged: the file cannot be read";
    if (probe.error_at == 0) return "damaged: nested too deeply";
    // The parser counts the end of input as one more byte read: the six bytes {"a":1 fail at
    // position 7, which is past the size, while a stray character fails at its own position.
    if (probe.error_at > text.size()) return "damaged: the file ends early";
    return "damaged: garbled at byte " + std::to_string(probe.error_at) + " of " +
           std::to_string(text.size());
}

// The first value of `doc` this version cannot read, as a dotted name ("team.cash", "cars.1").
std::string bad_field(const Json& doc) {
    // Feeds from_dict one key at a time, then one inner value at a time, until something is
    // refused. This relies on from_dict accepting a document that lacks the other keys. When no
    // inner value fails alone, the outer key is named; an empty result means that each key reads
    // well alone.
    for (const auto& [key, value] : doc.items()) {
        if (from_dict(Json{{key, value}})) continue;
        if (value.is_object()) {
            for (const auto& [inner, item] : value.items())
                if (!from_dict(Json{{key, Json{{inner, item}}}})) return key + "." + inner;
        } else if (value.is_array()) {
            for (std::size_t i = 0; i < value.size(); ++i)
                if (!from_dict(Json{{key, Json::array({value[i]})}}))
                    return key + "." + std::to_string(i);
        }
        return key;
    }
    return {};
}

// The career's own keys, as a new career writes them.
const Json& career_shape() {
    static const Json shape = to_dict(GameState{});
    return shape;
}

// Before `path` is replaced, its current file becomes the backup when `good` says it reads well;
// a damaged file leaves the older backup alone, and a missing one (a deleted slot) takes its
// stale backup with it. The backup is written beside it by rename, so at every moment both the
// file and its backup are whole. Never fails: a backup is not worth a failed save.
void keep_backup(const fs::path& path, const std::function<bool(std::string_view)>& good) {
    try {
        const fs::path backup = backup_path(path);
        std::error_code ec;
        if (!fs::exists(path, ec)) {
            fs::remove(backup, ec);
            return;
        }
        auto text = read_file(path);
        // Writes the very text that was checked instead of copying the file, so the backup holds
        // exactly the bytes `good` approved.
        if (text && good(*text)) write_file_atomic(backup, *text);
    } catch (...) {
    }
}

}  // namespace

// Works from the coarsest fault to the finest: empty, not JSON, not a career, then a field that
// does not fit. Exactly one of state and problem is filled in when it returns.
SaveCheck check_save_text(std::string_view text) {
    SaveCheck out;
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        out.problem = "damaged: the file is empty";
        return out;
    }
    std::optional<Json> doc = parse_json(text);
    if (!doc) {
        out.problem = json_problem(text);
        return out;
    }
    const Json& shape = career_shape();
    bool career = false;
    if (doc->is_object())
        for (const auto& [key, value] : doc->items())
            career = career || key == "_meta" || shape.contains(key);
    if (!career) {
        out.problem = "not a Kestavo career";
        return out;
    }
    // The metadata is kept even if the state fails below, so a damaged save can still be listed
    // under its team name. It is erased from the document because it is not part of the game
    // state.
    if (auto m = doc->find("_meta"); m != doc->end()) {
        if (m->is_object()) out.meta = *m;
        doc->erase(m);
    }
    out.state = from_dict(*doc);
    if (out.state) return out;
    const std::string field = bad_field(*doc);
    const std::size_t dot = field.find('.');
    // "team.cash" gives the record "team"; without a dot, find returns npos and the whole name is
    // the record.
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

// Puts every outcome into the result, exceptions from the parser included, so one bad file cannot
// stop a listing.
SaveCheck check_save_file(const fs::path& path) {
    SaveCheck out;
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (!fs::exists(st)) {
        out.problem = "no such save";
    } else if (fs::is_directory(st)) {
        out.problem = "not a save file: a folder";
    } else if (auto text = read_file(path)) {
        try {
            return check_save_text(*text);
        } catch (...) {
            out.problem = "damaged: the file cannot be read";
        }
    } else {
        out.problem = std::string("cannot be read: ") + std::strerror(errno);
    }
    return out;
}

// Tells whether the program sits in a folder it shares with other software, where saves must not
// be put beside it. Paths are compared by their text, without touching the disk.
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
    // The mismatch goes by component, so "/opt/game" matches and "/optional" does not.
    auto [o, a] = std::mismatch(opt.begin(), opt.end(), app.begin(), app.end());
    return o == opt.end();
}

// Looks at the disk only through the two callbacks, so the choice depends on nothing but its
// arguments. Folders with the Ostrel name win where they exist, which keeps the saves in them in
// reach.
SaveFolderChoice choose_save_folder(const SaveFolderFacts& facts,
                                    const std::function<bool(const fs::path&)>& exists,
                                    const std::function<bool(const fs::path&)>& writable) {
    fs::path user;
    if (facts.macos) {
        const fs::path support = facts.home / "Library" / "Application Support";
        user = exists(support / "Ostrel") ? support / "Ostrel" : support / "Kestavo";
    } else {
        user = (facts.appdata.empty() ? facts.home : fs::path(facts.appdata)) / "Kestavo";
    }
    if (facts.exe.empty()) return {user, std::nullopt};
    const fs::path exe_dir = facts.exe.parent_path();
    // Steps out of the folder holding the program: "/games/k/bin/k" gives "/games/k". On macOS it
    // leaves the bundle as well: "/Apps/K.app/Contents/MacOS/k" gives "/Apps".
    const fs::path app =
        facts.macos ? exe_dir.parent_path().parent_path().parent_path() : exe_dir.parent_path();
    const fs::path beside =
        exists(app / "Ostrel Saves") ? app / "Ostrel Saves" : app / "Kestavo Saves";
    if (!shared_prefix(app, facts)) return {writable(beside) ? beside : user, std::nullopt};
    // Earlier versions saved beside a writable prefix (as root, into /usr): read those once.
    std::optional<fs::path> old;
    // The old folder is offered only while the user's folder does not exist, so the import cannot
    // bring back saves deleted later.
    if (exists(beside) && !exists(user)) old = beside;
    return {user, old};
}

// The override is read on each call and returned without being created. The automatic choice is
// made once, because it probes and creates folders and may import saves.
fs::path save_root() {
    std::string override_dir = env("KESTAVO_SAVE_DIR");
    if (!override_dir.empty()) return fs::path(override_dir);
    static const fs::path root = choose_root();
    return root;
}

fs::path profile_path() {
    return save_root() / PROFILE_FILE;
}

// Does not check the name itself; callers run valid_slot first.
fs::path slot_path(std::string_view slot) {
    return save_root() / (std::string(slot) + ".json");
}

// "team.json" gets ".team.json.bak" in the same folder. The ending keeps it out of the save list.
fs::path backup_path(const fs::path& file) {
    return file.parent_path() / ("." + file.filename().string() + ".bak");
}

// Keeps ASCII letters and digits in lower case and joins the runs between them with single
// underscores: "Red  Fox #1" gives "red_fox_1". Bytes of accented letters count as separators. The
// underscore is written only when another letter or digit follows, so none ends up at either end.
std::string slug(std::string_view team_name) {
    std::string out;
    bool pending = false;
    for (char ch : team_name) {
        unsigned char c = static_cast<unsigned char>(ch);
        bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (alnum) {
            if (pending && !out.empty()) out += '_';
            pending = false;
            out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        } else {
            pending = true;
        }
    }
    return out.empty() ? "career" : out;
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

// The "_meta" block repeats a few fields under the names list_saves looks up, so the two must
// change together.
std::string save_file_text(const GameState& state, const std::string& saved_at) {
    Json doc = to_dict(state);
    Json meta = Json::object();
    meta["saved_at"] = saved_at;
    meta["team_name"] = state.team.name;
    meta["manager_name"] = state.manager.name;
    meta["season"] = state.season;
    meta["cash"] = state.team.cash;
    doc["_meta"] = std::move(meta);
    return dump_json(doc);
}

// Readers see either the old file or the complete new one, because the target changes only by the
// rename at the end. Throws on failure, after removing the temporary file and leaving the target
// as it was.
void write_file_atomic(const fs::path& path, std::string_view bytes) {
    static std::atomic<unsigned> counter = 0;
    sweep_stale_temp_files(path.has_parent_path() ? path.parent_path() : fs::path("."));
    // The pid separates processes and the counter separates writes within one. temp_file_writer
    // parses this format, so a change here needs one there.
    const std::string tmp_name = "." + path.filename().string() + ".tmp-" +
                                 std::to_string(own_pid()) + "-" + std::to_string(++counter);
    // Lies in the target's own folder, because a rename cannot cross file systems.
    fs::path tmp = path.parent_path() / tmp_name;
    {
        std::lock_guard<std::mutex> lock(in_flight_mutex);
        in_flight.insert(tmp_name);
    }
    // Takes the name out of in_flight on each way out, the throws included.
    struct Done {
        const std::string& name;
        ~Done() {
            std::lock_guard<std::mutex> lock(in_flight_mutex);
            in_flight.erase(name);
        }
    } done{tmp_name};
    std::FILE* f = std::fopen(tmp.string().c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(errno));
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The call stands before "&& ok" so that it runs even after an earlier failure; the same order
    // below makes sure the file is closed.
    ok = std::fflush(f) == 0 && ok;
#if !defined(_WIN32)
    // Forces the bytes to disk before the rename; otherwise a power cut could leave the new name
    // on a file without its contents.
    ok = ::fsync(fileno(f)) == 0 && ok;
#endif
    ok = std::fclose(f) == 0 && ok;
    std::error_code ec;
    if (ok) fs::rename(tmp, path, ec);
    if (!ok || ec) {
        fs::remove(tmp, ec);
        throw std::runtime_error("cannot write " + path.string());
    }
}

void write_save_file(const fs::path& path, const GameState& state) {
    write_file_atomic(path, save_file_text(state, local_timestamp()));
}

std::optional<GameState> read_save_file(const fs::path& path) {
    return check_save_file(path).state;
}

// Returns the slot actually used, which the caller needs when the name was derived from the team.
// Throws if the name is not valid or the write fails.
std::string save_game(const GameState& state, const std::optional<std::string>& slot) {
    std::string name = slot ? *slot : slug(state.team.name);
    // A team called "Profile" must not overwrite the profile file.
    if (!slot && name == "profile") name = "profile_career";
    if (!valid_slot(name)) throw std::runtime_error("not a slot name: " + name);
    std::error_code ec;
    // An error is ignored here because the write below fails and reports it.
    fs::create_directories(save_root(), ec);
    const fs::path path = slot_path(name);
    // Must come before the write, while the previous save is still in place.
    keep_backup(path,
                [](std::string_view text) { return check_save_text(text).state.has_value(); });
    write_save_file(path, state);
    return name;
}

std::optional<GameState> load_game(std::string_view slot) {
    if (!valid_slot(slot)) return std::nullopt;
    return read_save_file(slot_path(slot));
}

SaveCheck check_slot(std::string_view slot) {
    if (!valid_slot(slot)) return SaveCheck{std::nullopt, "not a save slot", Json::object()};
    return check_save_file(slot_path(slot));
}

// Checks the backup before it touches the slot, then writes its original bytes back. An unusable
// backup gives nothing, but a failed write throws.
std::optional<GameState> restore_backup(std::string_view slot) {
    if (!valid_slot(slot)) return std::nullopt;
    const fs::path path = slot_path(slot);
    auto text = read_file(backup_path(path));
    if (!text) return std::nullopt;
    SaveCheck check = check_save_text(*text);
    if (!check.state) return std::nullopt;
    // The backup stays as it is: the damaged file is not worth keeping as one.
    write_file_atomic(path, *text);
    return std::move(check.state);
}

// The backup goes too, or it could later be restored into a deleted slot. A folder with a save's
// name is left alone.
void delete_save(std::string_view slot) {
    if (!valid_slot(slot)) return;
    std::error_code ec;
    const fs::path p = slot_path(slot);
    for (const fs::path& f : {p, backup_path(p)})
        if (fs::is_regular_file(f, ec)) fs::remove(f, ec);
}

namespace {

bool listed_file(const std::string& file) {
    // The length test excludes a file called just ".json", whose slot name would be empty.
    return file != PROFILE_FILE && file.size() > 5 && file.ends_with(".json");
}

}  // namespace

// Damaged saves and folders with a save's name are listed along with their problem, so the player
// can see why they do not load.
std::vector<SlotSummary> list_saves() {
    std::vector<SlotSummary> out;
    fs::path root = save_root();
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return out;
    sweep_stale_temp_files(root);
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        std::string file = p.filename().string();
        if (!listed_file(file)) continue;
        std::error_code fec;
        const bool folder = it->is_directory(fec);
        if (!folder && !it->is_regular_file(fec)) continue;
        SaveCheck check = check_save_file(p);
        const Json& meta = check.meta;
        SlotSummary s;
        s.slot = file.substr(0, file.size() - 5);
        // The slot name and the other defaults stand in where a damaged file yields no metadata.
        s.team_name = text_or(meta, "team_name", s.slot);
        s.manager_name = text_or(meta, "manager_name", "?");
        s.season = whole_or(meta, "season", 1);
        s.cash = whole_or(meta, "cash", 0);
        s.saved_at = text_or(meta, "saved_at", "unknown");
        s.mtime = mtime_of(p);
        s.problem = std::move(check.problem);
        s.folder = folder;
        // Reads the backup only when the save itself is bad, which spares healthy slots a second
        // parse.
        if (!s.problem.empty() && !folder)
            s.backup = check_save_file(backup_path(p)).state.has_value();
        out.push_back(std::move(s));
    }
    // Newest first; saves with equal times keep the order in which the folder listed them.
    std::stable_sort(out.begin(), out.end(),
                     [](const SlotSummary& a, const SlotSummary& b) { return a.mtime > b.mtime; });
    return out;
}

// Uses the same name and type tests as list_saves but opens no file, so a damaged save counts as
// well.
bool has_save() {
    std::error_code ec;
    for (fs::directory_iterator it(save_root(), ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fec;
        if (listed_file(it->path().filename().string()) &&
            (it->is_regular_file(fec) || it->is_directory(fec)))
            return true;
    }
    return false;
}

namespace {

bool good_profile(std::string_view text) {
    auto doc = parse_json(text);
    return doc && doc->is_object();
}

}  // namespace

// The result is an object in every case, so callers can look up and set keys without testing its
// type.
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
    std::error_code ec;
    fs::create_directories(save_root(), ec);
    // As with careers, a damaged profile does not replace the good backup.
    keep_backup(profile_path(), good_profile);
    write_file_atomic(profile_path(), dump_json(profile));
}

int64_t gold_cups() {
    return whole_or(load_profile(), "gold_cups", 0);
}

int64_t add_gold_cup() {
    // Loads the whole profile and writes it back, so its other keys survive the change.
    Json profile = load_profile();
    int64_t cups = whole_or(profile, "gold_cups", 0);
    // Stops at the largest value, since going past it would be signed overflow.
    if (cups < INT64_MAX) ++cups;
    profile["gold_cups"] = cups;
    save_profile(profile);
    return cups;
}

}  // namespace kestavo
