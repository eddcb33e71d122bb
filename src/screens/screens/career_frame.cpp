/*
 * Runs the frame that career screens share: header, tab bar, time, save and menu buttons, news
 * ticker, toasts and dialogs, with a hook for the page inside. Events pass through layers, from an
 * open dialog through the ticker band and overlay to shortcuts, tabs and buttons, and the first
 * layer that takes one mostly ends the journey. Drawing goes the other way, page first and dialog
 * last, so what is on top also answers first. Entering lays out the tabs and resets toast and
 * dialog before the page starts. Without a career in play, the entry, event, update and draw
 * methods do nothing but return to the title on entry.
 */
#include "screens/career_frame.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <exception>
#include <limits>
#include <numbers>

#include "base/brand.h"
#include "base/money_text.h"
#include "base/random.h"
#include "protocol/session_log.h"
#include "record/models.h"
#include "record/news.h"
#include "record/save.h"
#include "record/settings.h"
#include "rules/cars.h"
#include "rules/drivers.h"
#include "rules/league.h"
#include "rules/ledger.h"
#include "rules/normalise.h"
#include "rules/play.h"
#include "rules/race.h"
#include "rules/season.h"
#include "rules/week.h"
#include "screens/kit/confirm.h"
#include "screens/kit/controls.h"
#include "screens/kit/scroll.h"
#include "screens/kit/shortcuts.h"
#include "screens/session.h"
#include "screens/settings.h"
#include "screens/theme.h"
#include "shell/draw.h"
#include "shell/logos.h"

namespace kestavo {

namespace {

constexpr const char* TICKER_JOIN = "      \u00B7\u00B7\u00B7      ";
// Both the width of the strip right of the 108 pixel caption and the x at which the text starts
// again after a full pass.
constexpr int TICKER_REENTRY = SCREEN_W - 108;

}  // namespace

Color to_color(const std::array<int64_t, 3>& c) {
    // Clamps while the value is still 64 bits wide, so a stored 300 becomes 255 and -5 becomes 0;
    // narrowing first could wrap a huge number into a valid-looking channel.
    auto ch = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, 0, 255)); };
    return Color(ch(c[0]), ch(c[1]), ch(c[2]));
}

Color medal_silver() {
    return CURRENT_THEME() == "light" ? Color(128, 136, 152) : SILVER;
}

Color livery(const GameState& state) {
    return to_color(state.team.color);
}

// ---- entry and layout ----

void CareerScreen::on_enter() {
    // Must come before everything else here, since the labels below are worked out from the state.
    if (!game.state) {
        // No career in play (a tool asked for a career screen): back to the title.
        game.change_screen(open_screen(ScreenId::MainMenu, game), true);
        return;
    }
    // Tabs are appended, so this expects an empty list; laying out twice on one screen would
    // double the areas and raise the count that the digit keys check.
    layout_tabs();
    time_btn = Button(
        {1074, 81, 190, 32}, "", [this] { time_action(); }, std::nullopt, std::nullopt, 14);
    // The callback announces only success, because save() already shows the message for a failure.
    save_btn = Button(
        {1004, 81, 62, 32}, "SAVE",
        [this] {
            if (save()) flash("GAME SAVED");
        },
        std::nullopt, std::nullopt, 13);
    menu_btn = Button(
        {934, 81, 62, 32}, "MENU", [this] { open_exit_modal(false); }, std::nullopt, std::nullopt,
        13);
    // Filled in here as well as in update(), so the button has its label and colour even if a draw
    // comes before the first update.
    const TimeState ts = time_state();
    time_btn.text = ts.label;
    time_btn.color = ts.color;
    time_btn.text_color = text_on(ts.color);
    ticker_x = SCREEN_W;
    toast.clear();
    toast_tone = Tone::Good;
    toast_timer = 0;
    modal.close();
    // Last, because the toast and the dialog are reset above: a message flashed or a dialog opened
    // by the page on entry would otherwise be wiped at once.
    enter_content();
}

