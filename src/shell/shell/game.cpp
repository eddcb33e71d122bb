#include "shell/game.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <stdexcept>
#include <string>

#include "base/brand.h"
#include "shell/app_icon.h"
#include "shell/fx.h"

#if KESTAVO_HAS_X11
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#endif

namespace kestavo {

namespace {
// Set by the stop signals' handler, read by the loop.
volatile std::sig_atomic_t stop_signal = 0;
}  // namespace

// ---- Fader ----

void Fader::start(std::unique_ptr<Screen> next) {
    pending = std::move(next);
    direction = 1;
}

std::unique_ptr<Screen> Fader::update(int dt) {
    if (direction == 0) return nullptr;
    alpha += direction * SPEED * dt / 1000.0;
    if (direction > 0 && alpha >= 1.0) {
        alpha = 1.0;
        direction = -1;
        return std::move(pending);
    }
    if (direction < 0 && alpha <= 0.0) {
        alpha = 0.0;
        direction = 0;
        overlay_.reset();  // 16 MB of black, not kept between fades
    }
    return nullptr;
}

void Fader::draw(Surface& surface) {
    if (alpha <= 0) return;
    // Black at the surface's own resolution: an enlarged copy of it would sit in the cache.
    const int k = surface.scale();
    if (!overlay_ || overlay_->real_width() != SCREEN_W * k ||
        overlay_->real_height() != SCREEN_H * k)
        overlay_ = Surface::make(SCREEN_W * k, SCREEN_H * k, false);
    surface.blit_real(*overlay_, 0, 0, std::nullopt, Blend::Normal, static_cast<int>(alpha * 255));
}

// ---- window sizing ----

double fit_factor(std::optional<Size> desktop) {
    if (!desktop || desktop->w == 0) return 1.0;
    double k = std::min((desktop->w - 24) / 1280.0, (desktop->h - 96) / 800.0);
    return std::clamp(k, 0.5, static_cast<double>(SS));
}

Size fit_window_size(std::optional<Size> desktop) {
    double k = fit_factor(desktop);
    return {static_cast<int>(1280 * k), static_cast<int>(800 * k)};
}

// The window's size as the display server has it. Without a window manager nobody carries out
// a full-screen request, yet SDL takes the desktop's size for the window's; on X11 the server
// knows better. Nothing where there is no such server to ask.
static std::optional<Size> server_window_size(SDL_Window* window) {
#if KESTAVO_HAS_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        XWindowAttributes a;
        if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a) && a.width > 0 &&
            a.height > 0)
            return Size{a.width, a.height};
    }
#else
    (void)window;
#endif
    return std::nullopt;
}

// ---- Game ----

namespace {

// The emblem the packaged icons show, as the window's own icon (docks and task bars).
void set_window_icon(SDL_Window* window) {
    constexpr int SIZE = 64;
    const SurfacePtr icon = draw_app_icon(SIZE);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, SIZE, SIZE, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return;
    cairo_surface_flush(icon->cairo_surface());
    const uint32_t* src = icon->pixels();
    for (int y = 0; y < SIZE; ++y) {
        auto* row =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < SIZE; ++x) {
            // Cairo's pixels are premultiplied; SDL's are not.
            const uint32_t p = src[static_cast<size_t>(y) * icon->stride_pixels() + x];
            const uint32_t a = p >> 24;
            auto ch = [&](int shift) {
                const uint32_t v = (p >> shift) & 255;
                return a == 0 ? 0u : std::min<uint32_t>(255, v * 255 / a);
            };
            row[x] = (a << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
        }
    }
    SDL_SetWindowIcon(window, out);
    SDL_FreeSurface(out);
}

}  // namespace

