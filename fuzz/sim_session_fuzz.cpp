// Feeds arbitrary request lines to a kestavo-sim session, in process, the way the tool's
// main loop does: every line must get exactly one answer, a JSON object on one line with
// "ok", without a crash or undefined behaviour, however absurd the values "set" or "load"
// put in the career. A career changed only through operations and calls must also still
// save and load back (an edited one may hold values no save can carry, such as a price
// growth of 1e300 that drives prices to infinity).
//
// The harness keeps each input cheap and the machine safe:
// - at most MAX_LINES lines and MAX_PRESSES time-button presses per input ("play" counts
//   above the budget are cut to what is left);
// - "save" and "load" paths are kept inside a private temporary folder, which is also the
//   save folder (KESTAVO_SAVE_DIR) and is reset to a few odd files before every input.

#include "base/random.h"
#include "protocol/registry.h"
#include "protocol/session.h"
#include "record/json_io.h"
#include "record/models.h"

#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace {

namespace fs = std::filesystem;
using kestavo::Json;

constexpr int MAX_LINES = 64;
constexpr int64_t MAX_PRESSES = 60;

fs::path g_dir;

const kestavo::Registry& registry() {
    static const kestavo::Registry r = [] {
        kestavo::Registry reg;
        kestavo::register_all(reg);
        return reg;
    }();
    return r;
}

void write_file(const fs::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The sandbox as every input finds it: odd files to load, an odd profile, nothing else.
void reset_sandbox() {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(g_dir, ec)) fs::remove_all(entry.path(), ec);
    write_file(g_dir / "empty.json", "");
    write_file(g_dir / "garbage.json", std::string_view("\xff\xfe\x00{\"team\"", 10));
    write_file(g_dir / "array.json", "[1, 2, 3]");
    write_file(g_dir / "truncated.json",
               "{\n  \"manager\": {\n    \"name\": \"Ada\",\n    \"trait\": \"Bal");
    write_file(g_dir / "wrong_types.json",
               R"({"team": {"name": 5, "cash": "lots"}, "season": -3})");
    write_file(g_dir / "nested.json", std::string(5000, '[') + std::string(5000, ']'));
    write_file(g_dir / "profile.json", R"({"gold_cups": 9223372036854775807, "theme": 7})");
    fs::create_directories(g_dir / "folder.json", ec);
}

// A save/load path confined to the sandbox: its last two plain components, made safe.
std::string confine(const std::string& path) {
    std::string a, b;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        std::string part = path.substr(start, slash - start);
        if (!part.empty() && part != "." && part != "..") {
            for (char& c : part)
                if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' &&
                    c != '-')
                    c = '_';
            a = std::move(b);
            b = part.substr(0, 40);
        }
        start = slash + 1;
    }
    if (b.empty()) b = "x";
    return (a.empty() ? g_dir / b : g_dir / a / b).string();
}

// Cuts a press count above the budget to what is left; spends what it lets through.
void cap_presses(Json& count, int64_t& budget) {
    if (!count.is_number()) return;
    const double asked = count.get<double>();
    if (asked > static_cast<double>(budget)) count = budget;
    if (asked > 0) budget -= std::min<int64_t>(budget, count.get<int64_t>());
}

// The line as the session gets it: unchanged unless it is a save, load or play request.
// `edited` is set by any set or load request.
std::string guarded(std::string_view line, int64_t& budget, bool& edited) {
    auto request = kestavo::parse_json(line);
    if (!request || !request->is_object()) return std::string(line);
    auto op = request->find("op");
    if (op == request->end() || !op->is_string()) return std::string(line);
    const std::string name = op->get<std::string>();
    if (name == "set" || name == "load") edited = true;
    if (name == "save" || name == "load") {
        auto path = request->find("path");
        if (path == request->end() || !path->is_string()) return std::string(line);
        *path = confine(path->get<std::string>());
    } else if (name == "play") {
        auto weeks = request->find("weeks");
        if (weeks == request->end()) return std::string(line);
        cap_presses(*weeks, budget);
    } else if (name == "call") {
        auto call = request->find("name");
        auto args = request->find("args");
        if (call == request->end() || *call != "play" || args == request->end() ||
            !args->is_array() || args->empty())
            return std::string(line);
        cap_presses((*args)[0], budget);
    } else {
        return std::string(line);
    }
    return kestavo::dump_json_line(*request);
}

void check_answer(const std::string& answer) {
    if (answer.find('\n') != std::string::npos) std::abort();
    auto doc = kestavo::parse_json(answer);
    if (!doc || !doc->is_object()) std::abort();
    auto ok = doc->find("ok");
    if (ok == doc->end() || !ok->is_boolean()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    g_dir = base / ("kestavo-sim-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(g_dir);
    ::setenv("KESTAVO_SAVE_DIR", g_dir.c_str(), 1);
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(g_dir, ec);
    });
    registry();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    reset_sandbox();
    kestavo::rng::seed(0);
    kestavo::SimSession session(registry());
    std::string_view input(reinterpret_cast<const char*>(data), size);
    int64_t budget = MAX_PRESSES;
    bool edited = false;
    for (int lines = 0; lines < MAX_LINES && !input.empty(); ++lines) {
        std::size_t end = input.find('\n');
        std::string_view line = input.substr(0, end);
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        check_answer(session.handle_line(guarded(line, budget, edited)));
    }
    if (edited) return 0;
    auto reread = kestavo::parse_json(kestavo::dump_json(kestavo::to_dict(session.state())));
    if (!reread || !kestavo::from_dict(*reread)) std::abort();
    return 0;
}