void CareerScreen::layout_tabs() {
    const TextStyle font{.size = 14, .bold = true};
    std::array<int, NAV.size()> widths{};
    int sum = 0;
    // Stores each width and adds it to the sum in one expression; the second loop needs the widths
    // again.
    for (size_t i = 0; i < NAV.size(); ++i) sum += widths[i] = measure_text(NAV[i].label, font).w;
    // What is left of 872 pixels after labels, icons and eight gaps of 4. The nine tabs are
    // written into the numbers here and on the next line, so a change to NAV means changing them
    // too.
    const double free = 872.0 - sum - ICON_W * 9.0 - 4.0 * 8.0;
    // The spare room is shared out evenly within limits: 144 pixels give 16 each, 300 would give
    // 33 and are held to 24, and 50 would give 5 and are raised to 10. At that minimum the row may
    // run past its 872 pixels.
    const int pad = static_cast<int>(std::clamp(free / 9.0, 10.0, 24.0));
    int x = 16;
    for (size_t i = 0; i < NAV.size(); ++i) {
        const int w = ICON_W + widths[i] + pad;
        // The index stored with the area is the tab's place in NAV; handle_event and draw_nav use
        // it to look the tab up again, so areas and NAV must keep the same order.
        tabs.add(Rect{x, 81, w, 32}, "tab", static_cast<int64_t>(i), std::string(NAV[i].label));
        x += w + 4;
    }
}

// ---- operations ----

void CareerScreen::flash(std::string msg, Tone tone) {
    // There is one toast at a time: a new message replaces the one on show and restarts the clock.
    toast = std::move(msg);
    toast_tone = tone;
    toast_timer = TOAST_MS;
}

std::string_view CareerScreen::tab() const {
    const NavTab* t = find_nav_tab(tab_);
    // A tab_ that NAV doesn't list gives an empty label.
    return t ? t->label : std::string_view();
}

void CareerScreen::goto_tab(ScreenId tab) {
    // Compares with the tab the screen belongs to, not the screen itself, so on a page filed under
    // another tab a press on that highlighted tab does nothing.
    if (tab == tab_) return;
    game.change_screen(open_screen(tab, game), true);
}

CareerScreen::TimeState CareerScreen::time_state() const {
    const Palette& p = pal();
    // The end of the season is tested before a due race, so it wins if both hold.
    if (racing::season_over(state())) return {"END SEASON", p.PURPLE};
    if (racing::race_due(state())) return {"RACE WEEKEND  >>", p.GOLD};
    return {"ADVANCE WEEK  >>", p.ACCENT};
}

// The order matters: the press changes the state, the message is made from the new state, the log
// records that message, and only then may a failed autosave replace it. The log thus keeps the
// result of the press itself.
void CareerScreen::time_action() {
    const economy::PressOutcome pressed = economy::press_time(state());
    // None when a race weekend opens.
    std::optional<Message> message = economy::press_message(state(), pressed);
    log_operation(game, "press_time", Json::array(), press_answer(pressed, message));
    if (std::holds_alternative<economy::pressed::RaceDue>(pressed)) {
        autosave();
        race_weekend();
        return;
    }
    // Every press is written to the autosave; a failure to write it is the news that matters.
    if (std::optional<Message> failed = autosave_career(game)) message = std::move(failed);
    if (std::holds_alternative<economy::pressed::Season>(pressed)) {
        // A new season opens this tab afresh, with the summary on it.
        auto next = open_screen(self_, game);
        // The raw pointer is taken before the move, which empties next; the screen it points to
        // then belongs to the game. It is null when the new screen is not a career screen, and the
        // summary is then not shown.
        auto* fresh = dynamic_cast<CareerScreen*>(next.get());
        game.change_screen(std::move(next), true);
        // Flashed after the change of screen, because on_enter clears the toast.
        if (fresh && message) fresh->flash(*message);
        return;
    }
    if (message) flash(*message);
}

void CareerScreen::race_weekend() {
    game.change_screen(open_screen(ScreenId::RaceWeekend, game));
}

// Says whether the save worked and shows a failure itself. Success is left to the caller: the SAVE
// button announces it, while leave() goes straight on.
bool CareerScreen::save() {
    const Message m = save_career(game);
    if (m.tone == Tone::Bad) {
        flash(m);
        return false;
    }
    return true;
}

void CareerScreen::autosave() {
    if (const std::optional<Message> failed = autosave_career(game)) flash(*failed);
}

// The setting is read at each call. When questions are on, the whole confirmation moves into the
// dialog and its action waits for the answer; an empty action is allowed on the direct path.
void CareerScreen::confirm(kit::Confirmation c) {
    // A player who turned the questions off acts at once.
    if (!load_settings().confirm) {
        if (c.action) c.action();
        return;
    }
    kit::open_confirmation(modal, std::move(c));
}