Game::Game(GameOptions options) : options_(options) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0)
        throw std::runtime_error(std::string("could not start SDL: ") + SDL_GetError());

    std::optional<Size> desktop;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) desktop = Size{mode.w, mode.h};
    window_size_ = options_.window_size.value_or(fit_window_size(desktop));

    Uint32 flags = SDL_WINDOW_RESIZABLE | (options_.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    const Point at = options_.window_pos.value_or(
        Point{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED)});
    window_ = SDL_CreateWindow(TITLE, at.x, at.y, window_size_.w, window_size_.h, flags);
    if (!window_)
        throw std::runtime_error(std::string("could not open a window: ") + SDL_GetError());
    if (!options_.hidden) {
        SDL_SetWindowMinimumSize(window_, MIN_WINDOW.w, MIN_WINDOW.h);
        set_window_icon(window_);
    }

    // The window's own framebuffer, not one drawn through the GPU path: a frame that changed a
    // few rows then sends only those. A renderer is the fall-back where there is none.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    bool framebuffer = false;
    if (!options_.use_renderer) {
        const SDL_Surface* ws = SDL_GetWindowSurface(window_);
        framebuffer = ws && (ws->format->format == SDL_PIXELFORMAT_RGB888 ||
                             ws->format->format == SDL_PIXELFORMAT_ARGB8888);
    }
    if (!framebuffer) {
        // The renderer scales our fixed-size picture to whatever the real window is (and maps
        // the mouse back); without vsync as its own fall-back.
        if (options_.vsync) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (renderer_) {
            SDL_RenderSetLogicalSize(renderer_, window_size_.w, window_size_.h);
            texture_ =
                SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                  window_size_.w, window_size_.h);
            if (!texture_) {
                SDL_DestroyRenderer(renderer_);
                renderer_ = nullptr;
            }
        }
    }
    // A renderer letterboxes by itself; into a framebuffer the picture is placed here.
    view_ = renderer_ ? Rect{0, 0, window_size_.w, window_size_.h} : letterbox(window_size_);
    canvas = Canvas::make(SCREEN_W, SCREEN_H, SS);
    last_tick_ = SDL_GetTicks64();
}

Game::~Game() {
    screen_.reset();
    fader.pending.reset();
    retired_.clear();
    resampler_.reset();
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER);
}

Rect letterbox(Size window) {
    const int w = std::min(window.w, static_cast<int>(std::lround(window.h * SCREEN_W /
                                                                  static_cast<double>(SCREEN_H))));
    const int h = std::min(window.h, static_cast<int>(std::lround(window.w * SCREEN_H /
                                                                  static_cast<double>(SCREEN_W))));
    return Rect{(window.w - w) / 2, (window.h - h) / 2, std::max(1, w), std::max(1, h)};
}

Pointer Game::pointer() const {
    return Pointer(pointer_position(), drawing_layout() ? &hover_log_ : nullptr);
}

Point Game::mouse() const {
    if (drawing_layout()) hover_log_.follow_pointer();
    return pointer_position();
}

Point Game::pointer_position() const {
    if (mouse_override_) return *mouse_override_;
    int mx = 0, my = 0;
    SDL_GetMouseState(&mx, &my);
    const double f = mouse_factor();
    return {static_cast<int>((mx - view_.x) / f), static_cast<int>((my - view_.y) / f)};
}

Event Game::to_logical(const Event& e) const {
    const double f = mouse_factor();
    if (!e.has_pos() || (f == 1.0 && view_.x == 0 && view_.y == 0)) return e;
    Event out = e;
    out.pos = {static_cast<int>((e.pos.x - view_.x) / f),
               static_cast<int>((e.pos.y - view_.y) / f)};
    out.rel = {static_cast<int>(e.rel.x / f), static_cast<int>(e.rel.y / f)};
    return out;
}

void Game::change_screen(std::unique_ptr<Screen> next, bool instant) {
    if (instant || !screen_) {
        // The caller may still be running code of the old screen: keep it until the frame ends.
        if (screen_) retired_.push_back(std::move(screen_));
        screen_ = std::move(next);
        ++screen_serial_;
        screen_->on_enter();
    } else {
        fader.start(std::move(next));
    }
}

void Game::toggle_fullscreen() {
    fullscreen = !fullscreen;
    full_pending_ = true;
    if (!window_) return;
    if (fullscreen) SDL_GetWindowSize(window_, &windowed_size_.w, &windowed_size_.h);
    SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Back from full screen SDL may keep the desktop's size when no window manager resized the
    // window; setting the size it had puts SDL and the window in step again.
    if (!fullscreen && windowed_size_.w > 0)
        SDL_SetWindowSize(window_, windowed_size_.w, windowed_size_.h);
}

