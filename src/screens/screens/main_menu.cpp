/*
 * Runs the title screen: career, settings and quit buttons, a theme toggle, an emblem and a pill
 * that appears when an update is available. Entry sets the dark theme first and then builds the
 * buttons from its palette, starting the update check only if the settings allow it. Each draw
 * records where the pill stands, and the event handler tests presses against that rectangle, so a
 * click counts only where the last frame showed the pill. Shortcut keys go through the same
 * buttons as clicks, which keeps a disabled button inert for both.
 */
#include "screens/main_menu.h"

#include <cmath>
#include <numbers>

#include "base/brand.h"
#include "base/text_util.h"
#include "record/save.h"
#include "record/settings.h"
#include "screens/kit/controls.h"
#include "screens/kit/modal.h"
#include "screens/kit/shortcuts.h"
#include "screens/screen_id.h"
#include "screens/theme.h"
#include "shell/draw.h"
#include "shell/update_check.h"

namespace kestavo {

// A null check falls back to the UpdateCheck instance; a caller can pass its own instead.
MainMenuScreen::MainMenuScreen(Game& g, UpdateCheck* check)
    : Screen(g), check_(check ? *check : UpdateCheck::instance()) {}

void MainMenuScreen::on_enter() {
    // The menus are always dark; the profile keeps the career's own theme.
    set_theme("dark");
    // Read after the theme is set, because the accent colour is stored in the button below.
    const Palette& p = pal();
    Game* g = &game;
    buttons[0] = Button(
        {470, 408, 340, 58}, "NEW CAREER",
        [g] { g->change_screen(open_screen(ScreenId::NewGame, *g)); }, p.ACCENT, std::nullopt, 23);
    // Whether a save exists is asked once per entry, so the button keeps that state until the menu
    // is entered again.
    buttons[1] = Button(
        {470, 482, 340, 58}, "LOAD CAREER",
        [g] { g->change_screen(open_screen(ScreenId::LoadGame, *g)); }, std::nullopt, std::nullopt,
        23, has_save());
    buttons[2] = Button(
        {470, 556, 340, 58}, "QUIT", [g] { g->quit(); }, std::nullopt, std::nullopt, 23);
    settings = Button(
        SETTINGS_BUTTON, "SETTINGS", [g] { g->change_screen(open_screen(ScreenId::Settings, *g)); },
        std::nullopt, std::nullopt, 13);
    // Built anew on each entry; until then update and draw skip the streaks.
    streaks_.emplace();
    // Forgets the pill of an earlier visit, so a press before the first draw cannot hit it.
    pill_rect.reset();
    // The check asks the network: only with the player's consent.
    if (load_settings().update_check) check_.start();
}

void MainMenuScreen::handle_event(const Event& e) {
    // N and L press NEW CAREER and LOAD CAREER (which stays inert while disabled).
    if (kit::plain_press(e, SDLK_n)) {
        kit::activate(buttons[0]);
        return;
    }
    if (kit::plain_press(e, SDLK_l)) {
        kit::activate(buttons[1]);
        return;
    }
    if (kit::plain_press(e, SDLK_s)) {
        kit::activate(settings);
        return;
    }
    if (e.is_left_press()) {
        if (kit::ThemeToggle{TOGGLE}.press(e)) {
            // The toggle changes the palette, and the button still holds the accent of the old
            // one.
            buttons[0].color = pal().ACCENT;
            return;
        }
        // Tested before the buttons, and the press is used up even when the address is not opened.
        if (pill_rect && pill_rect->contains(e.pos)) {
            const std::string& url = check_.url();
            // Only web pages reach the browser, whatever the document said.
            if (is_web_address(url) && open_url) open_url(url);
            return;
        }
    }
    kit::press_buttons({&buttons[0], &buttons[1], &buttons[2], &settings}, e);
}

void MainMenuScreen::update(int dt) {
    if (streaks_) streaks_->update(dt);
    for (Button& b : buttons) b.update(dt);
    settings.update(dt);
}

// An address without a readable host gives an empty name, so the label then ends after its dot.
std::string MainMenuScreen::site_name(std::string_view url) {
    // The host the pill will open, so the player knows where a click leads.
    return ascii_upper(download_host(url).value_or(""));
}

std::string MainMenuScreen::pill_label(std::string_view url) {
    return "UPDATE AVAILABLE  \u00B7  " + site_name(url);
}

// The text is rendered at 22, twice the size it is drawn at, and its width halved. One pixel per
// character accounts for the tracking of 1, and 56 is the padding of both ends together. A render
// 300 wide with 30 characters gives 150 + 30 + 56 = 236. A change to the label's size or tracking
// in draw has to be made here too.
int MainMenuScreen::pill_width(std::string_view url) {
    const std::string label = pill_label(url);
    const SurfacePtr img = render_text(label, 22, pal().GOLD, true, false, false);
    return img->real_width() / 2 + static_cast<int>(utf8_length(label)) + 56;
}

// Draws a pole and a waving chequered flag of 8 by 3 cells, each 13 by 11, starting at x 594 just
// right of the pole.
void MainMenuScreen::draw_emblem(Surface& s) const {
    const Palette& p = pal();
    const double cx = 640, cy = 92, x0 = cx - 46;
    draw::line(s, p.GOLD, PointF(x0 - 8, cy - 24), PointF(x0 - 8, cy + 34), 3);
    draw::circle(s, p.GOLD, PointF(x0 - 8, cy - 26), 3);
    // The wave's height at column edge i, at most 6 pixels either way and cut to whole pixels: 0
    // at edge 0, 3 at edge 1 and 5 at edge 2.
    auto dy = [](int i) {
        return static_cast<int>(6 * std::sin(i / 7.0 * 1.6 * std::numbers::pi));
    };
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 3; ++j) {
            // Only cells with an even sum are filled; the background shows through the others.
            if ((i + j) % 2) continue;
            const double x1 = x0 + 13 * i, x2 = x1 + 13;
            // The right side uses the next column's wave, so neighbouring cells meet without a
            // step. The first cell runs from y 70 on its left to 73 on its right.
            const double y1 = cy - 22 + 11 * j + dy(i), y2 = cy - 22 + 11 * j + dy(i + 1);
            draw::polygon(
                s, p.TEXT,
                {PointF(x1, y1), PointF(x2, y2), PointF(x2, y2 + 11), PointF(x1, y1 + 11)});
        }
    // Rows 0 and 3 are the top and bottom edges, which outline the flag where the border cells are
    // left open. Eight columns have nine edges, hence nine points.
    for (int j : {0, 3}) {
        std::array<PointF, 9> pts;
        for (int i = 0; i <= 8; ++i) pts[i] = PointF(x0 + 13 * i, cy - 22 + 11 * j + dy(i));
        draw::lines(s, p.TEXT_MUTED, false, pts, 1);
    }
}

