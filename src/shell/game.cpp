/*
 * Runs the window, the main loop and the change from one screen to the next. run calls frame over
 * and over; frame sends events to the current screen, advances the fade, updates and draws the
 * screen on the canvas, and present fits that canvas to the window. A screen change normally goes
 * through the Fader, which hands the waiting screen back at full opacity so that frame can swap it
 * in. Replaced screens wait in retired_ until the frame ends.
 */
#include "shell/game.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace kestavo {

// ---- Fader ----

void Fader::start(std::unique_ptr<Screen> next) {
    pending = std::move(next);
    direction = 1;
}

// direction is 1 while covering, -1 while uncovering and 0 at rest. SPEED is opacity per second,
// so a full fade one way takes about 1000 / SPEED ms. The next screen is handed over once, on the
// call that reaches full cover.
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
    }
    return nullptr;
}

void Fader::draw(Surface& surface) {
    if (alpha <= 0) return;
    if (!overlay_) overlay_ = Surface::make(SCREEN_W, SCREEN_H, false);
    overlay_->set_alpha(static_cast<int>(alpha * 255));
    surface.blit(*overlay_, PointF(0, 0));
}

// ---- window sizing ----

double fit_factor(std::optional<Size> desktop) {
    if (!desktop || desktop->w == 0) return 1.0;
    // The tighter side decides: a 1920 by 1080 desktop gives 1896 / 1280 = 1.48 and 984 / 800 =
    // 1.23, so k is 1.23 before the clamp.
    double k = std::min((desktop->w - 24) / 1280.0, (desktop->h - 96) / 800.0);
    return std::clamp(k, 0.5, static_cast<double>(SS));
}

Size fit_window_size(std::optional<Size> desktop) {
    double k = fit_factor(desktop);
    return {static_cast<int>(1280 * k), static_cast<int>(800 * k)};
}

// ---- Game ----

Game::Game(GameOptions options) : options_(options) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0)
        throw std::runtime_error(std::string("could not start SDL: ") + SDL_GetError());

    std::optional<Size> desktop;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) desktop = Size{mode.w, mode.h};
    window_size_ = options_.window_size.value_or(fit_window_size(desktop));

    Uint32 flags = SDL_WINDOW_RESIZABLE | (options_.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    window_ = SDL_CreateWindow(TITLE, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, window_size_.w,
                               window_size_.h, flags);
    if (!window_) throw std::runtime_error(std::string("could not open a window: ") + SDL_GetError());

    // A renderer scales our fixed-size picture to whatever the real window is;
    // without vsync as the first fall-back, a plain window surface as the last.
    if (options_.vsync) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_) {
        SDL_RenderSetLogicalSize(renderer_, window_size_.w, window_size_.h);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     window_size_.w, window_size_.h);
        // Without a texture the renderer is of no use; clearing renderer_ is what sends present
        // and read_window down the plain surface path.
        if (!texture_) {
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
        }
    }
    canvas = Canvas::make(SCREEN_W, SCREEN_H, SS);
    last_tick_ = SDL_GetTicks64();
}

Game::~Game() {
    // Screens and the resampler with its helper thread go first, then the SDL objects from the
    // inside out: the texture belongs to the renderer, and the renderer draws into the window.
    screen_.reset();
    fader.pending.reset();
    retired_.clear();
    resampler_.reset();
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER);
}

Point Game::mouse() const {
    if (mouse_override_) return *mouse_override_;
    int mx = 0, my = 0;
    SDL_GetMouseState(&mx, &my);
    const double f = mouse_factor();
    return {static_cast<int>(mx / f), static_cast<int>(my / f)};
}

Event Game::to_logical(const Event& e) const {
    const double f = mouse_factor();
    if (f == 1.0 || !e.has_pos()) return e;
    Event out = e;
    out.pos = {static_cast<int>(e.pos.x / f), static_cast<int>(e.pos.y / f)};
    out.rel = {static_cast<int>(e.rel.x / f), static_cast<int>(e.rel.y / f)};
    return out;
}

// An instant change, or one with no current screen, swaps here; otherwise the old screen stays
// current until frame gets next back from the fader. on_enter runs after the new screen is
// installed.
void Game::change_screen(std::unique_ptr<Screen> next, bool instant) {
    if (instant || !screen_) {
        // The caller may still be running code of the old screen: keep it until the frame ends.
        if (screen_) retired_.push_back(std::move(screen_));
        screen_ = std::move(next);
        screen_->on_enter();
    } else {
        fader.start(std::move(next));
    }
}

