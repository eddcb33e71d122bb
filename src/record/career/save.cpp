/*
 * Keeps careers and the player profile as JSON files in one save folder. The folder comes from an
 * environment override or is chosen once by probing the disk, and slot names map directly to file
 * names inside it. Writes go to a temporary file that is renamed over the target, and stale
 * temporary files are swept before writes and listings. A mutex-guarded set of names being written
 * keeps that sweep off files still in use. Reading treats a missing or damaged file as absent,
 * while failed writes throw.
 */
#include "career/save.h"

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

// Gives an empty path when the platform cannot tell, which callers test for. On Windows a length
// equal to the buffer size means the path was cut off, so that counts as failure too.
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

// Compares whole path components after resolving links and dots, so /a/bc is not inside /a/b, as a
// plain text prefix test would claim. A folder counts as inside itself, and a path that cannot be
// resolved counts as outside.
bool is_inside(const fs::path& child, const fs::path& parent) {
    std::error_code ec;
    fs::path c = fs::weakly_canonical(child, ec);
    if (ec) return false;
    fs::path p = fs::weakly_canonical(parent, ec);
    if (ec) return false;
    auto mismatch = std::mismatch(p.begin(), p.end(), c.begin(), c.end());
    return mismatch.first == p.end();
}

// Tests by really writing, since permission bits alone do not tell whether a write will succeed.
// The folder is created if needed and stays behind. The inner block closes the stream before the
// removal, because Windows refuses to delete an open file.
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

// Prefers a folder beside the application and falls back to a per-user one when that cannot be
// written. An existing "Ostrel Saves" folder wins over "Kestavo Saves"; the latter is created if
// neither exists.
fs::path packaged_root(const fs::path& exe) {
    fs::path exe_dir = exe.parent_path();
#if defined(__APPLE__)
    // Climbs out of the bundle: /Apps/K.app/Contents/MacOS/k has exe_dir
    // /Apps/K.app/Contents/MacOS, and three parents up is /Apps, next to the bundle.
    fs::path app_dir = exe_dir.parent_path().parent_path().parent_path();
#else
    fs::path app_dir = exe_dir.parent_path();
#endif
    std::error_code ec;
    if (!exe.empty()) {
        fs::path candidate = fs::is_directory(app_dir / "Ostrel Saves", ec) ? app_dir / "Ostrel Saves"
                                                                           : app_dir / "Kestavo Saves";
        if (probe_writable(candidate)) return candidate;
    }
    fs::path fallback;
#if defined(__APPLE__)
    fs::path support = fs::path(env("HOME")) / "Library" / "Application Support";
    fallback = fs::is_directory(support / "Ostrel", ec) ? support / "Ostrel" : support / "Kestavo";
#else
    std::string base = env("APPDATA");
    if (base.empty()) base = env("HOME");
    if (base.empty()) base = env("USERPROFILE");
    fallback = fs::path(base) / "Kestavo";
#endif
    fs::create_directories(fallback, ec);
    return fallback;
}

// A build that knows its source folder and runs from within it saves under the project's own saves
// folder; every other case goes through packaged_root.
fs::path choose_root() {
    fs::path exe = executable_path();
#if !defined(KESTAVO_PACKAGED) && defined(KESTAVO_SOURCE_DIR)
    fs::path project(KESTAVO_SOURCE_DIR);
    std::error_code ec;
    if (!exe.empty() && fs::is_directory(project, ec) && is_inside(exe, project)) return project / "saves";
#endif
    return packaged_root(exe);
}

// With separators and dot names refused, a slot is always a single file name directly in the save
// folder. "profile" is reserved because its slot path would be the profile file.
bool valid_slot(std::string_view slot) {
    if (slot.empty() || slot == "." || slot == "..") return false;
    for (char c : slot)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return slot != "profile";
}

std::optional<std::string> read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buf;
    buf << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return buf.str();
}

// Unreadable and unparsable files look the same to callers: both give nullopt, and no exception
// leaves here.
std::optional<Json> read_json_file(const fs::path& path) {
    try {
        auto text = read_file(path);
        if (!text) return std::nullopt;
        return parse_json(*text);
    } catch (...) {
        return std::nullopt;
    }
}

double mtime_of(const fs::path& path) {
    std::error_code ec;
    auto t = fs::last_write_time(path, ec);
    if (ec) return 0.0;
    // The file clock's epoch is up to the library, so the time is converted to the system clock to
    // give seconds since 1970.
    auto sys = std::chrono::file_clock::to_sys(t);
    return std::chrono::duration<double>(sys.time_since_epoch()).count();
}

