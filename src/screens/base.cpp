/*
 * Draws and drives the frame around the career screens: header, tabs, buttons, news ticker, toast
 * and exit dialog, with the middle left to each screen's content hooks. on_enter has to run first,
 * since it builds the tabs and buttons that the rest relies on. Input is offered to the dialog
 * first, then to an overlay, then to the frame and content, while drawing runs the other way so
 * that the top layer is painted last. The time button goes through economy::press_time, whose
 * outcome becomes a toast or a change of screen.
 */
#include "screens/base.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <exception>
#include <limits>
#include <numbers>

#include "career/models.h"
#include "career/news.h"
#include "career/save.h"
#include "core/random.h"
#include "screens/registry.h"
#include "screens/theme.h"
#include "shell/draw.h"
#include "shell/logos.h"
#include "sim/cars.h"
#include "sim/drivers.h"
#include "sim/league.h"
#include "sim/ledger.h"
#include "sim/play.h"
#include "sim/race.h"
#include "sim/season.h"
#include "sim/week.h"

namespace kestavo {

namespace {

// Pairs each tab label with its name in the screen registry. Labels are matched by exact text,
// here as well as in draw_icon and in the badge tests of draw_nav, so a renamed tab has to change
// in all of them.
constexpr std::array<std::pair<std::string_view, std::string_view>, 9> TAB_SCREENS = {{
    {"HQ", "hq"},
    {"FACILITIES", "facilities"},
    {"CARS", "garage"},
    {"DRIVERS", "drivers"},
    {"STAFF", "staff_screen"},
    {"SALES", "motors"},
    {"SEASON", "season"},
    {"WORLD", "world_map"},
    {"CHAIRMAN", "chairman"},
}};

constexpr const char* TICKER_JOIN = "      \xC2\xB7\xC2\xB7\xC2\xB7      ";
// The ticker's label takes the leftmost 108 pixels, so this is the width left for the text.
// draw_ticker uses it both for the clip and as the x where the text starts again.
constexpr int TICKER_REENTRY = SCREEN_W - 108;

// |v| for the toast, without overflow at the most negative value.
int64_t magnitude(int64_t v) {
    if (v == std::numeric_limits<int64_t>::min()) return std::numeric_limits<int64_t>::max();
    return v < 0 ? -v : v;
}

// The sign of the total is written apart from its amount, which is why money gets the magnitude; a
// total of -500 is "-" followed by money(500).
std::string week_toast(const economy::WeeklyReport& r, int64_t week) {
    return "Week " + std::to_string(week) + ":  " + (r.total >= 0 ? "+" : "-") + money(magnitude(r.total)) +
           " (biz " + money(r.biz) + " " + MIDDOT + " div " + money(r.div) + " " + MIDDOT + " sponsor " +
           money(r.sponsor) + " " + MIDDOT + " wages -" + money(r.wages) + ")";
}

}  // namespace

// An unknown tab gives an empty view, which make_tab_screen turns into nullptr and goto_tab into
// staying where it is.
std::string_view tab_screen_name(std::string_view tab) {
    for (const auto& [t, name] : TAB_SCREENS)
        if (t == tab) return name;
    return {};
}

std::unique_ptr<Screen> make_tab_screen(std::string_view tab, Game& game) {
    const std::string_view name = tab_screen_name(tab);
    return name.empty() ? nullptr : make_screen(std::string(name), game);
}

std::unique_ptr<Screen> make_hq_screen(Game& game) { return make_tab_screen("HQ", game); }

// Clamps while the value is still 64 bits wide, so 300 becomes 255 and -5 becomes 0 before the
// narrowing to int.
Color to_color(const std::array<int64_t, 3>& c) {
    auto ch = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, 0, 255)); };
    return Color(ch(c[0]), ch(c[1]), ch(c[2]));
}

Color livery(const GameState& state) { return to_color(state.team.color); }

