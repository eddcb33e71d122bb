// The sales screen's two overlays: naming a model line and typing an exact price or build.
#include <string>

#include "base/money_text.h"
#include "base/text_util.h"
#include "rules/motors.h"
#include "rules/sim_math.h"
#include "screens/kit/controls.h"
#include "screens/sales.h"
#include "screens/session.h"
#include "shell/draw.h"

namespace kestavo {

namespace {

// Falls back to the palette's gold when the key matches no model, so both panels still get an
// accent.
Color accent_for(std::string_view key) {
    const motors::MotorModel* m = motors::find_model(key);
    return m ? Color(m->accent[0], m->accent[1], m->accent[2]) : pal().GOLD;
}

// Radius and size are parameters because the two dialogs differ: 8 and 15 for renaming, 6 and 14
// for figures.
void ok_button(Surface& s, const Rect& r, std::string_view label, Pointer mouse, int radius,
               int size) {
    const Palette& p = pal();
    kit::flat_button(s, r, label,
                     {.fill = kit::hover_fill(p.GOLD, mouse.over(r), 20),
                      .text = text_on(p.GOLD),
                      .radius = radius,
                      .size = size});
}

void cancel_button(Surface& s, const Rect& r, Pointer mouse, int radius, int size) {
    const Palette& p = pal();
    kit::flat_button(s, r, "CANCEL",
                     {.fill = mouse.over(r) ? p.BG_PANEL_HI : p.BG_PANEL,
                      .text = p.TEXT,
                      .border = p.BORDER_HI,
                      .radius = radius,
                      .size = size});
}

}  // namespace

// Clears num_key before setting rename_key, because handle_overlay_event decides which dialog is
// open purely from whether rename_key is empty. The field starts with the model's present name.
void SalesScreen::open_rename(std::string_view key) {
    num_key.clear();
    rename_key = key;
    name_in =
        TextInput(Rect{RENAME_PANEL.centerx() - 170, RENAME_PANEL.y + 74, 340, 46},
                  motors::model_name(state(), key), "", static_cast<int>(motors::NAME_LIMIT), 20);
    // Typing works at once, without a click into the field first.
    name_in.active = true;
    dialog.open("rename", {},
                {.tint = Color(16, 13, 10),
                 .alpha = 170,
                 .draw = [this](Surface& s) { draw_rename(s); },
                 .event = [this](const Event& e) { handle_overlay_event(e); },
                 .closed = [this] { forget_overlay(); }});
}

// The mirror of open_rename: rename_key must be empty or key presses would go to the name field.
// Any field other than "price" is treated as the weekly build.
void SalesScreen::open_number(std::string_view key, std::string_view field) {
    if (!motors::developed(state(), key)) return;  // only a line in production has figures to type
    rename_key.clear();
    num_key = key;
    num_field = field;
    const ModelLine& line = state().motor_models.at(num_key);
    const int64_t value = field == "price" ? motors::price(state(), key) : line.units;
    // The limit of nine characters is what lets apply_number parse the text without a range check.
    num_in = TextInput(Rect{NUMBER_PANEL.centerx() - 170, NUMBER_PANEL.y + 72, 340, 46},
                       std::to_string(value), "", 9, 22);
    num_in.active = true;
    dialog.open("number", {},
                {.tint = Color(14, 19, 27),
                 .alpha = 172,
                 .draw = [this](Surface& s) { draw_number(s); },
                 .event = [this](const Event& e) { handle_overlay_event(e); },
                 .closed = [this] { forget_overlay(); }});
}

// Used by the buttons and by Enter. The dialog's own closed callback also runs forget_overlay, and
// clearing the keys twice changes nothing.
void SalesScreen::close_overlay() {
    dialog.close();
    forget_overlay();
}

// The text fields keep their old contents, which does no harm since each open builds its field
// anew.
void SalesScreen::forget_overlay() {
    rename_key.clear();
    num_key.clear();
    num_field.clear();
}

// The action must run before close_overlay, which empties rename_key. The dialog closes whatever
// the result, and the flash reports it.
void SalesScreen::apply_rename() {
    const OpResult res = perform(game, "motors.set_name", {rename_key, name_in.value});
    flash(res);
    close_overlay();
}

// Keeps only the digits of the typed text, so "12,500" is read as 12500. Text with no digit at all
// changes nothing and flashes an error, but the dialog still closes.
void SalesScreen::apply_number() {
    std::string digits;
    for (char c : num_in.value)
        if (c >= '0' && c <= '9') digits += c;
    if (digits.empty()) {
        flash("Enter a number", Tone::Bad);
    } else {
        const GameState& st = state();
        const double value = std::stod(digits);  // at most nine digits
        // The flash reads the figure back from the state after the action, so it reports what the
        // state holds and not what was typed.
        if (num_field == "price") {
            perform(game, "motors.set_price", {num_key, value});
            flash(motors::model_name(st, num_key) + " priced at " +
                  money(motors::price(st, num_key)));
        } else {
            perform(game, "motors.set_units", {num_key, value});
            flash(motors::model_name(st, num_key) + " build set to " +
                  commas(st.motor_models.at(num_key).units) + "/wk");
        }
    }
    // Comes last because the code above still reads num_key and num_field.
    close_overlay();
}

// Enter and the two buttons are tried first and return at once, so the text field sees only what
// they leave. After an apply or cancel both keys are empty, and going on would act on a closed
// dialog.
void SalesScreen::handle_overlay_event(const Event& e) {
    const bool renaming = !rename_key.empty();
    TextInput& input = renaming ? name_in : num_in;
    if (e.type == EventType::KeyDown && (e.key == SDLK_RETURN || e.key == SDLK_KP_ENTER)) {
        renaming ? apply_rename() : apply_number();
        return;
    }
    if (e.is_left_press()) {
        if ((renaming ? RENAME_OK : NUMBER_OK).contains(e.pos)) {
            renaming ? apply_rename() : apply_number();
            return;
        }
        if ((renaming ? RENAME_CANCEL : NUMBER_CANCEL).contains(e.pos)) {
            close_overlay();
            return;
        }
    }
    input.handle_event(e);
    input.active = true;  // the overlay's only field keeps the keyboard
}

void SalesScreen::draw_overlay(Surface& s) {
    dialog.draw(s);
}

void SalesScreen::draw_rename(Surface& s) {
    const Palette& p = pal();
    const Pointer mouse = game.pointer();
    const Rect r = RENAME_PANEL;
    draw_panel(s, r, {.radius = 14, .accent = accent_for(rename_key)});
    draw_text(s, "NAME YOUR MODEL", PointF(r.centerx(), r.y + 22),
              {.size = 11, .color = p.GOLD, .bold = true, .center = true, .tracking = 3});
    // An unknown key leaves the body out and shows just " line".
    const motors::MotorModel* m = motors::find_model(rename_key);
    draw_text(s, std::string(m ? m->body : "") + " line", PointF(r.centerx(), r.y + 44),
              {.size = 13, .color = p.TEXT_MUTED, .center = true});
    name_in.draw(s);
    ok_button(s, RENAME_OK, "SAVE", mouse, 8, 15);
    cancel_button(s, RENAME_CANCEL, mouse, 8, 15);
}

void SalesScreen::draw_number(Surface& s) {
    const Palette& p = pal();
    const Pointer mouse = game.pointer();
    const Rect r = NUMBER_PANEL;
    const bool price = num_field == "price";
    draw_panel(s, r, {.radius = 6, .accent = accent_for(num_key)});
    const std::string name = utf8::upper(motors::model_name(state(), num_key));
    draw_text(s, (price ? "SET PRICE  -  " : "SET WEEKLY BUILD  -  ") + name,
              PointF(r.centerx(), r.y + 22),
              {.size = 11, .color = p.GOLD, .bold = true, .center = true, .tracking = 3});
    draw_text(s,
              price ? "$1,000 - $5,000,000  -  type digits only"
                    : "units per week  -  factory capacity caps real output",
              PointF(r.centerx(), r.y + 46), {.size = 12, .color = p.TEXT_MUTED, .center = true});
    num_in.draw(s);
    draw_text(s, "ENTER to apply  -  ESC to cancel", PointF(r.centerx(), r.y + 130),
              {.size = 11, .color = p.TEXT_DIM, .center = true});
    // Drawn at the same rectangles that handle_overlay_event tests for presses, so moving a button
    // means changing only the constant.
    ok_button(s, NUMBER_OK, "APPLY", mouse, 6, 14);
    cancel_button(s, NUMBER_CANCEL, mouse, 6, 14);
}

}  // namespace kestavo