std::string text_or(const Json& meta, const char* key, std::string fallback) {
    auto it = meta.find(key);
    return it != meta.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Reads a number that may have been stored in any JSON form, clamping or falling back instead of
// overflowing.
int64_t whole_or(const Json& meta, const char* key, int64_t fallback) {
    auto it = meta.find(key);
    if (it == meta.end()) return fallback;
    // Must come before the integer test, which also accepts unsigned values: a number above
    // INT64_MAX would otherwise wrap negative instead of being capped.
    if (it->is_number_unsigned()) {
        uint64_t u = it->get<uint64_t>();
        return u > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(u);
    }
    if (it->is_number_integer()) return it->get<int64_t>();
    if (it->is_number_float()) {
        double d = it->get<double>();
        // The bounds lie just inside the int64_t range of about 9.22e18, since casting a double
        // outside it is undefined. Fractions are cut off, so 12.7 becomes 12.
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
std::set<std::string> in_flight;

// A pid or counter of a temporary file's name: digits without a leading zero.
std::optional<uint64_t> name_number(std::string_view text) {
    // At most 18 digits stay below 10^18, so the sum cannot overflow. Zero itself is refused as
    // well, which matters because kill with pid 0 addresses the caller's own process group.
    if (text.empty() || text.size() > 18 || text[0] == '0') return std::nullopt;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    return v;
}

// The writer's pid when `file` is exactly what write_file_atomic names its temporary file for a
// JSON file: "." + "<name>.json" + ".tmp-" + pid + "-" + counter.
std::optional<uint64_t> temp_file_writer(std::string_view file) {
    // Searches from the end because a slot name may itself contain dashes or ".tmp-". For
    // ".apex.json.tmp-4120-3" the counter is 3, the head is ".apex.json.tmp-4120", the target is
    // "apex.json" and the result is 4120.
    std::size_t dash = file.rfind('-');
    if (file.empty() || file[0] != '.' || dash == std::string_view::npos) return std::nullopt;
    if (!name_number(file.substr(dash + 1))) return std::nullopt;
    std::string_view head = file.substr(0, dash);
    std::size_t mark = head.rfind(".tmp-");
    if (mark == std::string_view::npos || mark < 1) return std::nullopt;
    std::string_view target = head.substr(1, mark - 1);
    if (target.size() <= 5 || !target.ends_with(".json")) return std::nullopt;
    return name_number(head.substr(mark + 5));
}

// Doubtful cases count as alive, since a leftover file costs less than deleting one that is being
// written.
bool process_alive(uint64_t pid) {
#if defined(_WIN32)
    if (pid > 0xFFFFFFFFull) return false;  // wider than a Windows process id
    HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    // An invalid parameter error means no process has this id; other errors, such as denied
    // access, come from one that may exist.
    if (!h) return GetLastError() != ERROR_INVALID_PARAMETER;
    bool running = WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
    CloseHandle(h);
    return running;
#else
    // Signal 0 delivers nothing and only checks that the process exists.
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
        // Paths are gathered first and removed after the loop, so the folder is not altered while
        // it is being iterated.
        std::vector<fs::path> stale;
        std::error_code ec;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string file = it->path().filename().string();
            std::optional<uint64_t> pid = temp_file_writer(file);
            std::error_code fec;
            if (!pid || !it->is_regular_file(fec)) continue;
            bool gone = false;
            // Our own pid proves nothing, as an earlier process may have had the same one; only
            // the set of names in flight tells whether the file is in use.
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

}  // namespace

// The override is read on every call and so can change while running. The chosen root is worked
// out once, on first need, because choosing it touches the disk and may create folders.
fs::path save_root() {
    std::string override_dir = env("KESTAVO_SAVE_DIR");
    if (!override_dir.empty()) return fs::path(override_dir);
    static const fs::path root = choose_root();
    return root;
}

fs::path profile_path() { return save_root() / PROFILE_FILE; }

fs::path slot_path(std::string_view slot) { return save_root() / (std::string(slot) + ".json"); }

// Runs of other characters become one underscore, written only when a further letter or digit
// follows, so none leads or trails: "Apex & Co. 7!" gives "apex_co_7". Bytes outside ASCII count
// as separators, and a name with nothing usable gives "career".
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

// The _meta block repeats the few fields the load list shows, so list_saves can read them without
// rebuilding a GameState. read_save_file drops it again before from_dict.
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

// Readers of path see either the old content or the complete new one. Failure throws and leaves
// the previous file in place.
void write_file_atomic(const fs::path& path, std::string_view bytes) {
    static std::atomic<unsigned> counter = 0;
    sweep_stale_temp_files(path.has_parent_path() ? path.parent_path() : fs::path("."));
    // Pid and counter keep names distinct between processes and between threads of this one. The
    // format must stay in step with temp_file_writer, or leftovers are no longer recognised.
    const std::string tmp_name =
        "." + path.filename().string() + ".tmp-" + std::to_string(own_pid()) + "-" + std::to_string(++counter);
    fs::path tmp = path.parent_path() / tmp_name;
    {
        // Entered before the file exists, so a sweep on another thread can never find the file
        // without its name in the set.
        std::lock_guard<std::mutex> lock(in_flight_mutex);
        in_flight.insert(tmp_name);
    }
    // Takes the name out again on every way out, including the throws below. It is declared after
    // tmp_name and therefore destroyed first, which keeps its reference valid.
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
    // The call stands left of && ok so that it runs even after an earlier failure; with fclose
    // below, the reverse order would leak the handle.
    ok = std::fflush(f) == 0 && ok;
#if !defined(_WIN32)
    // Forces the data to disk before the rename, so a power loss cannot leave the final name
    // pointing at content that was never written.
    ok = ::fsync(fileno(f)) == 0 && ok;
#endif
    ok = std::fclose(f) == 0 && ok;
    std::error_code ec;
    // The temporary file shares the target's folder, hence its file system, which a replacing
    // rename requires.
    if (ok) fs::rename(tmp, path, ec);
    if (!ok || ec) {
        fs::remove(tmp, ec);
        throw std::runtime_error("cannot write " + path.string());
    }
}

void write_save_file(const fs::path& path, const GameState& state) {
    write_file_atomic(path, save_file_text(state, local_timestamp()));
}

// Missing, malformed and rejected saves all end as nullopt, including anything from_dict throws.
std::optional<GameState> read_save_file(const fs::path& path) {
    try {
        auto doc = read_json_file(path);
        if (!doc || !doc->is_object()) return std::nullopt;
        doc->erase("_meta");
        return from_dict(*doc);
    } catch (...) {
        return std::nullopt;
    }
}

// Returns the slot actually used, which the caller cannot know when it was derived from the team
// name. An explicit slot is never altered: "profile" given that way throws.
std::string save_game(const GameState& state, const std::optional<std::string>& slot) {
    std::string name = slot ? *slot : slug(state.team.name);
    // A team called "Profile" must not overwrite the profile file.
    if (!slot && name == "profile") name = "profile_career";
    if (!valid_slot(name)) throw std::runtime_error("not a slot name: " + name);
    std::error_code ec;
    // The error is ignored here because a folder that could not be made causes the write below to
    // throw.
    fs::create_directories(save_root(), ec);
    write_save_file(slot_path(name), state);
    return name;
}

std::optional<GameState> load_game(std::string_view slot) {
    if (!valid_slot(slot)) return std::nullopt;
    return read_save_file(slot_path(slot));
}

// Invalid slots and missing files are ignored, and no error is reported.
void delete_save(std::string_view slot) {
    if (!valid_slot(slot)) return;
    std::error_code ec;
    fs::path p = slot_path(slot);
    if (fs::is_regular_file(p, ec)) fs::remove(p, ec);
}

// Every candidate file is parsed in full, and those that are not JSON objects are left out. A save
// without usable _meta is still listed, with its slot as the team name and defaults for the rest.
std::vector<SlotSummary> list_saves() {
    std::vector<SlotSummary> out;
    fs::path root = save_root();
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return out;
    sweep_stale_temp_files(root);
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        std::string file = p.filename().string();
        if (file == PROFILE_FILE || file.size() <= 5 || file.compare(file.size() - 5, 5, ".json") != 0) continue;
        std::error_code fec;
        if (!it->is_regular_file(fec)) continue;
        auto doc = read_json_file(p);
        if (!doc || !doc->is_object()) continue;
        Json meta = Json::object();
        if (auto m = doc->find("_meta"); m != doc->end() && m->is_object()) meta = *m;
        SlotSummary s;
        s.slot = file.substr(0, file.size() - 5);
        s.team_name = text_or(meta, "team_name", s.slot);
        s.manager_name = text_or(meta, "manager_name", "?");
        s.season = whole_or(meta, "season", 1);
        s.cash = whole_or(meta, "cash", 0);
        s.saved_at = text_or(meta, "saved_at", "unknown");
        s.mtime = mtime_of(p);
        out.push_back(std::move(s));
    }
    // Newest first. Files whose time could not be read have mtime 0.0 and so sink below ordinary
    // ones.
    std::stable_sort(out.begin(), out.end(), [](const SlotSummary& a, const SlotSummary& b) { return a.mtime > b.mtime; });
    return out;
}

// Builds the whole list, so a folder holding only damaged files counts as having no save.
bool has_save() { return !list_saves().empty(); }

// Always an object, so callers can look up and assign keys without checking.
Json load_profile() {
    auto doc = read_json_file(profile_path());
    if (!doc || !doc->is_object()) return Json::object();
    return *doc;
}

void save_profile(const Json& profile) {
    std::error_code ec;
    fs::create_directories(save_root(), ec);
    write_file_atomic(profile_path(), dump_json(profile));
}

int64_t gold_cups() { return whole_or(load_profile(), "gold_cups", 0); }

// Changes one key of the loaded profile and writes the whole back, which preserves the other
// entries. The count stops at INT64_MAX, and a failed write throws before any count is returned.
int64_t add_gold_cup() {
    Json profile = load_profile();
    int64_t cups = whole_or(profile, "gold_cups", 0);
    if (cups < INT64_MAX) ++cups;
    profile["gold_cups"] = cups;
    save_profile(profile);
    return cups;
}

}  // namespace kestavo
