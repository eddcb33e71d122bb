#pragma once
// The load screen: the six newest save slots as cards with LOAD and DELETE. A slot that does not
// load says why instead, and offers RESTORE BACKUP when its backup loads; a folder named like a
// save is shown but offers nothing.

#include <optional>
#include <vector>

#include "record/save.h"
#include "shell/game.h"
#include "shell/ui.h"

namespace kestavo {

class LoadGameScreen : public Screen {
  public:
    static constexpr int MAX_CARDS = 6;
    static constexpr Rect TOGGLE{1204, 40, 40, 32};

    explicit LoadGameScreen(Game& g) : Screen(g) {}
    void on_enter() override;
    void handle_event(const Event& e) override;
    void update(int dt) override;
    void draw(Surface& surface) override;
    bool paints_whole_canvas() const override { return true; }

    static Rect card_rect(int i) { return {80, 170 + 104 * i, 900, 86}; }

    struct Card {
        SlotSummary slot;
        // Only the buttons that do something are present.
        std::optional<Button> load, restore, remove;
    };
    std::vector<Card> cards;
    Button back;

  private:
    // Reads the slots and rebuilds the cards (on entry and after a delete).
    void refresh();
    void load(const std::string& slot);
    void restore(const std::string& slot);
};

}  // namespace kestavo