void MainMenuScreen::draw(Surface& s) {
    const Palette& p = pal();
    paint_v_gradient(s, p.BG_TOP, p.BG_BOT);
    if (streaks_) streaks_->draw(s);
    draw_emblem(s);
    draw_text(s, "MOTORSPORT MANAGEMENT \u00B7 BUSINESS TYCOON", PointF(640, 138),
              {.size = 15, .color = p.GOLD, .bold = true, .center = true, .tracking = 4});
    const std::string_view title = TITLE;
    const TextStyle big{.size = 88, .bold = true, .center = true, .serif = true};
    // Splits at the first line break only; anything after it, further breaks included, goes into
    // the accent-coloured second line.
    if (const size_t br = title.find('\n'); br != std::string_view::npos) {
        TextStyle first = big, second = big;
        first.color = p.TEXT;
        second.color = p.ACCENT;
        draw_text(s, title.substr(0, br), PointF(640, 195), first);
        draw_text(s, title.substr(br + 1), PointF(640, 272), second);
    } else {
        // A title without a line break sits midway between the two line positions.
        TextStyle one = big;
        one.color = p.TEXT;
        draw_text(s, title, PointF(640, 234), one);
    }
    draw::rect(s, p.BORDER_HI, Rect{490, 330, 300, 1});
    // Set again on each draw, so the button follows the palette in use.
    buttons[0].color = p.ACCENT;
    for (const Button& b : buttons) b.draw(s);
    settings.draw(s);
    kit::ThemeToggle{TOGGLE}.draw(s, game.pointer());

    // Cleared on every draw and set again only when the pill is drawn, so a pill no longer shown
    // takes no presses.
    pill_rect.reset();
    if (check_.available()) {
        // Grows evenly to both sides of the screen's centre as the host name gets longer; the
        // corner radius of 15 is half its height, which rounds the ends fully.
        const Rect r = Rect::centered_at({640, 708}, pill_width(check_.url()), 30);
        const bool hover = game.pointer().over(r);
        draw::rect(s, hover ? p.BG_PANEL_HI : p.BG_PANEL, r, 0, 15);
        draw::rect(s, p.GOLD, r, 1, 15);
        draw_text(s, pill_label(check_.url()), PointF(r.centerx(), r.centery()),
                  {.size = 11, .color = p.GOLD, .bold = true, .center = true, .tracking = 1});
        pill_rect = r;
    }
    draw_text(s, PRODUCT_LINE, PointF(640, 748),
              {.size = 15, .color = p.GOLD, .bold = true, .center = true, .tracking = 2});
    draw_text(s,
              std::string("v") + VERSION +
                  "   \u00B7   F11 fullscreen   \u00B7   drag window edges to resize",
              PointF(640, 772), {.size = 14, .color = p.TEXT_DIM, .center = true});
}

}  // namespace kestavo