std::string to_upper(std::string s) {
    // toupper is undefined for negative values other than EOF, and a plain char can be negative,
    // hence the cast to unsigned char first.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// ---- entry and layout ----

void CareerScreen::on_enter() {
    if (!game.state) {
        // No career in play (a tool asked for a career screen): back to the title.
        if (auto s = make_screen("main_menu", game)) game.change_screen(std::move(s), true);
        return;
    }
    // Comes before time_state is asked below, so the first label is read from the state this call
    // leaves.
    economy::enter_career(state());
    layout_tabs();
    // The label stays empty here because time_state supplies text and colour below, and again on
    // each update.
    time_btn = Button({1074, 81, 190, 32}, "", [this] { time_action(); }, std::nullopt, std::nullopt, 14);
    save_btn = Button({1004, 81, 62, 32}, "SAVE", [this] { if (save()) flash("GAME SAVED"); }, std::nullopt,
                      std::nullopt, 13);
    menu_btn = Button({934, 81, 62, 32}, "MENU", [this] { open_exit_modal(); }, std::nullopt, std::nullopt, 13);
    const TimeState ts = time_state();
    time_btn.text = ts.label;
    time_btn.color = ts.color;
    time_btn.text_color = text_on(ts.color);
    ticker_x = SCREEN_W;
    // A toast or dialog left from an earlier visit must not show up again when the same screen is
    // re-entered.
    toast.clear();
    toast_good = true;
    toast_timer = 0;
    modal.reset();
    modal_buttons.clear();
    // Runs last, so the content finds the frame ready and a toast it sets isn't cleared by the
    // lines above.
    enter_content();
}

// Fits the tabs into 872 pixels by sharing the space left over as padding. With 180 pixels free
// each tab gets 20; 300 free would give 33 and is held to 24; 45 free would give 5 and is raised
// to 10, and then the row is wider than 872. The 9 and 8 in the sum are the tabs and the gaps
// between them, so they have to change along with NAV. The font has to match the one draw_nav
// writes the labels in.
void CareerScreen::layout_tabs() {
    const TextStyle font{.size = 14, .bold = true};
    std::array<int, NAV.size()> widths{};
    int sum = 0;
    for (size_t i = 0; i < NAV.size(); ++i) sum += widths[i] = measure_text(NAV[i], font).w;
    const double free = 872.0 - sum - ICON_W * 9.0 - 4.0 * 8.0;
    const int pad = static_cast<int>(std::clamp(free / 9.0, 10.0, 24.0));
    tabs.clear();
    int x = 16;
    for (size_t i = 0; i < NAV.size(); ++i) {
        const int w = ICON_W + widths[i] + pad;
        tabs.push_back({NAV[i], Rect{x, 81, w, 32}});
        x += w + 4;
    }
}

// ---- operations ----

void CareerScreen::flash(std::string msg, bool good) {
    // There is one toast slot: a new message replaces the one on show and restarts its time.
    toast = std::move(msg);
    toast_good = good;
    toast_timer = TOAST_MS;
}

void CareerScreen::goto_tab(std::string_view tab) {
    // A press on the current tab is ignored; otherwise it would rebuild the screen and lose what
    // it was showing.
    if (tab == tab_) return;
    if (auto s = make_tab_screen(tab, game)) game.change_screen(std::move(s), true);
}

// Tests the season and then the race in the same order as economy::press_time, so that the label
// names what a press will do. A change to one order needs the same change in the other.
CareerScreen::TimeState CareerScreen::time_state() const {
    const Palette& p = pal();
    if (world::season_over(state())) return {"END SEASON", p.PURPLE};
    if (world::race_due(state())) return {"RACE WEEKEND  >>", p.GOLD};
    return {"ADVANCE WEEK  >>", p.ACCENT};
}

void CareerScreen::time_action() {
    const economy::PressOutcome pressed = economy::press_time(state());
    if (const auto* season = std::get_if<economy::pressed::Season>(&pressed)) {
        const world::SeasonSummary& summary = season->summary;
        std::string extra;
        // Departures outrank renewals, and only the first one is named. Renewals are mentioned
        // only when nobody left, as a count: 1 gives "1 driver contract", 2 gives "2 driver
        // contracts".
        if (!summary.departures.empty()) {
            extra = std::string("  ") + MIDDOT + "  " + summary.departures.front() + " LEFT (contract not renewed)";
        } else if (!summary.renewals.empty()) {
            const size_t n = summary.renewals.size();
            extra = std::string("  ") + MIDDOT + "  " + std::to_string(n) + " driver contract" + (n == 1 ? "" : "s") +
                    " up for renewal \xE2\x80\x94 see DRIVERS";
        }
        const std::string msg = "Season " + std::to_string(state().season) + " begins! Champion: " +
                                summary.champ_driver + " \xE2\x80\x94 you finished P" +
                                std::to_string(summary.player_pos) + " (+" + money(summary.prize) + ")" + extra;
        const bool good = summary.departures.empty();
        // The new season gets a fresh screen of the same kind, so nothing cached from the old
        // season is carried over.
        auto next = make_screen(name_, game);
        if (!next) next = make_tab_screen(tab_, game);  // screens made outside the registry
        // The plain pointer is taken before next is moved away, as next is empty afterwards. The
        // cast gives null when there is no screen or it is of another kind, and then the toast is
        // skipped.
        auto* fresh = dynamic_cast<CareerScreen*>(next.get());
        game.change_screen(std::move(next), true);
        // on_enter clears the toast, so the message has to be set after the change of screen. Only
        // locals are used from here on, so this screen need not still exist.
        if (fresh) fresh->flash(msg, good);
        return;
    }
    // press_time has not run the race in this case; that is left to the race weekend screen.
    if (std::holds_alternative<economy::pressed::RaceDue>(pressed)) {
        race_weekend();
        return;
    }
    if (const auto* raced = std::get_if<economy::pressed::RaceWithoutPlayer>(&pressed)) {
        // Without a result there is nothing to announce, so the press ends with no toast.
        if (!raced->result) return;
        const auto& result = *raced->result;
        const std::string winner = result.classification.empty() ? "nobody" : result.classification.front().driver;
        flash(raced->race.name + " run without you (no car/driver) \xE2\x80\x94 winner " + winner +
                  ". Build a car & hire drivers to compete.",
              false);
        return;
    }
    // The season and both race outcomes have returned by now, which leaves the ordinary week.
    const economy::WeeklyReport& r = std::get<economy::pressed::Week>(pressed).report;
    // One toast has to stand for the whole week, so the rarest kind of news goes first:
    // achievements, then buyouts, ventures and splits, and the plain figures only when all of
    // those are empty. Three achievements show the first title and "(+2 more)".
    if (!r.achievements.empty()) {
        const size_t n = r.achievements.size();
        flash("ACHIEVEMENT UNLOCKED \xE2\x80\x94 " + r.achievements.front() +
                  (n > 1 ? "  (+" + std::to_string(n - 1) + " more)" : std::string()),
              true);
    } else if (!r.buyouts.empty() || !r.ventures.empty() || !r.splits.empty()) {
        const std::string& first =
            !r.buyouts.empty() ? r.buyouts.front() : !r.ventures.empty() ? r.ventures.front() : r.splits.front();
        flash(first, first.find("IPO") != std::string::npos || first.find("received") != std::string::npos);
    } else {
        flash(week_toast(r, state().week), r.total >= 0);
    }
}

void CareerScreen::race_weekend() {
    if (auto s = make_screen("race_weekend", game)) game.change_screen(std::move(s));
}

// Turns a failed save into a toast and false instead of letting the exception out. Callers have to
// test the result: the SAVE button reports success only on true, and leave_to_title stays in the
// career on false.
bool CareerScreen::save() {
    try {
        save_game(state());
        return true;
    } catch (const std::exception&) {
        flash("SAVE FAILED \xE2\x80\x94 career NOT saved (save folder not writable or disk full)", false);
        return false;
    }
}

void CareerScreen::open_exit_modal() {
    // The code here asks only whether modal is set, and that alone redirects input, stops content
    // updates and hides the toast.
    modal = "exit";
    const Palette& p = pal();
    modal_buttons.clear();
    modal_buttons.emplace_back(Rect{430, 406, 420, 52}, "SAVE & EXIT TO TITLE", [this] { leave_to_title(true); },
                               p.GREEN, Color(10, 30, 20), 17);
    modal_buttons.emplace_back(Rect{430, 468, 420, 46}, "EXIT WITHOUT SAVING", [this] { leave_to_title(false); },
                               std::nullopt, std::nullopt, 15);
    modal_buttons.emplace_back(Rect{430, 524, 420, 46}, "CANCEL", [this] { close_modal(); }, std::nullopt,
                               std::nullopt, 15);
}

// The buttons stay alive until the next opening: a closing callback may still be running.
void CareerScreen::close_modal() { modal.reset(); }

void CareerScreen::leave_to_title(bool save_first) {
    // With save_first false, save is not tried at all. After a failed save the dialog has to
    // close, because draw holds back the toast while it is open and the failure would go unseen.
    if (save_first && !save()) {
        // Nothing is lost: stay in the career with the failure on show.
        close_modal();
        return;
    }
    if (auto s = make_screen("main_menu", game)) game.change_screen(std::move(s));
}

// ---- events and update ----

void CareerScreen::handle_event(const Event& e) {
    // on_enter returns early without a career, so the tabs and buttons may never have been built.
    if (!game.state) return;
    if (modal) {
        if (e.type == EventType::KeyDown && e.key == SDLK_ESCAPE) {
            close_modal();
            return;
        }
        // modal is tested again on each turn because a button's callback may have closed the
        // dialog; the first button to take the event ends the loop.
        for (size_t i = 0; modal && i < modal_buttons.size(); ++i)
            if (modal_buttons[i].handle_event(e)) break;
        // The open dialog swallows the event even when no button took it, so nothing behind it can
        // be pressed.
        return;
    }
    // An overlay belongs to the content, which gets the events, while tabs and frame buttons stay
    // out of reach until it closes.
    if (overlay_open()) {
        content_event(e);
        return;
    }
    if (e.is_left_press()) {
        if (THEME_TOGGLE.contains(e.pos)) {
            flash(to_upper(toggle_theme(true)) + " MODE");
            return;
        }
        for (const Tab& t : tabs)
            if (t.rect.contains(e.pos)) {
                goto_tab(t.name);
                // Returns at once, since goto_tab may have changed the screen and the loop over
                // its tabs should not go on.
                return;
            }
    }
    time_btn.handle_event(e);
    save_btn.handle_event(e);
    menu_btn.handle_event(e);
    // The results of the three buttons aren't tested, so the content sees the event whether or not
    // one of them took it.
    content_event(e);
}

void CareerScreen::update(int dt) {
    if (!game.state) return;
    // Asked afresh on each update, so the button follows whatever has changed the state, the
    // content included.
    const TimeState ts = time_state();
    time_btn.text = ts.label;
    time_btn.color = ts.color;
    time_btn.text_color = text_on(ts.color);
    time_btn.update(dt);
    save_btn.update(dt);
    menu_btn.update(dt);
    // The timer may end a little below zero, which is why draw tests for more than zero.
    if (toast_timer > 0) toast_timer -= dt;
    // dt is in milliseconds, so the text moves 55 pixels a second, or 0.88 in a step of 16. It
    // keeps moving behind an open dialog, while the content stands still.
    ticker_x -= dt * 0.055;
    if (modal) {
        for (Button& b : modal_buttons) b.update(dt);
    } else {
        content_update(dt);
    }
}

// ---- drawing ----

void CareerScreen::draw(Surface& s) {
    if (!game.state) return;
    const Palette& p = pal();
    paint_v_gradient(s, p.BG_TOP, p.BG_BOT);
    // Content is painted before the header, tabs and ticker, so whatever runs past its area is
    // covered by them.
    draw_content(s);
    draw_header(s);
    draw_nav(s);
    time_btn.draw(s);
    save_btn.draw(s);
    menu_btn.draw(s);
    draw_theme_toggle(s, THEME_TOGGLE, game.mouse());
    draw_ticker(s);
    if (overlay_open()) draw_overlay(s);
    // The toast lies above an overlay, but waits while the dialog is open.
    if (toast_timer > 0 && !toast.empty() && !modal) draw_toast(s);
    if (modal) draw_modal(s);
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
    draw_text(s, st.team.name, PointF(76, 11), {.size = 27, .color = p.TEXT, .bold = true, .serif = true});
    draw_text(s, st.manager.name + "  " + MIDDOT + "  TEAM PRINCIPAL", PointF(78, 47),
              {.size = 11, .color = p.TEXT_MUTED, .bold = true, .tracking = 2});

    const TextStyle value_font{.size = 16, .bold = true, .mono = true};
    int right = 1264;
    // Chips are placed from the right edge leftwards, and each call moves right to 8 pixels beside
    // the chip just drawn. The first spans 1126 to 1264, so the next one ends at 1118. The calls
    // therefore run in the opposite order to how the chips read on screen.
    auto chip = [&](const std::string& label, const std::string& value, int w, const Color& value_color,
                    const Color& outline) {
        const Rect r{right - w, 15, w, 44};
        draw::rect(s, p.BG_INSET, r, 0, 6);
        draw::rect(s, outline, r, 1, 6);
        draw_text(s, label, PointF(r.x + 12, r.y + 7), {.size = 9, .color = p.TEXT_MUTED, .bold = true, .tracking = 1});
        TextStyle vf = value_font;
        vf.color = value_color;
        draw_text(s, value, PointF(r.x + 12, r.y + 20), vf);
        right = r.x - 8;
    };
    chip("NET WORTH", money_short(economy::net_worth(st)), 138, p.GOLD, p.BORDER);
    char week[32];
    std::snprintf(week, sizeof week, "W%02lld", static_cast<long long>(st.week));
    const std::string calendar = std::string(week) + " " + MIDDOT + " " + std::to_string(world::season_year(st));
    // The chip is sized to its text: 12 pixels of margin on the left and 14 on the right.
    chip("SEASON " + std::to_string(st.season), calendar, measure_text(calendar, value_font).w + 26, p.ACCENT,
         p.BORDER);
    const std::string cash = money(st.team.cash);
    chip("CASH ON HAND", cash, measure_text(cash, value_font).w + 26, st.team.cash < 0 ? p.RED : p.TEXT,
         p.BORDER_HI);
}

void CareerScreen::draw_nav(Surface& s) {
    const Palette& p = pal();
    const GameState& st = state();
    const Color liv = livery(st);
    draw::rect(s, p.BG_PANEL, Rect{0, HEADER_H, SCREEN_W, NAV_H});
    draw::rect(s, p.BORDER, Rect{0, 119, SCREEN_W, 1});
    const Point mouse = game.mouse();
    // A driver without the flag counts as needing no renewal.
    const bool renewal = std::any_of(st.drivers.begin(), st.drivers.end(),
                                     [](const Driver& d) { return d.needs_renewal.value_or(false); });
    for (const Tab& t : tabs) {
        const Rect& r = t.rect;
        Color ink = p.TEXT_MUTED;
        // The current tab is tested before the mouse, so hovering doesn't change its look.
        if (t.name == tab_) {
            draw::rect(s, p.BG_PANEL_HI, r, 0, 4);
            draw::rect(s, p.BORDER, r, 1, 4);
            draw::rect(s, liv, Rect{r.x + 8, r.bottom() - 3, r.w - 16, 2});
            ink = p.TEXT;
        } else if (r.contains(mouse)) {
            draw::rect(s, p.BG_PANEL_HI, r, 0, 4);
            ink = p.TEXT;
        }
        const double mid = r.y + r.h / 2.0;
        draw_icon(s, t.name, r.x + 16, mid, ink);
        draw_text(s, t.name, PointF(r.x + 30, mid - 8), {.size = 14, .color = ink, .bold = true});
        std::optional<Color> badge;
        if (t.name == "CARS" && st.cars.empty()) badge = p.ACCENT;
        if (t.name == "DRIVERS") {
            // Gold for a renewal and the accent for an empty roster can't compete, since with no
            // drivers renewal is false.
            if (renewal) badge = p.GOLD;
            else if (st.drivers.empty()) badge = p.ACCENT;
        }
        if (badge) draw::circle(s, *badge, PointF(r.right() - 9, r.y + 9), 5);
    }
}

std::string CareerScreen::ticker_text(const std::vector<std::string>& news) {
    if (news.empty()) return "All quiet on the world wire.";
    std::string out;
    // Takes at most eight headlines from the front of the list, with the separator only between
    // them.
    for (size_t i = 0; i < news.size() && i < 8; ++i) {
        if (i) out += TICKER_JOIN;
        out += news[i];
    }
    return out;
}

void CareerScreen::draw_ticker(Surface& s) {
    const Palette& p = pal();
    draw::rect(s, p.BG_PANEL, Rect{0, 776, SCREEN_W, TICKER_H});
    draw::rect(s, p.BORDER, Rect{0, 776, SCREEN_W, 1});
    const std::string text = ticker_text(state().news);
    const TextStyle font{.size = 11, .color = p.TEXT_MUTED, .mono = true};
    // The wrap is done here rather than in update because it needs the width of the text: one 600
    // pixels wide starts again once x falls below -600.
    if (ticker_x < -measure_text(text, font).w) ticker_x = TICKER_REENTRY;
    const Rect previous = s.get_clip();
    s.set_clip(Rect{108, 776, TICKER_REENTRY, TICKER_H});
    draw_text(s, text, PointF(static_cast<int>(ticker_x), 782), font);
    // Without this, whatever is drawn next would still be cut to the ticker's strip.
    s.set_clip(previous);
    draw::rect(s, p.BG_INSET, Rect{0, 776, 108, TICKER_H});
    draw::rect(s, p.BORDER, Rect{107, 776, 1, TICKER_H});
    draw_text(s, "WORLD WIRE", PointF(10, 784), {.size = 9, .color = p.GOLD, .bold = true, .tracking = 2});
}

void CareerScreen::draw_toast(Surface& s) {
    const Palette& p = pal();
    // The toast stays opaque until 1105 ms are left and then fades evenly: at 520 ms the alpha is
    // 120.
    const int a = std::min(255, static_cast<int>(toast_timer / 2600.0 * 600));
    const Color c = toast_good ? p.GREEN : p.RED;
    const int w = measure_text(toast, {.size = 15, .bold = true}).w + 44;
    const Rect r = Rect::centered_at({640, 750}, w, 34);
    const double mid = r.y + r.h / 2.0;
    // The translucent pill is drawn on a clear layer, then blended over the screen.
    const int k = s.scale();
    auto layer = Canvas::make(r.w, r.h, k, true);
    const Rect local{0, 0, r.w, r.h};
    // The cap of 235 keeps the pill slightly see-through even while its outline and text are
    // opaque.
    draw::rect(*layer, p.BG_PANEL.with_alpha(std::min(235, a)), local, 0, 17);
    draw::rect(*layer, c.with_alpha(a), local, 1, 17);
    draw::circle(*layer, c.with_alpha(a), PointF(20, r.h / 2.0), 4);
    // The layer is made in logical units with scale k, but this blit takes real pixels, so the
    // position has to be multiplied by k.
    s.blit_real(*layer, r.x * k, r.y * k);
    draw_text(s, toast, PointF(r.x + 32, mid - 9), {.size = 15, .color = c, .bold = true, .alpha = a});
}

void CareerScreen::draw_modal(Surface& s) {
    const Palette& p = pal();
    // Made on first use and kept, so the full-screen fill isn't repeated on each frame.
    if (!dimmer_) {
        dimmer_ = Surface::make(s.real_width(), s.real_height(), false);
        dimmer_->fill(Color(14, 19, 27));
    }
    s.blit_real(*dimmer_, 0, 0, std::nullopt, Blend::Normal, 178);
    draw_panel(s, Rect{390, 270, 500, 320}, {.radius = 16});
    draw_text(s, "EXIT TO TITLE SCREEN?", PointF(640, 304), {.size = 24, .color = p.TEXT, .bold = true, .center = true});
    draw_text(s, "Unsaved progress will be lost unless you save.", PointF(640, 336),
              {.size = 14, .color = p.TEXT_MUTED, .center = true});
    draw_text(s, std::string("Tip: F11 = fullscreen ") + MIDDOT + " drag the window edge to resize", PointF(640, 568),
              {.size = 12, .color = p.TEXT_DIM, .center = true});
    for (const Button& b : modal_buttons) b.draw(s);
}

// ---- icons ----

void draw_icon(Surface& s, std::string_view name, double cx, double cy, const Color& col) {
    const Palette& p = pal();
    // Rounds down instead of towards zero, so 3.5 gives 3 and -0.5 gives -1, and the parts of an
    // icon shift the same way on both sides of zero.
    auto box = [](double x, double y, int w, int h) {
        return Rect{static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), w, h};
    };
    if (name == "HQ") {
        draw::polygon(s, col, {PointF(cx - 8, cy), PointF(cx, cy - 8), PointF(cx + 8, cy)});
        draw::rect(s, col, box(cx - 6, cy, 12, 8));
    } else if (name == "FACILITIES") {
        draw::rect(s, col, box(cx - 8, cy - 3, 7, 11));
        draw::rect(s, col, box(cx + 1, cy - 8, 7, 16));
    } else if (name == "CARS") {
        draw::rect(s, col, box(cx - 9, cy - 3, 18, 6), 0, 3);
        draw::circle(s, col, PointF(cx - 5, cy + 5), 3);
        draw::circle(s, col, PointF(cx + 5, cy + 5), 3);
    } else if (name == "DRIVERS") {
        draw::circle(s, col, PointF(cx, cy), 8);
        // Painted in the panel colour over the disc, so it reads as an opening; the small circle
        // in the SALES icon works the same way.
        draw::rect(s, p.BG_PANEL, box(cx - 1, cy - 3, 10, 5), 0, 2);
    } else if (name == "STAFF") {
        draw::circle(s, col, PointF(cx - 4, cy - 4), 4);
        draw::circle(s, col, PointF(cx + 5, cy - 2), 3);
        draw::polygon(s, col, {PointF(cx - 10, cy + 8), PointF(cx - 4, cy), PointF(cx + 2, cy + 8)});
        draw::polygon(s, col, {PointF(cx + 1, cy + 8), PointF(cx + 5, cy + 2), PointF(cx + 9, cy + 8)});
    } else if (name == "SALES") {
        draw::polygon(s, col, {PointF(cx - 9, cy), PointF(cx - 2, cy - 7), PointF(cx + 9, cy - 7),
                               PointF(cx + 9, cy + 7), PointF(cx - 2, cy + 7)});
        draw::circle(s, p.BG_PANEL, PointF(cx - 2, cy), 2);
    } else if (name == "SEASON") {
        draw::rect(s, col, box(cx - 8, cy - 8, 2, 17));
        // Fills the squares of a grid three wide and two high where i + j is even: the two outer
        // ones above and the middle one below, a chequered flag beside its pole.
        for (int i = 0; i <= 2; ++i)
            for (int j = 0; j <= 1; ++j)
                if ((i + j) % 2 == 0) draw::rect(s, col, box(cx - 4 + 5 * i, cy - 8 + 5 * j, 5, 5));
    } else if (name == "WORLD") {
        draw::circle(s, col, PointF(cx, cy), 8, 2);
        draw::ellipse(s, col, box(cx - 4, cy - 8, 8, 16), 1);
        draw::line(s, col, PointF(cx - 8, cy), PointF(cx + 8, cy), 1);
    } else if (name == "CHAIRMAN") {
        draw::circle(s, col, PointF(cx, cy), 8, 2);
        draw_text(s, "$", PointF(cx, cy), {.size = 12, .color = col, .bold = true, .center = true});
    }
}

// ---- placeholder ----

void TabPlaceholderScreen::enter_content() {
    // An empty back_to_ means there is no way back and the button is never built, so events,
    // updates and drawing all make the same test before touching it.
    if (back_to_.empty()) return;
    back = Button({1100, 156, 136, 40}, "BACK", [this] {
        if (auto s = make_tab_screen(back_to_, game)) game.change_screen(std::move(s), true);
    }, std::nullopt, std::nullopt, 15);
}

void TabPlaceholderScreen::content_event(const Event& e) {
    if (!back_to_.empty()) back.handle_event(e);
}

void TabPlaceholderScreen::content_update(int dt) {
    if (!back_to_.empty()) back.update(dt);
}

void TabPlaceholderScreen::draw_content(Surface& s) {
    const Palette& p = pal();
    draw_panel(s, Rect{20, 142, 1240, 618});
    // Without a title of its own the page goes by the label of its tab.
    page_title(s, "CAREER", title_.empty() ? std::string(tab()) : title_, 48, 170, 34);
    if (!back_to_.empty()) back.draw(s);
    draw_text(s, "This department is still being fitted out.", PointF(48, 240),
              {.size = 16, .color = p.TEXT_MUTED});
}

}  // namespace kestavo