Rect Game::window_place() const {
    Rect r{0, 0, window_size_.w, window_size_.h};
    if (!window_) return r;
    SDL_GetWindowPosition(window_, &r.x, &r.y);
    if (fullscreen && windowed_size_.w > 0) {
        r.w = windowed_size_.w;
        r.h = windowed_size_.h;
    } else {
        SDL_GetWindowSize(window_, &r.w, &r.h);
    }
    return r;
}

void Game::request_close() {
    // The screen being faded out cannot answer for the one coming in.
    if (fader.busy()) {
        close_pending_ = true;
        return;
    }
    close_pending_ = false;
    if (!screen_ || screen_->close_requested()) running = false;
}

void Game::set_debug_overlay(std::unique_ptr<FrameOverlay> overlay) {
    overlay_ = std::move(overlay);
    overlay_shown_ = false;
    full_pending_ = true;
}

void Game::show_debug_overlay(bool on) {
    if (on == overlay_shown_) return;
    overlay_shown_ = on;
    full_pending_ = true;  // off, the next frame paints over the outlines
}

bool Game::dev_tools() {
#if KESTAVO_DEV_TOOLS
    return true;
#else
    return false;
#endif
}

void Game::install_stop_signals() {
#if !defined(_WIN32)
    struct sigaction sa {};
    sa.sa_handler = [](int sig) { stop_signal = sig; };
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &sa, nullptr);
#endif
}

void Game::post_window_event(const Event& e) {
    injected_.push_back({e, false, true});
}
void Game::post_logical_event(const Event& e) {
    injected_.push_back({e, true, true});
}

namespace {
bool full_draw_active = false;

// Marks the stretch of a frame that draws the whole picture.
struct FullDraw {
    FullDraw() { full_draw_active = true; }
    ~FullDraw() { full_draw_active = false; }
    FullDraw(const FullDraw&) = delete;
    FullDraw& operator=(const FullDraw&) = delete;
};
}  // namespace

bool Game::drawing_layout() {
    return full_draw_active;
}

void Game::dispatch(const Event& e, bool logical, bool injected) {
    if (e.type == EventType::Quit) {
        // The window manager's close and SDL's quit arrive together: one request.
        close_pending_ = true;
        return;
    }
    if (e.type == EventType::KeyDown && e.key == SDLK_F11) {
        // A held F11 would flip the window twenty times a second.
        if (!e.repeat) toggle_fullscreen();
        return;
    }
    if (dev_tools() && overlay_ && e.type == EventType::KeyDown && e.key == DEBUG_OVERLAY_KEY) {
        if (!e.repeat) show_debug_overlay(!overlay_shown_);
        return;
    }
    // The buttons follow the real mouse even through a fade, or a release lost in one would
    // leave every later motion looking like a drag.
    if (e.type == EventType::MouseDown) buttons_held_ |= 1 << std::clamp(e.button, 0, 30);
    if (e.type == EventType::MouseUp) buttons_held_ &= ~(1 << std::clamp(e.button, 0, 30));
    if (e.type == EventType::MouseMotion && !injected && !e.dragging) buttons_held_ = 0;
    if (fader.busy()) return;  // input during a fade is lost, not queued
    Event ev = logical ? e : to_logical(e);
    press_meaning::begin(ev);
    // Scripted input moves a virtual mouse, so hover follows it as it would a real one.
    if (ev.has_pos() && injected) mouse_override_ = ev.pos;
    if (screen_) screen_->handle_event(ev);
}

Game::Dispatched Game::dispatch_queue() {
    Dispatched out;
    bool acted = false;
    while (!queue_.empty()) {
        if (acted && queue_.front().event.is_press_or_wheel()) break;
        const Queued q = std::move(queue_.front());
        queue_.pop_front();
        // A plain motion changes only what hovers; a drag may move anything.
        const bool hover_only =
            q.event.type == EventType::MouseMotion && !q.event.dragging && buttons_held_ == 0;
        dispatch(q.event, q.logical, q.injected);
        out.moved = out.moved || q.event.type == EventType::MouseMotion;
        out.changed = out.changed || !hover_only;
        acted = acted || q.event.is_press_or_wheel() || q.event.type == EventType::KeyDown;
    }
    return out;
}

