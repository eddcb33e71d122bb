#pragma once
// The application: window, frame loop, screen switching with fades, present.

#include <SDL.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shell/canvas.h"
#include "shell/event.h"
#include "shell/hover.h"
#include "shell/resample.h"

namespace kestavo {

struct GameState;
class Game;
struct SessionLog;

// One view of the game. Hooks do nothing unless overridden.
class Screen {
  public:
    explicit Screen(Game& g) : game(g) {}
    virtual ~Screen() = default;
    virtual void on_enter() {}
    virtual void handle_event(const Event&) {}
    virtual void update(int /*dt*/) {}
    virtual void draw(Surface& /*surface*/) {}
    // True when draw() covers the whole canvas with opaque pixels first, so the loop's
    // clear to BG can be skipped (it would be painted over anyway).
    virtual bool paints_whole_canvas() const { return false; }

    // Whether the picture may change between frames with no input, no screen change and no
    // eased widget stepping (those the loop sees itself). True, the safe answer, redraws the
    // whole canvas every frame; a screen that answers false promises its picture then
    // depends only on what the loop sees, plus at most the one moving band below.
    virtual bool animating() const { return true; }
    // While not animating: the one logical band that still changes every frame (a ticker),
    // redrawn alone by draw_band, which must paint it exactly as draw would.
    virtual std::optional<Rect> moving_band() const { return std::nullopt; }
    virtual void draw_band(Surface& /*surface*/, const Rect& /*band*/) {}
    // The window manager (or Alt+F4) asks the game to close: true lets it quit now; a screen
    // with something to lose answers false and asks the player instead.
    virtual bool close_requested() { return true; }

    Game& game;
};

// Fades the screen to black, switches at full black, and clears again.
class Fader {
  public:
    static constexpr double SPEED = 3.2;

    void start(std::unique_ptr<Screen> next);
    bool busy() const { return direction != 0; }
    // The screen to switch to, when the fade reaches full black this frame.
    std::unique_ptr<Screen> update(int dt);
    void draw(Surface& surface);

    double alpha = 0.0;
    int direction = 0;
    std::unique_ptr<Screen> pending;

  private:
    SurfacePtr overlay_;
};

// The largest part of a window with the screen's 16:10 shape, centred.
Rect letterbox(Size window);
// The fit factor for a desktop size (nullopt or width 0: 1.0).
double fit_factor(std::optional<Size> desktop);
// The window size for a desktop size: (int(1280 k), int(800 k)).
Size fit_window_size(std::optional<Size> desktop);

// The save slot of the career in play and what was last written there, so a close can tell
// whether anything would be lost. Screens fill it in; the loop only keeps it.
struct CareerFile {
    std::string slot;
    // The career as last saved or loaded; absent while it has never been saved.
    std::shared_ptr<const GameState> saved;
    // What the player did since the career came into play or was last saved.
    std::shared_ptr<SessionLog> log;
};

struct GameOptions {
    std::optional<Size> window_size;  // overrides the size fitted to the desktop
    std::optional<Point> window_pos;  // where the window opens (centred when absent)
    bool hidden = false;              // no visible window (tools, tests)
    bool vsync = true;
    int present_threads = 2;
    // Present through an SDL renderer even where the window has a framebuffer of its own.
    bool use_renderer = false;
    // Frames redraw only what can have changed. Off, every frame draws and presents the whole
    // canvas: for tools and tests that edit the career behind the loop's back.
    bool redraw_only_changes = true;
    // Logical pixels cut from the right of every damaged area: a deliberate fault, only for
    // proving that the redraw checks catch an area one pixel short.
    int damage_trim = 0;
};

// How much of the canvas a frame drew and presented: nothing, the ticker's band, the areas a
// hover changed (and the band), or everything.
enum class Redraw { Nothing, Band, Damage, Full };

// A developer's layer drawn over every frame, above the screen and the fade (the screens'
// debug overlay of click areas). The shell only runs it; what it shows is the screens' own.
class FrameOverlay {
  public:
    virtual ~FrameOverlay() = default;
    // Just before the screen's whole draw: start noting what it draws.
    virtual void begin() {}
    // After the screen and the fade. `planned` is what the frame would have drawn without the
    // overlay, and `areas` its logical areas for a Band or Damage frame.
    virtual void draw(Surface& surface, Redraw planned, const std::vector<Rect>& areas) = 0;
};

class Game {
  public:
    // The longest sleep of a loop with nothing to draw.
    static constexpr int IDLE_WAIT_MS = 250;

