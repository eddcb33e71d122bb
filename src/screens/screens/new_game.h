#pragma once
// The new-career screen: manager and company names, management style, livery,
// logo and starting budget, with a live preview card.

#include <array>
#include <string>

#include "shell/game.h"
#include "shell/ui.h"

namespace kestavo {

class NewGameScreen : public Screen {
  public:
    explicit NewGameScreen(Game& g) : Screen(g) {}
    void on_enter() override;
    void handle_event(const Event& e) override;
    void update(int dt) override;
    void draw(Surface& surface) override;
    bool paints_whole_canvas() const override { return true; }

    // Founds the career from the form; with a blank name it only says why (a locked tier is
    // never selected).
    void start_career();
    bool tier_is_locked(int i) const;
    // Says why a press did nothing, in red above START CAREER, for TOAST_MS.
    void refuse(std::string why);

    // A few pixels below their captions, so no line of text touches the row above or below.
    static Rect swatch_rect(int i) { return {80 + 48 * (i % 8), 424 + 48 * (i / 8), 40, 40}; }
    static Rect logo_rect(int i) { return {80 + 40 * (i % 10), 540 + 40 * (i / 10), 36, 36}; }
    static Rect tier_rect(int i) { return {80 + 110 * i, 648, 102, 64}; }
    static constexpr Rect TOGGLE{1204, 40, 40, 32};

    TextInput manager_input, company_input;
    Button prev, next, back, start;
    int style = 0, livery = 0, logo = 0, tier = 0;
    int64_t cups = 0;
    std::string notice;  // the last refusal, empty once it has faded
    int notice_ms = 0;

  private:
    void draw_tiers(Surface& s) const;
    void draw_preview(Surface& s) const;
};

}  // namespace kestavo