void Game::follow_window_size(bool ask_server) {
    if (!window_ || renderer_) return;  // a renderer scales its fixed picture itself
    Size size{0, 0};
    SDL_GetWindowSize(window_, &size.w, &size.h);
    if (!ask_server && size == sdl_size_) return;
    sdl_size_ = size;
    if (ask_server)
        if (const std::optional<Size> real = server_window_size(window_)) {
            size.w = std::min(size.w, real->w);
            size.h = std::min(size.h, real->h);
        }
    if (size.w > 0 && size.h > 0 && size != window_size_) {
        window_size_ = size;
        view_ = letterbox(window_size_);
        full_pending_ = true;
    }
}

void Game::frame(int dt) {
    // A fade that ends this frame still left its shade on the last one.
    bool changed = fader.busy() || fader.alpha > 0;
    SDL_Event sdl;
    bool window_event = false;
    while (SDL_PollEvent(&sdl)) {
        window_event = window_event || sdl.type == SDL_WINDOWEVENT;
        // A button released in another window never comes back as a release.
        if (sdl.type == SDL_WINDOWEVENT && sdl.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            buttons_held_ = 0;
        if (auto e = from_sdl(sdl))
            queue_.push_back({*e, false, false});
        else
            changed = true;  // an expose, a resize, anything the loop cannot judge: show it all
    }
    while (!injected_.empty()) {
        queue_.push_back(std::move(injected_.front()));
        injected_.pop_front();
    }
    motion::forget_areas();
    const Dispatched input = dispatch_queue();
    changed = changed || input.changed;
    // The server is asked only when the window may have changed, not on every mouse motion.
    follow_window_size(window_event || full_pending_);
    if (auto next = fader.update(dt)) {
        if (screen_) retired_.push_back(std::move(screen_));
        screen_ = std::move(next);
        ++screen_serial_;
        screen_->on_enter();
    }
    if (close_pending_ && !fader.busy()) {
        request_close();
        changed = true;
    }
    if (stop_signal != 0) {
        stopped_by_signal_ = true;
        running = false;
    }
    const uint64_t motion_before = motion::count();
    if (screen_) screen_->update(dt);

    const bool animating = !screen_ || screen_->animating();
    last_redraw_ = plan(changed, input.moved, motion_before, animating);
    // What a screen shows on the frame after it stops animating (a toast gone) is drawn in full
    // too.
    last_animating_ = animating;
    const Redraw planned = last_redraw_;
    if (debug_overlay_shown()) {
        // The overlay is a developer's tool: while it shows, every frame draws the whole
        // canvas, so no outline of a picture gone stays where a partial frame would not reach.
        // It shows what the frame would have redrawn without it.
        overlay_areas_.assign(damage_.begin(), damage_.end());
        if (band_) overlay_areas_.push_back(*band_);
        damage_.clear();
        band_.reset();
        last_redraw_ = Redraw::Full;
    }
    if (last_redraw_ == Redraw::Full) {
        const bool overlay = debug_overlay_shown();
        if (overlay) overlay_->begin();
        draw_screen(std::nullopt);
        fader.draw(*canvas);
        if (overlay) overlay_->draw(*canvas, planned, overlay_areas_);
        present();
    } else if (last_redraw_ != Redraw::Nothing) {
        for (const Rect& area : damage_) draw_screen(area);
        shown_.assign(damage_.begin(), damage_.end());
        if (band_) {
            canvas->set_clip(*band_);
            screen_->draw_band(*canvas, *band_);
            canvas->set_clip(std::nullopt);
            shown_.push_back(*band_);
        }
        present(shown_);
    }
    full_pending_ = false;
    drawn_serial_ = screen_serial_;
    last_theme_ = CURRENT_THEME();
    last_window_ = window_size_;
    retired_.clear();
}

void Game::draw_screen(std::optional<Rect> area) {
    canvas->set_clip(area);
    if (!screen_ || !screen_->paints_whole_canvas()) canvas->fill(pal().BG);
    if (screen_) {
        const FullDraw drawing;
        hover_log_.begin();
        screen_->draw(*canvas);
    }
    canvas->set_clip(std::nullopt);
}

namespace {

// Overlapping or touching areas become one; many become their common bounds.
void merge_areas(std::vector<Rect>& areas) {
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < areas.size() && !merged; ++i)
            for (size_t j = i + 1; j < areas.size() && !merged; ++j)
                if (!areas[i].inflate(2, 2).intersect(areas[j]).empty()) {
                    areas[i] = areas[i].unite(areas[j]);
                    areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                }
    }
    // Each area runs the screen's whole draw once: past a few, one draw is cheaper.
    constexpr size_t MAX_DRAWS = 4;
    if (areas.size() > MAX_DRAWS) {
        Rect all;
        for (const Rect& a : areas) all = all.unite(a);
        areas.assign(1, all);
    }
}

}  // namespace

