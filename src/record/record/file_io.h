#pragma once
// The save layer's own file access. Reads never wait on a FIFO or a device named like a save
// and never take in more than MAX_SAVE_BYTES; writes replace a file whole, by rename, through a
// temporary file that is always new (never an existing file or a link planted at its name).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kestavo {

// The largest file the save layer reads; a long career's save is a few megabytes.
inline constexpr std::size_t MAX_SAVE_BYTES = std::size_t{64} << 20;
// The longest file name, in bytes, the file systems the game saves on allow.
inline constexpr std::size_t MAX_FILE_NAME = 255;

// What reading a file found.
struct FileRead {
    enum class Fault { none, missing, folder, not_regular, too_large, unreadable };
    std::string text;
    Fault fault = Fault::none;
    int error = 0;  // errno, when unreadable

    explicit operator bool() const { return fault == Fault::none; }
};
// The bytes of the regular file at `path`, of at most MAX_SAVE_BYTES. A FIFO, a device or a
// socket (also through a link) is refused without waiting on it.
FileRead read_file_capped(const std::filesystem::path& path);

// The longest start of `text` of at most `max_bytes` bytes that does not split a character.
std::string_view cut_utf8(std::string_view text, std::size_t max_bytes);

// The name of write_file_atomic's `n`th temporary file for a file named `target`:
// "." + target + ".tmp-" + pid + "-" + n. When that would be longer than MAX_FILE_NAME, the
// part of `target` before its ".json" (or ".json.bak") ending is cut to fit.
std::string temp_file_name(std::string_view target, uint64_t pid, uint64_t n);
// The writer's pid when `file` is named as write_file_atomic names a temporary file for a JSON
// file or its backup, whole or cut.
std::optional<uint64_t> temp_file_writer(std::string_view file);
// Removes the temporary files that writers killed mid-write left in `dir`: those of processes
// that are gone, and this process's own that no write is still using. Never fails.
void sweep_stale_temp_files(const std::filesystem::path& dir);

// Replaces `path` with `bytes` through a new temporary file in the same folder (flushed to disk,
// then renamed over it), so a crash mid-write leaves the old file whole. Throws
// std::runtime_error on failure, leaving no temporary file behind.
void write_file_atomic(const std::filesystem::path& path, std::string_view bytes);

}  // namespace kestavo
