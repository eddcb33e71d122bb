#pragma once
// The profile: what the player keeps across careers (gold cups, the autosave switch, the
// settings), one JSON object in profile.json in the save folder, with a hidden backup beside it.

#include "record/json_io.h"

#include <cstdint>

namespace kestavo {

// The profile as a map; empty when missing, unreadable or not a JSON object.
Json load_profile();
// Writes the whole profile (creating the save folder). Throws NotSaved (record/save.h; nothing
// written) for a real that is not finite, std::runtime_error on failure.
void save_profile(const Json& profile);
// The profile's gold_cups, 0 when absent or not a number.
int64_t gold_cups();
// Raises gold_cups by one, keeping every other key; returns the new count.
int64_t add_gold_cup();
// Whether the career is autosaved: the profile's "autosave", true unless it is false.
bool autosave_enabled();
// Sets the profile's "autosave", keeping every other key.
void set_autosave_enabled(bool enabled);

}  // namespace kestavo
