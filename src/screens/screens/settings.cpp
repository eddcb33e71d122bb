/*
 * Shows six two-way preferences and applies each change at once, with no separate confirm step.
 * Keys and mouse presses both end in choose, which updates the settings, writes the whole profile
 * and switches the window or theme where the row calls for it. Drawing and input share the hit
 * list: draw rebuilds it with one area per choice, and handle_event looks presses up in what was
 * last drawn. A row is known by its number everywhere, so the text table and the switches in
 * left_chosen and choose must keep the same order.
 */
#include "screens/settings.h"

#include <array>
#include <exception>

#include "record/save.h"
#include "screens/kit/controls.h"
#include "screens/kit/modal.h"
#include "screens/screen_id.h"
#include "screens/theme.h"
#include "shell/draw.h"

namespace kestavo {

namespace {

struct Row {
    std::string_view title;
    std::string_view about;
    std::string_view left, right;
};

// Indexed by row number. Moving an entry means moving its case in left_chosen and choose too, and
// a new one also needs ROWS raised and a case of its own, since the last row is handled by
// default.
constexpr std::array<Row, SettingsScreen::ROWS> ROW_TABLE = {{
    {"Theme", "The colours inside a career (the title screens follow the sun/moon toggle).",
     "LIGHT", "DARK"},
    {"Window", "A window you can size, or the whole screen (F11 switches at any time).", "WINDOWED",
     "FULL SCREEN"},
    {"Remember the window", "Open where and as large as it was left, full screen or not.", "ON",
     "OFF"},
    {"Autosave", "After every press of the time button, a copy beside the career's save.", "ON",
     "OFF"},
    {"Check for updates", "Ask the game's web site once a run whether a newer version is out.",
     "ON", "OFF"},
    {"Ask before destroying", "A question before DELETE, SCRAP, RELEASE, FIRE and SELL.", "ON",
     "OFF"},
}};

}  // namespace

void SettingsScreen::on_enter() {
    settings = load_settings();
    settings.fullscreen = game.fullscreen;  // what the window is now, whatever was saved
    // The button's action captures this, so the screen must stay at the same address while the
    // button exists.
    back = Button(
        {80, 726, 130, 52}, "BACK", [this] { leave(); }, std::nullopt, std::nullopt, 20);
}

// The first two rows show the false value on the left (LIGHT, WINDOWED), hence the negation; the
// others show ON there, so the field is returned as it is.
bool SettingsScreen::left_chosen(int row) const {
    switch (row) {
        case 0:
            return !settings.dark;
        case 1:
            return !settings.fullscreen;
        case 2:
            return settings.remember_window;
        case 3:
            return settings.autosave;
        case 4:
            return settings.update_check;
        default:
            return settings.confirm;
    }
}

// Runs in full even when the choice is already the current one: the profile is written again, but
// the window is left alone.
void SettingsScreen::choose(int row, int choice) {
    const bool left = choice == 0;
    switch (row) {
        case 0:
            settings.dark = !left;
            break;
        case 1:
            // Left asks for a window, so the toggle is due exactly when the two flags agree. Full
            // screen with left chosen gives true == true and toggles; windowed with left gives
            // false == true and does nothing.
            if (game.fullscreen == left) game.toggle_fullscreen();
            settings.fullscreen = !left;
            break;
        case 2:
            settings.remember_window = left;
            break;
        case 3:
            settings.autosave = left;
            break;
        case 4:
            settings.update_check = left;
            break;
        default:
            settings.confirm = left;
            break;
    }
    // A failed write does not undo the change: the setting stays switched on this screen, the
    // theme below is still applied, and the reason is kept for draw to show until a later write
    // succeeds.
    try {
        save_settings(settings);
        problem_.clear();
    } catch (const std::exception&) {
        problem_ = "Not saved \u2014 the save folder cannot be written; this run keeps it.";
    }
    if (row == 0) set_theme(settings.dark ? "dark" : "light");
}

// With no back_ given the title screen opens. If the maker returns null, the player stays here.
void SettingsScreen::leave() {
    std::unique_ptr<Screen> next = back_ ? back_(game) : open_screen(ScreenId::MainMenu, game);
    if (next) game.change_screen(std::move(next));
}

void SettingsScreen::handle_event(const Event& e) {
    // Repeats are ignored, so holding Space or Return switches a row once instead of flickering
    // between its choices. Keys not handled here go on to the hit list and the BACK button.
    if (e.type == EventType::KeyDown && !e.repeat) {
        switch (e.key) {
            case SDLK_ESCAPE:
                return leave();
            case SDLK_UP:
                // ROWS is added first because % keeps a negative sign in C++: from row 0 this
                // gives (0 + 5) % 6 = 5, the last row.
                focus = (focus + ROWS - 1) % ROWS;
                return;
            case SDLK_DOWN:
            case SDLK_TAB:
                focus = (focus + 1) % ROWS;
                return;
            case SDLK_LEFT:
                return choose(focus, 0);
            case SDLK_RIGHT:
                return choose(focus, 1);
            case SDLK_SPACE:
            case SDLK_RETURN:
            case SDLK_KP_ENTER:
                // Picks whichever choice is not showing: 1 when the left one is on, otherwise 0.
                return choose(focus, left_chosen(focus) ? 1 : 0);
            default:
                break;
        }
    }
    if (const auto hit = hits_.pressed(e)) {
        // Undoes the i * 2 + c packing done in draw: index 7 is row 3, choice 1. The pressed row
        // also takes the key focus.
        focus = static_cast<int>(hit->index / 2);
        choose(focus, static_cast<int>(hit->index % 2));
        return;
    }
    kit::press_buttons({&back}, e);
}

void SettingsScreen::update(int dt) {
    back.update(dt);
}

void SettingsScreen::draw(Surface& s) {
    const Palette& p = pal();
    // Cleared before the rows add their areas again; otherwise old areas would pile up with every
    // draw.
    hits_.rebuild();
    paint_v_gradient(s, p.BG_TOP, p.BG_BOT);
    draw_text(s, "PREFERENCES", Point{80, 40},
              {.size = 13, .color = p.GOLD, .bold = true, .tracking = 4});
    draw_text(s, "Settings", Point{80, 58},
              {.size = 46, .color = p.TEXT, .bold = true, .serif = true});
    draw::rect(s, p.BORDER_HI, Rect{80, 120, 200, 1});
    draw_panel(s, PANEL);
    const Pointer mouse = game.pointer();
    for (int i = 0; i < ROWS; ++i) {
        const Row& row = ROW_TABLE[static_cast<size_t>(i)];
        const Rect r = row_rect(i);
        if (i == focus) {
            draw::rect(s, p.BG_PANEL_HI, r, 0, 10);
            draw::rect(s, p.BORDER_HI, r, 1, 10);
        }
        draw_text(s, row.title, Point{r.x + 18, r.y + 10},
                  {.size = 18, .color = p.TEXT, .bold = true});
        // The room left of the buttons: 862 - 92 - 40 = 730 pixels. The text starts 18 in, so it
        // ends at least 22 short of the left choice.
        draw_text(s, fit_text(row.about, {.size = 13}, choice_rect(i, 0).x - r.x - 40),
                  Point{r.x + 18, r.y + 36}, {.size = 13, .color = p.TEXT_MUTED});
        for (int c = 0; c < 2; ++c) {
            const Rect b = choice_rect(i, c);
            // True for exactly one of the two choices, as c == 0 matches when the left is chosen
            // and c == 1 when it is not.
            const bool on = left_chosen(i) == (c == 0);
            const bool hot = mouse.over(b);
            kit::flat_button(s, b, c == 0 ? row.left : row.right,
                             on ? kit::FlatLook{.fill = p.GOLD,
                                                .text = text_on(p.GOLD),
                                                .border = p.GOLD,
                                                .radius = 18,
                                                .size = 14}
                                : kit::FlatLook{.fill = hot ? p.BG_PANEL_HI : p.BG_PANEL,
                                                .text = p.TEXT_MUTED,
                                                .border = p.BORDER,
                                                .radius = 18,
                                                .size = 14});
            hits_.add(b, "choice", i * 2 + c, std::string(c == 0 ? row.left : row.right));
        }
    }
    // One line serves both uses: normally the profile's path, but the write failure in red while
    // there is one.
    const std::string note = problem_.empty() ? "Kept in " + profile_path().string() : problem_;
    draw_text(s, fit_text(note, {.size = 12}, PANEL.w), Point{PANEL.x, PANEL.bottom() + 14},
              {.size = 12, .color = problem_.empty() ? p.TEXT_DIM : p.RED});
    draw_text(s,
              "\xE2\x86\x91 \xE2\x86\x93 pick a row  \u00B7  \xE2\x86\x90 \xE2\x86\x92 or Space "
              "switch it  \u00B7  Esc leaves",
              Point{1200, 744}, {.size = 12, .color = p.TEXT_DIM, .right = true});
    back.draw(s);
}

}  // namespace kestavo
