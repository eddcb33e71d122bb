#include "record/profile.h"

#include "record/file_io.h"
#include "record/save.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace kestavo {
namespace fs = std::filesystem;

namespace {

std::optional<Json> read_json_file(const fs::path& path) {
    try {
        FileRead file = read_file_capped(path);
        if (!file) return std::nullopt;
        return parse_json(file.text);
    } catch (...) {
        return std::nullopt;  // out of memory: an unreadable profile reads as empty
    }
}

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
    if (!text) throw NotSaved("NOT SAVED \u2014 the profile holds a number too large to write");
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