// True lets the window close. The first request with unsaved changes opens the "quit" dialog and
// returns false; a second one while that dialog is up autosaves and returns true. The "exit"
// dialog from MENU doesn't count as having been asked, so a request then brings up the quit dialog
// instead.
bool CareerScreen::close_requested() {
    if (!unsaved_changes(game)) return true;
    // Asked twice: the player means it; the autosave keeps what the dialog would have.
    if (modal.id() == "quit") {
        autosave_before_exit(game);
        return true;
    }
    open_exit_modal(true);
    return false;
}

// One dialog serves both ways out: MENU passes false and returns to the title, closing the window
// passes true and ends the game. The flag is captured by the buttons and the painter, and it also
// picks the id that close_requested looks for.
void CareerScreen::open_exit_modal(bool quitting) {
    const Palette& p = pal();
    std::vector<Button> buttons;
    buttons.emplace_back(
        Rect{430, 384, 420, 52}, quitting ? "SAVE & QUIT" : "SAVE & EXIT TO TITLE",
        [this, quitting] { leave(quitting, true); }, p.GREEN, Color(10, 30, 20), 17);
    buttons.emplace_back(
        Rect{430, 446, 420, 46}, quitting ? "QUIT WITHOUT SAVING" : "EXIT WITHOUT SAVING",
        [this, quitting] { leave(quitting, false); }, std::nullopt, std::nullopt, 15);
    buttons.emplace_back(
        Rect{430, 502, 205, 46}, "CANCEL", [this] { close_modal(); }, std::nullopt, std::nullopt,
        15);
    // The preferences, and back to this very screen.
    buttons.emplace_back(
        Rect{645, 502, 205, 46}, "SETTINGS",
        [this] {
            // The way back is a small factory that copies the screen's id rather than this
            // pointer, as this screen may be gone by the time the settings close.
            game.change_screen(std::make_unique<SettingsScreen>(
                game, [self = self_](Game& g) { return open_screen(self, g); }));
        },
        std::nullopt, std::nullopt, 15);
    kit::Modal::Dialog dialog{.tint = Color(14, 19, 27), .alpha = 178};
    dialog.draw = [this, quitting](Surface& s) { draw_exit_dialog(s, quitting); };
    modal.open(quitting ? "quit" : "exit", std::move(buttons), std::move(dialog));
}

void CareerScreen::close_modal() {
    modal.close();
}

void CareerScreen::leave(bool quitting, bool save_first) {
    // The save runs only when asked for. On failure it has already flashed the reason, and the
    // dialog has to close because draw() holds toasts back while one is open.
    if (save_first && !save()) {
        // Nothing is lost: stay in the career with the failure on show.
        close_modal();
        return;
    }
    if (quitting) {
        game.quit();
        return;
    }
    game.change_screen(open_screen(ScreenId::MainMenu, game));
}

// ---- events and update ----

void CareerScreen::handle_event(const Event& e) {
    if (!game.state) return;
    // The dialog comes first, so nothing behind it reacts to an event it has taken.
    if (modal.handle_event(e)) return;
    // The ticker band is the frame's: a press or a wheel notch there never reaches what lies
    // scrolled under it.
    if (e.is_press_or_wheel() &&
        TICKER_BAND.contains(e.type == EventType::MouseWheel ? game.mouse() : e.pos))
        return;
    // An open overlay belongs to the page: it gets the event directly, and the shortcuts, tabs and
    // frame buttons are out of action until it closes.
    if (overlay_open()) {
        content_event(e);
        return;
    }
    // Shortcuts are skipped while a text field has the focus; otherwise typing a space would
    // advance the week and a digit would switch tabs.
    if (!text_focus() && shortcut(e)) return;
    if (e.is_left_press()) {
        if (const auto theme = kit::ThemeToggle{THEME_TOGGLE, true}.press(e)) {
            flash(ascii_upper(*theme) + " MODE");
            return;
        }
        if (const auto tab = tabs.pressed(e)) {
            goto_tab(NAV[static_cast<size_t>(tab->index)].screen);
            return;
        }
    }
    kit::press_buttons({&time_btn, &save_btn, &menu_btn}, e);
    content_event(e);
}

