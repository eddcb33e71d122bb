// kestavo-shot: runs the real game loop headlessly and writes the canvas as PNG.

#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "base/brand.h"
#include "base/palette.h"
#include "record/new_career.h"
#include "record/save_check.h"
#include "rules/league.h"
#include "rules/normalise.h"
#include "rules/property.h"
#include "screens/chairman/screen.h"
#include "screens/debug_overlay.h"
#include "screens/race_weekend.h"
#include "screens/registry.h"
#include "screens/theme.h"
#include "screens/world.h"
#include "shell/game.h"

using namespace kestavo;

namespace {

// Help that was asked for goes to stdout, and help after a bad command line to stderr.
void usage(FILE* out) {
    std::fprintf(
        out,
        "usage: kestavo-shot --screen NAME [--theme light|dark] [--save FILE] [--frames N]\n"
        "                    [--click X,Y]... [--key NAME]... [--text TEXT]... [--wheel X,Y,N]...\n"
        "                    [--out FILE.png] [--full] [--debug] [--phase ready|running|done]\n"
        "                    [--race-ms N] [--city KEY] [--tab LABEL] [--help] [--version]\n"
        "\n"
        "Runs the game loop without a display and writes the picture as PNG.\n"
        "Clicks, keys, text and wheel notches are sent in the order given, one frame apart.\n"
        "\n"
        "Options:\n"
        "  --screen NAME   the screen to show, by module name (see the list below; the older\n"
        "                  names garage, motors, world_map and staff_screen still work)\n"
        "  --theme T       light or dark (default dark)\n"
        "  --save FILE     the career to show (default: a new bronze-tier career)\n"
        "  --frames N      frames to run after the scripted input (default 40, 16 ms each)\n"
        "  --click X,Y     a left click at logical coordinates, sent between frames\n"
        "  --key NAME      a key press by SDL name (Escape, Return, F11, a ...)\n"
        "  --text TEXT     typed text (a text-input event)\n"
        "  --wheel X,Y,N   N wheel notches (positive = up) with the pointer at X,Y\n"
        "  --out FILE.png  where to write (default shot.png)\n"
        "  --full          write the 2560x1600 canvas instead of the 1280x800 picture\n"
        "  --debug         draw with the debug overlay (F12 in a development build of the\n"
        "                  game): every click area outlined in a colour by its kind, and\n"
        "                  what the last frame would have redrawn without it tinted (the\n"
        "                  canvas framed for a whole frame)\n"
        "  --phase P       race_weekend only: ready (default), running (START pressed) or\n"
        "                  done (START, then SKIP); applied before the scripted input\n"
        "  --race-ms N     race_weekend: the running page (START pressed unless --phase says\n"
        "                  otherwise) at race clock N ms, with the feed lines shown by then but\n"
        "                  the last held back so the race keeps running\n"
        "  --city KEY      world only: the city to view (newyork, london ...)\n"
        "  --tab LABEL     chairman only: the tab to show (LIFESTYLE, STOCKS, ... RICH LIST),\n"
        "                  selected after entering, before the scripted input\n"
        "  -h, --help      print this help and exit\n"
        "  --version       print the version and exit\n"
        "\n"
        "Exit status:\n"
        "  0               the picture was written\n"
        "  1               it could not be drawn or written\n"
        "  2               a command line it does not understand\n"
        "\n"
        "See also:\n"
        "kestavo(6), kestavo-sim(6)\n"
        "\n"
        "The screens:");
    // The names are read from the registry at run time, so this list follows it without editing
    // the text above.
    for (const auto& n : screen_names()) std::fprintf(out, " %s", n.c_str());
    std::fprintf(out, "\n");
}

// One step of scripted input. The kind decides which fields count: pos for Click and Wheel, name
// for Key and Text, notches for Wheel alone. The entries are built by position, so the order of
// the fields matters.
struct Action {
    enum Kind { Click, Key, Text, Wheel } kind;
    Point pos;
    std::string name;
    int notches = 0;
};

}  // namespace

