/*
 * Answers requests one at a time over a single career. A line is parsed, handle picks the branch
 * for its "op", and the answer is dumped back to one line; exceptions thrown inside handle become
 * error answers. Requests that load, start, restore or edit a career build the new one aside and
 * move it in last, so a refusal leaves the current one in place. Rule calls work on the current
 * career directly, with a copy to fall back on if they throw.
 */
#include "protocol/session.h"

#include "base/random.h"
#include "protocol/registry.h"
#include "record/file_io.h"
#include "record/new_career.h"
#include "record/save.h"
#include "record/save_check.h"
#include "rules/normalise.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace kestavo {

namespace {

// Request fields: required ones throw ArgError when missing or of the wrong kind.
std::string req_str(const Json& r, const char* key) {
    auto it = r.find(key);
    if (it == r.end() || !it->is_string())
        throw ArgError(std::string("\"") + key + "\" must be text");
    return it->get<std::string>();
}

// A missing field and an explicit null both give the fallback. A value of another kind is an
// error, so a mistyped field is not quietly replaced by the default.
std::string opt_str(const Json& r, const char* key, const char* fallback) {
    auto it = r.find(key);
    if (it == r.end() || it->is_null()) return fallback;
    if (!it->is_string()) throw ArgError(std::string("\"") + key + "\" must be text");
    return it->get<std::string>();
}

// Walks `path` (dot-separated object keys and list indexes) and sets the last step to `value`.
// A missing key is created at the last step only; list indexes must exist.
void set_path(Json& root, const std::string& path, const Json& value) {
    if (path.empty()) throw ArgError("empty path");
    std::vector<std::string> steps;
    std::size_t start = 0;
    // Splits at each dot: "a.3.b" gives "a", "3" and "b". Two dots in a row or a dot at the end
    // give an empty step, which can be an object key but not a list index.
    for (;;) {
        std::size_t dot = path.find('.', start);
        // At the last step dot is npos, and the count is then at least as long as what is left, so
        // substr takes the rest of the path.
        steps.push_back(path.substr(start, dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    Json* node = &root;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const std::string& step = steps[i];
        bool last = i + 1 == steps.size();
        Json* next = nullptr;
        // The kind of the node decides how a step is read: "3" is a key inside an object and an
        // index inside a list.
        if (node->is_object()) {
            auto it = node->find(step);
            if (it == node->end()) {
                if (!last) throw ArgError("no key \"" + step + "\" in path " + path);
                (*node)[step] = value;
                return;
            }
            next = &*it;
        } else if (node->is_array()) {
            // At most nine digits are accepted, so the largest index is 999999999 and stoul cannot
            // overflow. Signs and spaces are refused; leading zeros are not, so "007" means 7.
            bool digits = !step.empty() && step.size() < 10 &&
                          step.find_first_not_of("0123456789") == std::string::npos;
            std::size_t k = digits ? std::stoul(step) : 0;
            if (!digits || k >= node->size())
                throw ArgError("no index " + step + " in path " + path);
            next = &(*node)[k];
        } else {
            throw ArgError("cannot step into a plain value at \"" + step + "\" in path " + path);
        }
        // The old value is replaced whole, whatever its kind. Whether the new one fits the career
        // is decided afterwards, when op_set rebuilds the record.
        if (last) {
            *next = value;
            return;
        }
        node = next;
    }
}

}  // namespace

SimSession::SimSession(const Registry& registry) : registry_(registry) {}

std::string SimSession::handle_line(std::string_view line) {
    Json answer;
    auto request = parse_json(line);
    if (!request) {
        answer = answer_error("malformed JSON line");
    } else {
        answer = handle(*request);
    }
    return dump_json_line(answer);
}

Json SimSession::handle(const Json& request) {
    // The helpers and op_* methods report bad input by throwing, and this one block turns it into
    // an answer, so new branches belong inside it.
    try {
        if (!request.is_object()) return answer_error("a request must be a JSON object");
        auto op_it = request.find("op");
        if (op_it == request.end() || !op_it->is_string()) return answer_error("missing \"op\"");
        const std::string op = op_it->get<std::string>();
        if (op == "seed") {
            auto v = request.find("value");
            if (v == request.end() || !(v->is_number_integer()))
                return answer_error("\"value\" must be a whole number");
            // Unsigned values are read as such, so seeds above INT64_MAX keep their value. A
            // negative one wraps: -1 seeds with 18446744073709551615.
            rng::seed(v->is_number_unsigned() ? v->get<uint64_t>()
                                              : static_cast<uint64_t>(v->get<int64_t>()));
            return Json{{"ok", true}};
        }
        if (op == "new") return op_new(request);
        if (op == "load") {
            std::string path = req_str(request, "path");
            SaveCheck loaded = check_save_file(path);
            if (!loaded.state) return answer_error("cannot load " + path);
            // The random source is restored before normalise runs, so any draw made while
            // completing the career follows from it. The career becomes current only after it is
            // completed.
            restore_random_source(loaded.meta);
            economy::normalise(*loaded.state);
            state_ = std::move(*loaded.state);
            return Json{{"ok", true}};
        }
        if (op == "save") {
            std::filesystem::path path = req_str(request, "path");
            std::error_code ec;
            // A bare file name has no parent path, so no folder is created for it.
            if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
            write_save_file(path, state_);
            return Json{{"ok", true}};
        }
        if (op == "state") {
            Json out = Json::object();
            out["ok"] = true;
            out["state"] = to_dict(state_);
            return out;
        }
        if (op == "set") return op_set(request);
        if (op == "begin") return op_begin(request);
        if (op == "replay") return op_replay(request);
        if (op == "call") return op_call(request);
        if (op == "play") {  // {"op":"play","weeks":N}: the time button pressed N times
            // Rewritten as an ordinary call, so it gets the same rollback: weeks 4 becomes the
            // call "play" with arguments [4], and a missing weeks becomes [1]. The value is left
            // for the handler to check.
            Json call = {{"name", "play"},
                         {"args", Json::array({request.value("weeks", Json(1))})}};
            return op_call(call);
        }
        return answer_error("unknown op \"" + op + "\"");
    } catch (const std::exception& e) {
        return answer_error(e.what());
    } catch (...) {
        // What was thrown is not a std::exception, so there is no text to pass on.
        return answer_error("internal error");
    }
}

Json SimSession::op_new(const Json& r) {
    auto livery_it = r.find("livery");
    int64_t livery = 0;
    if (livery_it != r.end() && !livery_it->is_null()) {
        if (!livery_it->is_number_integer()) throw ArgError("\"livery\" must be a whole number");
        // An unsigned value too big for int64_t is held at INT64_MAX, so it arrives at the range
        // check below as a number that is too large.
        livery = livery_it->is_number_unsigned() &&
                         livery_it->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)
                     ? INT64_MAX
                     : livery_it->get<int64_t>();
    }
    std::string team = req_str(r, "team");
    std::string tier = opt_str(r, "tier", "bronze");
    // The trimmed copy serves this test only: a name of blanks is refused, and any other name goes
    // to new_career as it was sent.
    if (trim(team).empty()) throw ArgError("the team name is empty");
    if (!find_start_tier(tier)) throw ArgError("unknown tier \"" + tier + "\"");
    // This check also makes the later narrowing to int lossless, so it must come before new_career
    // is called.
    if (livery < 0 || livery >= static_cast<int64_t>(TEAM_COLORS.size()))
        throw ArgError("livery must be an index below " + std::to_string(TEAM_COLORS.size()));
    auto created = new_career(team, opt_str(r, "manager", ""), opt_str(r, "trait", "Balanced"),
                              tier, static_cast<int>(livery), opt_str(r, "logo", "shield"));
    if (!created) throw ArgError("cannot start that career");
    economy::normalise(*created);
    state_ = std::move(*created);
    return Json{{"ok", true}};
}

Json SimSession::op_begin(const Json& r) {
    auto st = r.find("state");
    auto seq = r.find("rng");
    if (st == r.end()) throw ArgError("missing \"state\"");
    if (seq == r.end() || !seq->is_string()) throw ArgError("\"rng\" must be text");
    // The career is read before the random source is touched, so a bad "state" changes neither. It
    // is stored only once "rng" has been accepted too.
    auto career = from_dict(*st);
    if (!career) return answer_error("\"state\" is not a career this version can read");
    // The career is taken as the game had it: already completed, so no fill-in runs.
    if (!rng::restore(seq->get_ref<const std::string&>()))
        return answer_error("\"rng\" is not a state of the random source");
    state_ = std::move(*career);
    return Json{{"ok", true}};
}

// Runs each line of a log through handle and stops at the first that fails or answers differently.
// It works on this session's own career, which keeps the changes made up to that point.
Json SimSession::op_replay(const Json& r) {
    const std::string path = req_str(r, "path");
    FileRead file = read_file_capped(path);
    if (file.fault != FileRead::Fault::none) return answer_error("cannot read " + path);
    std::size_t number = 0, start = 0;
    const std::string_view text = file.text;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a newline ends at the end of the text; start then lands one past it
        // and the loop ends.
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        ++number;
        auto request = parse_json(line);
        if (!request || !request->is_object())
            return answer_error("line " + std::to_string(number) + " is not a request");
        const std::string op = request->value("op", std::string());
        // Recorded answers depend on the career and the random source, so the log must set both
        // before anything else.
        if (number == 1 && op != "begin")
            return answer_error("a log starts with the career it began from (\"begin\")");
        // Without this, a log naming its own file would replay itself without end.
        if (op == "replay") return answer_error("a log cannot replay another");
        // The recorded answer is taken out of the request, so handle sees only the request and a
        // reported mismatch shows the two apart.
        std::optional<Json> expected;
        if (auto it = request->find("answer"); it != request->end()) {
            expected = *it;
            request->erase(it);
        }
        Json actual = handle(*request);
        // The whole answers are compared, so a recorded refusal passes when the same refusal comes
        // back.
        if (expected && actual != *expected) {
            Json out = answer_error("line " + std::to_string(number) + ": the answer differs");
            out["line"] = number;
            out["request"] = std::move(*request);
            out["expected"] = std::move(*expected);
            out["actual"] = std::move(actual);
            return out;
        }
        // With no recorded answer, only ok can be judged. A rule's refusal has "message" and no
        // "error", so its text here is just "refused".
        if (!expected && !actual.value("ok", false)) {
            Json out = answer_error("line " + std::to_string(number) + ": " +
                                    actual.value("error", std::string("refused")));
            out["line"] = number;
            return out;
        }
    }
    if (number == 0) return answer_error(path + " holds no requests");
    return answer_result(Json{{"lines", number}});
}