Redraw Game::plan(bool changed, bool moved, uint64_t motion_before, bool animating) {
    damage_.clear();
    band_.reset();
    const bool still = options_.redraw_only_changes && !full_pending_ && !changed && screen_ &&
                       screen_serial_ == drawn_serial_ && !fader.busy() && fader.alpha <= 0 &&
                       motion::count() == motion_before && last_theme_ == CURRENT_THEME() &&
                       last_window_ == window_size_ && !last_animating_ && !animating;
    if (!still) return Redraw::Full;
    if (moved) {
        // A motion shows a new picture only where a hover question now has another answer.
        std::optional<std::vector<Rect>> hovers = hover_log_.changed_at(pointer_position());
        if (!hovers) return Redraw::Full;
        damage_ = std::move(*hovers);
    }
    damage_.insert(damage_.end(), motion::areas().begin(), motion::areas().end());
    const Rect screen{0, 0, SCREEN_W, SCREEN_H};
    for (Rect& a : damage_) {
        a.w -= options_.damage_trim;
        a = a.intersect(screen);
    }
    std::erase_if(damage_, [](const Rect& a) { return a.empty(); });
    merge_areas(damage_);
    int64_t area = 0;
    for (const Rect& a : damage_) area += a.area();
    if (area * 2 > screen.area()) return Redraw::Full;
    if (const std::optional<Rect> moving = screen_->moving_band())
        if (const Rect b = moving->intersect(screen); !b.empty()) band_ = b;
    if (!damage_.empty()) return Redraw::Damage;
    return band_ ? Redraw::Band : Redraw::Nothing;
}

Rect Game::picture_rect(const Rect& area) {
    const int k = canvas->scale();
    const Rect real{area.x * k, area.y * k, area.w * k, area.h * k};
    if (view_.h == canvas->real_height() && view_.w == canvas->real_width())
        return real.intersect(Rect{0, 0, view_.w, view_.h});
    const auto [y0, y1] = resampler()->dst_rows_touching(real.y, real.bottom());
    const auto [x0, x1] = resampler()->dst_cols_touching(real.x, real.right());
    return Rect{x0, y0, x1 - x0, y1 - y0}.intersect(Rect{0, 0, view_.w, view_.h});
}

AreaResampler* Game::resampler() {
    const Size real{canvas->real_width(), canvas->real_height()};
    if (!resampler_ || resampler_->dst_w() != view_.w || resampler_->dst_h() != view_.h)
        resampler_ = std::make_unique<AreaResampler>(real.w, real.h, view_.w, view_.h);
    return resampler_.get();
}

void Game::write_rect(uint32_t* dst, int dst_stride, const Rect& r) {
    const Size real{canvas->real_width(), canvas->real_height()};
    const uint32_t* src = canvas->pixels();
    const int src_stride = canvas->stride_pixels();
    if (view_.w == real.w && view_.h == real.h) {
        for (int y = r.y; y < r.bottom(); ++y)
            std::copy_n(src + static_cast<size_t>(y) * src_stride + r.x, r.w,
                        dst + static_cast<size_t>(y - r.y) * dst_stride);
    } else if (r == Rect{0, 0, view_.w, view_.h}) {
        resampler()->run(src, src_stride, dst, dst_stride, options_.present_threads);
    } else {
        resampler()->run_rect(src, src_stride, dst, dst_stride, r.x, r.right(), r.y, r.bottom());
    }
}

