#pragma once
// The load screen: every career in the save folder, newest first, as cards in a scrolled list
// with LOAD and DELETE. A slot that does not load says why instead, and offers RESTORE BACKUP
// when its backup loads; a folder named like a save is shown but offers nothing. An autosave has
// a card of its own, marked AUTOSAVE. DELETE asks first.

#include <optional>
#include <vector>

#include "record/save.h"
#include "screens/kit/modal.h"
#include "screens/kit/scroll.h"
#include "shell/game.h"
#include "shell/ui.h"

namespace kestavo {

class LoadGameScreen : public Screen {
  public:
    static constexpr Rect TOGGLE{1204, 40, 40, 32};
    // The cards scroll inside this band, which ends above BACK.
    static constexpr Rect LIST_VIEW{0, 150, SCREEN_W, 566};
    static constexpr int FIRST_CARD_Y = 170;
    static constexpr int CARD_PITCH = 104;
    static constexpr Rect SCROLL_TRACK{1262, 170, 8, 536};

    explicit LoadGameScreen(Game& g) : Screen(g) {}
    void on_enter() override;
    void handle_event(const Event& e) override;
    void update(int dt) override;
    void draw(Surface& surface) override;
    bool paints_whole_canvas() const override { return true; }

    // Card i where the list's scroll puts it.
    Rect card_rect(int i) const {
        return {80, FIRST_CARD_Y + CARD_PITCH * i - scroll.offset, 900, 86};
    }
    // How far the list scrolls.
    int furthest() const;

    struct Card {
        SlotSummary slot;
        // Only the buttons that do something are present.
        std::optional<Button> load, restore, remove;
    };
    std::vector<Card> cards;
    Button back;
    kit::ScrollList scroll{.offset = 0, .step = CARD_PITCH / 2};
    kit::ScrollBar bar{SCROLL_TRACK};
    kit::Modal modal;  // "confirm" while DELETE asks

  private:
    // Reads the slots and rebuilds the cards (on entry and after a delete).
    void refresh();
    // Puts the cards' buttons where the scroll shows them.
    void layout();
    void load(const SlotSummary& slot);
    void restore(const std::string& slot);
    void ask_delete(const SlotSummary& slot);
    int content_height() const;
};

}  // namespace kestavo
