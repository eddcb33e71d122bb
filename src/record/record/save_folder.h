#pragma once
// Where the game saves.
// - KESTAVO_SAVE_DIR, when set and not empty, names it (tests, tools and players use this).
// - A development build is one whose executable sits inside the project folder it was built
//   from (KESTAVO_SOURCE_DIR, e.g. build/release/kestavo): it saves to "<project>/saves".
// - Any other run counts as a packaged one: see choose_save_folder.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace kestavo {

// What decides the save folder of a packaged run.
struct SaveFolderFacts {
    std::filesystem::path exe;             // the running executable; empty when unknown
    std::filesystem::path install_prefix;  // where this build installs (its configured prefix)
    std::filesystem::path home;            // the user's home folder
    std::string appdata;                   // APPDATA (Windows); may be empty
    bool macos = false;
    std::string xdg_data_home;  // XDG_DATA_HOME; may be empty (then ~/.local/share)
};

struct SaveFolderChoice {
    std::filesystem::path root;
    // The folder an earlier version saved in; its files are copied into `root` when `root` is
    // first made, and the old folder itself is never written.
    std::optional<std::filesystem::path> import_from;
};

// A game unpacked into a folder of its own saves in "Kestavo Saves" (or an existing
// "Ostrel Saves") beside its application folder when `writable` says it can make and write
// that folder. A game run from a shared prefix (/usr, /usr/local, /opt/..., ~/.local or the
// configured install prefix) never writes there, whoever runs it: it saves in the user's data
// folder, $XDG_DATA_HOME/kestavo (~/.local/share/kestavo when unset or not absolute), or
// $APPDATA/Kestavo, or on macOS ~/Library/Application Support/Kestavo. A ~/Kestavo an earlier
// version saved in is copied into a new data folder once (and left in place).
// `exists` says whether a folder exists; `writable` is asked only about a folder the game may
// create, so a shared prefix is never touched.
SaveFolderChoice choose_save_folder(
    const SaveFolderFacts& facts, const std::function<bool(const std::filesystem::path&)>& exists,
    const std::function<bool(const std::filesystem::path&)>& writable);
// True for an application folder that other programs share (see choose_save_folder).
bool shared_prefix(const std::filesystem::path& app_folder, const SaveFolderFacts& facts);

// The save folder (see the top of this file). Decided once per run unless KESTAVO_SAVE_DIR is set.
std::filesystem::path save_root();

}  // namespace kestavo
