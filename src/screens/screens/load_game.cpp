/*
 * Shows the save slots as cards and starts a career from the chosen one. refresh builds the cards
 * from list_saves, and the buttons it leaves out are neither updated, drawn nor pressed. LOAD and
 * RESTORE BACKUP hand a state to play_career, or call refresh when there is none to play; DELETE
 * ends in refresh too.
 */
#include "screens/load_game.h"

#include "base/money_text.h"
#include "screens/career_frame.h"
#include "screens/kit/controls.h"
#include "screens/kit/modal.h"
#include "screens/registry.h"
#include "shell/draw.h"

namespace kestavo {

void LoadGameScreen::on_enter() {
    Game* g = &game;
    back = Button(
        {80, 726, 130, 52}, "BACK",
        [g] {
            // If make_screen returns null, the player stays on this screen.
            if (auto s = make_screen("main_menu", *g)) g->change_screen(std::move(s));
        },
        std::nullopt, std::nullopt, 20);
    refresh();
}

void LoadGameScreen::refresh() {
    cards.clear();
    std::vector<SlotSummary> slots = list_saves();
    // The cut keeps the front of the list, so the order list_saves returns decides which slots get
    // a card.
    if (slots.size() > MAX_CARDS) slots.resize(MAX_CARDS);
    for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
        // The buttons are 52 high in a card of 86, so an offset of 17 centres them: card 2 starts
        // at y 378, its buttons run from 395 to 447 and the card ends at 464.
        const Rect r = card_rect(i);
        // The callbacks capture their own copy of the name, because `slots` is gone once refresh
        // returns.
        const std::string slot = slots[i].slot;
        Card c{slots[i], {}, {}, {}};
        // A card gets LOAD or RESTORE BACKUP, never both: a slot with a problem and no backup gets
        // neither, but can still be deleted unless it is a folder.
        if (c.slot.problem.empty())
            c.load = Button(
                {1000, r.y + 17, 120, 52}, "LOAD", [this, slot] { load(slot); }, pal().ACCENT,
                std::nullopt, 18);
        else if (c.slot.backup)
            c.restore = Button(
                {1000, r.y + 17, 120, 52}, "RESTORE BACKUP", [this, slot] { restore(slot); },
                pal().ACCENT, std::nullopt, 15);
        if (!c.slot.folder)
            c.remove = Button(
                {1136, r.y + 17, 120, 52}, "DELETE",
                [this, slot] {
                    // The delete comes before refresh so that the list is read without the slot.
                    delete_save(slot);
                    refresh();
                },
                std::nullopt, std::nullopt, 18);
        cards.push_back(std::move(c));
    }
}

void LoadGameScreen::load(const std::string& slot) {
    auto state = load_game(slot);
    // Changed on disk since the list was read: show what it is now.
    if (!state) return refresh();
    play_career(game, std::move(*state));
}

// An empty result from restore_backup goes straight to refresh; only an exception leads to reading
// the backup file directly. If that read gives no state either, the list is refreshed as well.
void LoadGameScreen::restore(const std::string& slot) {
    std::optional<GameState> state;
    try {
        state = restore_backup(slot);
    } catch (const std::exception&) {
        // The folder cannot be written: play the backup anyway, the next save rewrites the slot.
        state = read_save_file(backup_path(slot_path(slot)));
    }
    if (!state) return refresh();
    play_career(game, std::move(*state));
}

void LoadGameScreen::handle_event(const Event& e) {
    // The toggle sees the event first, and one it takes does not reach the buttons.
    if (kit::ThemeToggle{TOGGLE}.press(e)) return;
    // A DELETE rebuilds the cards it came from: the kit runs it once the walk is over.
    std::vector<Button*> buttons{&back};
    // `b` points at an optional, so `*b` asks whether the button exists and `&**b` is its address.
    // The addresses are gathered afresh for each event because refresh replaces the cards that
    // hold the buttons.
    for (Card& c : cards)
        for (std::optional<Button>* b : {&c.load, &c.restore, &c.remove})
            if (*b) buttons.push_back(&**b);
    kit::press_buttons(buttons, e);
}

void LoadGameScreen::update(int dt) {
    back.update(dt);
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
        draw_text(s, "No save files yet \xE2\x80\x94 start a New Career.", PointF(640, 360),
                  {.size = 24, .color = p.TEXT_MUTED, .center = true});
    for (int i = 0; i < static_cast<int>(cards.size()); ++i) {
        Card& c = cards[i];
        const Rect r = card_rect(i);
        draw_panel(s, r);
        draw_text(s, c.slot.team_name, Point{r.x + 26, r.y + 14},
                  {.size = 24, .color = p.TEXT, .bold = true});
        if (c.slot.problem.empty()) {
            draw_text(s,
                      c.slot.manager_name + "   \xC2\xB7   Season " +
                          std::to_string(c.slot.season) + "   \xC2\xB7   " + money(c.slot.cash),
                      Point{r.x + 26, r.y + 48}, {.size = 16, .color = p.TEXT_MUTED});
        } else {
            // What is wrong, and which file, so the player can find it.
            draw_text(s, c.slot.problem + "   \xC2\xB7   " + c.slot.slot + ".json",
                      Point{r.x + 26, r.y + 48}, {.size = 16, .color = p.RED});
        }
        // A readable slot shows its time even when that is "unknown"; a slot with a problem shows
        // it only when it is known.
        if (c.slot.problem.empty() || c.slot.saved_at != "unknown")
            draw_text(s, "saved " + c.slot.saved_at, Point{r.right() - 26, r.centery() + 18},
                      {.size = 14, .color = p.TEXT_DIM, .right = true});
        // The buttons keep the accent they were built with, so it is set again each frame to
        // follow a theme change made with the toggle.
        if (c.load) c.load->color = p.ACCENT;
        if (c.restore) c.restore->color = p.ACCENT;
        // restore is left out of this loop because its caption needs the two-line drawing below.
        for (const std::optional<Button>* b : {&c.load, &c.remove})
            if (*b) (*b)->draw(s);
        if (c.restore) {
            // Two words on two lines: on one they would not fit the LOAD column's width.
            Button face = *c.restore;
            // Emptying the text on a copy draws the button without its caption, while the card's
            // own button keeps it. On card 0 the button spans y 187 to 239, so its centre is 213
            // and the words are placed at 204 and 222.
            face.text.clear();
            face.draw(s);
            const Point mid = face.rect.center();
            const TextStyle style{
                .size = face.size, .color = text_on(p.ACCENT), .bold = true, .center = true};
            draw_text(s, "RESTORE", PointF(mid.x, mid.y - 9), style);
            draw_text(s, "BACKUP", PointF(mid.x, mid.y + 9), style);
        }
    }
    back.draw(s);
    // Drawing uses the same TOGGLE rectangle as handle_event, so the visible toggle and its click
    // area stay together.
    kit::ThemeToggle{TOGGLE}.draw(s, game.pointer());
}

}  // namespace kestavo