Json SimSession::op_set(const Json& r) {
    std::string path = req_str(r, "path");
    auto value = r.find("value");
    if (value == r.end()) throw ArgError("missing \"value\"");
    // The edit is made on a JSON copy of the career, and from_dict decides whether the result is
    // still a career.
    Json dict = to_dict(state_);
    set_path(dict, path, *value);
    auto rebuilt = from_dict(dict);
    if (!rebuilt) return answer_error("value does not fit the career record at " + path);
    state_ = std::move(*rebuilt);
    return Json{{"ok", true}};
}

Json SimSession::op_call(const Json& r) {
    std::string name = req_str(r, "name");
    const OpHandler* handler = registry_.find(name);
    if (!handler) return answer_error("unknown call \"" + name + "\"");
    // Missing or null args count as an empty list, so calls without arguments can leave the field
    // out.
    Json args = Json::array();
    if (auto it = r.find("args"); it != r.end() && !it->is_null()) {
        if (!it->is_array()) throw ArgError("\"args\" must be a list");
        args = *it;
    }
    // A rule that throws midway must not leave a half-changed career behind.
    GameState before = state_;
    // Only a throw brings the copy back; a handler that returns a refusal keeps whatever it did to
    // the career. The exception is passed on for handle to answer.
    try {
        return (*handler)(state_, args);
    } catch (...) {
        state_ = std::move(before);
        throw;
    }
}

}  // namespace kestavo
