/*
 * Holds the table of named calls and builds the answer objects that handlers and the session
 * return. The table is filled through register_all, after which a session only looks calls up in
 * it by name.
 */
#include "protocol/registry.h"

#include "protocol/ops.h"

namespace kestavo {

void Registry::add(std::string name, OpHandler handler, std::string usage) {
    // An operation without a usage line is listed by its bare name. This has to happen before
    // usage is moved into the entry.
    if (usage.empty()) usage = name;
    ops_.insert_or_assign(name, Entry{std::move(handler), std::move(usage)});
}

// The pointer leads into the table itself, so it should not be kept across a later add.
const OpHandler* Registry::find(std::string_view name) const {
    auto it = ops_.find(name);
    return it == ops_.end() ? nullptr : &it->second.handler;
}

std::vector<std::pair<std::string, std::string>> Registry::entries() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [name, entry] : ops_) out.emplace_back(name, entry.usage);
    return out;
}

// The order here is the order entries() lists, and if two modules used the same name, the later
// one would win.
void register_all(Registry& registry) {
    register_career_ops(registry);
    register_economy_ops(registry);
    register_ventures_ops(registry);
    staff::register_staff_ops(registry);
    racing::register_facilities_ops(registry);
    racing::register_cars_ops(registry);
    racing::register_drivers_ops(registry);
    racing::register_league_ops(registry);
    racing::register_season_ops(registry);
    race::register_race_ops(registry);
    register_motors_ops(registry);
    staff::register_hiring_ops(registry);
    economy::register_ledger_ops(registry);
    economy::register_giving_ops(registry);
    economy::register_listing_ops(registry);
    achievements::register_achievements_ops(registry);
    economy::register_week_ops(registry);
}

Json answer_result(Json result) {
    Json out = Json::object();
    out["ok"] = true;
    out["result"] = std::move(result);
    return out;
}

// Refusals by a rule carry "message", while answer_error uses "error"; as_result and op_replay
// rely on these keys.
Json answer_op(bool ok, const std::string& message) {
    Json out = Json::object();
    out["ok"] = ok;
    out["message"] = message;
    return out;
}

Json answer_error(const std::string& message) {
    Json out = Json::object();
    out["ok"] = false;
    out["error"] = message;
    return out;
}

}  // namespace kestavo