void Game::present() {
    // The renderer's picture is window_size_ throughout; it letterboxes it itself.
    if (renderer_) return render({Rect{0, 0, view_.w, view_.h}});
    SDL_Surface* ws = SDL_GetWindowSurface(window_);
    if (!ws || ws->format->BytesPerPixel != 4) return;
    if (ws->w < window_size_.w || ws->h < window_size_.h) {
        // Resized: the picture fills the largest 16:10 part of the window, centred. The surface
        // may be larger than the window itself (see server_window_size): only the window's part
        // of it shows.
        window_size_ = {std::min(ws->w, window_size_.w), std::min(ws->h, window_size_.h)};
        view_ = letterbox(window_size_);
    }
    SDL_LockSurface(ws);
    if (view_.w != ws->w || view_.h != ws->h) SDL_FillRect(ws, nullptr, 0);
    auto* top = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(ws->pixels) +
                                            static_cast<size_t>(view_.y) * ws->pitch) +
                view_.x;
    write_rect(top, ws->pitch / 4, Rect{0, 0, view_.w, view_.h});
    SDL_UnlockSurface(ws);
    SDL_UpdateWindowSurface(window_);
}

void Game::render(const std::vector<Rect>& parts) {
    for (const Rect& r : parts) {
        const SDL_Rect rect{r.x, r.y, r.w, r.h};
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture_, &rect, &pixels, &pitch) == 0) {
            write_rect(static_cast<uint32_t*>(pixels), pitch / 4, r);
            SDL_UnlockTexture(texture_);
        }
    }
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

void Game::present(const std::vector<Rect>& areas) {
    std::vector<Rect>& parts = parts_;
    parts.clear();
    for (const Rect& a : areas)
        if (const Rect r = picture_rect(a); !r.empty()) parts.push_back(r);
    if (renderer_) return render(parts);
    SDL_Surface* ws = SDL_GetWindowSurface(window_);
    if (!ws || ws->format->BytesPerPixel != 4) return;
    // A surface that shrank under the picture: lay it out again and show it all.
    if (ws->w < window_size_.w || ws->h < window_size_.h) return present();
    std::vector<SDL_Rect>& rects = sdl_rects_;
    rects.clear();
    SDL_LockSurface(ws);
    for (const Rect& r : parts) {
        auto* corner = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(ws->pixels) +
                                                   static_cast<size_t>(view_.y + r.y) * ws->pitch) +
                       view_.x + r.x;
        write_rect(corner, ws->pitch / 4, r);
        rects.push_back(SDL_Rect{view_.x + r.x, view_.y + r.y, r.w, r.h});
    }
    SDL_UnlockSurface(ws);
    if (!rects.empty())
        SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
}

SurfacePtr Game::read_window() const {
    SurfacePtr out = Surface::make(window_size_.w, window_size_.h, false);
    if (renderer_) {
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out->pixels(),
                             out->stride_pixels() * 4);
    } else if (SDL_Surface* ws = SDL_GetWindowSurface(window_)) {
        SDL_ConvertPixels(ws->w, ws->h, ws->format->format, ws->pixels, ws->pitch,
                          SDL_PIXELFORMAT_ARGB8888, out->pixels(), out->stride_pixels() * 4);
    }
    out->mark_dirty();
    return out;
}

void Game::run(std::unique_ptr<Screen> start) {
    change_screen(std::move(start), true);
    SDL_StartTextInput();
    const uint64_t frame_ms = 1000 / FPS;
    last_tick_ = SDL_GetTicks64();
    while (running) {
        // Hold the frame rate, then take the time since the last frame. When the last frame
        // found nothing to draw, sleep until input arrives (or a while has passed, for timers).
        uint64_t now = SDL_GetTicks64();
        if (last_redraw_ == Redraw::Nothing)
            SDL_WaitEventTimeout(nullptr, IDLE_WAIT_MS);
        else if (now - last_tick_ < frame_ms)
            SDL_Delay(static_cast<Uint32>(frame_ms - (now - last_tick_)));
        now = SDL_GetTicks64();
        int dt = static_cast<int>(now - last_tick_);
        last_tick_ = now;
        frame(dt);
    }
}

}  // namespace kestavo