void Game::toggle_fullscreen() {
    fullscreen = !fullscreen;
    if (window_) SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// The flag says whether positions are already logical: false sends them through to_logical in
// dispatch, true skips it.
void Game::post_window_event(const Event& e) { injected_.emplace_back(e, false); }
void Game::post_logical_event(const Event& e) { injected_.emplace_back(e, true); }

void Game::dispatch(const Event& e, bool logical, bool injected) {
    // Quit and F11 are taken before the fader check, so they work during a fade as well.
    if (e.type == EventType::Quit) {
        running = false;
        return;
    }
    if (e.type == EventType::KeyDown && e.key == SDLK_F11) {
        toggle_fullscreen();
        return;
    }
    if (fader.busy()) return;  // input during a fade is lost, not queued
    Event ev = logical ? e : to_logical(e);
    // Scripted input moves a virtual mouse, so hover follows it as it would a real one.
    if (ev.has_pos() && injected) mouse_override_ = ev.pos;
    if (screen_) screen_->handle_event(ev);
}

void Game::frame(int dt) {
    SDL_Event sdl;
    while (SDL_PollEvent(&sdl))
        if (auto e = from_sdl(sdl)) dispatch(*e, false, false);
    // Each entry leaves the queue before its dispatch, because a handler may post more; those are
    // handled in this same loop.
    while (!injected_.empty()) {
        auto [e, logical] = std::move(injected_.front());
        injected_.pop_front();
        dispatch(e, logical, true);
    }
    // The swap happens with alpha at 1, so the new screen's first update and draw stay hidden
    // under the overlay.
    if (auto next = fader.update(dt)) {
        if (screen_) retired_.push_back(std::move(screen_));
        screen_ = std::move(next);
        screen_->on_enter();
    }
    if (screen_) screen_->update(dt);
    canvas->set_clip(std::nullopt);
    if (!screen_ || !screen_->paints_whole_canvas()) canvas->fill(pal().BG);
    if (screen_) screen_->draw(*canvas);
    // A clip left behind by the screen would keep the overlay from covering the whole canvas.
    canvas->set_clip(std::nullopt);
    fader.draw(*canvas);
    present();
    // Cleared last, when no handler or update of a replaced screen can still be running.
    retired_.clear();
}

void Game::present() {
    const Size real{canvas->real_width(), canvas->real_height()};
    const uint32_t* src = canvas->pixels();
    const int src_stride = canvas->stride_pixels();
    auto downscale_into = [&](uint32_t* dst, int dst_stride) {
        // The weight tables depend on the sizes alone, so they are rebuilt when the target size
        // changes and reused otherwise.
        if (!resampler_ || resampler_->dst_w() != window_size_.w || resampler_->dst_h() != window_size_.h)
            resampler_ = std::make_unique<AreaResampler>(real.w, real.h, window_size_.w, window_size_.h);
        resampler_->run(src, src_stride, dst, dst_stride, options_.present_threads);
    };
    if (renderer_) {
        if (window_size_ == real) {
            SDL_UpdateTexture(texture_, nullptr, src, src_stride * 4);
        } else {
            void* pixels = nullptr;
            int pitch = 0;
            if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
                downscale_into(static_cast<uint32_t*>(pixels), pitch / 4);
                SDL_UnlockTexture(texture_);
            }
        }
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
        return;
    }
    // Plain window: draw straight into its surface at whatever size it has now.
    SDL_Surface* ws = SDL_GetWindowSurface(window_);
    if (!ws || ws->format->BytesPerPixel != 4) return;
    // Here the size follows the real window, and a change makes downscale_into build a new
    // resampler; with a renderer, SDL stretches a picture of fixed size instead.
    window_size_ = {ws->w, ws->h};
    SDL_LockSurface(ws);
    if (window_size_ == real) {
        for (int y = 0; y < real.h; ++y)
            std::copy_n(src + static_cast<size_t>(y) * src_stride, real.w,
                        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(ws->pixels) + y * ws->pitch));
    } else {
        downscale_into(static_cast<uint32_t*>(ws->pixels), ws->pitch / 4);
    }
    SDL_UnlockSurface(ws);
    SDL_UpdateWindowSurface(window_);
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
    // Taken again so that the start screen's on_enter does not count into the first dt.
    last_tick_ = SDL_GetTicks64();
    while (running) {
        // Hold the frame rate, then take the time since the last frame.
        uint64_t now = SDL_GetTicks64();
        // The test also keeps the unsigned subtraction from wrapping below zero after a slow
        // frame.
        if (now - last_tick_ < frame_ms) SDL_Delay(static_cast<Uint32>(frame_ms - (now - last_tick_)));
        now = SDL_GetTicks64();
        int dt = static_cast<int>(now - last_tick_);
        last_tick_ = now;
        frame(dt);
    }
}

}  // namespace kestavo