    explicit Game(GameOptions options = {});
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // What screens draw on.
    Canvas& surface() { return *canvas; }
    // The pointer, for drawing code: each hover question a draw asks is remembered, so a
    // motion that changes no answer draws nothing (see shell/hover.h).
    Pointer pointer() const;
    // The current mouse position in logical coordinates, for handling input. Read while
    // drawing, it makes the picture follow every motion.
    Point mouse() const;
    void change_screen(std::unique_ptr<Screen> screen, bool instant = false);
    void quit() { running = false; }
    // A close request as the window manager sends it: asks the screen (see close_requested),
    // after any fade in progress.
    void request_close();
    // SIGTERM, SIGINT and SIGHUP end the loop after the current frame (see stopped_by_signal).
    static void install_stop_signals();
    // True when the loop ended because of one of those signals.
    bool stopped_by_signal() const { return stopped_by_signal_; }
    void toggle_fullscreen();
    // Where the window lies and how large it is when not full screen (to remember it).
    Rect window_place() const;
    // The smallest window the game allows: smaller is unreadable.
    static constexpr Size MIN_WINDOW{768, 480};
    // Enters `start` and runs the loop until quit.
    void run(std::unique_ptr<Screen> start);

    // Frame stepping for tools and tests: one loop iteration with a fixed dt.
    void frame(int dt);
    // True while the loop runs a screen's whole draw, for a full frame or clipped to the areas
    // a hover changed: the one pass that may rebuild click areas.
    static bool drawing_layout();
    // Makes the next frame draw and present the whole canvas.
    void redraw_all() { full_pending_ = true; }
    // What the last frame drew; for a Damage frame, the logical areas it redrew.
    Redraw last_redraw() const { return last_redraw_; }

    // The debug overlay: installed hidden; while shown, every frame draws the whole canvas
    // and the overlay on top (see FrameOverlay).
    void set_debug_overlay(std::unique_ptr<FrameOverlay> overlay);
    void show_debug_overlay(bool on);
    bool debug_overlay_shown() const { return overlay_ && overlay_shown_; }
    // True in a development build (one not configured as packaged), where F12 shows and hides
    // an installed debug overlay.
    static bool dev_tools();
    static constexpr SDL_Keycode DEBUG_OVERLAY_KEY = SDLK_F12;
    const std::vector<Rect>& damaged() const { return damage_; }
    // The hover questions of the picture on show.
    const HoverLog& hover_log() const { return hover_log_; }
    // True while input waits for a frame to be handed to the screen.
    bool input_pending() const { return !queue_.empty() || !injected_.empty(); }
    // Queues an event as the platform would deliver it (window-surface coordinates).
    void post_window_event(const Event& e);
    // Queues an event already in logical coordinates.
    void post_logical_event(const Event& e);
    Screen* current_screen() const { return screen_.get(); }
    Size window_surface_size() const { return window_size_; }
    // Window pixels per logical pixel.
    double mouse_factor() const { return view_.w / static_cast<double>(SCREEN_W); }
    // The picture last presented in the window (window-surface size), read back for checks.
    SurfacePtr read_window() const;
    // Event translation into logical coordinates.
    Event to_logical(const Event& e) const;