// Space, 1-9 and Ctrl+S act as clicks on the time button, the tabs and SAVE. A key that
// acted is not passed on, so no screen acts on it a second time.
bool CareerScreen::shortcut(const Event& e) {
    if (kit::plain_press(e, SDLK_SPACE)) {
        kit::activate(time_btn);
        return true;
    }
    if (kit::ctrl_press(e, SDLK_s)) {
        kit::activate(save_btn);
        return true;
    }
    // Keys count from 1 and NAV from 0, so 3 opens NAV[2]. A digit beyond the last tab is not
    // taken and goes on to the page.
    if (const int n = kit::digit_press(e); n > 0 && static_cast<size_t>(n) <= tabs.items().size()) {
        goto_tab(NAV[static_cast<size_t>(n - 1)].screen);
        return true;
    }
    return false;
}

void CareerScreen::update(int dt) {
    if (!game.state) return;
    const TimeState ts = time_state();
    // Refreshed at every step, since a race can fall due or a season end through actions other
    // than this button.
    time_btn.text = ts.label;
    time_btn.color = ts.color;
    time_btn.text_color = text_on(ts.color);
    time_btn.update(dt);
    save_btn.update(dt);
    menu_btn.update(dt);
    // May end slightly below zero; the readers test for above zero, so it needs no clamping.
    if (toast_timer > 0) toast_timer -= dt;
    // The time step is in milliseconds, so the text moves 55 pixels a second: a step of 16 moves
    // it 0.88. The fraction is kept here and cut off only when drawing, or short steps would lose
    // part of their movement.
    ticker_x -= dt * 0.055;
    // An open dialog holds the page still, while the ticker, the buttons and the toast clock run
    // on.
    if (modal.is_open()) {
        modal.update(dt);
    } else {
        content_update(dt);
    }
}

// ---- drawing ----

bool CareerScreen::animating() const {
    // True while something above the page may change or cover the ticker, when redrawing the
    // ticker band alone would not be enough.
    if (!game.state) return true;
    return (toast_timer > 0 && !toast.empty()) || modal.is_open() || overlay_open();
}

std::optional<Rect> CareerScreen::moving_band() const {
    return TICKER_BAND;
}

void CareerScreen::draw_band(Surface& s, const Rect&) {
    // Nothing is drawn over the ticker but the dialogs and toasts, which animating() rules out.
    draw_ticker(s);
}

void CareerScreen::draw(Surface& s) {
    if (!game.state) return;
    const Palette& p = pal();
    // The header, the tab bar and the ticker are opaque and drawn over everything below them.
    std::vector<Rect> covered{Rect{0, 0, SCREEN_W, HEADER_H + NAV_H}, TICKER_BAND};
    content_covers(covered);
    paint_v_gradient(s, p.BG_TOP, p.BG_BOT, covered);
    // Drawn before the header, tabs and ticker, so scrolled content that runs past its area
    // disappears under them.
    draw_content(s);
    draw_header(s);
    draw_nav(s);
    time_btn.draw(s);
    save_btn.draw(s);
    menu_btn.draw(s);
    kit::ThemeToggle{THEME_TOGGLE, true}.draw(s, game.pointer());
    draw_ticker(s);
    if (overlay_open()) draw_overlay(s);
    if (toast_timer > 0 && !toast.empty() && !modal.is_open()) draw_toast(s);
    modal.draw(s);
}

