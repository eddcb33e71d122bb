#pragma once
// The kestavo-sim line protocol over one career.

#include "record/json_io.h"
#include "record/models.h"

#include <string>
#include <string_view>

namespace kestavo {

class Registry;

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

}  // namespace kestavo