// Reads and checks the command line, sets up the game with a loaded or new career, opens the
// screen and puts it in the requested phase, city or tab. Then it plays the scripted input, runs
// the remaining frames and writes the picture.
int main(int argc, char** argv) {
    // The last argument 0 keeps a driver already set in the environment. Both must be in place
    // before the game starts SDL.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string screen_arg, theme = "dark", save, out = "shot.png", city;
    int frames = 40;
    // Stays empty when --screen is missing or names no known screen.
    std::optional<ScreenId> screen;
    std::string phase, tab;
    // Negative means not given, since 0 is a valid race clock; the tests below therefore ask for
    // >= 0.
    long long race_ms = -1;
    bool full = false, debug = false;
    std::vector<Action> actions;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the following argument and moves i past it, so the loop does not read it as an
        // option. Whatever follows is the value, even with leading dashes: --out --full writes to
        // a file called --full.
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "kestavo-shot: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--screen") {
            screen_arg = next();
            screen = find_screen(screen_arg);
        } else if (a == "--theme")
            theme = next();
        else if (a == "--save")
            save = next();
        else if (a == "--frames")
            frames = std::atoi(next().c_str());
        else if (a == "--out")
            out = next();
        else if (a == "--full")
            full = true;
        else if (a == "--debug")
            debug = true;
        else if (a == "--phase")
            phase = next();
        else if (a == "--race-ms")
            race_ms = std::atoll(next().c_str());
        else if (a == "--city")
            city = next();
        else if (a == "--tab")
            tab = next();
        else if (a == "--click") {
            std::string v = next();
            int x = 0, y = 0;
            // Both numbers must be read: 640,400 gives x = 640 and y = 400, while 640 alone fills
            // one and is refused.
            if (std::sscanf(v.c_str(), "%d,%d", &x, &y) != 2) {
                std::fprintf(stderr, "kestavo-shot: --click wants X,Y, got '%s'\n", v.c_str());
                return 2;
            }
            actions.push_back({Action::Click, {x, y}, {}});
        } else if (a == "--wheel") {
            std::string v = next();
            int x = 0, y = 0, n = 0;
            if (std::sscanf(v.c_str(), "%d,%d,%d", &x, &y, &n) != 3) {
                std::fprintf(stderr, "kestavo-shot: --wheel wants X,Y,N, got '%s'\n", v.c_str());
                return 2;
            }
            actions.push_back({Action::Wheel, {x, y}, {}, n});
        } else if (a == "--key")
            actions.push_back({Action::Key, {}, next()});
        else if (a == "--text")
            actions.push_back({Action::Text, {}, next()});
        else if (a == "--version") {
            // Version and help act as soon as they are reached, so an unknown argument before them
            // is reported instead.
            std::printf("kestavo-shot %s\n", VERSION);
            return 0;
        } else if (a == "--help" || a == "-h") {
            usage(stdout);
            return 0;
        } else {
            std::fprintf(stderr, "kestavo-shot: unknown argument '%s'\n", a.c_str());
            usage(stderr);
            return 2;
        }
    }
    // The checks that combine options wait until the whole line is read, so --tab may come before
    // --screen.
    if (theme != "light" && theme != "dark") {
        std::fprintf(stderr, "kestavo-shot: --theme must be light or dark\n");
        return 2;
    }
    if (!phase.empty() && phase != "ready" && phase != "running" && phase != "done") {
        std::fprintf(stderr, "kestavo-shot: --phase must be ready, running or done\n");
        return 2;
    }
    // An empty screen compares unequal to every id, so a missing or misspelt --screen together
    // with these options ends here.
    if ((!phase.empty() || race_ms >= 0) && screen != ScreenId::RaceWeekend) {
        std::fprintf(stderr, "kestavo-shot: --phase and --race-ms are for --screen race_weekend\n");
        return 2;
    }
    // The city key is looked up only when the screen is the world, as the left side of the ||
    // decides first.
    if (!city.empty() && (screen != ScreenId::World || !economy::find_city(city))) {
        std::fprintf(stderr, "kestavo-shot: --city wants a city key and --screen world\n");
        return 2;
    }
    if (!tab.empty() && screen != ScreenId::Chairman) {
        std::fprintf(stderr, "kestavo-shot: --tab is for --screen chairman\n");
        return 2;
    }
    if (!tab.empty() && ChairmanScreen::tab_index(tab) < 0) {
        std::fprintf(stderr, "kestavo-shot: unknown chairman tab '%s'\n", tab.c_str());
        return 2;
    }
    try {
        apply_theme(theme);
        // The shot edits the career before its frames: each frame draws in full. With the
        // debug overlay every frame is drawn whole anyway, so the loop plans as it ships and
        // the overlay shows what those frames would have redrawn.
        Game game(GameOptions{.window_size = Size{SCREEN_W, SCREEN_H},
                              .hidden = true,
                              .vsync = false,
                              .redraw_only_changes = debug});
        if (debug) {
            install_debug_overlay(game);
            game.show_debug_overlay(true);
        }
        if (!save.empty()) {
            SaveCheck career = check_save_file(save);
            // The command line was understood but the file could not be used, hence status 1 and
            // not 2.
            if (!career.state) {
                std::fprintf(stderr, "kestavo-shot: '%s' is not a readable career save\n",
                             save.c_str());
                return 1;
            }
            // Done before any frame runs, so random draws made during the shot follow the save.
            restore_random_source(career.meta);
            // The state is moved out of the check's result, which must not be read for it
            // afterwards.
            game.state = std::make_shared<GameState>(std::move(*career.state));
        } else {
            // Career screens without a save show a fresh default career.
            game.state = std::make_shared<GameState>(*new_career("Kestavo Racing", "Alex Morgan",
                                                                 racing::TRAIT_EFFECTS[0].trait,
                                                                 "bronze", 0, "shield"));
        }
        // Loaded and new careers both pass through here before a screen is opened on them.
        economy::normalise(*game.state);
        // Reported only now, so an unreadable save is named before an unknown screen.
        if (!screen) {
            std::fprintf(stderr, "kestavo-shot: unknown screen '%s'\n", screen_arg.c_str());
            usage(stderr);
            return 2;
        }
        // Screens that set their own theme on entry do so here; the requested theme wins.
        game.change_screen(open_screen(*screen, game), true);
        set_theme(theme);
        // A fixed step, not measured time, so the game clock does not depend on how fast the
        // machine draws. The default 40 frames make 640 ms.
        const int dt = 16;
        game.frame(dt);
        // The cast gives null for any other screen, so the block is passed over there.
        if (auto* weekend = dynamic_cast<RaceWeekendScreen*>(game.current_screen())) {
            // A race clock without a phase implies START. With --phase ready the clock is still
            // set, but the race is not started.
            if (phase == "running" || phase == "done" || (phase.empty() && race_ms >= 0))
                weekend->start();
            if (phase == "done") weekend->skip();
            // Comes after start() and skip(), so the requested clock is set last.
            if (race_ms >= 0) weekend->seek(race_ms);
            game.frame(0);  // drawn at that clock even with --frames 0
        }
        if (auto* world = dynamic_cast<WorldScreen*>(game.current_screen()); world && !city.empty())
            world->view_city = city;
        if (auto* chairman = dynamic_cast<ChairmanScreen*>(game.current_screen());
            chairman && !tab.empty()) {
            chairman->select_tab(tab);
            // The new tab gets a frame of its own before the scripted input, so a click lands on
            // the tab that was asked for.
            game.frame(dt);
        }
        // Each action is followed by one frame, so what it opens or changes is in place when the
        // next one arrives.
        for (const Action& act : actions) {
            if (act.kind == Action::Click) {
                // The pointer moves there first, then presses and releases within the same frame.
                game.post_logical_event(Event::motion(act.pos));
                game.post_logical_event(Event::mouse_down(act.pos));
                game.post_logical_event(Event::mouse_up(act.pos));
            } else if (act.kind == Action::Wheel) {
                // The wheel event carries no position, so the motion before it decides what is
                // scrolled.
                game.post_logical_event(Event::motion(act.pos));
                game.post_logical_event(Event::wheel(act.notches));
            } else if (act.kind == Action::Key) {
                // Key names are resolved only when their turn comes. An unknown one ends the run
                // after the earlier actions have played, with no picture written.
                SDL_Keycode k = key_from_name(act.name);
                if (k == SDLK_UNKNOWN) {
                    std::fprintf(stderr, "kestavo-shot: unknown key '%s'\n", act.name.c_str());
                    return 2;
                }
                game.post_logical_event(Event::key_down(k));
            } else {
                game.post_logical_event(Event::text_input(act.name));
            }
            game.frame(dt);
        }
        // Lets movement begun by the input go on before the picture is taken; 0 takes it right
        // after the last action.
        for (int i = 0; i < frames; ++i) game.frame(dt);

        // picture owns the scaled copy and img only refers to it, so picture must live until the
        // file is written. With --full it stays null and img refers to the game's own canvas.
        SurfacePtr picture = full ? nullptr : scale_smooth(*game.canvas, SCREEN_W, SCREEN_H);
        const Surface& img = full ? static_cast<const Surface&>(*game.canvas) : *picture;
        cairo_surface_flush(img.cairo_surface());
        // Cairo reports failure by status, not by exception, so the handler below would not notice
        // it.
        if (cairo_surface_write_to_png(img.cairo_surface(), out.c_str()) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "kestavo-shot: could not write %s\n", out.c_str());
            return 1;
        }
    } catch (const std::exception& e) {
        // The game was declared inside the try block, so it has already been destroyed when this
        // is printed.
        std::fprintf(stderr, "kestavo-shot: %s\n", e.what());
        return 1;
    }
    return 0;
}