void CareerScreen::draw_header(Surface& s) {
    const Palette& p = pal();
    const GameState& st = state();
    const Color liv = livery(st);
    s.blit(*v_gradient({SCREEN_W, HEADER_H}, p.HEADER_TOP, p.HEADER_BOT), Point{0, 0});
    draw::rect(s, p.BORDER, Rect{0, 73, SCREEN_W, 1});
    draw::rect(s, liv, Rect{0, 0, 5, HEADER_H});
    draw::rect(s, liv, Rect{0, 71, SCREEN_W, 3});

    draw_logo(s, st.team.logo.empty() ? "shield" : st.team.logo, 46, 35, 19, liv, st.team.name);

    const TextStyle value_font{.size = 16, .bold = true, .mono = true};
    // The right edge for the next chip. The lambda moves it left by the chip's width and 8 more,
    // so chips are laid from right to left: net worth spans 1126 to 1264, and the season chip then
    // ends at 1118.
    int right = 1264;
    auto chip = [&](const std::string& label, const std::string& value, int w,
                    const Color& value_color, const Color& outline) {
        const Rect r{right - w, 15, w, 44};
        kit::figure_chip(s, r, label, value, value_color, outline);
        right = r.x - 8;
    };
    chip("NET WORTH", money_short(economy::net_worth(st)), 138, p.GOLD, p.BORDER);
    char week[32];
    // Pads to two digits, so week 7 reads W07. The buffer holds the longest 64-bit number with
    // room to spare.
    std::snprintf(week, sizeof week, "W%02lld", static_cast<long long>(racing::season_week(st)));
    // A chip is as wide as its value, and never narrower than its label, plus the padding.
    auto fitted = [&](const std::string& label, const std::string& value) {
        return std::max(measure_text(value, value_font).w,
                        measure_text(label, kit::FIGURE_LABEL).w) +
               26;
    };
    const std::string calendar =
        std::string(week) + " " + MIDDOT + " " + std::to_string(racing::season_year(st));
    const std::string season = "SEASON " + std::to_string(st.season);
    chip(season, calendar, fitted(season, calendar), p.ACCENT, p.BORDER);
    const std::string cash = money(st.team.cash);
    chip("CASH ON HAND", cash, fitted("CASH ON HAND", cash), st.team.cash < 0 ? p.RED : p.TEXT,
         p.BORDER_HI);
    // The names take what the chips leave.
    const TextStyle name_font{.size = 27, .color = p.TEXT, .bold = true, .serif = true};
    // Must follow the chips, as right now marks where they stop: at 700 the name gets 700 - 12 -
    // 76 = 612 pixels and is shortened to fit.
    draw_text(s, fit_text(st.team.name, name_font, right - 12 - 76), PointF(76, 11), name_font);
    const TextStyle manager_font{.size = 11, .color = p.TEXT_MUTED, .bold = true, .tracking = 2};
    draw_text(s,
              fit_text(st.manager.name + "  " + MIDDOT + "  TEAM PRINCIPAL", manager_font,
                       right - 12 - 78),
              PointF(78, 47), manager_font);
}

void CareerScreen::draw_nav(Surface& s) {
    const Palette& p = pal();
    const GameState& st = state();
    const Color liv = livery(st);
    draw::rect(s, p.BG_PANEL, Rect{0, HEADER_H, SCREEN_W, NAV_H});
    draw::rect(s, p.BORDER, Rect{0, 119, SCREEN_W, 1});
    const Pointer mouse = game.pointer();
    // An unset needs_renewal counts as no; one driver who needs a renewal is enough for the badge.
    const bool renewal = std::any_of(st.drivers.begin(), st.drivers.end(), [](const Driver& d) {
        return d.needs_renewal.value_or(false);
    });
    const kit::TabLook look{.size = 14,
                            .radius = 4,
                            .fill_active = p.BG_PANEL_HI,
                            .fill_hover = p.BG_PANEL_HI,
                            .border_active = p.BORDER,
                            .text_active = p.TEXT,
                            .text_idle = p.TEXT_MUTED,
                            .text_hover = p.TEXT,
                            .underline = liv,
                            .underline_inset = 8,
                            .label_x = ICON_W};
    for (const kit::Hit& t : tabs.items()) {
        const Rect& r = t.rect;
        const NavTab& tab = NAV[static_cast<size_t>(t.index)];
        const Color ink = kit::draw_tab(s, r, tab.label, tab.screen == tab_, mouse.over(r), look);
        tab.icon(s, r.x + 16, r.y + r.h / 2.0, ink);
        std::optional<Color> badge;
        // Badges are matched by label text, so renaming these tabs in NAV would silently drop
        // their dots. For drivers a due renewal comes first, and an empty roster is marked only
        // without one.
        if (tab.label == "CARS" && st.cars.empty()) badge = p.ACCENT;
        if (tab.label == "DRIVERS") {
            if (renewal)
                badge = p.GOLD;
            else if (st.drivers.empty())
                badge = p.ACCENT;
        }
        if (badge) draw::circle(s, *badge, nav_badge_centre(r, tab.label), 5);
    }
}

PointF CareerScreen::nav_badge_centre(const Rect& tab, std::string_view label) {
    // Clear of the label's last letter, even when the tabs are packed tight.
    const int label_right = tab.x + ICON_W + measure_text(label, {.size = 14, .bold = true}).w;
    // Normally 9 pixels in from the tab's right edge, but at least 7 past the label: a tab ending
    // at 120 with its label ending at 108 gets 115 rather than 111. The text style must match the
    // one the tab is drawn with.
    return PointF(std::max(tab.right() - 9, label_right + 7), tab.y + 9);
}

