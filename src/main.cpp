// Kestavo: the game's entry point.

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "base/brand.h"
#include "base/palette.h"
#include "base/random.h"
#include "record/save.h"
#include "record/settings.h"
#include "rules/normalise.h"
#include "screens/debug_overlay.h"
#include "screens/screen_id.h"
#include "screens/session.h"
#include "screens/theme.h"
#include "shell/game.h"

namespace {

// The one description of the command line: --help prints it and the build turns it into the
// manual page, so the two cannot disagree.
constexpr const char* USAGE = R"(Usage: kestavo [OPTION]...
Run a motor-racing team as its principal, then turn the company's cash into a
business empire as its chairman. An offline, single-player management game.

Options:
  -h, --help        print this help and exit
      --version     print the version and exit
      --save-dir DIR
                    keep careers and the profile in DIR (as KESTAVO_SAVE_DIR does)
      --load SLOT   open the career saved in SLOT (its file name without .json)
                    straight into HQ; when it does not load, say why and exit 1
      --windowed    start in a window (the default)
      --fullscreen  start in full screen; F11 switches at any time

Controls:
  mouse             every button, tab, list and field answers a click; the wheel
                    and the scrollbar move long lists
  Space             the time button: play the next week or race
  1 to 9            the career's tabs, in the order shown
  Ctrl+S            save the career
  N, L              NEW CAREER and LOAD CAREER on the title screen
  Page Up, Page Down, Home, End
                    move through a long list
  Return, Tab       finish typing in a text field
  Escape            close a dialog, or go back
  F11               switch between a window and full screen

Files:
  SLOT.json         a career in the save folder, beside profile.json (the
                    player's settings); each keeps the previous save as a hidden
                    backup, .SLOT.json.bak, which the load screen can restore
  SLOT.autosave.json
                    written after every press of the time button, never over the
                    save itself; --load SLOT.autosave opens it
  ~/.local/share/kestavo
                    the save folder of an installed game ($XDG_DATA_HOME/kestavo
                    when that is set); careers an earlier version kept in
                    ~/Kestavo are copied there once; a copy unpacked into a folder
                    of its own saves in "Kestavo Saves" beside that folder when it
                    can write there

Closing the window with unsaved changes asks first; SIGTERM, SIGINT and SIGHUP
write the autosave and quit.

Environment:
  KESTAVO_SAVE_DIR  the save folder (--save-dir wins over it)
  KESTAVO_SEED      a whole number that starts the random source, so a new career
                    comes out the same every run (a loaded save carries its own)
  XDG_DATA_HOME     where an installed game's save folder lies (default
                    ~/.local/share)
  SDL_VIDEODRIVER   the video driver (x11, wayland, kmsdrm ...); without it the
                    game needs DISPLAY or WAYLAND_DISPLAY

Exit status:
  0                 after QUIT
  1                 no window can be opened, or the career given to --load does
                    not load
  2                 a command line it does not understand

See also:
kestavo-sim(6), kestavo-shot(6)
)";

// The optionals tell "not given" from a given value. When an option is repeated, the last one
// wins.
struct Options {
    bool help = false, version = false;
    std::optional<std::string> save_dir, load;
    std::optional<bool> fullscreen;
};

// One line saying what is wrong, and where to read more: the whole usage would bury it.
int usage_error(const std::string& message) {
    std::fprintf(stderr, "kestavo: %s\nTry 'kestavo --help' for more information.\n",
                 message.c_str());
    return 2;
}

// Parses the command line into `out`; an exit status when the program should stop now.
std::optional<int> parse(int argc, char** argv, Options& out) {
    // Reads every argument before anything is acted on, so "--help --bogus" is a usage error
    // rather than a help page.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::optional<std::string> value;
        // Splits "--load=alpha" into "--load" and "alpha". Only the first '=' counts, so a folder
        // name may contain more. The value is taken before arg is shortened, which would cut it
        // off.
        if (arg.starts_with("--") && arg.find('=') != std::string::npos) {
            value = arg.substr(arg.find('=') + 1);
            arg.resize(arg.find('='));
        }
        const bool wants_value = arg == "--save-dir" || arg == "--load";
        if (value && !wants_value) return usage_error("option '" + arg + "' takes no value");
        if (wants_value) {
            // Takes the next word as it stands, even one that starts with a dash, and the ++i
            // keeps the loop from reading it again as an option.
            if (!value && i + 1 < argc) value = argv[++i];
            // Catches both a missing last word and an empty one, as in "--load=".
            if (!value || value->empty())
                return usage_error(arg + (arg == "--load" ? " needs a SLOT" : " needs a DIR"));
            (arg == "--load" ? out.load : out.save_dir) = *value;
        } else if (arg == "-h" || arg == "--help") {
            out.help = true;
        } else if (arg == "--version") {
            out.version = true;
        } else if (arg == "--windowed" || arg == "--fullscreen") {
            out.fullscreen = arg == "--fullscreen";
        } else if (arg.starts_with("-")) {
            return usage_error("unknown option '" + arg + "'");
        } else {
            return usage_error("unexpected argument '" + arg + "'");
        }
    }
    return std::nullopt;
}

int cannot_open_window(const std::string& why) {
    std::fprintf(stderr, "kestavo: cannot open a window: %s\n", why.c_str());
    return 1;
}

