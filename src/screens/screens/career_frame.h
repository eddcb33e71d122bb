#pragma once
// The chrome every in-career screen shares: header with the team and three
// figure chips, the NAV tabs, MENU / SAVE / time button, the theme toggle, the
// news ticker, toasts and the exit modal. Screens fill the content area
// (y 128 to 776) through the hooks.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/glyphs.h"
#include "base/text_util.h"
#include "rules/message.h"
#include "screens/kit/confirm.h"
#include "screens/kit/hits.h"
#include "screens/kit/modal.h"
#include "screens/nav.h"
#include "screens/screen_id.h"
#include "shell/game.h"
#include "shell/ui.h"

namespace kestavo {

inline constexpr int HEADER_H = 74;
inline constexpr int NAV_H = 46;
inline constexpr int CONTENT_TOP = HEADER_H + NAV_H + 8;
inline constexpr int TICKER_H = 24;
inline constexpr Rect TICKER_BAND{0, SCREEN_H - TICKER_H, SCREEN_W, TICKER_H};
inline constexpr int TOAST_MS = 2600;

// Medal colours after the palette's gold.
inline constexpr Color SILVER(200, 205, 215);
inline constexpr Color BRONZE(205, 127, 70);
// Silver that reads on the theme's rows: as light as SILVER is, it is barely there on white,
// so the light theme takes a deeper steel silver.
Color medal_silver();

// A stored colour (channels clamped to 0..255).
Color to_color(const std::array<int64_t, 3>& rgb);
// The livery colour of the player's company.
Color livery(const GameState& state);

class CareerScreen : public Screen {
  public:
    // `self` is the screen that makes this one again; `tab` the screen of the NAV tab it
    // belongs to (itself, for a tab's own screen).
    CareerScreen(Game& g, ScreenId self, ScreenId tab) : Screen(g), self_(self), tab_(tab) {}
    CareerScreen(Game& g, ScreenId self) : CareerScreen(g, self, self) {}

    void on_enter() final;
    void handle_event(const Event& e) final;
    void update(int dt) final;
    void draw(Surface& surface) final;
    bool paints_whole_canvas() const final { return game.state != nullptr; }
    // Still between inputs but for the ticker, unless a toast, a dialog or the content moves.
    bool animating() const final;
    std::optional<Rect> moving_band() const final;
    void draw_band(Surface& surface, const Rect& band) final;

    // Hooks for the screens built on the frame.
    virtual void enter_content() {}
    virtual void content_event(const Event&) {}
    virtual void content_update(int /*dt*/) {}
    virtual void draw_content(Surface&) {}
    // True while the screen shows a full-screen dialog of its own: every event goes to it.
    virtual bool overlay_open() const { return false; }
    virtual void draw_overlay(Surface&) {}
    // True while one of the screen's text fields has focus: keys are typing, not shortcuts.
    virtual bool text_focus() const { return false; }
    // Adds the rectangles the content paints opaque on every frame (see panel_cover), so the
    // backdrop under them is not painted only to be hidden.
    virtual void content_covers(std::vector<Rect>&) const {}

    // Shows a toast for TOAST_MS, replacing the current one: bad news in red, good and
    // neutral news in green.
    void flash(std::string msg, Tone tone = Tone::Good);
    void flash(const Message& m) { flash(m.text, m.tone); }
    void flash(const OpResult& r) { flash(r.message, r.tone()); }
    // Switches to a tab's screen without a fade; nothing for this screen's own tab.
    void goto_tab(ScreenId tab);

    // The label of this screen's NAV tab ("HQ").
    std::string_view tab() const;
    // The module name of this screen ("board").
    std::string screen_name() const { return std::string(kestavo::screen_name(self_)); }
    GameState& state() { return *game.state; }
    const GameState& state() const { return *game.state; }

    // The time button's label and colour for the career's calendar.
    struct TimeState {
        std::string label;
        Color color;
    };
    TimeState time_state() const;
    // The time button's action for the current label.
    void time_action();
    // SAVE: writes the career's slot; false (with a red toast) when the write failed.
    bool save();
    // The autosave after a press; a red toast when it could not be written.
    void autosave();
    // Asks before something is destroyed (the frame's modal, over any dialog of the screen's).
    void confirm(kit::Confirmation c);
    // With unsaved changes, a close opens the quit dialog; a second close quits.
    bool close_requested() override;

    // The NAV tabs as laid out on entry (kind "tab", key = the tab's label).
    kit::HitList tabs;
    static constexpr int ICON_W = 30;
    Button time_btn, save_btn, menu_btn;
    static constexpr Rect THEME_TOGGLE{896, 81, 32, 32};
    double ticker_x = SCREEN_W;
    std::string toast;
    Tone toast_tone = Tone::Good;
    // The toast shows in green.
    bool toast_good() const { return toast_tone != Tone::Bad; }
    int toast_timer = 0;
    kit::Modal modal;  // "exit", "quit" or "confirm" while one of the frame's dialogs is open

    // Where a NAV tab's badge dot sits.
    static PointF nav_badge_centre(const Rect& tab, std::string_view label);
    // The ticker's text: the first eight headlines, or the quiet line.
    static std::string ticker_text(const std::vector<std::string>& news);

  private:
    bool shortcut(const Event& e);
    void layout_tabs();
    // The exit dialog: MENU's (to the title) or a close request's (`quitting`, out of the game).
    void open_exit_modal(bool quitting);
    void close_modal();
    void leave(bool quitting, bool save_first);
    void race_weekend();
    void draw_header(Surface& s);
    void draw_nav(Surface& s);
    void draw_ticker(Surface& s);
    void draw_toast(Surface& s);
    // The exit dialog's panel and texts (the modal draws the wash and the buttons).
    void draw_exit_dialog(Surface& s, bool quitting);

    ScreenId self_;
    ScreenId tab_;
};

}  // namespace kestavo
