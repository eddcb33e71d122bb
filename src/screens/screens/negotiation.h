#pragma once
// The table where an executive candidate is offered a salary and a slice of the company:
// the offer, the equity and the verdict, recomputed against the live valuation every frame.

#include <cstdint>
#include <optional>
#include <string>

#include "record/models.h"
#include "screens/kit/backdrop.h"
#include "screens/kit/hits.h"
#include "screens/kit/modal.h"
#include "shell/hover.h"
#include "shell/ui.h"

namespace kestavo {

class Negotiation {
  public:
    static constexpr double EQUITY_STEP = 0.0025;
    static constexpr double EQUITY_MAX = 0.04;
    static constexpr Point CENTRE{640, 400};
    static constexpr Rect PANEL{CENTRE.x - 300, CENTRE.y - 150, 600, 320};
    static constexpr Color DIM_TINT{10, 14, 20};
    static constexpr int DIM_ALPHA = 150;

    bool is_open() const { return dialog.is_open(); }
    // Opens for `cand` of `role`: the offer at the asking salary, no equity.
    void open(std::string role_key, const Candidate& cand);
    void close() {
        dialog.close();
        candidate.reset();
        backdrop.reset();
    }

    int64_t offer() const { return salary.value; }
    // 4 x the offer.
    int64_t fee() const { return 4 * offer(); }
    bool accepts(const GameState& state) const;
    // Accepted and the fee within cash: CONFIRM HIRE is live.
    bool can_confirm(const GameState& state) const;
    // Moves the equity one step up (+1) or down (-1) within [0, 4%].
    void step_equity(int dir);

    // The slider takes motion and presses; true when it took the event.
    bool slider_event(const Event& e) { return salary.handle_event(e) || salary.dragging; }
    void update(int dt) { salary.update(dt); }
    // The dimmed screen (around the backdrop once captured) and the table over it.
    void draw(Surface& s) { dialog.draw(s); }
    // The table; records "confirm", "cancel" and "equity" (-1/+1) areas.
    void draw_table(Surface& s, const GameState& state, Pointer mouse);

    std::optional<Candidate> candidate;
    std::string role;
    double equity = 0.0;
    Slider salary;
    kit::HitList hits;
    // The screen behind, frozen and dimmed while the table is open.
    kit::FrozenBackdrop backdrop;
    kit::Modal dialog;
    // The owner's hooks, set once: drawing the table (draw_table) and acting on its controls.
    // The wash and the tidy-up are the table's own.
    kit::Modal::Dialog hooks;
};

}  // namespace kestavo