// The window's place and full screen, for the next start, when the player wants them kept.
void remember_window(const kestavo::Game& game) {
    using namespace kestavo;
    try {
        Settings s = load_settings();
        if (!s.remember_window) return;
        const Rect r = game.window_place();
        // Full screen has no place of its own: the windowed one stays as it was.
        const Point at =
            game.fullscreen && s.window ? Point{s.window->x, s.window->y} : Point{r.x, r.y};
        s.window = WindowPlace{at.x, at.y, r.w, r.h};
        s.fullscreen = game.fullscreen;
        save_settings(s);
    } catch (const std::exception&) {
        // A folder that cannot be written keeps the last place: nothing to tell on the way out.
    }
}

// A variable that is set but empty counts as not set.
bool chosen(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kestavo;
    Options opt;
    if (auto status = parse(argc, argv, opt)) return *status;
    if (opt.help) {
        std::fputs(USAGE, stdout);
        return 0;
    }
    if (opt.version) {
        std::printf("kestavo %s\n", VERSION);
        return 0;
    }
    if (opt.save_dir) setenv("KESTAVO_SAVE_DIR", opt.save_dir->c_str(), 1);
    if (const char* seed = std::getenv("KESTAVO_SEED"); seed && *seed) {
        char* end = nullptr;
        const unsigned long long n = std::strtoull(seed, &end, 10);
        if (*end == '\0') rng::seed(n);
    }

    std::optional<GameState> career;
    CareerOrigin origin;
    if (opt.load) {
        std::string slot = *opt.load;
        if (slot.ends_with(".json")) slot.resize(slot.size() - 5);
        SaveCheck check = check_slot(slot);
        if (!check.state) {
            std::string why = check.problem;
            if (why == "no such save")
                why += " in " + save_root().string();
            else if (check_save_file(backup_path(slot_path(slot))).state)
                why += " (its backup can be restored on the load screen)";
            std::fprintf(stderr, "kestavo: cannot load '%s': %s\n", slot.c_str(), why.c_str());
            return 1;
        }
        career = std::move(check.state);
        // An autosave plays on in the slot of its career, as not yet saved there.
        origin.slot = slot;
        origin.saved = true;
        if (slot.ends_with(".autosave")) {
            origin.saved = false;
            origin.slot.resize(slot.size() - 9);
            auto it = check.meta.find("slot");
            if (it != check.meta.end() && it->is_string() && !it->get<std::string>().empty())
                origin.slot = it->get<std::string>();
        }
        origin.meta = std::move(check.meta);
    }

    // Without a display SDL would fall back on a driver that draws nowhere: a game running
    // unseen. A driver the player names is theirs to choose (the tests use "dummy").
    const bool driver_chosen = chosen("SDL_VIDEODRIVER");
#if defined(__unix__) && !defined(__APPLE__)
    if (!driver_chosen && !chosen("DISPLAY") && !chosen("WAYLAND_DISPLAY"))
        return cannot_open_window("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    // X11 only: when that display fails, SDL would try Wayland next, which complains in its
    // own words before SDL falls back on drawing nowhere.
    if (!driver_chosen && !chosen("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
#endif

    // Smooth platform scaling unless the player's environment says otherwise.
    setenv("SDL_RENDER_SCALE_QUALITY", "best", 0);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, SDL_getenv("SDL_RENDER_SCALE_QUALITY"));
    apply_theme("dark");
    // The game's own handlers: a logout's SIGTERM must not drop the career unsaved.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window's class is the desktop entry's name, so a dock matches the two.
    setenv("SDL_VIDEO_X11_WMCLASS", APP_ID, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", APP_ID, 0);
    Settings settings = load_settings();
    GameOptions window;
    if (settings.remember_window && settings.window) {
        window.window_size = Size{std::max(settings.window->w, Game::MIN_WINDOW.w),
                                  std::max(settings.window->h, Game::MIN_WINDOW.h)};
        window.window_pos = Point{settings.window->x, settings.window->y};
    }
    std::optional<Game> game;
    try {
        game.emplace(window);
    } catch (const std::exception& e) {
        return cannot_open_window(e.what());
    }
    Game::install_stop_signals();
    // Shown only by its key, which only a development build has.
    if (Game::dev_tools()) install_debug_overlay(*game);
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver_chosen && driver &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        game.reset();
        SDL_Quit();
        return cannot_open_window(std::string("no display SDL can use (only its ") + driver +
                                  " driver)");
    }
    try {
        if (opt.fullscreen.value_or(settings.fullscreen)) game->toggle_fullscreen();
        std::unique_ptr<Screen> start;
        if (career) {
            // As the load screen does: the career, then its theme, straight into HQ.
            put_career_in_play(*game, std::move(*career), std::move(origin));
            start = open_screen(ScreenId::Hq, *game);
        }
        game->run(start ? std::move(start) : open_screen(ScreenId::MainMenu, *game));
        // Stopped by a signal (a logout): no dialog can be answered, the autosave keeps it all.
        if (game->stopped_by_signal()) autosave_before_exit(*game);
        remember_window(*game);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kestavo: %s\n", e.what());
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, TITLE, e.what(), nullptr);
        return 1;
    }
    game.reset();
    SDL_Quit();
    return 0;
}