std::string CareerScreen::ticker_text(const std::vector<std::string>& news) {
    if (news.empty()) return "All quiet on the world wire.";
    std::string out;
    for (size_t i = 0; i < news.size() && i < 8; ++i) {
        if (i) out += TICKER_JOIN;
        out += news[i];
    }
    return out;
}

void CareerScreen::draw_ticker(Surface& s) {
    const Palette& p = pal();
    draw::rect(s, p.BG_PANEL, TICKER_BAND);
    draw::rect(s, p.BORDER, Rect{0, TICKER_BAND.y, SCREEN_W, 1});
    const std::string text = ticker_text(state().news);
    const TextStyle font{.size = 11, .color = p.TEXT_MUTED, .mono = true};
    // Starts over once the whole text has passed the left edge: text 500 wide restarts below -500.
    // This is done while drawing because the width depends on the current news.
    if (ticker_x < -measure_text(text, font).w) ticker_x = TICKER_REENTRY;
    {
        // The clip keeps the text right of the caption. The braces end it before the caption is
        // drawn, which lies outside the clipped area and would otherwise be cut away.
        kit::ClipScope clip(s, Rect{108, 776, TICKER_REENTRY, TICKER_H});
        draw_text(s, text, PointF(static_cast<int>(ticker_x), 782), font);
    }
    draw::rect(s, p.BG_INSET, Rect{0, 776, 108, TICKER_H});
    draw::rect(s, p.BORDER, Rect{107, 776, 1, TICKER_H});
    draw_text(s, "WORLD WIRE", PointF(10, 784),
              {.size = 9, .color = p.GOLD, .bold = true, .tracking = 2});
}

void CareerScreen::draw_toast(Surface& s) {
    const Palette& p = pal();
    // Opacity follows the time left: it is full down to about 1105 ms, then fades evenly, with 520
    // ms giving 120. The body of the pill stops at 235, so it stays slightly translucent.
    const int a = std::min(255, static_cast<int>(toast_timer / 2600.0 * 600));
    const Color c = toast_tone == Tone::Bad ? p.RED : p.GREEN;
    const int w = measure_text(toast, {.size = 15, .bold = true}).w + 44;
    const Rect r = Rect::centered_at({640, 750}, w, 34);
    const double mid = r.y + r.h / 2.0;
    // The translucent pill is drawn on a clear layer, then blended over the screen.
    const int k = s.scale();
    // The layer has the screen's scale and takes logical coordinates from its own corner, whereas
    // blit_real is given real pixels, hence the multiplication by k.
    auto layer = Canvas::make(r.w, r.h, k, true);
    const Rect local{0, 0, r.w, r.h};
    draw::rect(*layer, p.BG_PANEL.with_alpha(std::min(235, a)), local, 0, 17);
    draw::rect(*layer, c.with_alpha(a), local, 1, 17);
    draw::circle(*layer, c.with_alpha(a), PointF(20, r.h / 2.0), 4);
    s.blit_real(*layer, r.x * k, r.y * k);
    draw_text(s, toast, PointF(r.x + 32, mid - 9),
              {.size = 15, .color = c, .bold = true, .alpha = a});
}

void CareerScreen::draw_exit_dialog(Surface& s, bool quitting) {
    const Palette& p = pal();
    // The panel spans x 390 to 890 and y 270 to 590 around the buttons placed in open_exit_modal,
    // x 430 to 850 and y 384 to 548. The two sets of numbers are separate and must be moved
    // together.
    draw_panel(s, Rect{390, 270, 500, 320}, {.radius = 16});
    draw_text(s, quitting ? "QUIT KESTAVO?" : "EXIT TO TITLE SCREEN?", PointF(640, 304),
              {.size = 24, .color = p.TEXT, .bold = true, .center = true});
    draw_text(s, "Unsaved progress will be lost unless you save.", PointF(640, 336),
              {.size = 14, .color = p.TEXT_MUTED, .center = true});
    // Midway between the last button (bottom 548) and the panel's foot (590), clear of both.
    draw_text(s, std::string("Tip: F11 = fullscreen ") + MIDDOT + " drag the window edge to resize",
              PointF(640, 562), {.size = 12, .color = p.TEXT_DIM, .center = true});
}

}  // namespace kestavo
