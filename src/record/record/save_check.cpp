#include "record/save_check.h"

#include "base/random.h"
#include "record/file_io.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <unordered_set>

namespace kestavo {
namespace fs = std::filesystem;

namespace {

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

}  // namespace kestavo