    std::shared_ptr<Canvas> canvas;
    std::shared_ptr<GameState> state;
    CareerFile career_file;
    Fader fader;
    bool running = true;
    bool fullscreen = false;

  private:
    void dispatch(const Event& e, bool logical, bool injected);
    // What the input handed on in a frame may have changed.
    struct Dispatched {
        bool changed = false;  // anything but the pointer moving with no button held
        bool moved = false;    // the pointer moved
    };
    // Hands queued input to the screen. A press or wheel notch after one that already acted
    // this frame waits, with everything behind it, for the next frame: it must land on a
    // picture drawn after the career changed.
    Dispatched dispatch_queue();
    // The pointer's position in logical coordinates.
    Point pointer_position() const;
    // Follows the window's real size, whatever the window manager did (or failed to report);
    // `ask_server` also asks the display server, after input that may have changed it.
    void follow_window_size(bool ask_server);
    // Decides what this frame must draw after input and update; `changed` when the loop saw
    // input other than plain motion, or a fade; `moved` when the pointer moved. A Band or
    // Damage frame leaves the areas to redraw in `damage_`.
    Redraw plan(bool changed, bool moved, uint64_t motion_before, bool animating);
    // Runs the screen's whole draw with the canvas clipped to `area` (everything when absent).
    void draw_screen(std::optional<Rect> area);
    // Shows the whole canvas.
    void present();
    // Shows only the parts of the picture the logical areas reach.
    void present(const std::vector<Rect>& areas);
    // Through the renderer fall-back: refreshes the picture's pixels in `parts` and shows it.
    void render(const std::vector<Rect>& parts);
    // The picture's pixels that a logical area of the canvas reaches.
    Rect picture_rect(const Rect& area);
    // The picture's pixels in `r` from the canvas into `dst`, which points at r's corner.
    void write_rect(uint32_t* dst, int dst_stride, const Rect& r);
    AreaResampler* resampler();

    GameOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    Size window_size_{SCREEN_W, SCREEN_H};
    Rect view_{0, 0, SCREEN_W, SCREEN_H};  // where the picture lies in the window
    std::unique_ptr<Screen> screen_;
    std::vector<std::unique_ptr<Screen>> retired_;  // left this frame; freed after it
    struct Queued {
        Event event;
        bool logical = false;   // already in logical coordinates
        bool injected = false;  // posted by a tool or test, not the platform
    };
    std::deque<Queued> queue_;     // input not yet handed to the screen, oldest first
    std::deque<Queued> injected_;  // posted since the last frame
    std::optional<Point> mouse_override_;
    mutable HoverLog hover_log_;  // the hover questions of the picture on show
    std::vector<Rect> damage_;    // the logical areas this frame redraws
    // Scratch lists a partial frame reuses, so a still frame allocates nothing.
    std::vector<Rect> shown_, parts_;
    std::vector<SDL_Rect> sdl_rects_;
    int buttons_held_ = 0;  // mouse buttons down, for telling a drag from a hover
    std::unique_ptr<AreaResampler> resampler_;
    uint64_t last_tick_ = 0;
    bool full_pending_ = true;
    uint64_t screen_serial_ = 0;  // counts screen switches
    uint64_t drawn_serial_ = 0;   // the switch the last frame drew
    std::string last_theme_;
    Size last_window_{0, 0};
    Redraw last_redraw_ = Redraw::Full;
    std::optional<Rect> band_;  // the moving band this frame redraws
    bool last_animating_ = true;
    Size windowed_size_{0, 0};    // the window's size before full screen, to return to
    Size sdl_size_{0, 0};         // the window's size as SDL last reported it
    bool close_pending_ = false;  // a close request waiting for a fade to end
    bool stopped_by_signal_ = false;
    std::unique_ptr<FrameOverlay> overlay_;
    bool overlay_shown_ = false;
    std::vector<Rect> overlay_areas_;  // what the frame would have redrawn, for the overlay
};

}  // namespace kestavo
