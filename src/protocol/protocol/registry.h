#pragma once
// The table of rules that kestavo-sim can call by name. Each module adds its operations in
// its own register_*_ops(Registry&); register_all calls them all, in module order. The
// argument readers handlers use: protocol/args.h. The session that answers request lines:
// protocol/session.h.

#include "base/ordered_map.h"
#include "protocol/args.h"
#include "protocol/session.h"
#include "record/json_io.h"
#include "record/models.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestavo {

// A rule: takes the career and the call's argument list, returns the whole answer object.
using OpHandler = std::function<Json(GameState& state, const Json& args)>;

class Registry {
  public:
    // Registers `name`; a later registration of the same name replaces the earlier one.
    // `usage` is one line for --help, e.g. "buy_stock(ticker, shares)".
    void add(std::string name, OpHandler handler, std::string usage = {});
    // The handler for `name`, or nullptr.
    const OpHandler* find(std::string_view name) const;
    // Every registered name with its usage line, in registration order.
    std::vector<std::pair<std::string, std::string>> entries() const;

  private:
    struct Entry {
        OpHandler handler;
        std::string usage;
    };
    OrderedMap<Entry> ops_;
};

// Registers every module's operations (one line per module).
void register_all(Registry& registry);

// {"ok": true, "result": result}: the answer of a query or tick.
Json answer_result(Json result);
// {"ok": ok, "message": message}: the answer of an operation.
Json answer_op(bool ok, const std::string& message);
// {"ok": false, "error": message}.
Json answer_error(const std::string& message);

}  // namespace kestavo
