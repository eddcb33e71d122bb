/*
 * Settles where the game saves and prepares that folder. save_root answers with KESTAVO_SAVE_DIR
 * when it is set; otherwise choose_root looks at where the executable lies and takes either the
 * project's saves folder or packaged_root. packaged_root gathers the facts of this machine, lets
 * choose_save_folder decide, then makes the folder and copies in older saves. The decision itself
 * reaches the disk only through its two callbacks, so it can be run on made-up facts.
 */
#include "record/save_folder.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <system_error>

#if defined(_WIN32)
#include <windows.h>
#endif
#if defined(__APPLE__)
#include <mach-o/dyld.h>
#endif

namespace kestavo {
namespace fs = std::filesystem;

namespace {

fs::path executable_path() {
#if defined(_WIN32)
    wchar_t buf[32768];
    DWORD n = GetModuleFileNameW(nullptr, buf, 32768);
    // A return equal to the buffer size means the path was cut, so it counts as unknown; an empty
    // path later leads to the user's data folder.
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

// Both paths are resolved through symlinks, then compared component by component: "/src/game-old"
// is not inside "/src/game", though a plain text prefix test would say so.
bool is_inside(const fs::path& child, const fs::path& parent) {
    std::error_code ec;
    fs::path c = fs::weakly_canonical(child, ec);
    if (ec) return false;
    fs::path p = fs::weakly_canonical(parent, ec);
    if (ec) return false;
    auto mismatch = std::mismatch(p.begin(), p.end(), c.begin(), c.end());
    return mismatch.first == p.end();
}

// Tests by doing, since permission bits alone do not tell whether a write succeeds. On success the
// folder stays behind, so ask only about a folder the game may really use.
bool probe_writable(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir)) return false;
    fs::path probe = dir / ".write_test";
    {
        // The inner scope closes the stream before the remove below; Windows refuses to delete a
        // file that is still open.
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
        // "vega.autosave.json" comes along; ".vega.json.bak" and "vega.log" do not. Each file has
        // its own error code, so one failed copy does not end the loop.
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
    // Must be read before create_directories, after which the folder would never look new. A
    // folder made by probe_writable already exists here, but that choice carries no import.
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

}  // namespace

bool shared_prefix(const fs::path& app_folder, const SaveFolderFacts& facts) {
    auto norm = [](const fs::path& p) {
        fs::path n = p.lexically_normal();
        if (n.has_relative_path() && !n.has_filename()) n = n.parent_path();  // "/usr/" is "/usr"
        return n;
    };
    // Compares names only, without resolving links. Empty entries, such as an unset prefix, are
    // skipped.
    const fs::path app = norm(app_folder);
    for (const fs::path& shared :
         {fs::path("/"), fs::path("/usr"), fs::path("/usr/local"), facts.install_prefix,
          facts.home.empty() ? fs::path() : facts.home / ".local"})
        if (!shared.empty() && app == norm(shared)) return true;
    // A folder of its own under /opt is still the system's.
    const fs::path opt("/opt");
    // "/opt/kestavo" uses up both components of "/opt" and matches; "/optical" differs at the
    // second and does not.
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
    // Once the new data folder exists the old one is no longer considered, so deleted careers do
    // not come back.
    if (!facts.macos && facts.appdata.empty() && exists(facts.home / "Kestavo") && !exists(user))
        legacy = facts.home / "Kestavo";
    if (facts.exe.empty()) return {user, legacy};
    const fs::path exe_dir = facts.exe.parent_path();
    // "/games/kestavo/bin/kestavo" gives "/games/kestavo". On macOS
    // "/Applications/Kestavo.app/Contents/MacOS/kestavo" gives "/Applications", the folder holding
    // the bundle.
    const fs::path app =
        facts.macos ? exe_dir.parent_path().parent_path().parent_path() : exe_dir.parent_path();
    const fs::path beside =
        exists(app / "Ostrel Saves") ? app / "Ostrel Saves" : app / "Kestavo Saves";
    // The prefix test has to come before writable, which creates the folder it is asked about.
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
    // Kept for the whole run, so a folder that appears or vanishes later cannot split the saves
    // between two places.
    static const fs::path root = choose_root();
    return root;
}

}  // namespace kestavo
