#pragma once
// The table of rules that kestavo-sim can call by name. Each module adds its operations in
// its own register_*_ops(Registry&); register_all calls them all, in module order.

#include "base/ordered_map.h"
#include "record/json_io.h"
#include "record/models.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kestavo {

// Thrown by handlers for missing or wrong arguments; answered as {"ok": false, "error": ...}.
struct ArgError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A rule: takes the career and the call's argument list, returns the whole answer object.
using OpHandler = std::function<Json(GameState& state, const Json& args)>;
// A step run on a career as it comes into play, by "new" and "load" (normalise, ...).
using FillIn = std::function<void(GameState& state)>;

class Registry {
  public:
    // Registers `name`; a later registration of the same name replaces the earlier one.
    // `usage` is one line for --help, e.g. "buy_stock(ticker, shares)".
    void add(std::string name, OpHandler handler, std::string usage = {});
    // The handler for `name`, or nullptr.
    const OpHandler* find(std::string_view name) const;
    // Every registered name with its usage line, in registration order.
    std::vector<std::pair<std::string, std::string>> entries() const;

    // Adds a step to what a career coming into play runs; steps run in the order added.
    void add_fill_in(std::string name, FillIn step);
    // Runs every fill-in step on `state`.
    void run_fill_ins(GameState& state) const;
    std::vector<std::string> fill_in_names() const;

  private:
    struct Entry {
        OpHandler handler;
        std::string usage;
    };
    OrderedMap<Entry> ops_;
    std::vector<std::pair<std::string, FillIn>> fill_ins_;
};

// Registers every module's operations (one line per module).
void register_all(Registry& registry);

// {"ok": true, "result": result}: the answer of a query or tick.
Json answer_result(Json result);
// {"ok": ok, "message": message}: the answer of an operation.
Json answer_op(bool ok, const std::string& message);

// The values a number argument may take, both ends included. Every number a call reads has
// one, so no rule meets a figure its arithmetic was never meant to hold.
struct IntRange {
    int64_t lo, hi;
};
struct RealRange {
    double lo, hi;
};

// Argument readers: throw ArgError naming the argument when it is missing, of the wrong kind
// or outside its range (a real must also be finite).
std::size_t arg_count(const Json& args);
bool has_arg(const Json& args, std::size_t i);
const Json& arg(const Json& args, std::size_t i, std::string_view name);
int64_t arg_int(const Json& args, std::size_t i, std::string_view name, IntRange range);
double arg_real(const Json& args, std::size_t i, std::string_view name, RealRange range);
bool arg_bool(const Json& args, std::size_t i, std::string_view name);
std::string arg_str(const Json& args, std::size_t i, std::string_view name);
// A list index in [0, size): how records are passed (car, roster driver, offer, ...).
std::size_t arg_index(const Json& args, std::size_t i, std::string_view name, std::size_t size);
// Throws ArgError when more than `max` arguments were given.
void max_args(const Json& args, std::size_t max);

// One kestavo-sim session: a career plus the line protocol (seed, new, load, save, state, set,
// call, play, begin, replay). Every request gets exactly one answer; nothing in a request can end
// the session.
class SimSession {
  public:
    explicit SimSession(const Registry& registry);
    // Answers one input line (a JSON object) with one line of JSON (no newline).
    std::string handle_line(std::string_view line);
    // Answers one request object.
    Json handle(const Json& request);
    GameState& state() { return state_; }

  private:
    Json op_new(const Json& request);
    Json op_set(const Json& request);
    Json op_begin(const Json& request);
    Json op_replay(const Json& request);
    Json op_call(const Json& request);

    const Registry& registry_;
    GameState state_;
};

// {"ok": false, "error": message}.
Json answer_error(const std::string& message);

}  // namespace kestavo
