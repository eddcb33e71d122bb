/*
 * Lists the save slots as cards and lets the player load, restore or delete one. Entering the
 * screen reads the slots into cards, clamps the scroll and then places the buttons; a delete, or a
 * load or restore that finds nothing usable, goes through the same rebuild. The scroll offset is
 * shared by the card rectangles, the bar and the buttons' stored rectangles, so a change to it
 * must be followed by a new layout. Events reach the modal first, then the theme toggle, the
 * scrolling and at last the buttons, and drawing puts the modal on top.
 */
#include "screens/load_game.h"

#include "base/money_text.h"
#include "base/text_util.h"
#include "record/settings.h"
#include "screens/career_frame.h"
#include "screens/kit/confirm.h"
#include "screens/kit/controls.h"
#include "screens/screen_id.h"
#include "screens/session.h"
#include "shell/draw.h"

namespace kestavo {

void LoadGameScreen::on_enter() {
    Game* g = &game;
    back = Button(
        {80, 726, 130, 52}, "BACK", [g] { g->change_screen(open_screen(ScreenId::MainMenu, *g)); },
        std::nullopt, std::nullopt, 20);
    refresh();
}

int LoadGameScreen::content_height() const {
    // From the first card's top to the last one's foot, with the gap above the first.
    const int n = static_cast<int>(cards.size());
    // The 86 is the card height from card_rect and must change with it; the 10 is space under the
    // last card. Five cards give 20 + 416 + 86 + 10 = 532, which fits the 566 view; six give 636,
    // so the list scrolls by 70.
    return n == 0 ? 0 : FIRST_CARD_Y - LIST_VIEW.y + CARD_PITCH * (n - 1) + 86 + 10;
}

int LoadGameScreen::furthest() const {
    return kit::ScrollList::furthest(content_height(), LIST_VIEW.h);
}

// Replaces the cards together with their buttons, so a reference into the old list is dead
// afterwards. The scroll offset is kept rather than reset, so a delete leaves the player near the
// same place.
void LoadGameScreen::refresh() {
    cards.clear();
    for (SlotSummary& summary : list_saves()) {
        // Copied before the summary is moved into the card. The callbacks hold their own copy
        // because a rebuild can destroy the card while one of them is running.
        const SlotSummary slot = summary;
        Card c{std::move(summary), {}, {}, {}};
        // LOAD and RESTORE BACKUP exclude each other, which lets them share one column. A slot
        // with a problem and no usable backup gets neither.
        if (c.slot.problem.empty())
            c.load = Button(
                {}, "LOAD", [this, slot] { load(slot); }, pal().ACCENT, std::nullopt, 18);
        else if (c.slot.backup)
            c.restore = Button(
                {}, "RESTORE BACKUP", [this, name = slot.slot] { restore(name); }, pal().ACCENT,
                std::nullopt, 15);
        if (!c.slot.folder)
            c.remove = Button(
                {}, "DELETE", [this, slot] { ask_delete(slot); }, std::nullopt, std::nullopt, 18);
        cards.push_back(std::move(c));
    }
    // The clamp needs the full card count and the layout needs the clamped offset, so both come
    // after the loop, in this order. Deleting the sixth of six cards at offset 70 brings the list
    // back to 0.
    scroll.clamp(content_height(), LIST_VIEW.h);
    layout();
}

void LoadGameScreen::layout() {
    for (int i = 0; i < static_cast<int>(cards.size()); ++i) {
        // The buttons stand to the right of the card, whose edge is at 980. The 17 centres a
        // button of 52 in a card of 86.
        const Rect r = card_rect(i);
        Card& c = cards[static_cast<size_t>(i)];
        for (std::optional<Button>* b : {&c.load, &c.restore})
            if (*b) (*b)->rect = {1000, r.y + 17, 120, 52};
        if (c.remove) c.remove->rect = {1136, r.y + 17, 120, 52};
    }
}

// The slot is checked again here instead of relying on the summary, which is only as fresh as the
// last refresh.
void LoadGameScreen::load(const SlotSummary& slot) {
    SaveCheck check = check_slot(slot.slot);
    // Changed on disk since the list was read: show what it is now.
    if (!check.state) return refresh();
    // An autosave plays on in its career's slot, as not yet saved there.
    play_career(game, std::move(*check.state),
                {slot.career_slot, !slot.autosave, std::move(check.meta)});
}

// Puts the backup back in the slot and plays it. When that throws, the state is read straight from
// the backup file and the career starts marked as not saved.
void LoadGameScreen::restore(const std::string& slot) {
    std::optional<GameState> state;
    bool saved = true;
    try {
        state = restore_backup(slot);
    } catch (const std::exception&) {
        // The folder cannot be written: play the backup anyway, the next save rewrites the slot.
        state = read_save_file(backup_path(slot_path(slot)));
        saved = false;
    }
    // Neither route gave a state, so nothing is played and the list is read again.
    if (!state) return refresh();
    // The meta must come from the same file as the state: the slot after a successful restore, the
    // backup when the slot could not be written.
    const Json meta = check_save_file(saved ? slot_path(slot) : backup_path(slot_path(slot))).meta;
    play_career(game, std::move(*state), {slot, saved, meta});
}

void LoadGameScreen::ask_delete(const SlotSummary& slot) {
    const std::string name = "'" + cut_name(slot.team_name, 40, 38) + "'";
    kit::Confirmation c;
    // The autosave test comes first, so an autosave that does not load is still described as an
    // autosave and not as a file.
    if (slot.autosave) {
        c.title = "DELETE AUTOSAVE?";
        c.text = "Delete the autosave of " + name + " (Season " + std::to_string(slot.season) +
                 ")? It cannot be undone.";
    } else if (!slot.problem.empty()) {
        c.title = "DELETE FILE?";
        c.text = "Delete the file '" + cut_name(slot.slot, 40, 38) +
                 ".json' and its backup? It cannot be undone.";
    } else {
        c.title = "DELETE CAREER?";
        c.text = "Delete the career " + name + " (Season " + std::to_string(slot.season) +
                 ")? It cannot be undone.";
    }
    c.confirm = "DELETE";
    // Holds the slot by value, since the dialog outlives this call and the refresh at the end
    // drops the card the slot came from. An autosave is deleted by its career's slot, any other
    // save by its own.
    c.action = [this, slot] {
        if (slot.autosave)
            delete_autosave(slot.career_slot);
        else
            delete_save(slot.slot);
        refresh();
    };
    // The setting is read at each DELETE, so a change to it applies without rebuilding the cards.
    if (!load_settings().confirm) return c.action();  // the player asked for no questions
    kit::open_confirmation(modal, std::move(c));
}

void LoadGameScreen::handle_event(const Event& e) {
    // While the dialog is open it takes the event, so the list cannot scroll or be pressed behind
    // it.
    if (modal.handle_event(e)) return;
    if (kit::ThemeToggle{TOGGLE}.press(e)) return;
    const int content = content_height();
    // The bar goes first so that a drag in progress gets its motion and release. Whatever moved
    // the list, the button rectangles must be placed again, or presses would land where the cards
    // used to be.
    if (bar.handle(e, scroll, content, LIST_VIEW.h) ||
        (e.type == EventType::MouseWheel && scroll.wheel(e, furthest())) ||
        scroll.key(e, content, LIST_VIEW.h)) {
        layout();
        return;
    }
    // Motion is passed on even outside the band, so a card button can lose its hover when the
    // pointer leaves. Without the check on presses, a button scrolled under the heading or BACK
    // could be hit unseen.
    std::vector<Button*> buttons{&back};
    // A card's buttons take presses only where the list shows them.
    if (!e.is_left_press() || LIST_VIEW.contains(e.pos))
        for (Card& c : cards)
            for (std::optional<Button>* b : {&c.load, &c.restore, &c.remove})
                if (*b) buttons.push_back(&**b);
    kit::press_buttons(buttons, e);
}

void LoadGameScreen::update(int dt) {
    back.update(dt);
    modal.update(dt);
    for (Card& c : cards)
        for (std::optional<Button>* b : {&c.load, &c.restore, &c.remove})
            if (*b) (*b)->update(dt);
}

void LoadGameScreen::draw(Surface& s) {
    const Palette& p = pal();
    paint_v_gradient(s, p.BG_TOP, p.BG_BOT);
    draw_text(s, "SAVED CAREERS", Point{80, 40},
              {.size = 13, .color = p.GOLD, .bold = true, .tracking = 4});
    draw_text(s, "Load Career", Point{80, 58},
              {.size = 46, .color = p.TEXT, .bold = true, .serif = true});
    draw::rect(s, p.BORDER_HI, Rect{80, 120, 200, 1});
    if (cards.empty())
        draw_text(s, "No save files yet \u2014 start a New Career.", PointF(640, 360),
                  {.size = 24, .color = p.TEXT_MUTED, .center = true});
    {
        // The block ends the clip before the bar, BACK and the dialog are drawn, since those reach
        // outside the band.
        kit::ClipScope clip(s, LIST_VIEW);
        for (int i = 0; i < static_cast<int>(cards.size()); ++i) {
            const Rect r = card_rect(i);
            if (r.bottom() <= LIST_VIEW.y || r.y >= LIST_VIEW.bottom()) continue;
            Card& c = cards[static_cast<size_t>(i)];
            const bool autosave = c.slot.autosave;
            draw_panel(s, r, {.accent = autosave ? std::optional<Color>(p.BLUE) : std::nullopt});
            const std::string when = (autosave ? "autosaved " : "saved ") + c.slot.saved_at;
            const TextStyle when_font{.size = 14, .color = p.TEXT_DIM, .right = true};
            // A slot with a problem hides a date that is unknown; a slot that loads shows its date
            // line in every case.
            const bool show_when = c.slot.problem.empty() || c.slot.saved_at != "unknown";
            const int when_w = show_when ? measure_text(when, when_font).w + 24 : 0;
            // 26 pixels of margin on both sides: 900 - 52 leaves 848 for the name.
            int name_w = r.w - 52;
            if (autosave) {
                // The pill says which card is the safety copy; the name stops short of it.
                const TextStyle pill{.size = 11, .color = p.BLUE, .bold = true, .tracking = 2};
                const int pw = measure_text("AUTOSAVE", pill).w + 20;
                const Rect pr{r.right() - 26 - pw, r.y + 16, pw, 22};
                draw::rect(s, p.BLUE, pr, 1, 11);
                draw_text(
                    s, "AUTOSAVE", PointF(pr.centerx(), pr.centery()),
                    {.size = 11, .color = p.BLUE, .bold = true, .center = true, .tracking = 2});
                // With a pill 100 wide its left edge is at 854, so the name gets 854 - 106 - 16 =
                // 732.
                name_w = pr.x - (r.x + 26) - 16;
            }
            const TextStyle name_font{.size = 24, .color = p.TEXT, .bold = true};
            draw_text(s, fit_text(c.slot.team_name, name_font, name_w), Point{r.x + 26, r.y + 14},
                      name_font);
            // The second line shares its row with the date, whose width already includes a gap of
            // 24.
            const int line_w = r.w - 52 - when_w;
            if (c.slot.problem.empty()) {
                const TextStyle font{.size = 16, .color = p.TEXT_MUTED};
                draw_text(s,
                          fit_text(c.slot.manager_name + "   \u00B7   Season " +
                                       std::to_string(c.slot.season) + "   \u00B7   " +
                                       money(c.slot.cash),
                                   font, line_w),
                          Point{r.x + 26, r.y + 48}, font);
            } else {
                // What is wrong, and which file, so the player can find it.
                const TextStyle font{.size = 16, .color = p.RED};
                draw_text(
                    s,
                    fit_text(c.slot.problem + "   \u00B7   " + c.slot.slot + ".json", font, line_w),
                    Point{r.x + 26, r.y + 48}, font);
            }
            if (show_when) draw_text(s, when, Point{r.right() - 26, r.centery() + 18}, when_font);
            // The colour stored by refresh may belong to the previous theme, so it is taken from
            // the current palette on each draw.
            if (c.load) c.load->color = p.ACCENT;
            if (c.restore) c.restore->color = p.ACCENT;
            for (const std::optional<Button>* b : {&c.load, &c.remove})
                if (*b) (*b)->draw(s);
            if (c.restore) {
                // Two words on two lines: on one they would not fit the LOAD column's width.
                Button face = *c.restore;
                // Only the copy loses its text; the stored button keeps its label, and the copy's
                // draw paints the face under the two lines.
                face.text.clear();
                face.draw(s);
                const Point mid = face.rect.center();
                const TextStyle style{
                    .size = face.size, .color = text_on(p.ACCENT), .bold = true, .center = true};
                draw_text(s, "RESTORE", PointF(mid.x, mid.y - 9), style);
                draw_text(s, "BACKUP", PointF(mid.x, mid.y + 9), style);
            }
        }
    }
    const int content = content_height();
    bar.draw(s, content, LIST_VIEW.h, scroll.offset, game.pointer());
    back.draw(s);
    kit::ThemeToggle{TOGGLE}.draw(s, game.pointer());
    // Drawn last so that its wash and panel cover the whole screen.
    modal.draw(s);
}

}  // namespace kestavo
