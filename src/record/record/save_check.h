#pragma once
// Reading a save file the way loading reads it, and saying in one line why one does not load.
// Every file is read without blocking (a FIFO or a device named like a save is refused, never
// waited on) and only up to MAX_SAVE_BYTES; parsing and building a career take time linear in
// the file's size.

#include "record/json_io.h"
#include "record/models.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kestavo {

// A save file read the way loading reads it.
struct SaveCheck {
    std::optional<GameState> state;  // the career, when it loads
    std::string problem;             // otherwise why not, in one line for the player
    Json meta = Json::object();      // the file's _meta, when it has one
};
// Carries on the random sequence where the save with this _meta left it ("rng"); false, and
// the sequence untouched, for a save without one (an older version's) or with a damaged one.
bool restore_random_source(const Json& meta);

// Checks the text of a save file: "damaged: the file ends early", "damaged: garbled at byte N
// of M", "damaged: a number too large at byte N of M", "made by a newer version of Kestavo" ...
SaveCheck check_save_text(std::string_view text);
// Checks the file at `path`: "no such save", "not a save file: a folder", "not a save file:
// not a regular file" (a FIFO, device or socket), "damaged: too large" (over MAX_SAVE_BYTES),
// "cannot be read: <reason>", or what check_save_text finds.
SaveCheck check_save_file(const std::filesystem::path& path);

}  // namespace kestavo
